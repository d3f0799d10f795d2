// Start-up benchmark: time from process creation to the first visible top-level
// window, for the launcher and for a bare Win32 window program, run alternately
// in the same session; also each one's peak working set once it is up. Then the
// tool-start benchmark (tool_bench.h) with at least 20 runs.
//
//   startup_bench LAUNCHER.exe BARE.exe [RUNS]

#include "tool_bench.h"

#include <windows.h>
#include <psapi.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

struct Sample {
  double milliseconds = 0;
  double peakMegabytes = 0;
};

struct FindRequest {
  DWORD processId;
  bool found;
};

BOOL CALLBACK FindVisibleWindow(HWND window, LPARAM parameter) {
  auto& request = *reinterpret_cast<FindRequest*>(parameter);
  DWORD owner = 0;
  ::GetWindowThreadProcessId(window, &owner);
  if (owner == request.processId && ::IsWindowVisible(window)) {
    request.found = true;
    return FALSE;
  }
  return TRUE;
}

bool HasVisibleWindow(DWORD processId) {
  FindRequest request{processId, false};
  ::EnumWindows(&FindVisibleWindow, reinterpret_cast<LPARAM>(&request));
  return request.found;
}

double Now(LARGE_INTEGER frequency) {
  LARGE_INTEGER counter;
  ::QueryPerformanceCounter(&counter);
  return static_cast<double>(counter.QuadPart) * 1000.0 / static_cast<double>(frequency.QuadPart);
}

bool Measure(const std::wstring& exe, Sample& sample) {
  LARGE_INTEGER frequency;
  ::QueryPerformanceFrequency(&frequency);
  std::wstring commandLine = L"\"" + exe + L"\"";
  const std::wstring folder = exe.substr(0, exe.find_last_of(L"\\/"));
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION info{};

  const double start = Now(frequency);
  if (!::CreateProcessW(exe.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        folder.c_str(), &startup, &info)) {
    std::fwprintf(stderr, L"cannot start %ls\n", exe.c_str());
    return false;
  }
  bool visible = false;
  while (Now(frequency) - start < 20000) {
    if (HasVisibleWindow(info.dwProcessId)) {
      visible = true;
      break;
    }
    ::Sleep(1);  // polls every millisecond or so
  }
  sample.milliseconds = Now(frequency) - start;
  ::Sleep(300);  // let it settle before reading its peak memory
  PROCESS_MEMORY_COUNTERS counters{};
  counters.cb = sizeof counters;
  if (::GetProcessMemoryInfo(info.hProcess, &counters, sizeof counters)) {
    sample.peakMegabytes = static_cast<double>(counters.PeakWorkingSetSize) / (1024.0 * 1024.0);
  }
  ::TerminateProcess(info.hProcess, 0);
  ::WaitForSingleObject(info.hProcess, 5000);
  ::CloseHandle(info.hThread);
  ::CloseHandle(info.hProcess);
  return visible;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const size_t middle = values.size() / 2;
  return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc < 3) {
    std::fwprintf(stderr, L"usage: startup_bench LAUNCHER.exe BARE.exe [RUNS]\n");
    return 2;
  }
  const int runs = argc > 3 ? std::max(1, _wtoi(argv[3])) : 9;
  const std::wstring programs[2] = {argv[1], argv[2]};
  std::vector<double> times[2], peaks[2];

  Sample warmUp;  // the first start of each pays for loading the DLLs from disk
  Measure(programs[0], warmUp);
  Measure(programs[1], warmUp);
  for (int run = 0; run < runs; ++run) {
    for (int which = 0; which < 2; ++which) {
      Sample sample;
      if (!Measure(programs[which], sample)) {
        std::fwprintf(stderr, L"no visible window from %ls\n", programs[which].c_str());
        return 1;
      }
      times[which].push_back(sample.milliseconds);
      peaks[which].push_back(sample.peakMegabytes);
    }
  }
  const double launcher = Median(times[0]), bare = Median(times[1]);
  std::wprintf(L"start-up to visible window, median of %d runs each:\n", runs);
  std::wprintf(L"  launcher      %8.1f ms   peak working set %6.1f MB\n", launcher,
               Median(peaks[0]));
  std::wprintf(L"  bare window   %8.1f ms   peak working set %6.1f MB\n", bare, Median(peaks[1]));
  std::wprintf(L"  ratio launcher / bare window: %.2f (time), %.2f (peak memory)\n",
               launcher / bare, Median(peaks[0]) / Median(peaks[1]));
  return RunToolBenchmark(programs[0], std::max(20, runs)) ? 0 : 1;
}
