#include "core/bitmap_decoder.h"

#include <algorithm>
#include <array>
#include <bit>
#include <climits>
#include <cstddef>

namespace marovex {
namespace {

using Bytes = std::span<const std::uint8_t>;

constexpr std::size_t kFileHeaderSize = 14;
constexpr std::uint32_t kCoreHeaderSize = 12;
constexpr std::uint32_t kInfoHeaderSize = 40;
constexpr std::uint32_t kV2HeaderSize = 52;
constexpr std::uint32_t kV3HeaderSize = 56;
constexpr std::uint32_t kV4HeaderSize = 108;
constexpr std::uint32_t kV5HeaderSize = 124;

constexpr std::uint32_t kBiRgb = 0;
constexpr std::uint32_t kBiRle8 = 1;
constexpr std::uint32_t kBiRle4 = 2;
constexpr std::uint32_t kBiBitfields = 3;

// Callers check that the bytes are inside the file.
std::uint16_t ReadU16(Bytes bytes, std::size_t at) {
  return static_cast<std::uint16_t>(bytes[at] | (bytes[at + 1] << 8));
}

std::uint32_t ReadU32(Bytes bytes, std::size_t at) {
  return static_cast<std::uint32_t>(bytes[at]) | (static_cast<std::uint32_t>(bytes[at + 1]) << 8) |
         (static_cast<std::uint32_t>(bytes[at + 2]) << 16) |
         (static_cast<std::uint32_t>(bytes[at + 3]) << 24);
}

std::uint32_t Rgb(std::uint32_t r, std::uint32_t g, std::uint32_t b) {
  return (r << 16) | (g << 8) | b;
}

// One colour channel of a packed 16- or 32-bit pixel, scaled to 0..255.
class Channel {
 public:
  Channel() = default;
  explicit Channel(std::uint32_t mask) : mask_(mask) {
    if (mask == 0) return;
    shift_ = std::countr_zero(mask);
    bits_ = std::popcount(mask);
  }

  // True when the mask's set bits form a single run.
  bool Contiguous() const {
    const std::uint64_t run = std::uint64_t{mask_} >> shift_;
    return (run & (run + 1)) == 0;
  }
  bool Present() const { return mask_ != 0; }

  std::uint32_t Extract(std::uint32_t pixel) const {
    if (bits_ == 0) return 0;
    const std::uint32_t value = (pixel & mask_) >> shift_;
    if (bits_ >= 8) return value >> (bits_ - 8);
    const std::uint32_t max = (std::uint32_t{1} << bits_) - 1;
    return (value * 255 + max / 2) / max;
  }

 private:
  std::uint32_t mask_ = 0;
  int shift_ = 0;
  int bits_ = 0;
};

struct Masks {
  std::uint32_t red = 0;
  std::uint32_t green = 0;
  std::uint32_t blue = 0;
  std::uint32_t alpha = 0;
};

bool MasksUsable(const Masks& masks, int bits_per_pixel) {
  const std::array<std::uint32_t, 4> all = {masks.red, masks.green, masks.blue, masks.alpha};
  std::uint32_t seen = 0;
  for (std::uint32_t mask : all) {
    if ((seen & mask) != 0 || !Channel(mask).Contiguous()) return false;
    seen |= mask;
  }
  if (bits_per_pixel == 16 && (seen >> 16) != 0) return false;
  return (masks.red | masks.green | masks.blue) != 0;
}

struct Layout {
  int width = 0;
  int height = 0;
  bool top_down = false;
  int bits_per_pixel = 0;
  std::uint32_t compression = kBiRgb;
  Masks masks;
  std::vector<std::uint32_t> palette;
  std::size_t data_offset = 0;
};

bool FormatSupported(bool core, int bits_per_pixel, std::uint32_t compression, bool top_down) {
  if (core) {
    return bits_per_pixel == 1 || bits_per_pixel == 4 || bits_per_pixel == 8 ||
           bits_per_pixel == 24;
  }
  switch (compression) {
    case kBiRgb:
      return bits_per_pixel == 1 || bits_per_pixel == 4 || bits_per_pixel == 8 ||
             bits_per_pixel == 16 || bits_per_pixel == 24 || bits_per_pixel == 32;
    case kBiRle8:
      return bits_per_pixel == 8 && !top_down;
    case kBiRle4:
      return bits_per_pixel == 4 && !top_down;
    case kBiBitfields:
      return bits_per_pixel == 16 || bits_per_pixel == 32;
    default:
      return false;
  }
}

std::optional<Layout> ReadLayout(Bytes file) {
  if (file.size() < kFileHeaderSize + 4 || file[0] != 'B' || file[1] != 'M') return std::nullopt;
  const std::uint32_t data_offset_field = ReadU32(file, 10);
  const std::uint32_t header_size = ReadU32(file, kFileHeaderSize);
  switch (header_size) {
    case kCoreHeaderSize:
    case kInfoHeaderSize:
    case kV2HeaderSize:
    case kV3HeaderSize:
    case kV4HeaderSize:
    case kV5HeaderSize:
      break;
    default:
      return std::nullopt;
  }
  std::uint64_t headers_end = kFileHeaderSize + std::uint64_t{header_size};
  if (headers_end > file.size()) return std::nullopt;

  const std::size_t h = kFileHeaderSize;
  const bool core = header_size == kCoreHeaderSize;
  Layout layout;
  std::int64_t width = 0;
  std::int64_t height = 0;
  std::uint32_t planes = 0;
  std::uint32_t colours_used = 0;
  if (core) {
    width = ReadU16(file, h + 4);
    height = ReadU16(file, h + 6);
    planes = ReadU16(file, h + 8);
    layout.bits_per_pixel = ReadU16(file, h + 10);
  } else {
    width = static_cast<std::int32_t>(ReadU32(file, h + 4));
    height = static_cast<std::int32_t>(ReadU32(file, h + 8));
    planes = ReadU16(file, h + 12);
    layout.bits_per_pixel = ReadU16(file, h + 14);
    layout.compression = ReadU32(file, h + 16);
    colours_used = ReadU32(file, h + 32);
  }

  // Both sides are 32-bit at most, so the 64-bit arithmetic here cannot overflow
  // (height = INT_MIN included).
  layout.top_down = height < 0;
  if (layout.top_down) height = -height;
  if (planes != 1 || width <= 0 || height <= 0 || width > kMaxBitmapSide ||
      height > kMaxBitmapSide ||
      static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) > kMaxBitmapPixels) {
    return std::nullopt;
  }
  layout.width = static_cast<int>(width);
  layout.height = static_cast<int>(height);
  if (!FormatSupported(core, layout.bits_per_pixel, layout.compression, layout.top_down)) {
    return std::nullopt;
  }

  if (layout.compression == kBiBitfields) {
    const std::size_t masks_at = h + kInfoHeaderSize;
    if (header_size == kInfoHeaderSize) {
      headers_end += 12;  // The three masks follow the header.
      if (headers_end > file.size()) return std::nullopt;
    }
    layout.masks.red = ReadU32(file, masks_at);
    layout.masks.green = ReadU32(file, masks_at + 4);
    layout.masks.blue = ReadU32(file, masks_at + 8);
    if (header_size >= kV3HeaderSize) layout.masks.alpha = ReadU32(file, masks_at + 12);
    if (!MasksUsable(layout.masks, layout.bits_per_pixel)) return std::nullopt;
  } else if (layout.bits_per_pixel == 16) {
    layout.masks = {0x7C00, 0x03E0, 0x001F, 0};
  } else if (layout.bits_per_pixel == 32) {
    layout.masks = {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000};
  }

  // The colour table. Pictures of 16 bpp and more may carry one too (a display
  // hint); it is skipped.
  const bool indexed = layout.bits_per_pixel <= 8;
  const std::uint32_t full_palette = indexed ? std::uint32_t{1} << layout.bits_per_pixel : 0;
  if (indexed && colours_used > full_palette) return std::nullopt;
  const std::uint64_t palette_entries = colours_used != 0 ? colours_used : full_palette;
  const std::uint64_t entry_size = core ? 3 : 4;
  const std::uint64_t palette_end = headers_end + palette_entries * entry_size;
  if (palette_end > file.size()) return std::nullopt;
  if (indexed) {
    layout.palette.reserve(static_cast<std::size_t>(palette_entries));
    for (std::uint64_t at = headers_end; at < palette_end; at += entry_size) {
      const auto i = static_cast<std::size_t>(at);
      layout.palette.push_back(Rgb(file[i + 2], file[i + 1], file[i]));
    }
  }

  // An offset of 0 (unset) or into the headers cannot be where the pixels are.
  if (data_offset_field < headers_end) {
    layout.data_offset = static_cast<std::size_t>(palette_end);
  } else if (data_offset_field < palette_end || data_offset_field > file.size()) {
    return std::nullopt;
  } else {
    layout.data_offset = data_offset_field;
  }
  return layout;
}

std::uint32_t PaletteColour(const std::vector<std::uint32_t>& palette, std::uint32_t index) {
  return index < palette.size() ? palette[index] : 0;
}

std::uint64_t RowStride(const Layout& layout) {
  return (std::uint64_t{static_cast<std::uint32_t>(layout.width)} * layout.bits_per_pixel + 31) /
         32 * 4;
}

// The rows' pixels, one format a function: the format is chosen once a picture,
// not again for each pixel (a window-sized picture has hundreds of thousands).
void RowOf24Bits(const std::uint8_t* src, std::uint32_t* out, std::size_t width) {
  for (std::size_t x = 0; x < width; ++x, src += 3) out[x] = Rgb(src[2], src[1], src[0]);
}

// 32 bits as Windows writes them, alpha in the top byte: the pixel as it is.
std::uint32_t RowOf32Bits(const std::uint8_t* src, std::uint32_t* out, std::size_t width) {
  std::uint32_t alpha_seen = 0;
  for (std::size_t x = 0; x < width; ++x, src += 4) {
    const std::uint32_t value =
        static_cast<std::uint32_t>(src[0]) | (static_cast<std::uint32_t>(src[1]) << 8) |
        (static_cast<std::uint32_t>(src[2]) << 16) | (static_cast<std::uint32_t>(src[3]) << 24);
    alpha_seen |= value;
    out[x] = value;
  }
  return alpha_seen >> 24;
}

// `colours` has an entry for every index a pixel can hold.
void RowOfIndices(const std::uint8_t* src, std::uint32_t* out, std::size_t width, int bpp,
                  const std::uint32_t* colours) {
  if (bpp == 8) {
    for (std::size_t x = 0; x < width; ++x) out[x] = colours[src[x]];
    return;
  }
  const int per_byte = 8 / bpp;
  const std::uint32_t mask = (std::uint32_t{1} << bpp) - 1;
  for (std::size_t x = 0; x < width; ++x) {
    const int shift = 8 - bpp * (1 + static_cast<int>(x % static_cast<std::size_t>(per_byte)));
    out[x] = colours[(src[x / static_cast<std::size_t>(per_byte)] >> shift) & mask];
  }
}

// 16 bits, and 32 bits with masks of their own; returns the alpha values seen.
std::uint32_t RowOfMasks(Bytes src, std::uint32_t* out, std::size_t width, int bpp,
                         const Channel (&channels)[4]) {
  std::uint32_t alpha_seen = 0;
  for (std::size_t x = 0; x < width; ++x) {
    const std::uint32_t value = bpp == 16 ? ReadU16(src, 2 * x) : ReadU32(src, 4 * x);
    const std::uint32_t a = channels[3].Extract(value);
    alpha_seen |= a;
    out[x] = (a << 24) | Rgb(channels[0].Extract(value), channels[1].Extract(value),
                             channels[2].Extract(value));
  }
  return alpha_seen;
}

// `data` holds every row (checked by the caller).
bool DecodeRows(Bytes data, const Layout& layout, std::uint32_t* pixels, bool& has_alpha) {
  const int bpp = layout.bits_per_pixel;
  const std::uint64_t stride = RowStride(layout);
  const Channel channels[4] = {Channel(layout.masks.red), Channel(layout.masks.green),
                               Channel(layout.masks.blue), Channel(layout.masks.alpha)};
  const bool plain32 = bpp == 32 && layout.masks.red == 0x00FF0000 &&
                       layout.masks.green == 0x0000FF00 && layout.masks.blue == 0x000000FF &&
                       layout.masks.alpha == 0xFF000000;
  // Every index a pixel can hold has a colour: those past the palette are black.
  std::array<std::uint32_t, 256> colours{};
  std::copy_n(layout.palette.begin(), std::min<std::size_t>(layout.palette.size(), 256),
              colours.begin());
  const auto width = static_cast<std::size_t>(layout.width);
  std::uint32_t alpha_seen = 0;
  for (int row = 0; row < layout.height; ++row) {
    const Bytes src = data.subspan(static_cast<std::size_t>(stride) * static_cast<std::size_t>(row),
                                   static_cast<std::size_t>(stride));
    const int line = layout.top_down ? row : layout.height - 1 - row;
    std::uint32_t* out = pixels + width * static_cast<std::size_t>(line);
    if (bpp <= 8) {
      RowOfIndices(src.data(), out, width, bpp, colours.data());
    } else if (bpp == 24) {
      RowOf24Bits(src.data(), out, width);
    } else if (plain32) {
      alpha_seen |= RowOf32Bits(src.data(), out, width);
    } else {
      alpha_seen |= RowOfMasks(src, out, width, bpp, channels);
    }
  }
  has_alpha = channels[3].Present() && alpha_seen != 0;
  return true;
}

bool DecodeRunLengths(Bytes data, const Layout& layout, std::uint32_t* pixels) {
  const int width = layout.width;
  const int height = layout.height;
  const bool nibbles = layout.bits_per_pixel == 4;
  std::fill_n(pixels, static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0u);

  int x = 0;
  int y = 0;  // Counted from the bottom row, as the runs are stored.
  auto put = [&](std::uint32_t index) {
    if (x >= width) return;  // Past the right edge: clipped.
    const auto line = static_cast<std::size_t>(height - 1 - y);
    pixels[line * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)] =
        PaletteColour(layout.palette, index);
    ++x;
  };
  auto pixel_of = [&](std::uint8_t byte, int i) -> std::uint32_t {
    if (!nibbles) return byte;
    return i % 2 == 0 ? byte >> 4 : byte & 0x0F;
  };

  std::size_t at = 0;
  while (y < height) {
    if (data.size() - at < 2) return false;
    const std::uint8_t count = data[at];
    const std::uint8_t code = data[at + 1];
    at += 2;
    if (count != 0) {
      for (int i = 0; i < count; ++i) put(pixel_of(code, i));
      continue;
    }
    switch (code) {
      case 0:  // End of line.
        x = 0;
        ++y;
        break;
      case 1:  // End of bitmap.
        return true;
      case 2:  // Delta: move right and up.
        if (data.size() - at < 2) return false;
        x = std::min(x + data[at], width);
        y += data[at + 1];
        at += 2;
        break;
      default: {  // Absolute run of `code` pixels, padded to a 16-bit boundary.
        const std::size_t bytes = nibbles ? (code + 1u) / 2 : code;
        const std::size_t padded = bytes + (bytes & 1);
        if (data.size() - at < padded) return false;
        for (int i = 0; i < code; ++i) put(pixel_of(data[at + (nibbles ? i / 2 : i)], i));
        at += padded;
        break;
      }
    }
  }
  return true;  // An end-of-line or delta left the top row: nothing more can be drawn.
}

bool IsRunLength(const Layout& layout) {
  return layout.compression == kBiRle8 || layout.compression == kBiRle4;
}

// Rows must all be there: a truncated file is refused before any memory is asked for.
bool RowsPresent(const Layout& layout, Bytes data) {
  return IsRunLength(layout) ||
         RowStride(layout) * static_cast<std::uint64_t>(layout.height) <= data.size();
}

}  // namespace

std::optional<BitmapFacts> CheckBitmap(Bytes file) {
  const std::optional<Layout> layout = ReadLayout(file);
  if (!layout || !RowsPresent(*layout, file.subspan(layout->data_offset))) return std::nullopt;
  return BitmapFacts{layout->width, layout->height, IsRunLength(*layout)};
}

std::optional<BitmapResult> DecodeBitmapInto(Bytes file, const PixelAllocator& allocate) {
  const std::optional<Layout> layout = ReadLayout(file);
  if (!layout) return std::nullopt;
  const Bytes data = file.subspan(layout->data_offset);
  const bool run_lengths = IsRunLength(*layout);
  if (!RowsPresent(*layout, data)) return std::nullopt;
  const std::span<std::uint32_t> pixels = allocate(layout->width, layout->height);
  if (pixels.size() != static_cast<std::size_t>(layout->width) * layout->height) {
    return std::nullopt;
  }
  BitmapResult result{layout->width, layout->height, false};
  const bool decoded = run_lengths ? DecodeRunLengths(data, *layout, pixels.data())
                                   : DecodeRows(data, *layout, pixels.data(), result.has_alpha);
  if (!decoded) return std::nullopt;
  return result;
}

std::optional<DecodedBitmap> DecodeBitmap(Bytes file) {
  DecodedBitmap image;
  const std::optional<BitmapResult> result = DecodeBitmapInto(file, [&](int width, int height) {
    image.pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    return std::span<std::uint32_t>(image.pixels);
  });
  if (!result) return std::nullopt;
  image.width = result->width;
  image.height = result->height;
  image.has_alpha = result->has_alpha;
  return image;
}

}  // namespace marovex
