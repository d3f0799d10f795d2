#include "ui/controls/panel.h"

namespace ui {

void Panel::Create(HWND parent, const Bounds& bounds, COLORREF colour) {
  colour_ = colour;
  CreateControl({.name = L"MarovexPanel"}, parent, bounds, WS_CLIPCHILDREN);
}

void Panel::AddImage(Image& image, const Bounds& bounds, bool autoSize) {
  image.Attach(Handle(), bounds, autoSize);
  images_.push_back(&image);
}

void Panel::AddLabel(Label& label, const Bounds& bounds, const Label::Style& style) {
  label.Attach(Handle(), bounds, style);
  labels_.push_back(&label);
}

void Panel::Paint(HDC dc, const RECT& client) const {
  ::SetDCBrushColor(dc, colour_);
  ::FillRect(dc, &client, static_cast<HBRUSH>(::GetStockObject(DC_BRUSH)));
  for (const Image* image : images_) image->Draw(dc);
  for (const Label* label : labels_) label->Draw(dc);
}

}  // namespace ui
