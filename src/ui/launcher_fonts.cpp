#include "ui/launcher_fonts.h"

#include "core/display_scale.h"

#include <algorithm>

namespace ui {

OwnedFont CreateLayoutFont(const marovex::LayoutFont& layoutFont, int dpi) {
  LOGFONTW font{};
  font.lfHeight = marovex::ScaleFontHeight(layoutFont.height, dpi);
  font.lfWeight = layoutFont.weight;
  font.lfUnderline = layoutFont.underline;
  font.lfCharSet = DEFAULT_CHARSET;
  // Face names in the table are ASCII.
  const std::size_t length = std::min(layoutFont.face.size(), std::size(font.lfFaceName) - 1);
  std::copy_n(layoutFont.face.begin(), length, font.lfFaceName);
  return OwnedFont(::CreateFontIndirectW(&font));
}

}  // namespace ui
