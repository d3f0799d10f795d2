#pragma once

// Text measured with GDI in the launcher's fonts, the way its labels and links
// draw and size themselves.

#include "core/text_measure.h"
#include "win32/handles.h"

#include <windows.h>

#include <vector>

namespace ui {

class GdiTextMeasure final : public marovex::TextMeasure {
 public:
  GdiTextMeasure();

  marovex::TextExtent SingleLine(const marovex::LayoutFont& font, int dpi,
                                 const marovex::ProfileText& text) override;
  marovex::TextExtent Wrapped(const marovex::LayoutFont& font, int dpi,
                              const marovex::ProfileText& text, int width) override;

 private:
  HFONT FontFor(const marovex::LayoutFont& layoutFont, int dpi);
  int LineHeight(HFONT font);

  OwnedMemoryDc dc_;
  // Every text is measured at every scale: each font is made once per DPI.
  struct MadeFont {
    const marovex::LayoutFont* layoutFont;
    int dpi;
    OwnedFont font;
  };
  std::vector<MadeFont> fonts_;
};

}  // namespace ui
