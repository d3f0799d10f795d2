#include "ui/controls/label.h"

#include "core/contrast.h"
#include "core/display_scale.h"
#include "ui/accessibility/accessible.h"
#include "ui/paint.h"
#include "win32/handles.h"

#include <algorithm>

namespace ui {

void Label::Attach(HWND host, const Bounds& bounds, const Style& style, LONG part) {
  decisions_.clear();
  host_ = host;
  part_ = part;
  bounds_ = bounds;
  style_ = style;
  Invalidate();
}

void Label::SetText(std::wstring text) {
  if (text == text_) return;
  Invalidate();  // a backing that goes with the old text
  text_ = std::move(text);
  Changed();
  if (host_ && part_) NotifyAccessibleEvent(EVENT_OBJECT_NAMECHANGE, host_, part_);
}

void Label::Place(const Bounds& bounds, HFONT font, int dpi) {
  Invalidate();
  decisions_.clear();
  bounds_ = bounds;
  style_.font = font;
  style_.dpi = dpi;
  Changed();
}

void Label::SetColours(COLORREF text, std::optional<COLORREF> readableBacking) {
  decisions_.clear();
  style_.colour = text;
  style_.readableBacking = readableBacking;
  Changed();
}

void Label::Changed() {
  decided_ = false;
  Invalidate();
}

RECT Label::LinesBox() const {
  if (text_.empty()) return {};
  RECT lines{bounds_.left, bounds_.top, bounds_.left + bounds_.width, bounds_.top};
  {
    const OwnedMemoryDc dc(::CreateCompatibleDC(nullptr));
    const SelectedObject font(dc.Get(), style_.font);
    ::DrawTextW(dc.Get(), text_.c_str(), static_cast<int>(text_.size()), &lines,
                DrawFormat(style_.wordWrap) | DT_CALCRECT);
  }
  // Lines below the label's box are cut when drawn.
  lines.bottom = std::min<LONG>(lines.bottom, bounds_.top + bounds_.height);
  const int margin = marovex::ScaleLength(3, style_.dpi);
  ::InflateRect(&lines, margin, margin);
  return lines;
}

void Label::DecideBacking(const PixelsUnder& pixelsUnder) const {
  if (decided_) return;
  decided_ = true;
  backing_.reset();
  if (!style_.readableBacking || style_.background) return;
  const auto known = std::find_if(decisions_.begin(), decisions_.end(),
                                  [&](const auto& decision) { return decision.first == text_; });
  if (known != decisions_.end()) {
    backing_ = known->second;
    return;
  }
  const RECT box = LinesBox();
  if (!::IsRectEmpty(&box)) {
    const COLORREF colour = style_.colour;
    const std::uint32_t text = (std::uint32_t{GetRValue(colour)} << 16) |
                               (std::uint32_t{GetGValue(colour)} << 8) | GetBValue(colour);
    if (marovex::WorstTenthContrast(text, pixelsUnder(box)) < marovex::kReadableContrast) {
      backing_ = box;
    }
  }
  // A handful: the launcher's description shows one text a tool and one at rest.
  constexpr size_t kKept = 8;
  if (decisions_.size() == kKept) decisions_.erase(decisions_.begin());
  decisions_.emplace_back(text_, backing_);
}

void Label::Draw(HDC dc) const {
  RECT rect{bounds_.left, bounds_.top, bounds_.left + bounds_.width, bounds_.top + bounds_.height};
  RECT covered = rect;
  if (backing_) ::UnionRect(&covered, &covered, &*backing_);
  if (!::RectVisible(dc, &covered)) return;  // nothing of it where `dc` draws (another band)
  if (style_.background) {
    const OwnedBrush background(::CreateSolidBrush(*style_.background));
    ::FillRect(dc, &rect, background.Get());
  }
  if (backing_ && style_.readableBacking && !text_.empty()) {
    const OwnedBrush backing(::CreateSolidBrush(*style_.readableBacking));
    ::FillRect(dc, &*backing_, backing.Get());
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
  RECT rect{bounds_.left, bounds_.top, bounds_.left + bounds_.width, bounds_.top + bounds_.height};
  // The backing reaches past the box.
  if (backing_) ::UnionRect(&rect, &rect, &*backing_);
  Repaint(host_, &rect);
}

}  // namespace ui
