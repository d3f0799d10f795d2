#include "win32/module_path.h"

namespace ui {

std::wstring ModuleFileName(HMODULE module) {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = ::GetModuleFileNameW(module, path.data(), static_cast<DWORD>(path.size()));
    if (length < path.size()) {
      path.resize(length);
      return path;
    }
    path.resize(path.size() * 2);
  }
}

std::wstring ExeFolder() {
  // The exe does not move while it runs: its folder is looked up once.
  static const std::wstring folder = [] {
    const std::wstring path = ModuleFileName(nullptr);
    return path.substr(0, path.find_last_of(L"\\/") + 1);
  }();
  return folder;
}

}  // namespace ui
