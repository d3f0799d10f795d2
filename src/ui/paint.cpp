#include "ui/paint.h"

#include <algorithm>

namespace ui {

BufferedPaint::BufferedPaint(HWND window) : window_(window) {
  ::BeginPaint(window, &paint_);
  ::GetClientRect(window, &client_);
}

BufferedPaint::~BufferedPaint() {
  ::EndPaint(window_, &paint_);
}

void BufferedPaint::Draw(const std::function<void(HDC, const RECT&)>& draw) {
  // Pixels in one band: a quarter of a megabyte.
  constexpr int kBandPixels = 64 * 1024;
  RECT area{};
  if (!::IntersectRect(&area, &paint_.rcPaint, &client_)) return;
  const int width = static_cast<int>(area.right - area.left);
  const int height = static_cast<int>(area.bottom - area.top);
  const int rows = std::clamp(kBandPixels / width, 1, height);
  const OwnedMemoryDc memory(::CreateCompatibleDC(paint_.hdc));
  const OwnedBitmap band(::CreateCompatibleBitmap(paint_.hdc, width, rows));
  if (!memory || !band) {
    draw(paint_.hdc, client_);  // out of resources: straight to the screen
    return;
  }
  const SelectedObject selected(memory.Get(), band.Get());
  for (int top = area.top; top < area.bottom; top += rows) {
    // The band's first pixel is the client area's (area.left, top).
    ::SetViewportOrgEx(memory.Get(), -area.left, -top, nullptr);
    draw(memory.Get(), client_);
    ::BitBlt(paint_.hdc, area.left, top, width, std::min<int>(rows, area.bottom - top),
             memory.Get(), area.left, top, SRCCOPY);
  }
}

void Repaint(HWND window, const RECT* part) {
  if (::IsWindowVisible(window)) ::InvalidateRect(window, part, FALSE);
}

void PaintParentBackground(HWND child, HDC dc) {
  const HWND parent = ::GetParent(child);
  POINT origin{0, 0};
  ::MapWindowPoints(child, parent, &origin, 1);
  POINT previous{};
  ::OffsetViewportOrgEx(dc, -origin.x, -origin.y, &previous);
  ::SendMessageW(parent, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT);
  ::SetViewportOrgEx(dc, previous.x, previous.y, nullptr);
}

void DrawFocusMark(HDC dc, const RECT& client, int inset) {
  RECT mark = client;
  ::InflateRect(&mark, -inset, -inset);
  // The dots' pattern takes the text and background colours: invert and keep.
  const COLORREF text = ::SetTextColor(dc, RGB(0, 0, 0));
  const COLORREF background = ::SetBkColor(dc, RGB(255, 255, 255));
  ::DrawFocusRect(dc, &mark);
  ::SetTextColor(dc, text);
  ::SetBkColor(dc, background);
}

}  // namespace ui
