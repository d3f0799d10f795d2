#pragma once

// Display scale: the launcher is designed at 96 dots per inch, and every
// length of its tables is scaled to the window's DPI the way Windows' MulDiv
// does it. Skins may carry larger pictures for the common scales.

#include "core/launcher_layout.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace marovex {

inline constexpr int kDesignDpi = 96;

// value * numerator / denominator rounded to the nearest, halves away from
// zero, as Windows' MulDiv; 0 for a zero denominator.
constexpr int MulDivRound(int value, int numerator, int denominator) {
  if (denominator == 0) return 0;
  const std::int64_t product = std::int64_t{value} * numerator;
  const bool negative = (product < 0) != (denominator < 0);
  const std::int64_t magnitude = product < 0 ? -product : product;
  const std::int64_t divisor = denominator < 0 ? -std::int64_t{denominator} : denominator;
  const std::int64_t rounded = (magnitude + divisor / 2) / divisor;
  return static_cast<int>(negative ? -rounded : rounded);
}

// A length of the tables at `dpi`.
constexpr int ScaleLength(int value, int dpi) {
  return MulDivRound(value, dpi, kDesignDpi);
}

// A box of the tables at `dpi`: its edges are scaled, not its size, so that
// boxes that touch at 96 dpi still touch and overlaps stay overlaps.
constexpr Box ScaleBox(const Box& box, int dpi) {
  const int left = ScaleLength(box.left, dpi);
  const int top = ScaleLength(box.top, dpi);
  return {left, top, ScaleLength(box.left + box.width, dpi) - left,
          ScaleLength(box.top + box.height, dpi) - top};
}

// A font's LOGFONT height at `dpi` (the table's heights are at 96).
constexpr int ScaleFontHeight(int height, int dpi) {
  return MulDivRound(height, dpi, kDesignDpi);
}

// The scales, in percent, a skin may carry larger pictures for, smallest first.
inline constexpr std::array<int, 6> kSkinScalePercents = {125, 150, 175, 200, 250, 300};

// "MAIN.bmp" at 200 % is "MAIN.scale-200.bmp".
inline std::string ScaledPictureFile(std::string_view file, int percent) {
  const std::size_t dot = file.rfind('.');
  const std::string_view stem = file.substr(0, dot);
  const std::string_view extension = dot == std::string_view::npos ? "" : file.substr(dot);
  return std::string(stem) + ".scale-" + std::to_string(percent) + std::string(extension);
}

// The side of a picture for `percent` that is `side` at 100 %.
constexpr int ScaledPictureSide(int side, int percent) {
  return MulDivRound(side, percent, 100);
}

// The skin scales whose pictures a window at `dpi` tries, best first: the one
// for its own scale, then the larger ones from the nearest up (scaled down),
// then the smaller ones from the largest down (scaled up). The 100 % picture,
// which every skin has, comes after all of them. Empty at 96 dpi and below.
inline std::vector<int> SkinScalesToTry(int dpi) {
  std::vector<int> order;
  if (dpi <= kDesignDpi) return order;
  // percent * 96 against dpi * 100: exact, without rounding the window's scale.
  const auto compare = [dpi](int percent) { return percent * kDesignDpi - dpi * 100; };
  for (const int percent : kSkinScalePercents) {
    if (compare(percent) == 0) order.push_back(percent);
  }
  for (const int percent : kSkinScalePercents) {
    if (compare(percent) > 0) order.push_back(percent);
  }
  for (auto it = kSkinScalePercents.rbegin(); it != kSkinScalePercents.rend(); ++it) {
    if (compare(*it) < 0) order.push_back(*it);
  }
  return order;
}

}  // namespace marovex
