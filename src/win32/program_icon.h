#pragma once

// The program's icon on its windows.

#include <windows.h>

namespace ui {

struct ProgramIcons {
  HICON large = nullptr;  // Alt+Tab and the window's large icon
  HICON small = nullptr;  // the caption and the task-bar entry
};

// The icon group MAINICON of `module`, each size taken from the group's own
// image of that size (the system's large- and small-icon sizes), not scaled
// down from a larger one. The icons are the system's shared copies: never
// destroyed. nullptr where the module has no such icon.
ProgramIcons LoadProgramIcons(HINSTANCE module);

}  // namespace ui
