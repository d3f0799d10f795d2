#pragma once

// Finding the program a command line names, for a process that runs with
// administrator rights.

#include <string>

namespace ui {

// The full path of the first existing file (not a folder) that `name` names in
// the folders Windows would search for it, less the current folder and every
// empty or relative PATH entry: the launcher's own folder, the system folder,
// the 16-bit system folder, the Windows folder, then the PATH. Empty when there
// is none.
std::wstring FindProgram(const std::wstring& name);

}  // namespace ui
