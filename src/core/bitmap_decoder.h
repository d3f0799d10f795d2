#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

namespace marovex {

// A decoded skin picture: width * height pixels, top row first, each 0x00RRGGBB.
// When has_alpha is set the top byte holds the pixel's straight (not premultiplied)
// alpha, 0xAARRGGBB; otherwise it is always zero.
struct DecodedBitmap {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;
  bool has_alpha = false;
};

// Pictures larger than this are refused rather than allocated. A skin picture
// is the size of a window; a run-length file of a few bytes may claim any size,
// so the limit also bounds what such a file can make us allocate (64 MB).
inline constexpr int kMaxBitmapSide = 16384;
inline constexpr std::uint64_t kMaxBitmapPixels = std::uint64_t{16} * 1024 * 1024;

// Skin files are a few hundred kilobytes; a file larger than this is no skin
// picture and is refused unread.
inline constexpr std::uint64_t kMaxBitmapFileSize = std::uint64_t{256} * 1024 * 1024;

// Decodes the bytes of a .bmp file. Returns nothing for anything that is not a
// well-formed bitmap of a kind Windows programs write:
//  - headers: BITMAPCOREHEADER (12 bytes; 1, 4, 8, 24 bpp) and BITMAPINFOHEADER
//    (40) with its V2, V3, V4 and V5 extensions (52, 56, 108, 124);
//  - BI_RGB at 1, 4, 8, 16 (5-5-5), 24 and 32 bpp; BI_RLE8 at 8 and BI_RLE4 at 4 bpp
//    (bottom-up only); BI_BITFIELDS at 16 and 32 bpp with contiguous,
//    non-overlapping masks, read after a 40-byte header or from a V2+ header.
//
// Alpha: a 32-bpp picture has an alpha channel when it is BI_BITFIELDS with an
// alpha mask or BI_RGB (whose fourth byte then counts as alpha). A channel that is
// zero in every pixel carries no information and is treated as absent, the way
// Windows treats such BI_RGB files, so has_alpha is only set by real values.
//
// Layout: a palette index beyond the palette decodes as black. bfOffBits is
// honoured when it points at or after the end of the palette and inside the file.
// When it is 0, or points into the file or info header (where pixel data can never
// be), the field is taken as unset and the pixels follow the palette. An offset
// inside the palette contradicts the palette size and the file is refused.
// Pixel rows, including each row's padding to four bytes, must all be present.
//
// RLE: biSizeImage is not trusted; the run data extends to the end of the file.
// Pixels the runs never reach (end-of-line, end-of-bitmap, delta) are black, and
// runs past the right edge are clipped. Decoding ends at end-of-bitmap or when
// an end-of-line or delta leaves the top row; data that ends before either is a
// truncated file and is refused.
std::optional<DecodedBitmap> DecodeBitmap(std::span<const std::uint8_t> file);

// DecodeBitmap straight into memory of the caller's (such as a DIB section's),
// with no copy in between. Once the headers have been read and the file holds
// all its rows, `allocate(width, height)` is called once and returns where the
// width * height pixels go, top row first; anything else than that many (an
// empty span: no memory) refuses the file. The pixels may be written even when
// the file is then refused (a run-length file that ends early).
struct BitmapResult {
  int width = 0;
  int height = 0;
  bool has_alpha = false;
};
using PixelAllocator = std::function<std::span<std::uint32_t>(int width, int height)>;
std::optional<BitmapResult> DecodeBitmapInto(std::span<const std::uint8_t> file,
                                             const PixelAllocator& allocate);

// What DecodeBitmap makes of `file`, known without decoding its pixels: its
// size, when it is a file DecodeBitmap takes. A file of rows (every kind but
// run-length) that passes is decoded without fail later, given the memory. A
// run-length file is known only once its runs are decoded: `run_lengths` is
// set, and it may still be refused by decoding.
struct BitmapFacts {
  int width = 0;
  int height = 0;
  bool run_lengths = false;
};
std::optional<BitmapFacts> CheckBitmap(std::span<const std::uint8_t> file);

}  // namespace marovex
