#pragma once

// Pictures of image controls: Windows bitmaps decoded by our own strict decoder
// into 32-bit DIB sections, drawn unscaled from their top-left corner.

#include "win32/handles.h"

#include <windows.h>

#include <cstdint>
#include <span>
#include <string>

namespace ui {

class Picture {
 public:
  Picture() = default;
  bool Empty() const { return !bitmap_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  HBITMAP Bitmap() const { return bitmap_.Get(); }
  // The colour that counts as "no pixel" when the picture is drawn transparently:
  // the bottom-left pixel's, as bitmap editors and skin tools agree.
  COLORREF TransparentColour() const { return transparentColour_; }

  // Decodes the bytes of a .bmp file; throws ui::Error("Bitmap image is not valid").
  static Picture FromBitmapFile(std::span<const std::uint8_t> bytes);

 private:
  OwnedBitmap bitmap_;
  int width_ = 0;
  int height_ = 0;
  COLORREF transparentColour_ = 0;
};

// Loads a .bmp file. Throws ui::Error: "Cannot open file "<path>". <system's
// reason>" when it cannot be read, "Bitmap image is not valid" when it is no
// bitmap we can show.
Picture LoadPictureFile(const std::wstring& path);

// A bitmap carried in a module's resources (RCDATA), e.g. a built-in picture.
Picture LoadPictureResource(HMODULE module, const wchar_t* name);

// Draws `picture` with its top-left corner at (x, y), cut at `clip` (in dc
// coordinates). Transparent drawing leaves the transparent colour's pixels alone.
void DrawPicture(HDC dc, const Picture& picture, int x, int y, const RECT& clip,
                 bool transparent = false);

// The system's text for an error code, without the trailing line break.
std::wstring SystemErrorText(DWORD error);

}  // namespace ui
