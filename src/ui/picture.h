#pragma once

// Pictures of image controls: Windows bitmaps decoded by our own strict decoder
// into 32-bit DIB sections, drawn unscaled from their top-left corner. A
// picture read from a file is checked when it is read and decoded when it is
// first drawn or its pixels are first asked for (or at DecodeNow): a window
// that shows only some of its pictures, or only their scaled forms, does not
// spend its start on the others.

#include "win32/handles.h"

#include <windows.h>

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace ui {

class Picture {
 public:
  Picture() = default;
  bool Empty() const { return !bitmap_ && encoded_.empty(); }
  int Width() const { return width_; }
  int Height() const { return height_; }
  // Decoded if it is not yet. Null only when there was no memory to decode it.
  HBITMAP Bitmap() const { return Decoded().bitmap_.Get(); }
  // The colour that counts as "no pixel" when the picture is drawn transparently:
  // the bottom-left pixel's, as bitmap editors and skin tools agree.
  COLORREF TransparentColour() const { return Decoded().transparentColour_; }
  // Its pixels, 0x00RRGGBB, top row first (none when there was no memory).
  std::span<const std::uint32_t> Pixels() const {
    const Picture& decoded = Decoded();
    if (!decoded.pixels_) return {};
    return {decoded.pixels_, static_cast<size_t>(width_) * static_cast<size_t>(height_)};
  }
  // Decodes a picture read from a file now, if it is not yet.
  void DecodeNow() const { Decoded(); }
  // The file the picture was read from; empty for a built-in or drawn one.
  const std::wstring& SourceFile() const { return sourceFile_; }

  // Decodes the bytes of a .bmp file; throws ui::Error("Bitmap image is not valid").
  static Picture FromBitmapFile(std::span<const std::uint8_t> bytes);

  // `source` resampled to `width` x `height` (see core/picture_scale.h). A
  // keyed picture keeps its transparent colour exact: every pixel is the key
  // or not as its nearest source pixel is, and no colour is blended with it.
  // Throws ui::Error when there is no memory for it.
  static Picture Scaled(const Picture& source, int width, int height, bool keyed);

 private:
  friend Picture LoadPictureFile(const std::wstring& path);

  // A top-down 32-bit DIB section of `width` x `height`, its pixels at `pixels`.
  static Picture Allocate(int width, int height);
  const Picture& Decoded() const;

  // Decoded once, whenever first needed: the decoded state is a cache.
  mutable OwnedBitmap bitmap_;
  mutable std::uint32_t* pixels_ = nullptr;  // the DIB section's, while bitmap_ lives
  mutable COLORREF transparentColour_ = 0;
  mutable std::vector<std::uint8_t> encoded_;  // a checked file's bytes until decoded
  int width_ = 0;
  int height_ = 0;
  std::wstring sourceFile_;
};

// Loads a .bmp file: reads and checks it (decoding only a run-length file,
// which nothing less can check). Throws ui::Error: "Cannot open file "<path>".
// <system's reason>" when it cannot be read, "Bitmap image is not valid" when it
// is no bitmap we can show.
Picture LoadPictureFile(const std::wstring& path);

// A bitmap carried in a module's resources (RCDATA), e.g. a built-in picture.
Picture LoadPictureResource(HMODULE module, const wchar_t* name);

// `picture` as a window at `dpi` shows it (its size scaled from 96 dpi): for a
// picture read from a skin file, the skin's own larger file for that scale
// where it has one, else its nearest larger one scaled down, else its largest
// smaller one scaled up, else the picture itself scaled up. A larger file that
// cannot be read, is no valid bitmap or is not exactly its scale's size is
// passed over without a word. Empty when `picture` is, or at 96 dpi.
Picture PictureForDpi(const Picture& picture, int dpi, bool keyed);

// Draws `picture` with its top-left corner at (x, y), cut at `clip` (in dc
// coordinates). Transparent drawing leaves the transparent colour's pixels
// alone. A picture that cannot be decoded for lack of memory draws nothing.
void DrawPicture(HDC dc, const Picture& picture, int x, int y, const RECT& clip,
                 bool transparent = false);

// The system's text for an error code, without the trailing line break.
std::wstring SystemErrorText(DWORD error);

}  // namespace ui
