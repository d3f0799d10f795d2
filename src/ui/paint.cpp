#include "ui/paint.h"

#include "core/display_scale.h"
#include "win32/display_dpi.h"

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
  // Pixels in one band: a quarter of a megabyte at 96 dpi, as many bands
  // at every scale (each band draws everything that crosses it again).
  constexpr int kBandPixels = 64 * 1024;
  RECT area{};
  if (!::IntersectRect(&area, &paint_.rcPaint, &client_)) return;
  const int width = static_cast<int>(area.right - area.left);
  const int height = static_cast<int>(area.bottom - area.top);
  const int dpi = static_cast<int>(DpiOfWindow(window_));
  const int bandPixels = std::max(
      kBandPixels, marovex::MulDivRound(marovex::MulDivRound(kBandPixels, dpi, marovex::kDesignDpi),
                                        dpi, marovex::kDesignDpi));
  const int rows = std::clamp(bandPixels / width, 1, height);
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

void DrawFocusMark(HDC dc, const RECT& client, int inset, int dpi) {
  RECT mark = client;
  const int scaledInset = marovex::ScaleLength(inset, dpi);
  ::InflateRect(&mark, -scaledInset, -scaledInset);
  // The dots' pattern takes the text and background colours: invert and keep.
  const COLORREF text = ::SetTextColor(dc, RGB(0, 0, 0));
  const COLORREF background = ::SetBkColor(dc, RGB(255, 255, 255));
  const SIZE border = FocusBorderForDpi(static_cast<UINT>(dpi));
  if (dpi == marovex::kDesignDpi || (border.cx == 1 && border.cy == 1)) {
    ::DrawFocusRect(dc, &mark);
  } else {
    // DrawFocusRect draws the lines at the system's DPI: the same dots, as
    // thick as this window's scale asks.
    static constexpr WORD kDots[8] = {0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA};
    const OwnedBitmap pattern(::CreateBitmap(8, 8, 1, 1, kDots));
    const OwnedBrush brush(::CreatePatternBrush(pattern.Get()));
    const SelectedObject selected(dc, brush.Get());
    const int width = mark.right - mark.left;
    const int height = mark.bottom - mark.top;
    const int sideHeight = height - 2 * border.cy;
    ::PatBlt(dc, mark.left, mark.top, width, border.cy, PATINVERT);
    ::PatBlt(dc, mark.left, mark.bottom - border.cy, width, border.cy, PATINVERT);
    if (sideHeight > 0) {
      ::PatBlt(dc, mark.left, mark.top + border.cy, border.cx, sideHeight, PATINVERT);
      ::PatBlt(dc, mark.right - border.cx, mark.top + border.cy, border.cx, sideHeight, PATINVERT);
    }
  }
  ::SetTextColor(dc, text);
  ::SetBkColor(dc, background);
}

}  // namespace ui
