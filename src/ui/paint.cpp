#include "ui/paint.h"

#include "core/display_scale.h"
#include "win32/display_dpi.h"

#include <algorithm>

namespace ui {

namespace {

// Pixels in one band at 96 dpi: a quarter of a megabyte.
constexpr int kBandPixels = 64 * 1024;

// As many bands at every scale (each band draws everything that crosses it
// again): the band holds as much more as the window has pixels more.
int BandPixelsAt(int dpi) {
  using marovex::kDesignDpi;
  using marovex::MulDivRound;
  return std::max(kBandPixels,
                  MulDivRound(MulDivRound(kBandPixels, dpi, kDesignDpi), dpi, kDesignDpi));
}

}  // namespace

PaintBuffer::~PaintBuffer() {
  if (original_) ::SelectObject(dc_.Get(), original_);
}

HDC PaintBuffer::Band(HDC screen, int width, int dpi, int& rows) {
  if (!dc_) {
    dc_.Reset(::CreateCompatibleDC(screen));
    if (!dc_) return nullptr;
  }
  // A paint takes the buffer as it is when it fits, as many rows at a time as
  // the buffer has; a wider one, or a taller one at a scale whose bands hold
  // more, makes it anew: as wide as both, as many pixels as a band holds.
  const int bandPixels = BandPixelsAt(dpi);
  if (width > width_ || (rows > height_ && width_ * height_ < bandPixels)) {
    const int newWidth = std::max(width, width_);
    const int newHeight = std::max(1, bandPixels / newWidth);
    OwnedBitmap bitmap(::CreateCompatibleBitmap(screen, newWidth, newHeight));
    if (!bitmap) return nullptr;
    const HGDIOBJ previous = ::SelectObject(dc_.Get(), bitmap.Get());
    if (!original_) original_ = previous;
    bitmap_ = std::move(bitmap);
    width_ = newWidth;
    height_ = newHeight;
  }
  rows = std::min(rows, height_);
  return dc_.Get();
}

BufferedPaint::BufferedPaint(HWND window, PaintBuffer& buffer) : window_(window), buffer_(buffer) {
  ::BeginPaint(window, &paint_);
  ::GetClientRect(window, &client_);
}

BufferedPaint::~BufferedPaint() {
  ::EndPaint(window_, &paint_);
}

void BufferedPaint::Draw(const std::function<void(HDC, const RECT&)>& draw) {
  RECT area{};
  if (!::IntersectRect(&area, &paint_.rcPaint, &client_)) return;
  const int width = static_cast<int>(area.right - area.left);
  const int height = static_cast<int>(area.bottom - area.top);
  int rows = height;
  const HDC band = buffer_.Band(paint_.hdc, width, static_cast<int>(DpiOfWindow(window_)), rows);
  if (!band) {
    draw(paint_.hdc, client_);  // out of resources: straight to the screen
    return;
  }
  for (int top = area.top; top < area.bottom; top += rows) {
    // Whatever the drawing leaves selected or set in the buffer's DC goes
    // with the band.
    const int saved = ::SaveDC(band);
    // The band's first pixel is the client area's (area.left, top).
    ::SetViewportOrgEx(band, -area.left, -top, nullptr);
    draw(band, client_);
    ::BitBlt(paint_.hdc, area.left, top, width, std::min<int>(rows, area.bottom - top), band,
             area.left, top, SRCCOPY);
    ::RestoreDC(band, saved);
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
