// The checker's text measure against what the launcher's own label and link
// draw: the same lines, the same width.

#include "core/display_scale.h"
#include "core/launcher_layout.h"
#include "ui/controls/gdi_text_measure.h"
#include "ui/controls/label.h"
#include "ui/controls/link_label.h"
#include "ui/launcher_fonts.h"
#include "win32/handles.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

// Room for the description's box at 200 %.
constexpr int kCanvasWidth = 900;
constexpr int kCanvasHeight = 400;

constexpr int kDpis[] = {96, 120, 144, 168, 192};

// Where a label drawing `text` in a `width`-wide box of `font` at `dpi` puts ink:
// one past its rightmost and lowest pixel.
struct Ink {
  int right = 0;
  int bottom = 0;
};

Ink InkOfLabel(const marovex::LayoutFont& layoutFont, int dpi, const std::wstring& text,
               int width) {
  BITMAPINFO info{};
  info.bmiHeader = {
      sizeof info.bmiHeader, kCanvasWidth, -kCanvasHeight, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  const ui::OwnedBitmap canvas(
      ::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
  const ui::OwnedMemoryDc dc(::CreateCompatibleDC(nullptr));
  const ui::SelectedObject selected(dc.Get(), canvas.Get());
  auto* pixels = static_cast<std::uint32_t*>(bits);
  std::fill(pixels, pixels + kCanvasWidth * kCanvasHeight, 0x00FFFFFFu);

  const ui::OwnedFont font = ui::CreateLayoutFont(layoutFont, dpi);
  ui::Label label;
  label.Attach(nullptr, {0, 0, width, kCanvasHeight}, {.font = font.Get(), .colour = RGB(0, 0, 0)});
  label.SetText(text);
  label.Draw(dc.Get());
  ::GdiFlush();

  Ink ink;
  for (int y = 0; y < kCanvasHeight; ++y) {
    for (int x = 0; x < kCanvasWidth; ++x) {
      if ((pixels[y * kCanvasWidth + x] & 0x00FFFFFFu) == 0x00FFFFFFu) continue;
      ink.right = std::max(ink.right, x + 1);
      ink.bottom = std::max(ink.bottom, y + 1);
    }
  }
  return ink;
}

TEST(GdiTextMeasure, WrapsTextIntoAsManyLinesAsTheLabelDraws) {
  ui::GdiTextMeasure measure;
  const marovex::Box& info = marovex::LauncherControlNamed("lb_Info").box;
  const marovex::Box& header = marovex::LauncherControlNamed("lb_Header").box;
  for (const int dpi : kDpis) {
    for (const auto& [layoutFont, box] :
         {std::pair{&marovex::kWindowFont, info}, std::pair{&marovex::kHeaderFont, header}}) {
      const int width = marovex::ScaleBox(box, dpi).width;
      std::string text;
      for (int words = 1; words <= 40; ++words) {
        text += words == 1 ? "Copies" : " tracks";
        const marovex::TextExtent extent =
            measure.Wrapped(*layoutFont, dpi, {marovex::TextEncoding::kAnsi, text}, width);
        const Ink ink = InkOfLabel(*layoutFont, dpi, std::wstring(text.begin(), text.end()), width);
        ASSERT_GT(extent.lineHeight, 0);
        // The last line's letters lie in the measure's last line.
        EXPECT_LE(ink.bottom, extent.height) << words << " words at " << dpi << " dpi";
        EXPECT_GT(ink.bottom, extent.height - extent.lineHeight)
            << words << " words at " << dpi << " dpi";
        EXPECT_LE(ink.right, extent.width) << words << " words at " << dpi << " dpi";
      }
    }
  }
}

TEST(GdiTextMeasure, MeasuresALinkCaptionAsTheLinkSizesItself) {
  ui::GdiTextMeasure measure;
  const ui::OwnedFont font = ui::CreateLayoutFont(marovex::kLinkFont, 96);
  const ui::OwnedMemoryDc dc(::CreateCompatibleDC(nullptr));
  for (const char* caption : {"About", "Check for updates", "https://www.example.com/marovex/"}) {
    const std::string text(caption);
    const SIZE size =
        ui::LinkCaptionSize(dc.Get(), font.Get(), std::wstring(text.begin(), text.end()));
    const marovex::TextExtent extent =
        measure.SingleLine(marovex::kLinkFont, 96, {marovex::TextEncoding::kAnsi, text});
    EXPECT_EQ(extent.width, size.cx) << caption;
    EXPECT_EQ(extent.height, size.cy) << caption;
    EXPECT_GT(extent.width, 5 * static_cast<int>(text.size()) / 2) << caption;
  }
}

// At a DPI the measure uses the font made for that DPI, so extents grow with
// the scale, about as the font's height does.
TEST(GdiTextMeasure, MeasuresAtADpiInTheFontMadeForIt) {
  ui::GdiTextMeasure measure;
  const ui::OwnedMemoryDc dc(::CreateCompatibleDC(nullptr));
  const std::string text = "Check for updates at https://www.example.com/marovex/";
  const std::wstring wide(text.begin(), text.end());
  for (const marovex::LayoutFont* layoutFont :
       {&marovex::kLinkFont, &marovex::kWindowFont, &marovex::kHeaderFont}) {
    const marovex::TextExtent atDesign =
        measure.SingleLine(*layoutFont, 96, {marovex::TextEncoding::kAnsi, text});
    int previousWidth = atDesign.width;
    for (const int dpi : kDpis) {
      const marovex::TextExtent extent =
          measure.SingleLine(*layoutFont, dpi, {marovex::TextEncoding::kAnsi, text});
      const ui::OwnedFont font = ui::CreateLayoutFont(*layoutFont, dpi);
      const SIZE size = ui::LinkCaptionSize(dc.Get(), font.Get(), wide);
      EXPECT_EQ(extent.width, size.cx) << dpi;
      EXPECT_EQ(extent.height, size.cy) << dpi;
      EXPECT_EQ(extent.lineHeight, size.cy) << dpi;
      // Proportional within what hinting and rounding of the font's height move.
      const double scale = dpi / 96.0;
      EXPECT_NEAR(extent.width, atDesign.width * scale, atDesign.width * scale * 0.1) << dpi;
      EXPECT_NEAR(extent.lineHeight, atDesign.lineHeight * scale, 2.0) << dpi;
      if (dpi > 96) {
        EXPECT_GT(extent.width, previousWidth) << dpi;
      }
      previousWidth = extent.width;
    }
  }
}

TEST(GdiTextMeasure, WrapsAtADpiInTheFontMadeForIt) {
  ui::GdiTextMeasure measure;
  const marovex::ProfileText text{marovex::TextEncoding::kAnsi,
                                  "Copies the tracks of an audio CD to your computer"};
  const marovex::TextExtent atDesign = measure.Wrapped(marovex::kWindowFont, 96, text, 1000);
  const marovex::TextExtent doubled = measure.Wrapped(marovex::kWindowFont, 192, text, 1000);
  // One line either way: twice the font, about twice the extent.
  EXPECT_EQ(atDesign.height, atDesign.lineHeight);
  EXPECT_EQ(doubled.height, doubled.lineHeight);
  EXPECT_NEAR(doubled.width, 2 * atDesign.width, atDesign.width * 0.2);
  EXPECT_NEAR(doubled.lineHeight, 2 * atDesign.lineHeight, 2);
  // In the width that holds it on one line at 96 dpi, the doubled font wraps.
  const marovex::TextExtent narrow =
      measure.Wrapped(marovex::kWindowFont, 192, text, atDesign.width);
  EXPECT_GE(narrow.height, 2 * narrow.lineHeight);
}

TEST(GdiTextMeasure, ReadsUtf8AndAnsiTextAsTheLauncherConvertsIt) {
  ui::GdiTextMeasure measure;
  // "é" once as UTF-8, once as its code page 1252 byte: one letter either way on
  // a Western code page; the test session's code page is 1252.
  ASSERT_EQ(::GetACP(), 1252u);
  const auto utf8 =
      measure.SingleLine(marovex::kLinkFont, 96, {marovex::TextEncoding::kUtf8, "caf\xC3\xA9"});
  const auto ansi =
      measure.SingleLine(marovex::kLinkFont, 96, {marovex::TextEncoding::kAnsi, "caf\xE9"});
  const auto garbled =
      measure.SingleLine(marovex::kLinkFont, 96, {marovex::TextEncoding::kAnsi, "caf\xC3\xA9"});
  EXPECT_EQ(utf8.width, ansi.width);
  EXPECT_GT(garbled.width, ansi.width);
}

}  // namespace
