#pragma once

// Text contrast as WCAG 2 measures it: the relative luminance of sRGB colours
// and the ratio between two of them, from 1 : 1 (the same) to 21 : 1 (black
// on white). 4.5 : 1 is what normal-sized text needs to be readable.

#include <cstdint>
#include <span>

namespace marovex {

inline constexpr double kReadableContrast = 4.5;

// The relative luminance (0 black .. 1 white) of 0x..RRGGBB.
double RelativeLuminance(std::uint32_t rgb);

// (lighter + 0.05) / (darker + 0.05), whichever of the two is lighter.
double ContrastRatio(std::uint32_t a, std::uint32_t b);

// The contrast of `text` (0x..RRGGBB) against the worst tenth of `background`
// (pixels 0x..RRGGBB): the ratio that a tenth of the pixels fall below or meet,
// so a few stray dark or light pixels do not decide it but a tenth do. 21 for
// no pixels (nothing to read it against).
double WorstTenthContrast(std::uint32_t text, std::span<const std::uint32_t> background);

}  // namespace marovex
