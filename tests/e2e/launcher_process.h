#pragma once

// The real, staged launcher as a user starts it: a fresh copy of the install
// folder per test, a started process that is always ended, by its id.

#include "win32/handles.h"

#include <windows.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace test {

// A private copy of the staged install folder, removed again at the end.
class InstallFolder {
 public:
  InstallFolder();
  ~InstallFolder();
  InstallFolder(const InstallFolder&) = delete;
  InstallFolder& operator=(const InstallFolder&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  std::filesystem::path Exe() const { return path_ / L"Marovex.exe"; }

 private:
  std::filesystem::path path_;
};

struct LaunchOptions {
  std::wstring arguments = {};      // appended to the command line after one space
  int showCommand = SW_SHOWNORMAL;  // as a shortcut's "Run:" setting gives it
  // Variables set in the launcher's environment on top of this process's own.
  std::vector<std::pair<std::wstring, std::wstring>> environment = {};
  // The launcher's current folder; empty: the exe's own folder.
  std::filesystem::path currentDirectory = {};
};

class LauncherProcess {
 public:
  LauncherProcess(const std::filesystem::path& exe, const LaunchOptions& options = {});
  ~LauncherProcess();  // ends the process if it is still running
  LauncherProcess(const LauncherProcess&) = delete;
  LauncherProcess& operator=(const LauncherProcess&) = delete;

  DWORD Id() const { return id_; }
  HANDLE Handle() const { return process_.Get(); }

  // The launcher window (class TForm1) of this process, once it exists.
  HWND WaitForMainWindow(std::chrono::milliseconds timeout = std::chrono::seconds(15));
  // Its window once it is visible on the screen.
  HWND WaitForVisibleMainWindow(std::chrono::milliseconds timeout = std::chrono::seconds(15));
  bool WaitForExit(std::chrono::milliseconds timeout);
  std::optional<DWORD> ExitCode() const;

 private:
  ui::OwnedHandle process_;
  DWORD id_ = 0;
};

// The staged install folder this test program was built against.
std::filesystem::path StagedInstallFolder();

// The file names of the DLLs loaded into a process now, in lower case.
std::set<std::string> LoadedDlls(DWORD processId);

}  // namespace test
