#include "hover_bench.h"

#include "core/display_scale.h"
#include "screen.h"
#include "start_sample.h"
#include "statistics.h"

#include <cstdio>
#include <vector>

namespace {

// In the launcher's client area at 96 dpi (its background panel lies two rows
// higher); scaled with the window.
constexpr POINT kOnFirstTool{169, 230};  // btn_lyrant
constexpr POINT kOnThirdTool{506, 230};  // btn_kinvar
constexpr RECT kIcon{90, 86, 169, 163};
constexpr RECT kHeader{192, 86, 449, 107};
constexpr RECT kDescription{192, 113, 617, 152};

POINT Scaled(POINT point, int dpi) {
  return {marovex::ScaleLength(point.x, dpi), marovex::ScaleLength(point.y, dpi)};
}

RECT Scaled(const RECT& rect, int dpi) {
  return {marovex::ScaleLength(rect.left, dpi), marovex::ScaleLength(rect.top, dpi),
          marovex::ScaleLength(rect.right, dpi), marovex::ScaleLength(rect.bottom, dpi)};
}

// The regions that change on hover, in the window's client area at its DPI.
struct HoverPlaces {
  RECT icon, header, description;
};

void MovePointer(POINT at) {
  INPUT input{};
  input.type = INPUT_MOUSE;
  // Absolute coordinates are 0..65535 across the primary screen.
  const int width = ::GetSystemMetrics(SM_CXSCREEN), height = ::GetSystemMetrics(SM_CYSCREEN);
  input.mi.dx = static_cast<LONG>((at.x * 65536LL + width / 2) / width);
  input.mi.dy = static_cast<LONG>((at.y * 65536LL + height / 2) / height);
  input.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
  ::SendInput(1, &input, sizeof input);
}

struct Regions {
  std::vector<DWORD> icon, header, description;
};

RECT OnScreen(const RECT& rect, POINT origin) {
  return {rect.left + origin.x, rect.top + origin.y, rect.right + origin.x, rect.bottom + origin.y};
}

Regions Capture(HDC screen, POINT origin, const HoverPlaces& places) {
  return {CaptureScreen(screen, OnScreen(places.icon, origin)),
          CaptureScreen(screen, OnScreen(places.header, origin)),
          CaptureScreen(screen, OnScreen(places.description, origin))};
}

template <typename Condition>
bool PollFor(Condition condition, double limit) {
  const double start = NowMilliseconds();
  while (!condition()) {
    if (NowMilliseconds() - start > limit) return false;
    ::Sleep(0);
  }
  return true;
}

POINT Plus(POINT a, POINT b) {
  return {a.x + b.x, a.y + b.y};
}

// Moves the pointer to `target` and waits for `condition`; returns the
// milliseconds from the move, or -1 after 3 seconds. Under Wine the X server's
// pointer can pull the Windows pointer back where it was: then the move is made
// again, and timed from there.
template <typename Condition>
double MoveUntil(POINT target, Condition condition) {
  double start = NowMilliseconds();
  MovePointer(target);
  const bool shown = PollFor(
      [&] {
        POINT at{};
        if (::GetCursorPos(&at) && (at.x != target.x || at.y != target.y) &&
            NowMilliseconds() - start > 20) {
          start = NowMilliseconds();
          MovePointer(target);
        }
        return condition();
      },
      3000);
  return shown ? NowMilliseconds() - start : -1;
}

bool AllDiffer(const Regions& a, const Regions& b) {
  return a.icon != b.icon && a.header != b.header && a.description != b.description;
}

bool Same(const Regions& a, const Regions& b) {
  return a.icon == b.icon && a.header == b.header && a.description == b.description;
}

// What shows once nothing changes for 100 ms.
bool Settle(HDC screen, POINT origin, const HoverPlaces& places, Regions& shown) {
  shown = Capture(screen, origin, places);
  return PollFor(
      [&] {
        ::Sleep(100);
        Regions now = Capture(screen, origin, places);
        const bool same = Same(now, shown);
        shown = std::move(now);
        return same;
      },
      5000);
}

// The pointer goes from one tool button straight to the other, so that each
// move is an entry into a tool button (Wine reports a pointer leaving a
// button only late, and sometimes not at all when it goes to the background).
bool Hover(HWND window, int dpi, int moves, std::vector<double>& latencies) {
  const HDC screen = ::GetDC(nullptr);
  const POINT origin = ClientOrigin(window);
  const POINT tools[2] = {Plus(origin, Scaled(kOnFirstTool, dpi)),
                          Plus(origin, Scaled(kOnThirdTool, dpi))};
  const HoverPlaces places{Scaled(kIcon, dpi), Scaled(kHeader, dpi), Scaled(kDescription, dpi)};
  MovePointer(tools[0]);
  Regions shown;
  bool ok = Settle(screen, origin, places, shown);
  if (!ok) std::fwprintf(stderr, L"the launcher did not settle\n");
  for (int move = 1; ok && move <= moves; ++move) {
    const Regions before = shown;
    const double latency = MoveUntil(
        tools[move % 2], [&] { return AllDiffer(Capture(screen, origin, places), before); });
    if (latency < 0) {
      std::fwprintf(stderr, L"move %d: the tool's texts and icon did not show\n", move);
    }
    latencies.push_back(latency);
    ok = latency >= 0 && Settle(screen, origin, places, shown);
  }
  ::ReleaseDC(nullptr, screen);
  return ok;
}

}  // namespace

bool RunHoverBenchmark(const std::wstring& launcherExe, int dpi, int moves) {
  const StartTarget target = LauncherTarget(launcherExe, dpi);
  PROCESS_INFORMATION info{};
  if (!StartInItsFolder(launcherExe, info)) return false;
  HWND window = nullptr;
  std::vector<double> latencies;
  const HDC screen = ::GetDC(nullptr);
  const bool painted = PollFor(
      [&] {
        if (!window) window = VisibleWindowOf(info.dwProcessId, target.windowClass);
        return window && ScreenShows(screen, ClientOrigin(window), target.look);
      },
      20000);
  ::ReleaseDC(nullptr, screen);
  const bool ok = painted && Hover(window, dpi, moves, latencies);
  ::TerminateProcess(info.hProcess, 0);
  ::WaitForSingleObject(info.hProcess, 5000);
  ::CloseHandle(info.hThread);
  ::CloseHandle(info.hProcess);
  if (!ok) {
    std::fwprintf(stderr, L"the launcher did not show the tool's texts and icon on hover\n");
    return false;
  }
  const Spread spread = SpreadOf(latencies);
  std::wprintf(L"hover: pointer onto a tool button to header, description and icon shown\n");
  std::wprintf(L"  median %6.1f ms  [quartiles %6.1f - %6.1f] over %d moves\n", spread.median,
               spread.lower, spread.upper, moves);
  return true;
}
