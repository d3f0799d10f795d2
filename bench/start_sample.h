#pragma once

// One start of a program, measured from process creation: until its window is
// visible, until its pixels show its painted look, its peak working set, and
// the launcher's own marks when it is the benchmark build.

#include "screen.h"

#include <windows.h>

#include <string>
#include <utility>
#include <vector>

struct StartSample {
  double visible = 0;  // ms until the window is visible
  double painted = 0;  // ms until its pixels show its look
  double peakMegabytes = 0;
  // The stages the benchmark build noted, in order: name and ms from creation.
  std::vector<std::pair<std::string, double>> marks;
};

struct StartTarget {
  std::wstring exe;
  const wchar_t* windowClass;  // the window to watch
  Look look;                   // how it looks once painted
};

// The shipped launcher (TForm1), its benchmark build, and the bare window, as
// they look painted on a screen at `dpi`.
StartTarget LauncherTarget(const std::wstring& exe, int dpi);
StartTarget BareTarget(const std::wstring& exe, int dpi);
// The floor program (floor_window.cpp): painted like the bare window.
StartTarget FloorTarget(const std::wstring& exe, int dpi);

// Starts `exe` as a shortcut would, its own folder the current one; false (and
// a line on stderr) when it cannot be started.
bool StartInItsFolder(const std::wstring& exe, PROCESS_INFORMATION& info);

// Starts the program, measures it and ends it. Returns false when its window
// did not show (painted) within 20 seconds.
bool MeasureStart(const StartTarget& target, StartSample& sample);

// One sample as one line of text and back: "visible painted peak stage=ms ...".
std::string FormatSample(const StartSample& sample);
bool ParseSample(const std::string& line, StartSample& sample);
