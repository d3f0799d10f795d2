#pragma once

// Where the process looks for DLLs that are loaded by name.

namespace ui {

// Limits the search for DLLs loaded by name from now on (by this program or by
// the system's DLLs on its behalf: themes, the media player, the shell's
// helpers) to the system folder. The launcher runs with administrator rights
// from wherever it was unpacked, often a folder anyone can write to; a DLL put
// there under a system name would otherwise run elevated. On a Windows without
// SetDefaultDllDirectories (Windows 7 before its 2011 loader update) the
// current folder is at least taken out of the search. Call it first, before
// any window, COM or other DLL use.
void KeepDllSearchInTheSystemFolder() noexcept;

}  // namespace ui
