#pragma once

// Where a program's start goes: the stages between the points it notes on its
// way (its marks) and the moment its pixels show, over many starts.

#include "statistics.h"

#include <string>
#include <utility>
#include <vector>

// The point every start ends at, as far as a user can tell.
inline constexpr const char* kPaintedPoint = "painted on the screen";

// One start: each point it reached and when, in ms from process creation.
using Timeline = std::vector<std::pair<std::string, double>>;

struct Stage {
  std::string from;
  std::string to;
  Spread span;  // ms from `from` to `to`, over the starts
};

// The stages of the starts that reached the same points as the first one.
// The points go in the order of their median moments, whatever order each
// start noted them in: a point a program passes only after its pixels show
// comes after "painted on the screen", and no stage is negative by its median.
// The first stage runs from "process created" (moment 0).
std::vector<Stage> BreakdownOf(const std::vector<Timeline>& starts);
