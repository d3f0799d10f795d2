#include "win32/system_library.h"

#include <string>

namespace ui {

OwnedModule LoadSystemLibrary(const wchar_t* fileName) {
  wchar_t folder[MAX_PATH] = {};
  const UINT length = ::GetSystemDirectoryW(folder, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return OwnedModule();
  const std::wstring path = std::wstring(folder, length) + L"\\" + fileName;
  return OwnedModule(::LoadLibraryExW(path.c_str(), nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32));
}

}  // namespace ui
