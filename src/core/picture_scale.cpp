#include "core/picture_scale.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <numeric>
#include <vector>

namespace marovex {
namespace {

// The weights of one axis: target pixel i takes the source pixels first[i] ..
// first[i] + taps - 1 with the weights weights[i * taps ..], which add up to
// `total` for every i. Rows and columns are filtered with integer weights and
// the sums divided once at the end, so the result is exact and does not depend
// on the compiler's floating point, nor on which axis is filtered first.
struct AxisWeights {
  int taps = 0;
  std::int32_t total = 0;
  std::vector<int> first;
  std::vector<std::int32_t> weights;
};

// Rounds towards minus infinity; `den` is positive.
std::int64_t FloorDiv(std::int64_t num, std::int64_t den) {
  const std::int64_t quotient = num / den;
  return (num % den != 0 && num < 0) ? quotient - 1 : quotient;
}

AxisWeights Allocate(int target, int taps, std::int32_t total) {
  AxisWeights axis;
  axis.taps = taps;
  axis.total = total;
  axis.first.resize(static_cast<std::size_t>(target));
  axis.weights.assign(static_cast<std::size_t>(target) * static_cast<std::size_t>(taps), 0);
  return axis;
}

// The window of `taps` source pixels that holds lo .. lo + taps - 1 where it
// can, moved back from the far edge where it cannot; the caller's pixels all
// lie in it.
int WindowStart(std::int64_t lo, int source, int taps) {
  return static_cast<int>(std::min<std::int64_t>(lo, source - taps));
}

AxisWeights SameSize(int size) {
  AxisWeights axis = Allocate(size, 1, 1);
  std::iota(axis.first.begin(), axis.first.end(), 0);
  std::fill(axis.weights.begin(), axis.weights.end(), 1);
  return axis;
}

// Shrinking: in units of 1 / target of a source pixel, source pixel s spans
// [s * target, (s + 1) * target) and target pixel i spans
// [i * source, (i + 1) * source); each weight is the overlap. All ends are
// multiples of the sizes' greatest common divisor, so dividing by it keeps the
// weights whole and the total (source / divisor) at most the source size.
AxisWeights AreaWeights(int source, int target) {
  const std::int64_t divisor = std::gcd(source, target);
  const int taps = std::min(source, source / target + 2);
  AxisWeights axis = Allocate(target, taps, static_cast<std::int32_t>(source / divisor));
  for (int i = 0; i < target; ++i) {
    const std::int64_t start = std::int64_t{i} * source;
    const std::int64_t end = start + source;
    const std::int64_t lo = start / target;
    const std::int64_t hi = (end - 1) / target;
    const int first = WindowStart(lo, source, taps);
    axis.first[static_cast<std::size_t>(i)] = first;
    std::int32_t* weights = &axis.weights[static_cast<std::size_t>(i) * taps];
    for (std::int64_t s = lo; s <= hi; ++s) {
      const std::int64_t overlap = std::min(end, (s + 1) * target) - std::max(start, s * target);
      weights[s - first] = static_cast<std::int32_t>(overlap / divisor);
    }
  }
  return axis;
}

// Enlarging: Catmull-Rom weights for a sample at fraction phase / kPhases past
// a source pixel. The phase is kept to 12 bits and the weights to 14, far
// below what shows in 8-bit colour.
constexpr std::int64_t kPhases = 1 << 12;
constexpr std::int32_t kCubicTotal = 1 << 14;

std::array<std::int32_t, 4> CatmullRom(std::int64_t phase) {
  // The kernel's four cubics at t = phase / kPhases, times 2 * kPhases^3.
  const std::int64_t t = phase;
  const std::int64_t q = kPhases;
  const std::array<std::int64_t, 4> raw = {
      -t * t * t + 2 * t * t * q - t * q * q,
      3 * t * t * t - 5 * t * t * q + 2 * q * q * q,
      -3 * t * t * t + 4 * t * t * q + t * q * q,
      t * t * t - t * t * q,
  };
  // 2 * kPhases^3 is 2^37: down to kCubicTotal (2^14), rounded half up.
  constexpr int kShift = 23;
  std::array<std::int32_t, 4> weights{};
  std::int32_t sum = 0;
  for (std::size_t k = 0; k < raw.size(); ++k) {
    weights[k] = static_cast<std::int32_t>((raw[k] + (std::int64_t{1} << (kShift - 1))) >> kShift);
    sum += weights[k];
  }
  // Rounding may leave the total a step off; the largest weight takes it up.
  weights[phase < kPhases / 2 ? 1 : 2] += kCubicTotal - sum;
  return weights;
}

AxisWeights CubicWeights(int source, int target) {
  const int taps = std::min(source, 4);
  AxisWeights axis = Allocate(target, taps, kCubicTotal);
  const std::int64_t den = std::int64_t{2} * target;
  for (int i = 0; i < target; ++i) {
    // The target pixel's centre in the source: (i + 0.5) * source / target - 0.5.
    const std::int64_t num = (std::int64_t{2} * i + 1) * source - target;
    std::int64_t base = FloorDiv(num, den);
    std::int64_t phase = ((num - base * den) * 2 * kPhases + den) / (2 * den);
    if (phase == kPhases) {
      ++base;
      phase = 0;
    }
    const std::array<std::int32_t, 4> kernel = CatmullRom(phase);
    // Beyond the edges the edge pixel repeats, so taps off the picture add
    // their weight to it.
    const auto clamped = [source](std::int64_t s) {
      return std::clamp<std::int64_t>(s, 0, source - 1);
    };
    const int first = WindowStart(clamped(base - 1), source, taps);
    axis.first[static_cast<std::size_t>(i)] = first;
    std::int32_t* weights = &axis.weights[static_cast<std::size_t>(i) * taps];
    for (int k = 0; k < 4; ++k) {
      weights[clamped(base - 1 + k) - first] += kernel[static_cast<std::size_t>(k)];
    }
  }
  return axis;
}

AxisWeights WeightsFor(int source, int target) {
  if (target < source) return AreaWeights(source, target);
  if (target > source) return CubicWeights(source, target);
  return SameSize(source);
}

// From the column sums on, the arithmetic is in doubles holding whole numbers
// below 2^47 (see Filter), where every product and sum is exact: the sums cannot
// depend on the platform's floating-point precision or on whether the compiler
// fuses a multiply and an add. Only the final division rounds; see
// RoundedChannel.
using Sums = std::array<double, 4>;

// A positive whole divisor below 2^37, doubled for rounding, and that one's
// inverse, worked out once for all the channels (or all the pixels) that share it.
struct Divisor {
  explicit Divisor(double value) : value(value), inverse_of_twice(1 / (2 * value)) {}
  double value;
  double inverse_of_twice;
};

// num / den rounded half up, floor((2 * num + den) / (2 * den)), clamped to a
// channel's 0..255, for a whole num below 2^46. The floating-point quotient of
// the two whole numbers a = 2 * num + den and b = 2 * den, at most 256 where it
// matters, is within 2^-44 of a / b, even after an extra rounding or two of
// x87's wider registers. Adding 2^-42 lifts it over a whole a / b, and cannot
// carry it past the next whole number from a fraction, which is at least 1 / b
// (more than 2^-38) below it: the result is the exact floor on every platform,
// without a division or a branch per channel.
std::uint32_t RoundedChannel(double num, const Divisor& divisor) {
  constexpr double kLift = 0x1p-42;
  const double quotient = (2 * num + divisor.value) * divisor.inverse_of_twice + kLift;
  return static_cast<std::uint32_t>(std::clamp(quotient, 0.0, 255.0));
}

std::uint32_t Colour(const Sums& sums, const Divisor& divisor) {
  return (RoundedChannel(sums[2], divisor) << 16) | (RoundedChannel(sums[1], divisor) << 8) |
         RoundedChannel(sums[0], divisor);
}

// How each kind of picture weights its source pixels (`Weight`, the alpha that
// multiplies a pixel's colour and is summed in the fourth channel) and makes a
// target pixel from its sums (`Finish`, which calls `sums()` only when it needs
// them).
struct OpaqueRule {
  std::uint32_t Weight(std::uint32_t) const { return 1; }
  template <class SumsOf>
  std::uint32_t Finish(const SumsOf& sums, const Divisor& full_weight, std::size_t,
                       std::size_t) const {
    return Colour(sums(), full_weight);
  }
};

struct AlphaRule {
  std::uint32_t Weight(std::uint32_t pixel) const { return pixel >> 24; }
  template <class SumsOf>
  std::uint32_t Finish(const SumsOf& sums_of, const Divisor& full_weight, std::size_t,
                       std::size_t) const {
    const Sums sums = sums_of();
    if (sums[3] <= 0) return 0;
    return (RoundedChannel(sums[3], full_weight) << 24) | Colour(sums, Divisor(sums[3]));
  }
};

struct KeyedRule {
  PixelView source;
  std::uint32_t key = 0;
  std::vector<int> nearest_x;
  std::vector<int> nearest_y;

  std::uint32_t Weight(std::uint32_t pixel) const { return (pixel & 0xFFFFFF) != key ? 1 : 0; }
  template <class SumsOf>
  std::uint32_t Finish(const SumsOf& sums_of, const Divisor&, std::size_t x, std::size_t y) const {
    const std::size_t at =
        static_cast<std::size_t>(nearest_y[y]) * static_cast<std::size_t>(source.width) +
        static_cast<std::size_t>(nearest_x[x]);
    const std::uint32_t nearest = source.pixels[at] & 0xFFFFFF;
    if (nearest == key) return key;
    const Sums sums = sums_of();
    // Negative lobes can cancel what little shape surrounds a lone pixel.
    const std::uint32_t colour = sums[3] > 0 ? Colour(sums, Divisor(sums[3])) : nearest;
    return colour == key ? colour ^ 1 : colour;
  }
};

std::vector<int> NearestIndices(int source, int target) {
  std::vector<int> indices(static_cast<std::size_t>(target));
  for (int i = 0; i < target; ++i) {
    indices[static_cast<std::size_t>(i)] = NearestSourceIndex(i, source, target);
  }
  return indices;
}

// Down the columns into one row of column sums, then along that row, one target
// row at a time: the only buffers are a row of the source's width and the
// weight tables. The column sums fit in 32 bits: at most 255 * 255 times the
// weights' absolute sum, which is at most 1.25 * 2^14 (the weights' total is
// 2^14 or at most the source height). Along the row they are multiplied by
// weights of the same kind, so the final sums stay below 2^46, the full weight
// below 2^28 and the alpha sums below 2^37.
template <class Rule>
void Filter(PixelView source, PixelTarget target, const Rule& rule) {
  const AxisWeights across = WeightsFor(source.width, target.width);
  const AxisWeights down = WeightsFor(source.height, target.height);
  const std::vector<double> across_weights(across.weights.begin(), across.weights.end());
  const Divisor full_weight(static_cast<double>(across.total) * down.total);
  const auto source_width = static_cast<std::size_t>(source.width);
  const auto target_width = static_cast<std::size_t>(target.width);
  const auto across_taps = static_cast<std::size_t>(across.taps);
  const auto down_taps = static_cast<std::size_t>(down.taps);
  // Four sums a column, even where the fourth is not needed: a vector a pixel.
  std::vector<std::int32_t> column_sums(4 * source_width);
  std::vector<double> columns(4 * source_width);
  for (std::size_t y = 0; y < static_cast<std::size_t>(target.height); ++y) {
    std::fill(column_sums.begin(), column_sums.end(), 0);
    for (std::size_t k = 0; k < down_taps; ++k) {
      const std::int32_t weight = down.weights[y * down_taps + k];
      if (weight == 0) continue;
      const std::size_t row = static_cast<std::size_t>(down.first[y]) + k;
      const std::uint32_t* pixels = source.pixels.data() + row * source_width;
      std::int32_t* sums = column_sums.data();
      for (std::size_t x = 0; x < source_width; ++x, sums += 4) {
        const std::uint32_t pixel = pixels[x];
        const std::uint32_t alpha = rule.Weight(pixel);
        sums[0] += weight * static_cast<std::int32_t>(alpha * (pixel & 0xFF));
        sums[1] += weight * static_cast<std::int32_t>(alpha * ((pixel >> 8) & 0xFF));
        sums[2] += weight * static_cast<std::int32_t>(alpha * ((pixel >> 16) & 0xFF));
        sums[3] += weight * static_cast<std::int32_t>(alpha);
      }
    }
    std::copy(column_sums.begin(), column_sums.end(), columns.begin());
    std::uint32_t* out = target.pixels.data() + y * target_width;
    for (std::size_t x = 0; x < target_width; ++x) {
      const auto sums_of = [&] {
        Sums sums{};
        const double* weights = &across_weights[x * across_taps];
        const double* column = &columns[4 * static_cast<std::size_t>(across.first[x])];
        for (std::size_t k = 0; k < across_taps; ++k, column += 4) {
          for (std::size_t c = 0; c < 4; ++c) sums[c] += weights[k] * column[c];
        }
        return sums;
      };
      out[x] = rule.Finish(sums_of, full_weight, x, y);
    }
  }
}

bool Holds(std::size_t count, int width, int height) {
  return width >= 1 && height >= 1 &&
         count == static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height);
}

bool Scalable(PixelView source, PixelTarget target) {
  return Holds(source.pixels.size(), source.width, source.height) &&
         Holds(target.pixels.size(), target.width, target.height) &&
         source.width <= kMaxBitmapSide && source.height <= kMaxBitmapSide;
}

bool Allocatable(int width, int height) {
  return width >= 1 && height >= 1 && width <= kMaxBitmapSide && height <= kMaxBitmapSide &&
         static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) <= kMaxBitmapPixels;
}

PixelView ViewOf(const DecodedBitmap& bitmap) {
  return {bitmap.pixels, bitmap.width, bitmap.height};
}

}  // namespace

int NearestSourceIndex(int target_index, int source_size, int target_size) {
  const std::int64_t index =
      FloorDiv((std::int64_t{2} * target_index + 1) * source_size, std::int64_t{2} * target_size);
  return static_cast<int>(std::clamp<std::int64_t>(index, 0, source_size - 1));
}

bool ScalePicture(PixelView source, PixelTarget target, bool has_alpha) {
  if (!Scalable(source, target)) return false;
  if (source.width == target.width && source.height == target.height) {
    const std::uint32_t mask = has_alpha ? 0xFFFFFFFF : 0xFFFFFF;
    std::transform(source.pixels.begin(), source.pixels.end(), target.pixels.begin(),
                   [mask](std::uint32_t pixel) { return pixel & mask; });
  } else if (has_alpha) {
    Filter(source, target, AlphaRule{});
  } else {
    Filter(source, target, OpaqueRule{});
  }
  return true;
}

bool ScaleKeyedPicture(PixelView source, PixelTarget target, std::uint32_t key) {
  if (!Scalable(source, target)) return false;
  const KeyedRule rule{source, key & 0xFFFFFF, NearestIndices(source.width, target.width),
                       NearestIndices(source.height, target.height)};
  Filter(source, target, rule);
  return true;
}

std::optional<DecodedBitmap> ScaleBitmap(const DecodedBitmap& source, int width, int height) {
  if (!Allocatable(width, height)) return std::nullopt;
  DecodedBitmap scaled{width, height, {}, source.has_alpha};
  scaled.pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  if (!ScalePicture(ViewOf(source), {scaled.pixels, width, height}, source.has_alpha)) {
    return std::nullopt;
  }
  return scaled;
}

std::optional<DecodedBitmap> ScaleKeyedBitmap(const DecodedBitmap& source, int width, int height,
                                              std::uint32_t key) {
  if (!Allocatable(width, height)) return std::nullopt;
  DecodedBitmap scaled{width, height, {}, false};
  scaled.pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  if (!ScaleKeyedPicture(ViewOf(source), {scaled.pixels, width, height}, key)) {
    return std::nullopt;
  }
  return scaled;
}

}  // namespace marovex
