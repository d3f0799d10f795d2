#include "tool_bench.h"

#include "screen.h"
#include "start_sample.h"
#include "statistics.h"

#include <windows.h>
#include <tlhelp32.h>

#include <cstdio>
#include <vector>

namespace {

// Polls `condition` about every millisecond until it holds or `limit` ms pass.
template <typename Condition>
bool PollFor(Condition condition, double limit) {
  const double start = NowMilliseconds();
  while (!condition()) {
    if (NowMilliseconds() - start > limit) return false;
    ::Sleep(1);
  }
  return true;
}

class OwnedHandle {
 public:
  explicit OwnedHandle(HANDLE handle = nullptr) : handle_(handle) {}
  ~OwnedHandle() {
    if (handle_ && handle_ != INVALID_HANDLE_VALUE) ::CloseHandle(handle_);
  }
  OwnedHandle(const OwnedHandle&) = delete;
  OwnedHandle& operator=(const OwnedHandle&) = delete;
  HANDLE Get() const { return handle_; }

 private:
  HANDLE handle_;
};

// A running child process of `parent`, 0 if there is none.
DWORD ChildOf(DWORD parent) {
  const OwnedHandle snapshot(::CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
  if (snapshot.Get() == INVALID_HANDLE_VALUE) return 0;
  PROCESSENTRY32W entry{};
  entry.dwSize = sizeof entry;
  for (BOOL more = ::Process32FirstW(snapshot.Get(), &entry); more;
       more = ::Process32NextW(snapshot.Get(), &entry)) {
    if (entry.th32ParentProcessID == parent && entry.th32ProcessID != parent) {
      return entry.th32ProcessID;
    }
  }
  return 0;
}

void Key(WORD key, bool down) {
  INPUT input{};
  input.type = INPUT_KEYBOARD;
  input.ki.wVk = key;
  input.ki.wScan = static_cast<WORD>(::MapVirtualKeyW(key, MAPVK_VK_TO_VSC));
  input.ki.dwFlags = down ? 0 : KEYEVENTF_KEYUP;
  ::SendInput(1, &input, sizeof input);
}

bool ReadyForInput(HWND launcher) {
  GUITHREADINFO info{};
  info.cbSize = sizeof info;
  return ::IsWindowVisible(launcher) && !::IsIconic(launcher) &&
         ::GetForegroundWindow() == launcher &&
         ::GetGUIThreadInfo(::GetWindowThreadProcessId(launcher, nullptr), &info) &&
         info.hwndFocus != nullptr;
}

double CpuMilliseconds(HANDLE process) {
  FILETIME created, ended, kernel, user;
  if (!::GetProcessTimes(process, &created, &ended, &kernel, &user)) return -1;
  auto ticks = [](const FILETIME& time) {
    return (static_cast<unsigned long long>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
  };
  return static_cast<double>(ticks(kernel) + ticks(user)) / 10000.0;
}

// Presses Enter on the launcher's focused tool button and waits for the tool's
// process; returns the milliseconds from the key's release, or -1.
double StartTool(DWORD launcherId, DWORD& toolId) {
  Key(VK_RETURN, true);
  ::Sleep(30);
  const double released = NowMilliseconds();
  Key(VK_RETURN, false);  // the button clicks on the key's release
  if (!PollFor([&] { return (toolId = ChildOf(launcherId)) != 0; }, 10000)) return -1;
  return NowMilliseconds() - released;
}

// Closes the tool's window, waits for its end and then for the launcher to be
// visible again; returns the milliseconds from the tool's end, or -1.
double EndTool(DWORD toolId, HWND launcher) {
  const OwnedHandle tool(::OpenProcess(SYNCHRONIZE, FALSE, toolId));
  HWND toolWindow = nullptr;
  if (!tool.Get() ||
      !PollFor([&] { return (toolWindow = VisibleWindowOf(toolId, nullptr)) != nullptr; }, 10000)) {
    return -1;
  }
  ::PostMessageW(toolWindow, WM_CLOSE, 0, 0);
  if (::WaitForSingleObject(tool.Get(), 10000) != WAIT_OBJECT_0) return -1;
  const double ended = NowMilliseconds();
  if (!PollFor([&] { return ::IsWindowVisible(launcher) && !::IsIconic(launcher); }, 10000)) {
    return -1;
  }
  return NowMilliseconds() - ended;
}

}  // namespace

bool RunToolBenchmark(const std::wstring& launcherExe, int runs) {
  PROCESS_INFORMATION info{};
  if (!StartInItsFolder(launcherExe, info)) return false;
  ::CloseHandle(info.hThread);
  const OwnedHandle launcherProcess(info.hProcess);
  const DWORD launcherId = info.dwProcessId;

  bool ok = false;
  std::vector<double> starts, returns;
  double waiting = -1, whole = -1;
  HWND launcher = nullptr;
  if (PollFor([&] { return (launcher = VisibleWindowOf(launcherId, L"TForm1")) != nullptr; },
              20000) &&
      PollFor([&] { return ReadyForInput(launcher); }, 10000)) {
    ok = true;
    for (int run = 0; ok && run <= runs; ++run) {  // run 0 warms up
      DWORD toolId = 0;
      const double start = StartTool(launcherId, toolId);
      const double back = start >= 0 ? EndTool(toolId, launcher) : -1;
      ok = back >= 0 && PollFor([&] { return ReadyForInput(launcher); }, 10000);
      if (ok && run > 0) {
        starts.push_back(start);
        returns.push_back(back);
      }
    }
    // One 5-second run: the launcher's CPU time while it waits (from when it has
    // stepped aside to its minimised task-bar entry), and for the whole run.
    DWORD toolId = 0;
    const double runStart = CpuMilliseconds(launcherProcess.Get());
    if (ok && StartTool(launcherId, toolId) >= 0 &&
        PollFor([&] { return VisibleWindowOf(toolId, nullptr) != nullptr; }, 10000) &&
        PollFor([&] { return ::IsIconic(launcher) != FALSE; }, 10000)) {
      const double waitStart = CpuMilliseconds(launcherProcess.Get());
      ::Sleep(5000);
      waiting = CpuMilliseconds(launcherProcess.Get()) - waitStart;
      ok =
          EndTool(toolId, launcher) >= 0 && PollFor([&] { return ReadyForInput(launcher); }, 10000);
      whole = CpuMilliseconds(launcherProcess.Get()) - runStart;
    } else {
      ok = false;
    }
  }
  ::TerminateProcess(launcherProcess.Get(), 0);
  ::WaitForSingleObject(launcherProcess.Get(), 5000);
  if (!ok) {
    std::fwprintf(stderr, L"the launcher or its tool did not behave as expected\n");
    return false;
  }
  std::wprintf(L"tool start with the stand-in tools, median of %d runs:\n", runs);
  std::wprintf(L"  Enter on a tool button to tool process started  %8.1f ms\n",
               SpreadOf(starts).median);
  std::wprintf(L"  tool exit to launcher visible again             %8.1f ms\n",
               SpreadOf(returns).median);
  std::wprintf(L"launcher CPU time across a 5 s tool run:\n");
  std::wprintf(L"  while it waits for the tool                     %8.1f ms\n", waiting);
  std::wprintf(L"  whole run (start, hide, wait, restore)          %8.1f ms\n", whole);
  return true;
}
