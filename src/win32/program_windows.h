#pragma once

// The windows of other programs, as the user switches between them.

#include <windows.h>

namespace ui {

// The front window of a process: its visible, unowned top-level window highest
// in the z-order (a minimised one counts); nullptr if it has none.
HWND FrontWindowOfProcess(DWORD processId);

// Makes another program's window the user's active window, restoring it first
// if it is minimised. Where the system does not let this program hand over the
// foreground, the window's task-bar entry flashes instead until it is activated.
void BringToFront(HWND window);

}  // namespace ui
