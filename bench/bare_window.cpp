// The baseline of the start-up benchmark: the least a Win32 program does to put
// a window of the launcher's size on the screen, at the screen's DPI as the
// launcher does. It notes its stages as the launcher's benchmark build does, so
// the two starts can be compared stage by stage.

#include "core/display_scale.h"
#include "core/launcher_layout.h"
#include "plain_window.h"
#include "ui/bench_marks.h"

#include <windows.h>

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int show) {
  ui::BenchMark("entry");
  plain_window::RegisterWindowClass(instance, L"BareWindow");
  constexpr DWORD kStyle = WS_CAPTION | WS_SYSMENU;
  constexpr DWORD kExStyle = WS_EX_DLGMODALFRAME;
  const int dpi = plain_window::ScreenDpi();
  const SIZE outer = plain_window::OuterSize(
      marovex::ScaleLength(marovex::kLauncherClientWidth, dpi),
      marovex::ScaleLength(marovex::kLauncherClientHeight, dpi), kStyle, kExStyle, dpi);
  const HWND window =
      ::CreateWindowExW(kExStyle, L"BareWindow", L"Bare window", kStyle, CW_USEDEFAULT,
                        CW_USEDEFAULT, outer.cx, outer.cy, nullptr, nullptr, instance, nullptr);
  ui::BenchMark("window created");
  ::ShowWindow(window, show);
  ui::BenchMark("shown");
  return plain_window::RunMessageLoop();
}
