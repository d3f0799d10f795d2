#include "ui/controls/image.h"

#include "ui/paint.h"

namespace ui {

void Image::Attach(HWND host, const Bounds& bounds, bool autoSize) {
  host_ = host;
  bounds_ = bounds;
  autoSize_ = autoSize;
  Invalidate();
}

void Image::SetPicture(Picture picture) {
  Invalidate();
  picture_ = std::move(picture);
  if (autoSize_ && !picture_.Empty()) {
    bounds_.width = picture_.Width();
    bounds_.height = picture_.Height();
  }
  Invalidate();
}

void Image::Place(const Bounds& bounds) {
  Invalidate();
  bounds_ = bounds;
  if (autoSize_ && !picture_.Empty()) {
    bounds_.width = picture_.Width();
    bounds_.height = picture_.Height();
  }
  Invalidate();
}

void Image::SetVisible(bool visible) {
  if (visible == visible_) return;
  visible_ = visible;
  Invalidate();
}

void Image::Draw(HDC dc) const {
  if (!visible_) return;
  const RECT clip{bounds_.left, bounds_.top, bounds_.left + bounds_.width,
                  bounds_.top + bounds_.height};
  DrawPicture(dc, picture_, bounds_.left, bounds_.top, clip);
}

void Image::Invalidate() const {
  if (!host_) return;
  const RECT rect{bounds_.left, bounds_.top, bounds_.left + bounds_.width,
                  bounds_.top + bounds_.height};
  Repaint(host_, &rect);
}

}  // namespace ui
