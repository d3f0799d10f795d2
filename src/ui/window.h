#pragma once

// The base of every window of ours. One static window procedure finds the C++
// object of a window and hands it each message; that procedure is the one
// boundary between Win32 and our code: no exception crosses it. An exception
// thrown by a handler ends that handler and goes to the application's default
// error report; the message loop goes on.

#include "ui/accessibility/accessible.h"

#include <windows.h>

namespace ui {

class Application;

struct WindowClass {
  const wchar_t* name;
  UINT style = 0;
  HBRUSH background = nullptr;  // may be a system colour index + 1
  HCURSOR cursor = nullptr;     // nullptr: the arrow
  HICON icon = nullptr;
  HICON smallIcon = nullptr;
};

struct WindowSpec {
  DWORD style = 0;
  DWORD exStyle = 0;
  int left = CW_USEDEFAULT;
  int top = CW_USEDEFAULT;
  int width = CW_USEDEFAULT;
  int height = CW_USEDEFAULT;
  HWND parent = nullptr;
  const wchar_t* text = L"";
  UINT_PTR id = 0;  // child windows only
};

class Window : public AccessibleWindow {
 public:
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;
  virtual ~Window();

  HWND Handle() const { return handle_; }
  Application& App() const { return app_; }

  // Destroys the window while the most derived object still handles its messages.
  void DestroyHandle();

  // The object of ours behind a window of this process; nullptr for other windows.
  static Window* FromHandle(HWND window);

  // How the window describes itself to screen readers; nullptr: it does not,
  // and the system's proxy answers for it.
  AccessibleSource* Accessible() override { return nullptr; }
  // The window's accessible object (a new reference), made on first use;
  // nullptr when the window does not describe itself.
  IAccessible* AccessibleObject() override;

 protected:
  explicit Window(Application& app) : app_(app) {}

  // Registers the class (once per application) and creates the window; throws ui::Error.
  void CreateHandle(const WindowClass& windowClass, const WindowSpec& placement);

  // Every message of the window. The default passes it to DefWindowProc.
  virtual LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT DefaultHandling(UINT message, WPARAM wParam, LPARAM lParam);

 private:
  HWND WindowHandle() const override { return handle_; }
  AccessibleWindow* WindowOfOurs(HWND window) const override { return FromHandle(window); }

  static LRESULT CALLBACK WindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT AnswerGetObject(WPARAM wParam, LPARAM lParam);
  void DropAccessibleObject();

  Application& app_;
  HWND handle_ = nullptr;
  IAccessible* accessible_ = nullptr;  // one reference of ours, while the window lives
};

}  // namespace ui
