#include "area_mean.h"
#include "core/picture_scale.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace {

using scaletest::Kind;

struct Picture {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;

  std::uint32_t At(int x, int y) const {
    return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                  static_cast<std::size_t>(x)];
  }
};

void Require(bool condition) {
  if (!condition) __builtin_trap();
}

Picture Scaled(const Picture& source, int width, int height, Kind kind, std::uint32_t key) {
  Picture target{width, height,
                 std::vector<std::uint32_t>(static_cast<std::size_t>(width) *
                                            static_cast<std::size_t>(height))};
  const marovex::PixelView in{source.pixels, source.width, source.height};
  const marovex::PixelTarget out{target.pixels, width, height};
  Require(kind == Kind::kKeyed ? marovex::ScaleKeyedPicture(in, out, key)
                               : marovex::ScalePicture(in, out, kind == Kind::kAlpha));
  return target;
}

Picture Transposed(const Picture& picture) {
  Picture out{picture.height, picture.width, {}};
  for (int y = 0; y < out.height; ++y) {
    for (int x = 0; x < out.width; ++x) out.pixels.push_back(picture.At(y, x));
  }
  return out;
}

// The one value all the pixels that `counts` have, if they have one.
template <class Counts>
std::optional<std::uint32_t> SolidColour(const Picture& picture, Counts counts) {
  std::optional<std::uint32_t> colour;
  for (std::uint32_t pixel : picture.pixels) {
    if (!counts(pixel)) continue;
    if (colour && *colour != pixel) return std::nullopt;
    colour = pixel;
  }
  return colour;
}

// What must hold of every target pixel, whatever the sizes; a shrunk pixel must
// be the area mean exactly.
void Check(const Picture& source, const Picture& target, Kind kind, std::uint32_t key) {
  const bool shrunk = target.width <= source.width && target.height <= source.height &&
                      target.pixels.size() < source.pixels.size();
  const bool same_size = target.width == source.width && target.height == source.height;
  const auto solid = SolidColour(source, [](std::uint32_t) { return true; });
  const bool nothing_seen = std::none_of(source.pixels.begin(), source.pixels.end(),
                                         [](std::uint32_t pixel) { return pixel >> 24 != 0; });
  const auto shape = SolidColour(source, [key](std::uint32_t pixel) { return pixel != key; });
  for (int y = 0; y < target.height; ++y) {
    for (int x = 0; x < target.width; ++x) {
      const std::uint32_t pixel = target.At(x, y);
      if (shrunk) {
        Require(pixel == scaletest::AreaMean(source.pixels, source.width, source.height,
                                             target.width, target.height, x, y, kind, key));
      }
      switch (kind) {
        case Kind::kOpaque:
          Require(pixel >> 24 == 0);
          if (solid) Require(pixel == *solid);
          break;
        case Kind::kAlpha:
          // A copy keeps the colours under no alpha; scaled, nothing to see is 0.
          if (nothing_seen && !same_size) Require(pixel == 0);
          if (solid && !nothing_seen) Require(pixel == *solid);
          break;
        case Kind::kKeyed: {
          const std::uint32_t nearest =
              source.At(marovex::NearestSourceIndex(x, source.width, target.width),
                        marovex::NearestSourceIndex(y, source.height, target.height));
          Require(pixel >> 24 == 0);
          Require((pixel == key) == (nearest == key));
          // A single shape colour is kept exactly, however the key surrounds it.
          if (shape && pixel != key) Require(pixel == *shape);
          break;
        }
      }
    }
  }
}

}  // namespace

// The first bytes choose the sizes (sources up to 12 x 12, targets up to
// 24 x 24), the kind and the key; the rest are the source's pixels, repeated as
// needed. Opaque pictures have no top byte; in keyed ones, pixels whose top byte
// is odd are made the key, so that shapes and their edges are common.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  constexpr std::size_t kChoiceBytes = 8;
  if (size < kChoiceBytes) return 0;
  const std::span<const std::uint8_t> input(data, size);
  const int source_width = 1 + input[0] % 12;
  const int source_height = 1 + input[1] % 12;
  const int target_width = 1 + input[2] % 24;
  const int target_height = 1 + input[3] % 24;
  const Kind kind = static_cast<Kind>(input[4] % 3);
  const std::uint32_t key = static_cast<std::uint32_t>(input[5] << 16 | input[6] << 8 | input[7]);
  const std::span<const std::uint8_t> bytes = input.subspan(kChoiceBytes);

  Picture source{source_width, source_height, {}};
  const std::size_t count =
      static_cast<std::size_t>(source_width) * static_cast<std::size_t>(source_height);
  for (std::size_t i = 0; i < count; ++i) {
    std::uint32_t pixel = 0;
    for (std::size_t b = 0; b < 4 && !bytes.empty(); ++b) {
      pixel = pixel << 8 | bytes[(4 * i + b) % bytes.size()];
    }
    if (kind == Kind::kOpaque) pixel &= 0xFFFFFF;
    if (kind == Kind::kKeyed) pixel = (pixel >> 24) % 2 == 1 ? key : pixel & 0xFFFFFF;
    source.pixels.push_back(pixel);
  }

  const Picture target = Scaled(source, target_width, target_height, kind, key);
  Check(source, target, kind, key);
  // Both axes are filtered alike and exactly: swapping them commutes with scaling.
  const Picture swapped = Scaled(Transposed(source), target_height, target_width, kind, key);
  Require(swapped.pixels == Transposed(target).pixels);
  return 0;
}
