#pragma once

// The start-up breakdown as a picture: for each run (a mode at a DPI), one
// stacked bar per program, a segment per stage with its median, so where each
// start goes can be seen at a glance beside the text tables.

#include "breakdown.h"

#include <string>
#include <vector>

struct ProgramBar {
  std::string program;        // "launcher (benchmark build)"
  std::vector<Stage> stages;  // BreakdownOf its starts
  double painted = 0;         // the median of its starts' painted moments, ms
};

struct BreakdownChart {
  std::string title;  // "warm Wine session, 96 dpi"
  std::vector<ProgramBar> bars;
};

// A standalone SVG document of the charts, one above the other on one time
// scale. A segment is as long as its stage's median and shows it (and, when
// pointed at, its stage and quartiles); a stage has the same colour wherever
// it is. Stages a program passes only after its pixels show are drawn pale,
// after a mark where they showed; each bar ends with its painted median.
std::string BreakdownSvg(const std::vector<BreakdownChart>& charts);
