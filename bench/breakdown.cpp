#include "breakdown.h"

#include <algorithm>
#include <numeric>

namespace {

bool SamePoints(const Timeline& a, const Timeline& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](const auto& x, const auto& y) { return x.first == y.first; });
}

}  // namespace

std::vector<Stage> BreakdownOf(const std::vector<Timeline>& starts) {
  if (starts.empty() || starts.front().empty()) return {};
  std::vector<const Timeline*> alike;
  for (const Timeline& start : starts) {
    if (SamePoints(start, starts.front())) alike.push_back(&start);
  }
  const size_t points = starts.front().size();
  std::vector<double> medians(points);
  for (size_t i = 0; i < points; ++i) {
    std::vector<double> moments;
    for (const Timeline* start : alike) moments.push_back((*start)[i].second);
    medians[i] = SpreadOf(moments).median;
  }
  std::vector<size_t> order(points);
  std::iota(order.begin(), order.end(), size_t{0});
  std::stable_sort(order.begin(), order.end(),
                   [&](size_t a, size_t b) { return medians[a] < medians[b]; });

  std::vector<Stage> stages;
  for (size_t k = 0; k < points; ++k) {
    std::vector<double> spans;
    for (const Timeline* start : alike) {
      const double from = k == 0 ? 0 : (*start)[order[k - 1]].second;
      spans.push_back((*start)[order[k]].second - from);
    }
    stages.push_back({k == 0 ? "process created" : starts.front()[order[k - 1]].first,
                      starts.front()[order[k]].first, SpreadOf(spans)});
  }
  return stages;
}
