#include "start_sample.h"

#include <psapi.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

std::wstring FolderOf(const std::wstring& exe) {
  return exe.substr(0, exe.find_last_of(L"\\/"));
}

// The marks file the benchmark build writes: "stage=counter" lines.
std::vector<std::pair<std::string, double>> ReadMarks(const std::wstring& path,
                                                      LONGLONG startCounter) {
  LARGE_INTEGER frequency;
  ::QueryPerformanceFrequency(&frequency);
  std::vector<std::pair<std::string, double>> marks;
  std::ifstream in{std::filesystem::path(path)};
  std::string line;
  while (std::getline(in, line)) {
    const size_t equals = line.find('=');
    if (equals == std::string::npos) continue;
    const long long counter = std::atoll(line.c_str() + equals + 1);
    marks.emplace_back(line.substr(0, equals), static_cast<double>(counter - startCounter) *
                                                   1000.0 /
                                                   static_cast<double>(frequency.QuadPart));
  }
  return marks;
}

std::wstring MarksFile() {
  wchar_t folder[MAX_PATH] = {};
  ::GetTempPathW(MAX_PATH, folder);
  return std::wstring(folder) + L"marovex-bench-marks.txt";
}

}  // namespace

StartTarget LauncherTarget(const std::wstring& exe, int dpi) {
  return {exe, L"TForm1", LauncherLook(FolderOf(exe), dpi)};
}

StartTarget BareTarget(const std::wstring& exe, int dpi) {
  return {exe, L"BareWindow", ButtonFaceLook(dpi)};
}

StartTarget FloorTarget(const std::wstring& exe, int dpi) {
  return {exe, L"FloorWindow", ButtonFaceLook(dpi)};
}

bool StartInItsFolder(const std::wstring& exe, PROCESS_INFORMATION& info) {
  std::wstring commandLine = L"\"" + exe + L"\"";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  info = {};
  if (::CreateProcessW(exe.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                       FolderOf(exe).c_str(), &startup, &info)) {
    return true;
  }
  std::fwprintf(stderr, L"cannot start %ls\n", exe.c_str());
  return false;
}

bool MeasureStart(const StartTarget& target, StartSample& sample) {
  if (target.look.points.empty()) {
    std::fwprintf(stderr, L"no known pixels to watch for %ls\n", target.exe.c_str());
    return false;
  }
  const std::wstring marksFile = MarksFile();
  ::DeleteFileW(marksFile.c_str());
  ::SetEnvironmentVariableW(L"MAROVEX_BENCH_MARKS", marksFile.c_str());
  PROCESS_INFORMATION info{};
  const HDC screen = ::GetDC(nullptr);

  LARGE_INTEGER startCounter;
  ::QueryPerformanceCounter(&startCounter);
  const double start = NowMilliseconds();
  if (!StartInItsFolder(target.exe, info)) {
    ::ReleaseDC(nullptr, screen);
    return false;
  }
  HWND window = nullptr;
  POINT origin{};
  bool painted = false;
  while (NowMilliseconds() - start < 20000) {
    if (!window && (window = VisibleWindowOf(info.dwProcessId, target.windowClass))) {
      sample.visible = NowMilliseconds() - start;
      origin = ClientOrigin(window);
    }
    if (window && ScreenShows(screen, origin, target.look)) {
      sample.painted = NowMilliseconds() - start;
      painted = true;
      break;
    }
    ::Sleep(1);  // polls about every millisecond
  }
  ::Sleep(300);  // let it settle before reading its peak memory and marks
  PROCESS_MEMORY_COUNTERS counters{};
  counters.cb = sizeof counters;
  if (::GetProcessMemoryInfo(info.hProcess, &counters, sizeof counters)) {
    sample.peakMegabytes = static_cast<double>(counters.PeakWorkingSetSize) / (1024.0 * 1024.0);
  }
  sample.marks = ReadMarks(marksFile, startCounter.QuadPart);
  ::TerminateProcess(info.hProcess, 0);
  ::WaitForSingleObject(info.hProcess, 5000);
  ::CloseHandle(info.hThread);
  ::CloseHandle(info.hProcess);
  // The next start must not find this one's pixels still on the screen.
  const double gone = NowMilliseconds();
  while (painted && ScreenShows(screen, origin, target.look) && NowMilliseconds() - gone < 3000) {
    ::Sleep(5);
  }
  ::ReleaseDC(nullptr, screen);
  return painted;
}

std::string FormatSample(const StartSample& sample) {
  std::ostringstream line;
  line << sample.visible << ' ' << sample.painted << ' ' << sample.peakMegabytes;
  for (const auto& [stage, at] : sample.marks) {
    std::string name = stage;
    for (char& c : name) {
      if (c == ' ') c = '_';
    }
    line << ' ' << name << '=' << at;
  }
  return line.str();
}

bool ParseSample(const std::string& line, StartSample& sample) {
  std::istringstream in(line);
  if (!(in >> sample.visible >> sample.painted >> sample.peakMegabytes)) return false;
  std::string mark;
  while (in >> mark) {
    const size_t equals = mark.find('=');
    if (equals == std::string::npos) return false;
    std::string name = mark.substr(0, equals);
    for (char& c : name) {
      if (c == '_') c = ' ';
    }
    sample.marks.emplace_back(name, std::atof(mark.c_str() + equals + 1));
  }
  return true;
}
