#include "ui/controls/label.h"

#include "ui/accessibility/accessible.h"
#include "ui/paint.h"
#include "win32/handles.h"

namespace ui {

void Label::Attach(HWND host, const Bounds& bounds, const Style& style, LONG part) {
  host_ = host;
  part_ = part;
  bounds_ = bounds;
  style_ = style;
  Invalidate();
}

void Label::SetText(std::wstring text) {
  if (text == text_) return;
  text_ = std::move(text);
  Invalidate();
  if (host_ && part_) NotifyAccessibleEvent(EVENT_OBJECT_NAMECHANGE, host_, part_);
}

void Label::Place(const Bounds& bounds, HFONT font) {
  Invalidate();
  bounds_ = bounds;
  style_.font = font;
  Invalidate();
}

void Label::Draw(HDC dc) const {
  RECT rect{bounds_.left, bounds_.top, bounds_.left + bounds_.width, bounds_.top + bounds_.height};
  if (style_.background) {
    const OwnedBrush background(::CreateSolidBrush(*style_.background));
    ::FillRect(dc, &rect, background.Get());
  }
  if (text_.empty()) return;
  const int saved = ::SaveDC(dc);
  ::IntersectClipRect(dc, rect.left, rect.top, rect.right, rect.bottom);
  const SelectedObject font(dc, style_.font);
  ::SetBkMode(dc, TRANSPARENT);
  ::SetTextColor(dc, style_.colour);
  ::DrawTextW(dc, text_.c_str(), static_cast<int>(text_.size()), &rect,
              DrawFormat(style_.wordWrap));
  ::RestoreDC(dc, saved);
}

void Label::Invalidate() const {
  if (!host_) return;
  const RECT rect{bounds_.left, bounds_.top, bounds_.left + bounds_.width,
                  bounds_.top + bounds_.height};
  Repaint(host_, &rect);
}

}  // namespace ui
