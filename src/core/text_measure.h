#pragma once

// How much room a text takes in the launcher's fonts at a display scale. Only
// Windows can say that exactly (the fonts and their rendering are its own): the
// Windows build measures with GDI the way the launcher draws, a build elsewhere
// has no measure at all.

#include "core/launcher_layout.h"
#include "core/profile_reader.h"

namespace marovex {

struct TextExtent {
  int width = 0;
  int height = 0;
  int lineHeight = 0;  // the font's line height
};

class TextMeasure {
 public:
  virtual ~TextMeasure() = default;

  // `font` is the table's (its height at 96 dpi), made for a window at `dpi`;
  // extents and `width` are in that window's pixels.

  // One line, as a link label sizes itself to its caption.
  virtual TextExtent SingleLine(const LayoutFont& font, int dpi, const ProfileText& text) = 0;

  // Wrapped at word breaks within `width`, as a label draws it. A word wider than
  // `width` makes the extent wider.
  virtual TextExtent Wrapped(const LayoutFont& font, int dpi, const ProfileText& text,
                             int width) = 0;
};

}  // namespace marovex
