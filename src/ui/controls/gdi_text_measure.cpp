#include "ui/controls/gdi_text_measure.h"

#include "ui/controls/label.h"
#include "ui/controls/link_label.h"
#include "ui/launcher_fonts.h"
#include "win32/profile_text.h"

namespace ui {

GdiTextMeasure::GdiTextMeasure() : dc_(::CreateCompatibleDC(nullptr)) {}

HFONT GdiTextMeasure::FontFor(const marovex::LayoutFont& layoutFont, int dpi) {
  for (const MadeFont& made : fonts_) {
    if (made.layoutFont == &layoutFont && made.dpi == dpi) return made.font.Get();
  }
  fonts_.push_back({&layoutFont, dpi, CreateLayoutFont(layoutFont, dpi)});
  return fonts_.back().font.Get();
}

int GdiTextMeasure::LineHeight(HFONT font) {
  const SelectedObject selected(dc_.Get(), font);
  TEXTMETRICW metrics{};
  ::GetTextMetricsW(dc_.Get(), &metrics);
  return metrics.tmHeight;
}

marovex::TextExtent GdiTextMeasure::SingleLine(const marovex::LayoutFont& layoutFont, int dpi,
                                               const marovex::ProfileText& text) {
  const HFONT font = FontFor(layoutFont, dpi);
  const SIZE size = LinkCaptionSize(dc_.Get(), font, WindowTextOf(text).value_or(L""));
  return {static_cast<int>(size.cx), static_cast<int>(size.cy), LineHeight(font)};
}

marovex::TextExtent GdiTextMeasure::Wrapped(const marovex::LayoutFont& layoutFont, int dpi,
                                            const marovex::ProfileText& text, int width) {
  const HFONT font = FontFor(layoutFont, dpi);
  const std::wstring shown = WindowTextOf(text).value_or(L"");
  RECT rect{0, 0, width, 0};
  {
    const SelectedObject selected(dc_.Get(), font);
    ::DrawTextW(dc_.Get(), shown.c_str(), static_cast<int>(shown.size()), &rect,
                Label::DrawFormat(true) | DT_CALCRECT);
  }
  return {static_cast<int>(rect.right - rect.left), static_cast<int>(rect.bottom - rect.top),
          LineHeight(font)};
}

}  // namespace ui
