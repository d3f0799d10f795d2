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

// The off-screen buffer that every paint of an application's windows draws
// in, one band of rows at a time: a memory DC and a bitmap of at most a
// quarter of a megabyte at 96 dpi (growing with the square of the scale),
// made once and kept, not made again for each paint of each window.
class PaintBuffer {
 public:
  PaintBuffer() = default;
  ~PaintBuffer();
  PaintBuffer(const PaintBuffer&) = delete;
  PaintBuffer& operator=(const PaintBuffer&) = delete;

  // A band `width` pixels wide for painting on `screen` at `dpi`, with
  // `rows` at most the rows it can hold; nullptr when there is no memory for it.
  HDC Band(HDC screen, int width, int dpi, int& rows);

 private:
  OwnedMemoryDc dc_;
  OwnedBitmap bitmap_;
  HGDIOBJ original_ = nullptr;  // the memory DC's own bitmap
  int width_ = 0;
  int height_ = 0;
};

// WM_PAINT drawn off screen, so nothing flickers: the part to be painted is
// drawn a band of rows at a time into the application's buffer, each band
// copied to the screen whole. (A buffer for the whole window would cost the
// launcher's background more than a megabyte at its first paint.)
class BufferedPaint {
 public:
  BufferedPaint(HWND window, PaintBuffer& buffer);
  ~BufferedPaint();
  BufferedPaint(const BufferedPaint&) = delete;
  BufferedPaint& operator=(const BufferedPaint&) = delete;

  // `draw(dc, client)` draws the window in client coordinates; it is called
  // once for each band, with only that band's pixels kept, so it must draw the
  // same whatever the band.
  void Draw(const std::function<void(HDC, const RECT&)>& draw);

 private:
  HWND window_;
  PaintBuffer& buffer_;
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
