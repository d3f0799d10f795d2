#pragma once

// The shell of the user's desktop, reached from another process through its
// automation objects.

#include <string>

namespace ui {

// Whether this process's token is elevated (administrator rights in force);
// true as well when that cannot be told.
bool ProcessIsElevated();

// Asks the desktop's shell to open `address` ("open", no parameters, no working
// folder, the plain show command), so that it opens with the rights of the
// desktop's user rather than this process's. The way: the shell's window list
// (IShellWindows) gives the desktop window, its browser the active view, the
// view's background object the shell's Application, whose ShellExecute opens
// the address in the desktop's process. False when any step fails, for example
// when no desktop shell runs in this session.
bool OpenWithTheDesktopShell(const std::wstring& address);

}  // namespace ui
