#pragma once

#include "core/bitmap_decoder.h"

#include <cstdint>
#include <optional>
#include <span>

namespace marovex {

// Pixels as the decoder writes them: width * height, top row first, each 0xAARRGGBB
// (straight alpha when the picture has alpha, else the top byte is 0).
struct PixelView {
  std::span<const std::uint32_t> pixels;
  int width = 0;
  int height = 0;
};
struct PixelTarget {
  std::span<std::uint32_t> pixels;
  int width = 0;
  int height = 0;
};

// The source pixel nearest to a target pixel along one axis: the target pixel's
// centre mapped into the source, (index + 0.5) * source_size / target_size - 0.5,
// rounded half up, which is floor((2 * index + 1) * source_size / (2 * target_size)).
// It never leaves 0..source_size - 1. Colour-keyed pictures take their
// see-through pixels from it, so that the shape's outline stays as sharp as a
// nearest-neighbour stretch draws it.
int NearestSourceIndex(int target_index, int source_size, int target_size);

// Scales `source` to fill `target`, each axis on its own (one may shrink while
// the other grows):
//  - shrinking: each target pixel is the area-weighted mean of the source pixels
//    it covers, exactly (a 2 x 2 picture halved is the mean of its four pixels);
//  - enlarging: Catmull-Rom bicubic, sampled at the target pixel centres, with
//    the edge pixels repeated beyond the edges and results clamped to 0..255;
//  - the same size: the pixels as they are.
// Results are rounded half up from exact integer sums, so they are the same on
// every compiler and platform.
// With `has_alpha`, colours are weighted by their alpha (a see-through pixel's
// colour does not darken or tint its neighbours) and alpha is filtered like a
// colour; a pixel that comes out with no weight of alpha at all is 0. Without
// it, the top byte of the source is ignored and every target pixel's is 0.
//
// Both sides of both views are at least 1, each view holds width * height
// pixels and the source's sides are at most kMaxBitmapSide; otherwise nothing
// is written and the result is false.
bool ScalePicture(PixelView source, PixelTarget target, bool has_alpha);

// For pictures drawn with a transparent colour `key` (0x00RRGGBB; pixels are
// compared with it on their low 24 bits). A target pixel is exactly `key` when
// its nearest source pixel (NearestSourceIndex on each axis) is the key.
// Otherwise its colour is filtered as ScalePicture does, from the source
// pixels that are not the key only (their weights renormalised), so no blend
// of the key colour fringes the shape; where those weights leave nothing to
// divide by, it is the nearest source pixel's colour. A filtered colour that
// happens to equal the key gets the lowest bit of its blue flipped, so it is
// not drawn see-through. The top byte of every target pixel is 0: Windows'
// transparent blit under Wine matches the key only where it is.
// The same conditions as ScalePicture's apply to the views.
bool ScaleKeyedPicture(PixelView source, PixelTarget target, std::uint32_t key);

// The decoded picture scaled to width x height, alpha kept as the source has
// it; nothing when the sizes are out of the limits above.
std::optional<DecodedBitmap> ScaleBitmap(const DecodedBitmap& source, int width, int height);
std::optional<DecodedBitmap> ScaleKeyedBitmap(const DecodedBitmap& source, int width, int height,
                                              std::uint32_t key);

}  // namespace marovex
