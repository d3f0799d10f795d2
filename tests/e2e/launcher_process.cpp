#include "launcher_process.h"

#include "ui/error.h"
#include "windows_probe.h"

#include <tlhelp32.h>

#include <atomic>
#include <cctype>
#include <cwchar>
#include <vector>
#include <stdexcept>

namespace test {

namespace {

std::filesystem::path ThisExeFolder() {
  wchar_t path[MAX_PATH * 4];
  const DWORD length = ::GetModuleFileNameW(nullptr, path, MAX_PATH * 4);
  return std::filesystem::path(std::wstring(path, length)).parent_path();
}

// This process's environment block with `changes` applied.
std::wstring EnvironmentWith(const std::vector<std::pair<std::wstring, std::wstring>>& changes) {
  std::vector<std::wstring> entries;
  if (wchar_t* block = ::GetEnvironmentStringsW()) {
    for (const wchar_t* entry = block; *entry; entry += wcslen(entry) + 1) {
      entries.emplace_back(entry);
    }
    ::FreeEnvironmentStringsW(block);
  }
  for (const auto& [name, value] : changes) {
    std::erase_if(entries, [&](const std::wstring& entry) {
      return _wcsnicmp(entry.c_str(), (name + L"=").c_str(), name.size() + 1) == 0;
    });
    entries.push_back(name + L"=" + value);
  }
  std::wstring block;
  for (const std::wstring& entry : entries) block += entry + L'\0';
  block += L'\0';
  return block;
}

}  // namespace

std::filesystem::path StagedInstallFolder() {
  return (ThisExeFolder() / MAROVEX_STAGE_FROM_TESTS).lexically_normal();
}

InstallFolder::InstallFolder() {
  static std::atomic<int> counter{0};
  path_ = std::filesystem::temp_directory_path() /
          (L"marovex-e2e-" + std::to_wstring(::GetCurrentProcessId()) + L"-" +
           std::to_wstring(counter++));
  std::filesystem::remove_all(path_);
  std::filesystem::copy(StagedInstallFolder(), path_, std::filesystem::copy_options::recursive);
}

InstallFolder::~InstallFolder() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

LauncherProcess::LauncherProcess(const std::filesystem::path& exe, const LaunchOptions& options) {
  std::wstring commandLine = L"\"" + exe.wstring() + L"\"";
  if (!options.arguments.empty()) commandLine += L" " + options.arguments;
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESHOWWINDOW;
  startup.wShowWindow = static_cast<WORD>(options.showCommand);
  PROCESS_INFORMATION info{};
  const std::wstring folder = options.currentDirectory.empty() ? exe.parent_path().wstring()
                                                               : options.currentDirectory.wstring();
  std::wstring environment = EnvironmentWith(options.environment);
  if (!::CreateProcessW(exe.c_str(), commandLine.data(), nullptr, nullptr, FALSE,
                        CREATE_UNICODE_ENVIRONMENT, environment.data(), folder.c_str(), &startup,
                        &info)) {
    throw std::runtime_error("cannot start " + ui::Utf8FromWide(exe.wstring()));
  }
  ::CloseHandle(info.hThread);
  process_.Reset(info.hProcess);
  id_ = info.dwProcessId;
}

LauncherProcess::~LauncherProcess() {
  if (::WaitForSingleObject(process_.Get(), 0) == WAIT_TIMEOUT) {
    ::TerminateProcess(process_.Get(), 99);
    ::WaitForSingleObject(process_.Get(), 5000);
  }
}

HWND LauncherProcess::WaitForMainWindow(std::chrono::milliseconds timeout) {
  HWND found = nullptr;
  WaitUntil(
      [&] {
        const auto windows = TopLevelWindows(id_, L"TForm1");
        found = windows.empty() ? nullptr : windows.front();
        return found != nullptr;
      },
      timeout);
  return found;
}

HWND LauncherProcess::WaitForVisibleMainWindow(std::chrono::milliseconds timeout) {
  HWND found = nullptr;
  WaitUntil(
      [&] {
        for (HWND window : TopLevelWindows(id_, L"TForm1")) {
          if (::IsWindowVisible(window)) found = window;
        }
        return found != nullptr;
      },
      timeout);
  return found;
}

bool LauncherProcess::WaitForExit(std::chrono::milliseconds timeout) {
  return ::WaitForSingleObject(process_.Get(), static_cast<DWORD>(timeout.count())) ==
         WAIT_OBJECT_0;
}

std::optional<DWORD> LauncherProcess::ExitCode() const {
  DWORD code = 0;
  if (!::GetExitCodeProcess(process_.Get(), &code) || code == STILL_ACTIVE) return std::nullopt;
  return code;
}

std::set<std::string> LoadedDlls(DWORD processId) {
  std::set<std::string> names;
  const ui::OwnedHandle snapshot(
      ::CreateToolhelp32Snapshot(TH32CS_SNAPMODULE | TH32CS_SNAPMODULE32, processId));
  if (!snapshot) return names;
  MODULEENTRY32W module{};
  module.dwSize = sizeof module;
  for (BOOL more = ::Module32FirstW(snapshot.Get(), &module); more;
       more = ::Module32NextW(snapshot.Get(), &module)) {
    std::string name;
    // System DLL names are plain ASCII.
    for (const wchar_t* c = module.szModule; *c; ++c) {
      name += static_cast<char>(*c < 0x80 ? std::tolower(static_cast<int>(*c)) : '?');
    }
    if (name.ends_with(".dll")) names.insert(name);
  }
  return names;
}

}  // namespace test
