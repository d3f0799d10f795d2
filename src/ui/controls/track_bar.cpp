#include "ui/controls/track_bar.h"

#include "ui/paint.h"

#include <commctrl.h>
#include <windowsx.h>

#include <algorithm>

namespace ui {

void TrackBar::Create(HWND parent, const Bounds& bounds, const Options& options) {
  options_ = options;
  options_.max = std::max(options.min, options.max);
  options_.position = std::clamp(options.position, options_.min, options_.max);
  CreateControl({.name = L"MarovexTrackBar"}, parent, bounds, WS_TABSTOP);
}

void TrackBar::SetPictures(Picture bar, Picture slider) {
  bar_ = std::move(bar);
  slider_ = std::move(slider);
  Repaint(Handle());
}

void TrackBar::SetPosition(int position) {
  position = std::clamp(position, options_.min, options_.max);
  if (position == options_.position) return;
  options_.position = position;
  Repaint(Handle());
  Fire(onChange);
}

void TrackBar::SetRange(int min, int max) {
  options_.min = min;
  options_.max = std::max(min, max);
  Repaint(Handle());
  SetPosition(options_.position);
}

int TrackBar::SliderWidth() const {
  if (!slider_.Empty()) return slider_.Width();
  RECT client{};
  ::GetClientRect(Handle(), &client);
  return client.bottom / 2;
}

int TrackBar::Travel() const {
  RECT client{};
  ::GetClientRect(Handle(), &client);
  return std::max(0, static_cast<int>(client.right) - SliderWidth());
}

int TrackBar::SliderLeft() const {
  const int span = options_.max - options_.min;
  return span ? ::MulDiv(options_.position - options_.min, Travel(), span) : 0;
}

void TrackBar::Paint(HDC dc, const RECT& client) const {
  if (options_.transparent) {
    PaintParentBackground(Handle(), dc);
  } else {
    ::FillRect(dc, &client, ::GetSysColorBrush(COLOR_BTNFACE));
  }
  DrawPicture(dc, bar_, 0, 0, client, true);
  const int left = SliderLeft();
  if (slider_.Empty()) {
    RECT slider{left, 0, left + SliderWidth(), client.bottom};
    ::DrawEdge(dc, &slider, EDGE_RAISED, BF_RECT | BF_MIDDLE);
  } else {
    DrawPicture(dc, slider_, left, 0, client, true);
  }
}

void TrackBar::PointerPressed(int x) {
  ::SetFocus(Handle());
  ::SetCapture(Handle());
  pressed_ = true;
  Fire(onMouseDown);
  const int left = SliderLeft();
  if (x >= left && x < left + SliderWidth()) {
    dragging_ = true;
    grab_ = x - left;
  } else {
    SetPosition(options_.position + (x < left ? -options_.pageSize : options_.pageSize));
  }
}

void TrackBar::EndPress() {
  if (!pressed_) return;
  pressed_ = false;
  dragging_ = false;
  if (::GetCapture() == Handle()) ::ReleaseCapture();
  Fire(onMouseUp);
}

LRESULT TrackBar::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_LBUTTONDOWN:
      PointerPressed(GET_X_LPARAM(lParam));
      return 0;
    case WM_MOUSEMOVE:
      if (dragging_) {
        const int travel = Travel();
        const int span = options_.max - options_.min;
        const int left = GET_X_LPARAM(lParam) - grab_;
        SetPosition(options_.min + (travel ? ::MulDiv(left, span, travel) : 0));
      }
      Fire(onMouseMove);
      return 0;
    case WM_LBUTTONUP:
    case WM_CAPTURECHANGED:
      EndPress();
      return 0;
    case WM_KEYDOWN: {
      const int line = options_.lineSize;
      const int page = options_.pageSize;
      int step = 0;
      switch (wParam) {
        case VK_LEFT:
        case VK_UP:
          step = -line;
          break;
        case VK_RIGHT:
        case VK_DOWN:
          step = line;
          break;
        case VK_PRIOR:
          step = -page;
          break;
        case VK_NEXT:
          step = page;
          break;
        case VK_HOME:
          SetPosition(options_.min);
          return 0;
        case VK_END:
          SetPosition(options_.max);
          return 0;
        default:
          return Control::HandleMessage(message, wParam, lParam);
      }
      SetPosition(options_.position + step);
      return 0;
    }
    case TBM_GETPOS:
      return options_.position;
    case TBM_GETRANGEMIN:
      return options_.min;
    case TBM_GETRANGEMAX:
      return options_.max;
    default:
      break;
  }
  return Control::HandleMessage(message, wParam, lParam);
}

}  // namespace ui
