#pragma once

// The display scale Windows gives a window, from Windows 7 on: the calls that
// know a window's or a monitor's own DPI (Windows 10 1607, 8.1) are looked up
// when first needed, and older systems answer with the screen's one DPI.

#include <windows.h>

namespace ui {

// The dots per inch the system gives new windows before they are placed: the
// system's DPI (the primary monitor's when the program started).
UINT SystemDpi();

// The dots per inch of the monitor `window` is on (96 at 100 %): the window's
// own DPI where the system has one per window, else its monitor's, else the
// screen's.
UINT DpiOfWindow(HWND window);

// AdjustWindowRectEx with the frame at `dpi` where the system can say it,
// else at the system's DPI.
bool AdjustWindowRectForDpi(RECT& rect, DWORD style, DWORD exStyle, UINT dpi);

// GetSystemMetrics at `dpi` where the system can say it, else at the system's DPI.
int SystemMetricForDpi(int index, UINT dpi);

// The width and height of the system's focus rectangle's lines at `dpi`.
SIZE FocusBorderForDpi(UINT dpi);

}  // namespace ui
