// Start-up benchmark: the launcher against a bare Win32 window program, started
// alternately, each measured from process creation until its window is visible
// and until its pixels show it painted (the launcher's skin, the bare window's
// button face), with each one's peak working set; then where the launcher's own
// time goes, from the marks of its benchmark build.
//
//   startup_bench warm LAUNCHER.exe BARE.exe MARKED.exe FLOOR.exe RUNS [DPI [OUT.txt]]
//       RUNS alternating starts each in this Wine session, the breakdown, the
//       hover latency, then the tool-start benchmark (tool_bench.h). FLOOR is
//       the bare window doing only the work the launcher's start may not
//       leave out (floor_window.cpp). The samples also go to OUT.txt, as lines
//       of `sample`.
//   startup_bench starts LAUNCHER.exe BARE.exe MARKED.exe FLOOR.exe RUNS [DPI [OUT.txt]]
//       the same without the hover and tool-start figures.
//   startup_bench sample launcher|bare|marked|floor EXE [DPI]
//       one start, printed as one line "KIND visible painted peak stage=ms ...";
//       scripts/bench.sh runs each in a fresh Wine server.
//   startup_bench summary SAMPLES.txt [DPI]
//       the figures of such lines.
//   startup_bench compare TITLE SKIN_FOLDER DPI=SAMPLES.txt...
//       the launcher's painted time over the floor's at each DPI, side by side,
//       and each program's peak working set against the launcher's budget at
//       that DPI (skin_budget.h).
//   startup_bench svg OUT.svg warm|fresh:DPI=SAMPLES.txt...
//       the breakdowns of those runs as one picture (breakdown_svg.h).
// DPI (96 when not given) is the screen's in the Wine session: the programs
// are watched for their look at that scale, and a session at another DPI is
// refused.

#include "breakdown.h"
#include "breakdown_svg.h"
#include "hover_bench.h"
#include "plain_window.h"
#include "skin_budget.h"
#include "start_sample.h"
#include "statistics.h"
#include "tool_bench.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace {

struct Samples {
  std::vector<StartSample> launcher, bare, marked, floor;
  std::vector<StartSample>* Of(const std::string& kind) {
    if (kind == "launcher") return &launcher;
    if (kind == "bare") return &bare;
    if (kind == "marked") return &marked;
    if (kind == "floor") return &floor;
    return nullptr;
  }
};

template <typename Field>
Spread FieldSpread(const std::vector<StartSample>& samples, Field field) {
  std::vector<double> values;
  for (const StartSample& sample : samples) values.push_back(sample.*field);
  return SpreadOf(values);
}

void PrintRow(const wchar_t* name, const Spread& launcher, const Spread& bare,
              const wchar_t* unit) {
  std::wprintf(L"  %-20ls %7.1f [%7.1f - %7.1f] %ls  %7.1f [%7.1f - %7.1f] %ls   %5.2f\n", name,
               launcher.median, launcher.lower, launcher.upper, unit, bare.median, bare.lower,
               bare.upper, unit, bare.median > 0 ? launcher.median / bare.median : 0.0);
}

void PrintStarts(const wchar_t* title, int dpi, const Samples& samples) {
  std::wprintf(L"%ls, %d dpi: %zu launcher and %zu bare-window starts, alternating\n", title, dpi,
               samples.launcher.size(), samples.bare.size());
  std::wprintf(L"  %-20ls %-30ls  %-30ls   ratio\n", L"median [quartiles]", L"launcher",
               L"bare window");
  PrintRow(L"visible", FieldSpread(samples.launcher, &StartSample::visible),
           FieldSpread(samples.bare, &StartSample::visible), L"ms");
  PrintRow(L"painted", FieldSpread(samples.launcher, &StartSample::painted),
           FieldSpread(samples.bare, &StartSample::painted), L"ms");
  PrintRow(L"peak working set", FieldSpread(samples.launcher, &StartSample::peakMegabytes),
           FieldSpread(samples.bare, &StartSample::peakMegabytes), L"MB");
  if (samples.floor.empty()) return;
  std::wprintf(L"  the floor (the bare window with the launcher's windows and file reads only):\n");
  PrintRow(L"floor visible", FieldSpread(samples.floor, &StartSample::visible),
           FieldSpread(samples.bare, &StartSample::visible), L"ms");
  PrintRow(L"floor painted", FieldSpread(samples.floor, &StartSample::painted),
           FieldSpread(samples.bare, &StartSample::painted), L"ms");
  PrintRow(L"floor peak w. set", FieldSpread(samples.floor, &StartSample::peakMegabytes),
           FieldSpread(samples.bare, &StartSample::peakMegabytes), L"MB");
}

// Each start's marks and the moment its pixels showed.
std::vector<Timeline> TimelinesOf(const std::vector<StartSample>& samples) {
  std::vector<Timeline> timelines;
  for (const StartSample& sample : samples) {
    Timeline timeline = sample.marks;
    timeline.emplace_back(kPaintedPoint, sample.painted);
    timelines.push_back(std::move(timeline));
  }
  return timelines;
}

// A program's stages, in the order its starts reach them (BreakdownOf).
void PrintBreakdown(const wchar_t* whose, const std::vector<StartSample>& samples) {
  if (samples.empty() || samples.front().marks.empty()) return;
  std::wprintf(L"where %ls start goes (%zu starts), median ms:\n", whose, samples.size());
  for (const Stage& stage : BreakdownOf(TimelinesOf(samples))) {
    std::wprintf(L"  %-20hs -> %-22hs %7.1f [%7.1f - %7.1f]\n", stage.from.c_str(),
                 stage.to.c_str(), stage.span.median, stage.span.lower, stage.span.upper);
  }
  const Spread total = FieldSpread(samples, &StartSample::painted);
  std::wprintf(L"  %-46hs %7.1f [%7.1f - %7.1f]\n", "painted on the screen, in all", total.median,
               total.lower, total.upper);
}

StartTarget TargetOf(const std::string& kind, const std::wstring& exe, int dpi) {
  if (kind == "bare") return BareTarget(exe, dpi);
  if (kind == "floor") return FloorTarget(exe, dpi);
  return LauncherTarget(exe, dpi);
}

// Whether the programs this one starts see `dpi`: Wine gives each process the
// setting as it was when it started, and this one started after the setting.
bool SessionIsAt(int dpi) {
  const int actual = plain_window::ScreenDpi();
  if (actual == dpi) return true;
  std::fwprintf(stderr, L"the Wine session is at %d dpi, not %d\n", actual, dpi);
  return false;
}

// Appends `sample` of `kind` to `out` as a line of `sample`'s output.
void WriteSample(std::ofstream& out, const char* kind, const StartSample& sample) {
  if (out) out << kind << ' ' << FormatSample(sample) << '\n';
}

int Warm(const std::wstring& launcher, const std::wstring& bare, const std::wstring& marked,
         const std::wstring& floor, int runs, bool startsOnly, int dpi,
         const std::wstring& samplesFile) {
  if (!SessionIsAt(dpi)) return 1;
  const StartTarget targets[4] = {LauncherTarget(launcher, dpi), BareTarget(bare, dpi),
                                  LauncherTarget(marked, dpi), FloorTarget(floor, dpi)};
  const char* const kinds[4] = {"launcher", "bare", "marked", "floor"};
  std::ofstream out;
  if (!samplesFile.empty()) out.open(std::filesystem::path(samplesFile));
  Samples samples;
  std::vector<StartSample>* lists[4] = {&samples.launcher, &samples.bare, &samples.marked,
                                        &samples.floor};
  StartSample warmUp;  // the first start of each pays for reading its files from disk
  for (const StartTarget& target : targets) MeasureStart(target, warmUp);
  for (int run = 0; run < runs; ++run) {
    // Each round starts with the next program: none always comes first or
    // always follows the same one.
    for (int i = 0; i < 4; ++i) {
      const int which = (run + i) % 4;
      StartSample sample;
      if (!MeasureStart(targets[which], sample)) {
        std::fwprintf(stderr, L"no painted window from %ls\n", targets[which].exe.c_str());
        return 1;
      }
      WriteSample(out, kinds[which], sample);
      lists[which]->push_back(sample);
    }
  }
  PrintStarts(L"start-up, warm Wine session", dpi, samples);
  PrintBreakdown(L"the launcher's (benchmark build)", samples.marked);
  PrintBreakdown(L"the bare window's", samples.bare);
  PrintBreakdown(L"the floor's", samples.floor);
  if (startsOnly) return 0;
  if (!RunHoverBenchmark(launcher, dpi, 20)) return 1;
  return RunToolBenchmark(launcher, std::max(20, runs)) ? 0 : 1;
}

int Sample(const std::string& kind, const std::wstring& exe, int dpi) {
  if (!SessionIsAt(dpi)) return 1;
  // A new session's keeper (cmake/wine-session.sh) starts beside this program:
  // the start is measured once it is up, not while it competes.
  const double start = NowMilliseconds();
  while (!::FindWindowW(nullptr, L"wine-session-keeper") && NowMilliseconds() - start < 10000) {
    ::Sleep(10);
  }
  StartSample sample;
  if (!MeasureStart(TargetOf(kind, exe, dpi), sample)) {
    std::fwprintf(stderr, L"no painted window from %ls\n", exe.c_str());
    return 1;
  }
  std::printf("%s %s\n", kind.c_str(), FormatSample(sample).c_str());
  return 0;
}

Samples ReadSamples(const std::wstring& file) {
  std::ifstream in{std::filesystem::path(file)};
  Samples samples;
  std::string kind, rest;
  while (in >> kind && std::getline(in, rest)) {
    StartSample sample;
    std::vector<StartSample>* list = samples.Of(kind);
    if (list && ParseSample(rest, sample)) list->push_back(sample);
  }
  return samples;
}

int Summary(const std::wstring& file, int dpi) {
  const Samples samples = ReadSamples(file);
  if (samples.launcher.empty() || samples.bare.empty()) {
    std::fwprintf(stderr, L"no samples in %ls\n", file.c_str());
    return 1;
  }
  PrintStarts(L"start-up, a fresh Wine server for every start", dpi, samples);
  PrintBreakdown(L"the launcher's (benchmark build)", samples.marked);
  PrintBreakdown(L"the bare window's", samples.bare);
  PrintBreakdown(L"the floor's", samples.floor);
  return 0;
}

// The launcher against its floor at each DPI, side by side: the painted ratio
// and how far it moved from the first DPI's; then the peak working sets
// against the budget at each DPI.
int Compare(const std::wstring& title, const std::wstring& skinFolder,
            const std::vector<std::pair<int, std::wstring>>& files) {
  std::vector<std::pair<int, Samples>> runs;
  for (const auto& [dpi, file] : files) {
    runs.emplace_back(dpi, ReadSamples(file));
    if (runs.back().second.launcher.empty() || runs.back().second.floor.empty()) {
      std::fwprintf(stderr, L"no launcher and floor samples in %ls\n", file.c_str());
      return 1;
    }
  }
  std::wprintf(L"%ls, by display scale (medians, ms):\n", title.c_str());
  std::wprintf(L"  %5ls %10ls %10ls %9ls %10ls %10ls %9ls %11ls\n", L"dpi", L"visible", L"floor",
               L"visible/", L"painted", L"floor", L"painted/", L"change from");
  std::wprintf(L"  %5ls %10ls %10ls %9ls %10ls %10ls %9ls %8d dpi\n", L"", L"", L"visible",
               L"floor", L"", L"painted", L"floor", runs.front().first);
  double firstRatio = 0;
  for (const auto& [dpi, samples] : runs) {
    const double visible = FieldSpread(samples.launcher, &StartSample::visible).median;
    const double floorVisible = FieldSpread(samples.floor, &StartSample::visible).median;
    const double painted = FieldSpread(samples.launcher, &StartSample::painted).median;
    const double floorPainted = FieldSpread(samples.floor, &StartSample::painted).median;
    const double ratio = floorPainted > 0 ? painted / floorPainted : 0;
    if (&samples == &runs.front().second) firstRatio = ratio;
    std::wprintf(L"  %5d %10.1f %10.1f %9.2f %10.1f %10.1f %9.2f %+11.2f\n", dpi, visible,
                 floorVisible, floorVisible > 0 ? visible / floorVisible : 0, painted, floorPainted,
                 ratio, ratio - firstRatio);
  }
  std::wprintf(
      L"  peak working set (medians, MB) and the launcher's budget: the bare window's\n"
      L"  + the skin's pictures decoded at that scale + the largest picture file read"
      L" + 1 MB\n");
  std::wprintf(L"  %5ls %10ls %10ls %10ls %10ls %10ls %10ls %10ls\n", L"dpi", L"launcher", L"bare",
               L"floor", L"decoded", L"largest", L"budget", L"left");
  for (const auto& [dpi, samples] : runs) {
    const double launcher = FieldSpread(samples.launcher, &StartSample::peakMegabytes).median;
    const double bare = FieldSpread(samples.bare, &StartSample::peakMegabytes).median;
    const double floor = FieldSpread(samples.floor, &StartSample::peakMegabytes).median;
    const SkinBudget skin = SkinBudgetAt(skinFolder, dpi);
    const double budget = bare + skin.decodedMegabytes + skin.largestFileMegabytes + 1.0;
    std::wprintf(L"  %5d %10.2f %10.2f %10.2f %10.2f %10.2f %10.2f %10.2f\n", dpi, launcher, bare,
                 floor, skin.decodedMegabytes, skin.largestFileMegabytes, budget,
                 budget - launcher);
  }
  return 0;
}

// The breakdowns of runs as one picture (breakdown_svg.h): each run's samples
// are "MODE:DPI=SAMPLES.txt", MODE warm or fresh.
int WriteBreakdownPicture(const std::wstring& out, const std::vector<std::wstring>& runs) {
  std::vector<BreakdownChart> charts;
  for (const std::wstring& run : runs) {
    const size_t colon = run.find(L':');
    const size_t equals = run.find(L'=');
    if (colon == std::wstring::npos || equals == std::wstring::npos || equals < colon) return 2;
    const std::wstring mode = run.substr(0, colon);
    const int dpi = _wtoi(run.substr(colon + 1, equals - colon - 1).c_str());
    const Samples samples = ReadSamples(run.substr(equals + 1));
    const char* title =
        mode == L"fresh" ? "a fresh Wine server for every start" : "warm Wine session";
    BreakdownChart chart{std::string(title) + ", " + std::to_string(dpi) + " dpi", {}};
    const std::pair<const char*, const std::vector<StartSample>*> programs[] = {
        {"launcher (benchmark build)", &samples.marked},
        {"floor", &samples.floor},
        {"bare window", &samples.bare}};
    for (const auto& [name, list] : programs) {
      if (list->empty()) continue;
      chart.bars.push_back({name, BreakdownOf(TimelinesOf(*list)),
                            FieldSpread(*list, &StartSample::painted).median});
    }
    charts.push_back(std::move(chart));
  }
  std::ofstream file{std::filesystem::path(out), std::ios::binary};
  file << BreakdownSvg(charts);
  if (!file) {
    std::fwprintf(stderr, L"cannot write %ls\n", out.c_str());
    return 1;
  }
  std::wprintf(L"the breakdown as a picture: %ls\n", out.c_str());
  return 0;
}

std::string Narrow(const wchar_t* text) {
  std::string result;
  for (; *text; ++text) result += static_cast<char>(*text);
  return result;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  const std::string mode = argc > 1 ? Narrow(argv[1]) : "";
  const auto dpiAt = [&](int index) { return argc > index ? _wtoi(argv[index]) : 96; };
  if ((mode == "warm" || mode == "starts") && argc > 6) {
    return Warm(argv[2], argv[3], argv[4], argv[5], std::max(1, _wtoi(argv[6])), mode == "starts",
                dpiAt(7), argc > 8 ? argv[8] : L"");
  }
  if (mode == "sample" && argc > 3) return Sample(Narrow(argv[2]), argv[3], dpiAt(4));
  if (mode == "summary" && argc > 2) return Summary(argv[2], dpiAt(3));
  if (mode == "compare" && argc > 4) {
    std::vector<std::pair<int, std::wstring>> files;
    for (int i = 4; i < argc; ++i) {
      const std::wstring argument = argv[i];
      const size_t equals = argument.find(L'=');
      if (equals == std::wstring::npos) return 2;
      files.emplace_back(_wtoi(argument.substr(0, equals).c_str()), argument.substr(equals + 1));
    }
    return Compare(argv[2], argv[3], files);
  }
  if (mode == "svg" && argc > 3) {
    return WriteBreakdownPicture(argv[2], std::vector<std::wstring>(argv + 3, argv + argc));
  }
  std::fwprintf(stderr,
                L"usage: startup_bench warm|starts LAUNCHER.exe BARE.exe MARKED.exe FLOOR.exe RUNS"
                L" [DPI [OUT.txt]]\n"
                L"       startup_bench sample launcher|bare|marked|floor EXE [DPI]\n"
                L"       startup_bench summary SAMPLES.txt [DPI]\n"
                L"       startup_bench compare TITLE SKIN_FOLDER DPI=SAMPLES.txt...\n"
                L"       startup_bench svg OUT.svg warm|fresh:DPI=SAMPLES.txt...\n");
  return 2;
}
