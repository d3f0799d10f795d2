#include "win32/display_dpi.h"

#include "win32/system_library.h"

#include <algorithm>

namespace ui {
namespace {

// Declared here: the headers declare them only for builds that require the
// Windows versions that have them.
using GetDpiForWindowFunction = UINT(WINAPI*)(HWND);
using GetDpiForSystemFunction = UINT(WINAPI*)();
using GetDpiForMonitorFunction = HRESULT(WINAPI*)(HMONITOR, int type, UINT* x, UINT* y);
using AdjustWindowRectExForDpiFunction = BOOL(WINAPI*)(RECT*, DWORD, BOOL, DWORD, UINT);
using GetSystemMetricsForDpiFunction = int(WINAPI*)(int, UINT);
using SystemParametersInfoForDpiFunction = BOOL(WINAPI*)(UINT, UINT, void*, UINT, UINT);
constexpr int kEffectiveDpi = 0;  // MDT_EFFECTIVE_DPI

HMODULE User32() {
  // Imported by the program: already loaded, never unloaded.
  static const HMODULE module = ::GetModuleHandleW(L"user32.dll");
  return module;
}

UINT ScreenDpi() {
  const HDC screen = ::GetDC(nullptr);
  const int dpi = screen ? ::GetDeviceCaps(screen, LOGPIXELSX) : 0;
  if (screen) ::ReleaseDC(nullptr, screen);
  return dpi > 0 ? static_cast<UINT>(dpi) : USER_DEFAULT_SCREEN_DPI;
}

UINT MonitorDpi(HWND window) {
  // shcore is not imported: only systems without a per-window DPI get here,
  // and then once per question, from the system folder.
  static const HMODULE shcore = LoadSystemLibrary(L"shcore.dll").Release();
  static const auto getDpiForMonitor =
      ResolveFunction<GetDpiForMonitorFunction>(shcore, "GetDpiForMonitor");
  if (!getDpiForMonitor) return 0;
  UINT x = 0;
  UINT y = 0;
  const HMONITOR monitor = ::MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST);
  return SUCCEEDED(getDpiForMonitor(monitor, kEffectiveDpi, &x, &y)) ? x : 0;
}

}  // namespace

UINT SystemDpi() {
  static const auto getDpiForSystem =
      ResolveFunction<GetDpiForSystemFunction>(User32(), "GetDpiForSystem");
  if (getDpiForSystem) {
    if (const UINT dpi = getDpiForSystem()) return dpi;
  }
  return ScreenDpi();
}

UINT DpiOfWindow(HWND window) {
  static const auto getDpiForWindow =
      ResolveFunction<GetDpiForWindowFunction>(User32(), "GetDpiForWindow");
  if (getDpiForWindow) {
    if (const UINT dpi = getDpiForWindow(window)) return dpi;
  }
  if (const UINT dpi = MonitorDpi(window)) return dpi;
  return ScreenDpi();
}

bool AdjustWindowRectForDpi(RECT& rect, DWORD style, DWORD exStyle, UINT dpi) {
  static const auto adjustForDpi =
      ResolveFunction<AdjustWindowRectExForDpiFunction>(User32(), "AdjustWindowRectExForDpi");
  if (adjustForDpi) return adjustForDpi(&rect, style, FALSE, exStyle, dpi) != FALSE;
  return ::AdjustWindowRectEx(&rect, style, FALSE, exStyle) != FALSE;
}

int SystemMetricForDpi(int index, UINT dpi) {
  static const auto metricForDpi =
      ResolveFunction<GetSystemMetricsForDpiFunction>(User32(), "GetSystemMetricsForDpi");
  return metricForDpi ? metricForDpi(index, dpi) : ::GetSystemMetrics(index);
}

SIZE FocusBorderForDpi(UINT dpi) {
  static const auto parameterForDpi =
      ResolveFunction<SystemParametersInfoForDpiFunction>(User32(), "SystemParametersInfoForDpi");
  SIZE border{1, 1};
  if (parameterForDpi) {
    UINT width = 1;
    UINT height = 1;
    if (parameterForDpi(SPI_GETFOCUSBORDERWIDTH, 0, &width, 0, dpi) &&
        parameterForDpi(SPI_GETFOCUSBORDERHEIGHT, 0, &height, 0, dpi)) {
      border = {static_cast<LONG>(width), static_cast<LONG>(height)};
    }
  } else {
    // The system's own lines, scaled from the screen's DPI to `dpi`.
    UINT width = 1;
    UINT height = 1;
    ::SystemParametersInfoW(SPI_GETFOCUSBORDERWIDTH, 0, &width, 0);
    ::SystemParametersInfoW(SPI_GETFOCUSBORDERHEIGHT, 0, &height, 0);
    const UINT screen = ScreenDpi();
    border = {::MulDiv(static_cast<int>(width), static_cast<int>(dpi), static_cast<int>(screen)),
              ::MulDiv(static_cast<int>(height), static_cast<int>(dpi), static_cast<int>(screen))};
  }
  return {std::max<LONG>(border.cx, 1), std::max<LONG>(border.cy, 1)};
}

}  // namespace ui
