#include "ui/window.h"

#include "ui/accessibility/accessible.h"
#include "ui/application.h"
#include "ui/error.h"

#include <string>
#include <utility>

namespace ui {
Window::~Window() {
  if (handle_) {
    // The derived parts are gone: let DefWindowProc see the last messages.
    ::SetWindowLongPtrW(handle_, GWLP_USERDATA, 0);
    ::DestroyWindow(handle_);
    handle_ = nullptr;
  }
  DropAccessibleObject();
}

Window* Window::FromHandle(HWND window) {
  DWORD process = 0;
  if (!window || !::GetWindowThreadProcessId(window, &process) ||
      process != ::GetCurrentProcessId()) {
    return nullptr;
  }
  // Every class of ours has this procedure (a subclassed window keeps its class's).
  if (static_cast<ULONG_PTR>(::GetClassLongPtrW(window, GCLP_WNDPROC)) !=
      reinterpret_cast<ULONG_PTR>(&Window::WindowProcedure)) {
    return nullptr;
  }
  return reinterpret_cast<Window*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
}

IAccessible* Window::AccessibleObject() {
  // Handed to other programs through COM, which the GUI thread starts only now.
  if (!handle_ || !Accessible() || !app_.EnsureOle()) return nullptr;
  if (!accessible_) accessible_ = NewAccessibleObject(*this, app_.Accessibility());
  accessible_->AddRef();
  return accessible_;
}

void Window::DropAccessibleObject() {
  if (accessible_) {
    // Programs may still hold it: it fails their calls from now on.
    DisconnectAccessibleObject(accessible_);
    std::exchange(accessible_, nullptr)->Release();
  }
}

LRESULT Window::AnswerGetObject(WPARAM wParam, LPARAM lParam) {
  if (static_cast<LONG>(static_cast<DWORD>(lParam)) != OBJID_CLIENT) return 0;
  IAccessible* object = AccessibleObject();
  if (!object) return 0;
  const LRESULT result = app_.Accessibility().ResultFromObject(wParam, object);
  object->Release();
  return result;
}

void Window::DestroyHandle() {
  if (handle_) ::DestroyWindow(handle_);
}

void Window::CreateHandle(const WindowClass& windowClass, const WindowSpec& placement) {
  app_.EnsureWindowClass(windowClass, &Window::WindowProcedure);
  const HWND created = ::CreateWindowExW(
      placement.exStyle, windowClass.name, placement.text, placement.style, placement.left,
      placement.top, placement.width, placement.height, placement.parent,
      reinterpret_cast<HMENU>(placement.id), app_.Instance(), this);
  if (!created) throw Error(L"Cannot create the window " + std::wstring(windowClass.name) + L".");
}

LRESULT Window::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_GETOBJECT:
      if (const LRESULT answer = AnswerGetObject(wParam, lParam)) return answer;
      break;
    case WM_GETICON:
      // The window's icons are its class's: that is what the task bar and other
      // programs get when they ask the window. They are not set on the window
      // itself (WM_SETICON): under Wine every setting redoes the window
      // manager's copy, which costs the start several milliseconds a window.
      if (const LRESULT own = DefaultHandling(message, wParam, lParam)) return own;
      return static_cast<LRESULT>(
          ::GetClassLongPtrW(handle_, wParam == ICON_BIG ? GCLP_HICON : GCLP_HICONSM));
    default:
      break;
  }
  return DefaultHandling(message, wParam, lParam);
}

LRESULT Window::DefaultHandling(UINT message, WPARAM wParam, LPARAM lParam) {
  return ::DefWindowProcW(handle_, message, wParam, lParam);
}

LRESULT CALLBACK Window::WindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  Window* self = nullptr;
  if (message == WM_NCCREATE) {
    self = static_cast<Window*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
    self->handle_ = window;
    ::SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
  } else {
    self = reinterpret_cast<Window*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
  }
  if (!self) return ::DefWindowProcW(window, message, wParam, lParam);

  LRESULT result = 0;
  try {
    result = self->HandleMessage(message, wParam, lParam);
  } catch (...) {
    self->app_.HandleException();
  }
  if (message == WM_NCDESTROY) {
    // The last message a window gets: forget it.
    ::SetWindowLongPtrW(window, GWLP_USERDATA, 0);
    self->handle_ = nullptr;
    self->DropAccessibleObject();
  }
  return result;
}

}  // namespace ui
