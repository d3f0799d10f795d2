#include "core/bitmap_decoder.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace {

void Append16(std::vector<std::uint8_t>& out, std::uint32_t value) {
  out.push_back(static_cast<std::uint8_t>(value));
  out.push_back(static_cast<std::uint8_t>(value >> 8));
}

void Append32(std::vector<std::uint8_t>& out, std::uint32_t value) {
  Append16(out, value & 0xFFFF);
  Append16(out, value >> 16);
}

// Whatever decodes must be a consistent picture within the limits, and the
// check without decoding must say so beforehand: a file of rows it passes
// decodes, at the size it gave; one it refuses does not.
void Check(std::span<const std::uint8_t> bytes) {
  const auto image = marovex::DecodeBitmap(bytes);
  const auto facts = marovex::CheckBitmap(bytes);
  if (facts && !facts->run_lengths && !image) __builtin_trap();
  if (image && (!facts || facts->width != image->width || facts->height != image->height)) {
    __builtin_trap();
  }
  if (!image) return;
  const bool sides_ok = image->width > 0 && image->height > 0 &&
                        image->width <= marovex::kMaxBitmapSide &&
                        image->height <= marovex::kMaxBitmapSide;
  if (!sides_ok || image->pixels.size() != static_cast<std::size_t>(image->width) *
                                               static_cast<std::size_t>(image->height)) {
    __builtin_trap();
  }
  if (!image->has_alpha) {
    for (std::uint32_t pixel : image->pixels) {
      if ((pixel >> 24) != 0) __builtin_trap();
    }
  }
}

// Puts the input behind a file header and an info header whose kind, format and
// (small) size come from its first bytes, so that most inputs get past the
// headers into the palette, mask and pixel decoding. The rest of the input
// follows the fixed part of the header (the mask fields of larger headers, then
// masks, palette and pixels).
std::vector<std::uint8_t> Framed(std::span<const std::uint8_t> input) {
  constexpr std::size_t kChoiceBytes = 6;
  if (input.size() < kChoiceBytes) return {};
  constexpr std::uint32_t kHeaderSizes[] = {12, 40, 52, 56, 108, 124};
  struct Format {
    std::uint16_t bits_per_pixel;
    std::uint32_t compression;
  };
  constexpr Format kFormats[] = {{1, 0},  {4, 0}, {8, 0}, {16, 0}, {24, 0},
                                 {32, 0}, {8, 1}, {4, 2}, {16, 3}, {32, 3}};
  const std::uint32_t header_size = kHeaderSizes[input[0] % std::size(kHeaderSizes)];
  const Format format = kFormats[input[1] % std::size(kFormats)];
  const std::uint32_t width = 1 + input[2] % 48;
  const std::uint32_t height = 1 + input[3] % 48;
  const bool top_down = (input[4] & 1) != 0;
  const std::uint32_t colours_used = (input[4] & 2) != 0 ? input[5] : 0;
  // Either no data offset (the pixels follow the palette) or one a little past the header.
  const std::uint32_t data_offset =
      (input[4] & 4) != 0 ? 14 + header_size + (input[4] >> 3) * 4 : 0;

  std::vector<std::uint8_t> out = {'B', 'M'};
  Append32(out, 0);
  Append32(out, 0);
  Append32(out, data_offset);
  Append32(out, header_size);
  if (header_size == 12) {
    Append16(out, width);
    Append16(out, height);
    Append16(out, 1);
    Append16(out, format.bits_per_pixel);
  } else {
    Append32(out, width);
    Append32(out, top_down ? 0u - height : height);
    Append16(out, 1);
    Append16(out, format.bits_per_pixel);
    Append32(out, format.compression);
    Append32(out, 0);
    Append32(out, 0);
    Append32(out, 0);
    Append32(out, colours_used);
    Append32(out, 0);
  }
  out.insert(out.end(), input.begin() + kChoiceBytes, input.end());
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> input(data, size);
  Check(input);
  const std::vector<std::uint8_t> framed = Framed(input);
  if (!framed.empty()) Check(framed);
  return 0;
}
