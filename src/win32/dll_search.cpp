#include "win32/dll_search.h"

#include <windows.h>

namespace ui {

void KeepDllSearchInTheSystemFolder() noexcept {
  // Looked up, not imported: an exe that imports a function its Windows lacks
  // does not start at all there.
  using SetDefaultDllDirectoriesFunction = BOOL(WINAPI*)(DWORD);
  const HMODULE kernel = ::GetModuleHandleW(L"kernel32.dll");
  const auto setDefaultDllDirectories =
      kernel ? reinterpret_cast<SetDefaultDllDirectoriesFunction>(
                   reinterpret_cast<void*>(::GetProcAddress(kernel, "SetDefaultDllDirectories")))
             : nullptr;
  if (setDefaultDllDirectories && setDefaultDllDirectories(LOAD_LIBRARY_SEARCH_SYSTEM32)) return;
  ::SetDllDirectoryW(L"");
}

}  // namespace ui
