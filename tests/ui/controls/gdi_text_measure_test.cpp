// The checker's text measure against what the launcher's own label and link
// draw: the same lines, the same width.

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

constexpr int kCanvasWidth = 600;
constexpr int kCanvasHeight = 300;

// Where a label drawing `text` in a `width`-wide box of `font` puts ink: one past
// its rightmost and lowest pixel.
struct Ink {
  int right = 0;
  int bottom = 0;
};

Ink InkOfLabel(const marovex::LayoutFont& layoutFont, const std::wstring& text, int width) {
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

  const ui::OwnedFont font = ui::CreateLayoutFont(layoutFont, 96);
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
  for (const auto& [layoutFont, width] : {std::pair{&marovex::kWindowFont, info.width},
                                          std::pair{&marovex::kHeaderFont, header.width}}) {
    std::string text;
    for (int words = 1; words <= 40; ++words) {
      text += words == 1 ? "Copies" : " tracks";
      const marovex::TextExtent extent =
          measure.Wrapped(*layoutFont, {marovex::TextEncoding::kAnsi, text}, width);
      const Ink ink = InkOfLabel(*layoutFont, std::wstring(text.begin(), text.end()), width);
      ASSERT_GT(extent.lineHeight, 0);
      // The last line's letters lie in the measure's last line.
      EXPECT_LE(ink.bottom, extent.height) << words << " words";
      EXPECT_GT(ink.bottom, extent.height - extent.lineHeight) << words << " words";
      EXPECT_LE(ink.right, extent.width) << words << " words";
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
        measure.SingleLine(marovex::kLinkFont, {marovex::TextEncoding::kAnsi, text});
    EXPECT_EQ(extent.width, size.cx) << caption;
    EXPECT_EQ(extent.height, size.cy) << caption;
    EXPECT_GT(extent.width, 5 * static_cast<int>(text.size()) / 2) << caption;
  }
}

TEST(GdiTextMeasure, ReadsUtf8AndAnsiTextAsTheLauncherConvertsIt) {
  ui::GdiTextMeasure measure;
  // "é" once as UTF-8, once as its code page 1252 byte: one letter either way on
  // a Western code page; the test session's code page is 1252.
  ASSERT_EQ(::GetACP(), 1252u);
  const auto utf8 =
      measure.SingleLine(marovex::kLinkFont, {marovex::TextEncoding::kUtf8, "caf\xC3\xA9"});
  const auto ansi =
      measure.SingleLine(marovex::kLinkFont, {marovex::TextEncoding::kAnsi, "caf\xE9"});
  const auto garbled =
      measure.SingleLine(marovex::kLinkFont, {marovex::TextEncoding::kAnsi, "caf\xC3\xA9"});
  EXPECT_EQ(utf8.width, ansi.width);
  EXPECT_GT(garbled.width, ansi.width);
}

}  // namespace
