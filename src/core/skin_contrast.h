#pragma once

// Whether the launcher's texts read on a skin's background picture: each text's
// colour against the worst tenth of the picture's pixels under it, by the WCAG 2
// measure that text needs 4.5 : 1. The header and the description are drawn in
// the window-text colour (black unless a colour scheme changes it), the links in
// blue, red while pointed at; all of them transparently over the picture.

#include "core/bitmap_decoder.h"
#include "core/finding.h"
#include "core/launcher_layout.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace marovex {

// One text colour on one control's area of the background.
struct TextContrast {
  std::string_view control;  // a name of kLauncherControls
  ControlKind kind;          // kHeaderLabel, kInfoLabel or kLink
  std::string_view colourName;
  std::uint32_t colour;  // 0xRRGGBB
  Box area;              // in the picture's pixels
  double ratio;          // against the worst tenth of the pixels in `area`
};

// The area under a text control that is measured: a label's box; for a link,
// which sizes itself to its caption, one line of the table's height from its
// left edge up to the next control of its row (where a caption that fits lies).
Box ContrastArea(const LauncherControl& control);

// Every text colour on every text area of `background`, in table order (for a
// link: blue, then red). Where an area lies beyond the picture, the panel's
// white fill shows and is counted.
std::vector<TextContrast> MeasureTextContrast(const DecodedBitmap& background);

// A warning for each measure below kReadableContrast; `path` names the picture.
std::vector<Finding> TextContrastFindings(const std::string& path, const DecodedBitmap& background);

}  // namespace marovex
