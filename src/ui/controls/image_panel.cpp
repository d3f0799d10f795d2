#include "ui/controls/image_panel.h"

#include "ui/application.h"
#include "ui/bench_marks.h"
#include "ui/paint.h"
#include "win32/handles.h"

namespace ui {

void ImagePanel::Create(HWND parent, const Bounds& bounds, COLORREF fillColour) {
  fill_ = fillColour;
  CreateControl({.name = L"MarovexImagePanel"}, parent, bounds, WS_CLIPCHILDREN);
}

void ImagePanel::CreateTransparent(HWND parent, const Bounds& bounds) {
  transparent_ = true;
  picture_.SetKeyed(true);
  CreateControl({.name = L"MarovexImagePanel"}, parent, bounds, WS_CLIPCHILDREN);
}

void ImagePanel::SetPicture(ui::Picture picture) {
  picture_.Set(std::move(picture), true);
  LabelsUnderChanged();
  Repaint(Handle());
}

void ImagePanel::LabelsUnderChanged() {
  for (Label* label : labels_) label->ForgetBacking();
}

bool ImagePanel::ShowsPlain() const {
  return plainInHighContrast_ && App().HighContrast();
}

std::vector<std::uint32_t> ImagePanel::PixelsUnder(const RECT& box) const {
  RECT client{};
  ::GetClientRect(Handle(), &client);
  RECT area{};
  if (!::IntersectRect(&area, &box, &client)) return {};
  const COLORREF fill = ShowsPlain() ? App().Colours().Colour(COLOR_WINDOW) : fill_;
  const std::uint32_t fillPixel = (std::uint32_t{GetRValue(fill)} << 16) |
                                  (std::uint32_t{GetGValue(fill)} << 8) | GetBValue(fill);
  const Picture& picture = picture_.Get();
  const std::span<const std::uint32_t> pixels =
      ShowsPlain() ? std::span<const std::uint32_t>{} : picture.Pixels();
  const bool drawn = !pixels.empty();
  std::vector<std::uint32_t> under;
  under.reserve(static_cast<size_t>(area.right - area.left) * (area.bottom - area.top));
  for (LONG y = area.top; y < area.bottom; ++y) {
    for (LONG x = area.left; x < area.right; ++x) {
      const bool onPicture = drawn && x < picture.Width() && y < picture.Height();
      under.push_back(onPicture ? pixels[static_cast<size_t>(y) * picture.Width() + x] & 0x00FFFFFFu
                                : fillPixel);
    }
  }
  return under;
}

void ImagePanel::SetDpi(int dpi) {
  picture_.SetDpi(dpi);
  LabelsUnderChanged();
  Repaint(Handle());
}

void ImagePanel::AddLabel(Label& label, const Bounds& bounds, const Label::Style& style) {
  labels_.push_back(&label);
  label.Attach(Handle(), bounds, style, static_cast<LONG>(labels_.size()));
}

AccessibleElement ImagePanel::Describe() const {
  return {.role = ROLE_SYSTEM_CLIENT,
          .state = WindowStates(Handle()),
          .screen = ScreenClientRect(Handle())};
}

std::vector<AccessibleElement> ImagePanel::Parts() const {
  const RECT panel = ScreenClientRect(Handle());
  std::vector<AccessibleElement> parts;
  for (const Label* label : labels_) {
    const Bounds& at = label->GetBounds();
    const RECT screen{panel.left + at.left, panel.top + at.top, panel.left + at.left + at.width,
                      panel.top + at.top + at.height};
    long state = STATE_SYSTEM_READONLY | (WindowStates(Handle()) & STATE_SYSTEM_INVISIBLE);
    parts.push_back(
        {.role = ROLE_SYSTEM_STATICTEXT, .name = label->Text(), .state = state, .screen = screen});
  }
  return parts;
}

void ImagePanel::Paint(HDC dc, const RECT& client) const {
  const bool plain = ShowsPlain();
  if (transparent_ && !plain) {
    PaintParentBackground(Handle(), dc);
  } else {
    const OwnedBrush fill(::CreateSolidBrush(plain ? App().Colours().Colour(COLOR_WINDOW) : fill_));
    ::FillRect(dc, &client, fill.Get());
  }
  if (!plain) DrawPicture(dc, picture_.Get(), 0, 0, client, transparent_);
  for (const Label* label : labels_) {
    label->DecideBacking([this](const RECT& box) { return PixelsUnder(box); });
    label->Draw(dc);
  }
  for (const DrawnByPanel* child : drawnChildren_) child->DrawOnPanel(dc);
}

LRESULT ImagePanel::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT: {
      BenchMark("paint start");
      const LRESULT result = Control::HandleMessage(message, wParam, lParam);
      BenchMark("first paint");  // the launcher's background, the first control it paints
      return result;
    }
    default:
      return Control::HandleMessage(message, wParam, lParam);
  }
}

}  // namespace ui
