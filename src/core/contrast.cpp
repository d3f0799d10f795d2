#include "core/contrast.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace marovex {
namespace {

// An sRGB channel (0..255) as linear light, for every value once.
const std::array<double, 256>& LinearChannels() {
  static const std::array<double, 256> table = [] {
    std::array<double, 256> values{};
    for (int level = 0; level < 256; ++level) {
      const double c = level / 255.0;
      values[static_cast<size_t>(level)] =
          c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    }
    return values;
  }();
  return table;
}

}  // namespace

double RelativeLuminance(std::uint32_t rgb) {
  const auto& linear = LinearChannels();
  return 0.2126 * linear[(rgb >> 16) & 0xFF] + 0.7152 * linear[(rgb >> 8) & 0xFF] +
         0.0722 * linear[rgb & 0xFF];
}

double ContrastRatio(std::uint32_t a, std::uint32_t b) {
  const double la = RelativeLuminance(a);
  const double lb = RelativeLuminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

double WorstTenthContrast(std::uint32_t text, std::span<const std::uint32_t> background) {
  if (background.empty()) return 21.0;
  std::vector<double> ratios;
  ratios.reserve(background.size());
  for (const std::uint32_t pixel : background) ratios.push_back(ContrastRatio(text, pixel));
  // The tenth from the bottom: with ten pixels or fewer, the worst one.
  const size_t tenth = (ratios.size() - 1) / 10;
  std::nth_element(ratios.begin(), ratios.begin() + static_cast<std::ptrdiff_t>(tenth),
                   ratios.end());
  return ratios[tenth];
}

}  // namespace marovex
