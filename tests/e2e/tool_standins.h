#pragma once

// The recording stand-in (tools/standin, built with STANDIN_RECORD) as the
// launcher's tools in a test's install folder: where it is, what it recorded
// about its start, its window, and its processes, which are always ended.

#include "win32/handles.h"

#include <windows.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace test {

// The recording stand-in built with this test program.
std::filesystem::path RecorderExe();

// Copies the recording stand-in into `folder` as "<tool>.exe"; the behaviour
// it follows is written beside it (see tools/standin/standin.cpp).
void PlaceRecorder(const std::filesystem::path& folder, const std::wstring& tool,
                   const std::string& behaviour = "wait");

// What a recording stand-in wrote about its start.
struct ToolRecord {
  std::wstring commandLine;
  std::wstring currentDir;
  std::wstring exe;
  DWORD processId = 0;
  DWORD parentProcessId = 0;  // the process that started it
};

std::filesystem::path RecordPath(const std::filesystem::path& folder, const std::wstring& tool);
std::optional<ToolRecord> ReadToolRecord(const std::filesystem::path& folder,
                                         const std::wstring& tool);
std::optional<ToolRecord> WaitForToolRecord(const std::filesystem::path& folder,
                                            const std::wstring& tool,
                                            std::chrono::milliseconds timeout);

// The visible top-level window of a process, once there is one.
HWND WaitForProcessWindow(DWORD processId, std::chrono::milliseconds timeout);

// The tool processes a test has seen start. Each one that still runs when this
// object ends is ended, by its process handle.
class ToolProcesses {
 public:
  ToolProcesses() = default;
  ~ToolProcesses();
  ToolProcesses(const ToolProcesses&) = delete;
  ToolProcesses& operator=(const ToolProcesses&) = delete;

  // A handle to the recorded process (nullptr if it has ended and is gone).
  HANDLE Open(const ToolRecord& record);
  // Forgets the processes that have ended, closing their handles.
  void ForgetEnded();

 private:
  std::vector<ui::OwnedHandle> processes_;
};

}  // namespace test
