#pragma once

// Painting helpers shared by the controls.

#include "win32/handles.h"

#include <windows.h>

#include <cstdint>
#include <functional>

namespace ui {

// A colour of the core's tables, 0xRRGGBB, as GDI takes it.
constexpr COLORREF ColourRefOf(std::uint32_t rgb) {
  return RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

// WM_PAINT drawn off screen, so nothing flickers: the part to be painted is
// drawn a band of rows at a time into a small buffer, each band copied to the
// screen whole. (A buffer for the whole window would cost the launcher's
// background more than a megabyte at its first paint.)
class BufferedPaint {
 public:
  explicit BufferedPaint(HWND window);
  ~BufferedPaint();
  BufferedPaint(const BufferedPaint&) = delete;
  BufferedPaint& operator=(const BufferedPaint&) = delete;

  // `draw(dc, client)` draws the window in client coordinates; it is called
  // once for each band, with only that band's pixels kept, so it must draw the
  // same whatever the band.
  void Draw(const std::function<void(HDC, const RECT&)>& draw);

 private:
  HWND window_;
  PAINTSTRUCT paint_{};
  RECT client_{};
};

// Marks `part` of the window (nullptr: all of it) to be painted again. Nothing
// for a window that is not on the screen: showing it paints it whole, and
// every call to the window server saved counts while the windows are made.
void Repaint(HWND window, const RECT* part = nullptr);

// Draws what the parent shows behind `child` into `dc` (in the child's
// coordinates): how transparent controls let the background through. The
// parent must draw itself on WM_PRINTCLIENT.
void PaintParentBackground(HWND child, HDC dc);

// The system's focus rectangle `inset` pixels (at 96 dpi) inside `client`: dots
// that invert what is under them, so the mark shows on any picture; its inset
// and its lines as thick as the system has them at `dpi`.
void DrawFocusMark(HDC dc, const RECT& client, int inset, int dpi);

}  // namespace ui
