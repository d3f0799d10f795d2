#include "win32/program_search.h"

#include "core/program_search.h"
#include "win32/module_path.h"

#include <windows.h>

#include <utility>
#include <vector>

namespace ui {
namespace {

// A folder Windows gives through a "fill this buffer" call; empty on failure.
template <typename Call>
std::wstring FolderFrom(Call call) {
  std::wstring folder(MAX_PATH, L'\0');
  UINT length = call(folder.data(), static_cast<UINT>(folder.size()));
  if (length >= folder.size()) {
    folder.resize(length);
    length = call(folder.data(), static_cast<UINT>(folder.size()));
  }
  folder.resize(length < folder.size() ? length : 0);
  return folder;
}

std::wstring EnvironmentVariable(const wchar_t* name) {
  const DWORD size = ::GetEnvironmentVariableW(name, nullptr, 0);
  if (size == 0) return {};
  std::wstring value(size, L'\0');
  const DWORD length = ::GetEnvironmentVariableW(name, value.data(), size);
  value.resize(length < size ? length : 0);
  return value;
}

marovex::ProgramSearchPlaces SystemPlaces() {
  const std::wstring windows =
      FolderFrom([](wchar_t* buffer, UINT size) { return ::GetWindowsDirectoryW(buffer, size); });
  const std::wstring system =
      FolderFrom([](wchar_t* buffer, UINT size) { return ::GetSystemDirectoryW(buffer, size); });
  std::vector<std::wstring> systemFolders{system};
  if (!windows.empty()) systemFolders.push_back(windows + L"\\System");
  systemFolders.push_back(windows);
  return {.launcherFolder = ExeFolder(),
          .systemFolders = std::move(systemFolders),
          .pathVariable = EnvironmentVariable(L"PATH")};
}

bool IsFile(const std::wstring& path) {
  const DWORD attributes = ::GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

}  // namespace

std::wstring FindProgram(const std::wstring& name) {
  const auto folders = marovex::ProgramSearchFolders(SystemPlaces());
  for (const std::wstring& candidate : marovex::ProgramCandidates(name, folders)) {
    if (IsFile(candidate)) return candidate;
  }
  return {};
}

}  // namespace ui
