#pragma once

// What an installation of the suite left on the machine, read as Windows
// programs and users see it: files, shortcuts and the uninstall entry; and the
// installer and uninstaller run to their real end.

#include "win32/handles.h"

#include <windows.h>
#include <shlobj.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <utility>

namespace test {

// A program started with a command line as given (no quoting added: NSIS takes
// /D= and _?= with spaces unquoted), in a job of its own: it and every process
// it starts are waited for together (NSIS's uninstaller hands over to a copy of
// itself and returns at once), and ended when the object goes.
class ProgramRun {
 public:
  explicit ProgramRun(std::wstring commandLine);
  ProgramRun(const ProgramRun&) = delete;
  ProgramRun& operator=(const ProgramRun&) = delete;

  DWORD Id() const { return id_; }
  // The program's exit code once the last process of the job has ended, or
  // nothing when the deadline passed first.
  std::optional<DWORD> WaitForEnd(std::chrono::milliseconds timeout);

 private:
  ui::OwnedHandle job_;
  ui::OwnedHandle port_;
  ui::OwnedHandle process_;
  DWORD id_ = 0;
};

inline std::optional<DWORD> RunToTheEnd(std::wstring commandLine,
                                        std::chrono::milliseconds timeout) {
  return ProgramRun(std::move(commandLine)).WaitForEnd(timeout);
}

// The suite's entry under the machine's uninstall key.
constexpr wchar_t kUninstallKey[] =
    L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Marovex Disc Suite";
bool UninstallEntryExists();
std::optional<std::wstring> UninstallText(const wchar_t* name);
std::optional<DWORD> UninstallNumber(const wchar_t* name);
void SetUninstallText(const wchar_t* name, const std::wstring& value);
// How many entries of the uninstall key have this DisplayName.
int UninstallEntriesNamed(const std::wstring& displayName);

struct Shortcut {
  std::wstring target;
  std::wstring workingFolder;
};
std::optional<Shortcut> ReadShortcut(const std::filesystem::path& link);

std::filesystem::path KnownFolder(const KNOWNFOLDERID& id);

// Every file under a folder (relative path with forward slashes -> bytes).
using FileTree = std::map<std::wstring, std::string>;
FileTree FilesUnder(const std::filesystem::path& folder);
std::string ReadBytes(const std::filesystem::path& file);
void WriteBytes(const std::filesystem::path& file, const std::string& bytes);

}  // namespace test
