#pragma once

// Reading and driving real windows from a test, in this process or another one.

#include <windows.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace test {

using namespace std::chrono_literals;

// Polls `condition` every few milliseconds until it holds or `timeout` passes.
bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout = 10s);

// Top-level windows of a process (0: any process), optionally of one class.
std::vector<HWND> TopLevelWindows(DWORD processId, const wchar_t* className = nullptr);

// The visible top-level window of a class (any process), once there is one.
HWND WaitForVisibleWindow(const wchar_t* className, std::chrono::milliseconds timeout);

std::wstring WindowText(HWND window);
std::wstring ClassName(HWND window);

struct WindowState {
  std::wstring title;
  bool visible = false;
  bool minimised = false;
  RECT windowRect{};     // screen coordinates
  POINT clientOrigin{};  // screen coordinates of the client area's top-left
  SIZE clientSize{};
};
WindowState ReadState(HWND window);

// A message box (dialog class #32770) as the user sees it.
struct MessageBoxView {
  HWND handle = nullptr;
  std::wstring caption;
  std::wstring text;
  bool hasErrorIcon = false;
  std::vector<std::wstring> buttons;
};
std::optional<MessageBoxView> ReadMessageBox(HWND box);
// Waits for a message box of the given process (0: this process) and reads it.
std::optional<MessageBoxView> WaitForMessageBox(DWORD processId,
                                                std::chrono::milliseconds timeout = 10s);
// Presses the box's OK button the way a user would (a click message to the button).
void PressOk(HWND box);

// Real input, as the user's mouse would give it.
void MoveMouse(POINT screen);
// The left button down or up, with the pointer at `screen`.
void PressMouse(POINT screen);
void ReleaseMouse(POINT screen);
void ClickAt(POINT screen);
// A key pressed and released, as the keyboard gives it to the active window.
void PressKey(WORD virtualKey);

// The pixels of a screen rectangle, rows top to bottom.
struct Capture {
  int width = 0;
  int height = 0;
  std::vector<COLORREF> pixels;  // 0x00BBGGRR, as GetPixel returns them
  COLORREF At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};
Capture CaptureScreen(const RECT& rect);

}  // namespace test
