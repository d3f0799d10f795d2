// The baseline of the start-up benchmark: the least a Win32 program does to put
// a window of the launcher's size on the screen. It notes its stages as the
// launcher's benchmark build does, so the two starts can be compared stage by
// stage.

#include "ui/bench_marks.h"

#include <windows.h>

namespace {

LRESULT CALLBACK WindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_DESTROY) {
    ::PostQuitMessage(0);
    return 0;
  }
  return ::DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int show) {
  ui::BenchMark("entry");
  WNDCLASSW wc{};
  wc.lpfnWndProc = WindowProcedure;
  wc.hInstance = instance;
  wc.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  wc.lpszClassName = L"BareWindow";
  ::RegisterClassW(&wc);
  const HWND window = ::CreateWindowExW(WS_EX_DLGMODALFRAME, wc.lpszClassName, L"Bare window",
                                        WS_CAPTION | WS_SYSMENU, CW_USEDEFAULT, CW_USEDEFAULT, 687,
                                        545, nullptr, nullptr, instance, nullptr);
  ui::BenchMark("window created");
  ::ShowWindow(window, show);
  ui::BenchMark("shown");
  MSG message;
  while (::GetMessageW(&message, nullptr, 0, 0) > 0) {
    ::TranslateMessage(&message);
    ::DispatchMessageW(&message);
  }
  return 0;
}
