#include "ui/controls/image_panel.h"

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
  picture_.Set(std::move(picture));
  Repaint(Handle());
}

void ImagePanel::SetDpi(int dpi) {
  picture_.SetDpi(dpi);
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
  if (transparent_) {
    PaintParentBackground(Handle(), dc);
  } else {
    const OwnedBrush fill(::CreateSolidBrush(fill_));
    ::FillRect(dc, &client, fill.Get());
  }
  DrawPicture(dc, picture_.Get(), 0, 0, client, transparent_);
  for (const Label* label : labels_) label->Draw(dc);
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
