// The baseline of the start-up benchmark: the least a Win32 program does to put
// a window of the launcher's size on the screen. It notes its stages as the
// launcher's benchmark build does, so the two starts can be compared stage by
// stage.

#include "plain_window.h"
#include "ui/bench_marks.h"

#include <windows.h>

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int show) {
  ui::BenchMark("entry");
  plain_window::RegisterWindowClass(instance, L"BareWindow");
  const HWND window = ::CreateWindowExW(WS_EX_DLGMODALFRAME, L"BareWindow", L"Bare window",
                                        WS_CAPTION | WS_SYSMENU, CW_USEDEFAULT, CW_USEDEFAULT, 687,
                                        545, nullptr, nullptr, instance, nullptr);
  ui::BenchMark("window created");
  ::ShowWindow(window, show);
  ui::BenchMark("shown");
  return plain_window::RunMessageLoop();
}
