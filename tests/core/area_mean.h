#pragma once

// What a shrunk picture's pixel must be, worked out from the definition alone,
// one target pixel at a time over the whole rectangle it covers: for the
// picture scaler's tests and fuzz target.

#include "core/picture_scale.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>

namespace scaletest {

enum class Kind { kOpaque, kAlpha, kKeyed };

inline std::int64_t Overlap(std::int64_t start, std::int64_t end, std::int64_t other_start,
                            std::int64_t other_end) {
  return std::max<std::int64_t>(0, std::min(end, other_end) - std::max(start, other_start));
}

// num / den rounded half up; den is positive.
inline std::uint32_t RoundedHalfUp(std::int64_t num, std::int64_t den) {
  return static_cast<std::uint32_t>((2 * num + den) / (2 * den));
}

// Target pixel (x, y) of `source` (width x height) shrunk to target_width x
// target_height (neither larger than the source's). In units of
// 1 / (target_width * target_height) of a source pixel, source pixel (i, j)
// covers [i, i + 1) * target_width by [j, j + 1) * target_height and the target
// pixel [x, x + 1) * width by [y, y + 1) * height. Each source pixel weighs its
// overlap times its alpha: 1 in an opaque picture, its top byte with alpha, 0
// for the key and 1 otherwise in a keyed one.
inline std::uint32_t AreaMean(std::span<const std::uint32_t> source, int width, int height,
                              int target_width, int target_height, int x, int y, Kind kind,
                              std::uint32_t key) {
  if (kind == Kind::kKeyed) {
    const std::uint32_t nearest =
        source[static_cast<std::size_t>(marovex::NearestSourceIndex(y, height, target_height)) *
                   static_cast<std::size_t>(width) +
               static_cast<std::size_t>(marovex::NearestSourceIndex(x, width, target_width))] &
        0xFFFFFF;
    if (nearest == key) return key;
  }
  std::array<std::int64_t, 3> colour{};
  std::int64_t weight = 0;
  for (int j = 0; j < height; ++j) {
    const std::int64_t down =
        Overlap(std::int64_t{j} * target_height, std::int64_t{j + 1} * target_height,
                std::int64_t{y} * height, std::int64_t{y + 1} * height);
    for (int i = 0; i < width; ++i) {
      const std::int64_t across =
          Overlap(std::int64_t{i} * target_width, std::int64_t{i + 1} * target_width,
                  std::int64_t{x} * width, std::int64_t{x + 1} * width);
      const std::uint32_t pixel =
          source[static_cast<std::size_t>(j) * static_cast<std::size_t>(width) +
                 static_cast<std::size_t>(i)];
      std::int64_t alpha = 1;
      if (kind == Kind::kAlpha) alpha = pixel >> 24;
      if (kind == Kind::kKeyed && (pixel & 0xFFFFFF) == key) alpha = 0;
      weight += across * down * alpha;
      for (std::size_t c = 0; c < 3; ++c) {
        colour[c] += across * down * alpha * ((pixel >> (8 * c)) & 0xFF);
      }
    }
  }
  if (weight == 0) return 0;  // Only with alpha: nothing to see.
  std::uint32_t result = 0;
  for (std::size_t c = 0; c < 3; ++c) result |= RoundedHalfUp(colour[c], weight) << (8 * c);
  const std::int64_t area = std::int64_t{width} * height;
  if (kind == Kind::kAlpha) result |= RoundedHalfUp(weight, area) << 24;
  if (kind == Kind::kKeyed && result == key) result ^= 1;
  return result;
}

}  // namespace scaletest
