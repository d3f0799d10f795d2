#include "ui/picture.h"

#include "core/bitmap_decoder.h"
#include "core/display_scale.h"
#include "core/picture_scale.h"
#include "ui/error.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <vector>

namespace ui {

namespace {

[[noreturn]] void ThrowInvalid() {
  throw Error(L"Bitmap image is not valid");
}

[[noreturn]] void ThrowCannotOpen(const std::wstring& path, DWORD error) {
  throw Error(L"Cannot open file \"" + path + L"\". " + SystemErrorText(error));
}

}  // namespace

std::wstring SystemErrorText(DWORD error) {
  wchar_t* buffer = nullptr;
  const DWORD length = ::FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, error, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
  std::wstring text = length ? std::wstring(buffer, length) : L"";
  if (buffer) ::LocalFree(buffer);
  while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r' || text.back() == L' ')) {
    text.pop_back();
  }
  if (text.empty()) text = L"System error " + std::to_wstring(error);
  return text;
}

Picture Picture::Allocate(int width, int height) {
  Picture picture;
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;  // top-down, as decoded
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  picture.bitmap_.Reset(::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
  if (!picture.bitmap_ || !bits) throw Error(L"Out of memory for a picture");
  picture.pixels_ = static_cast<std::uint32_t*>(bits);
  picture.width_ = width;
  picture.height_ = height;
  return picture;
}

Picture Picture::FromBitmapFile(std::span<const std::uint8_t> bytes) {
  Picture picture;
  std::uint32_t* pixels = nullptr;
  // Decoded straight into the DIB section's memory: no copy in between.
  const auto allocate = [&](int width, int height) -> std::span<std::uint32_t> {
    picture = Allocate(width, height);
    pixels = picture.pixels_;
    return {pixels, static_cast<size_t>(width) * static_cast<size_t>(height)};
  };
  const auto decoded = marovex::DecodeBitmapInto(bytes, allocate);
  if (!decoded) ThrowInvalid();

  const size_t count = static_cast<size_t>(decoded->width) * static_cast<size_t>(decoded->height);
  if (decoded->has_alpha) {
    // Drawn opaque: the alpha byte is not used.
    std::transform(pixels, pixels + count, pixels,
                   [](std::uint32_t pixel) { return pixel & 0x00FFFFFFu; });
  }
  const std::uint32_t bottomLeft =
      pixels[static_cast<size_t>(decoded->height - 1) * decoded->width];
  picture.transparentColour_ =
      RGB((bottomLeft >> 16) & 0xFF, (bottomLeft >> 8) & 0xFF, bottomLeft & 0xFF);
  return picture;
}

const Picture& Picture::Decoded() const {
  if (encoded_.empty()) return *this;
  const std::vector<std::uint8_t> bytes = std::move(encoded_);
  encoded_.clear();
  try {
    Picture decoded = FromBitmapFile(bytes);
    bitmap_ = std::move(decoded.bitmap_);
    pixels_ = decoded.pixels_;
    transparentColour_ = decoded.transparentColour_;
  } catch (...) {
    // Checked when read, it fails only for lack of memory: it draws nothing.
  }
  return *this;
}

Picture Picture::Scaled(const Picture& source, int width, int height, bool keyed) {
  if (!source.Bitmap()) throw Error(L"Out of memory for a picture");
  Picture scaled = Allocate(width, height);
  const marovex::PixelView from{source.Pixels(), source.width_, source.height_};
  const marovex::PixelTarget to{
      {scaled.pixels_, static_cast<size_t>(width) * height}, width, height};
  const COLORREF key = source.TransparentColour();
  if (keyed) {
    marovex::ScaleKeyedPicture(from, to,
                               (std::uint32_t{GetRValue(key)} << 16) |
                                   (std::uint32_t{GetGValue(key)} << 8) | GetBValue(key));
  } else {
    marovex::ScalePicture(from, to, false);
  }
  // The source's key, whatever pixel ends up in the corner.
  scaled.transparentColour_ = key;
  return scaled;
}

namespace {

// "...\MAIN.bmp" at 200 % is "...\MAIN.scale-200.bmp".
std::wstring ScaledSibling(const std::wstring& path, int percent) {
  const size_t name = path.find_last_of(L"\\/") + 1;
  size_t dot = path.rfind(L'.');
  if (dot == std::wstring::npos || dot < name) dot = path.size();
  return path.substr(0, dot) + L".scale-" + std::to_wstring(percent) + path.substr(dot);
}

}  // namespace

Picture PictureForDpi(const Picture& picture, int dpi, bool keyed) {
  if (picture.Empty() || dpi == marovex::kDesignDpi) return {};
  const int width = marovex::ScaleLength(picture.Width(), dpi);
  const int height = marovex::ScaleLength(picture.Height(), dpi);
  if (width < 1 || height < 1) return {};
  if (!picture.SourceFile().empty()) {
    for (const int percent : marovex::SkinScalesToTry(dpi)) {
      Picture larger;
      try {
        larger = LoadPictureFile(ScaledSibling(picture.SourceFile(), percent));
      } catch (const Error&) {
        continue;  // missing, unreadable or refused: the next choice
      }
      if (larger.Width() != marovex::ScaledPictureSide(picture.Width(), percent) ||
          larger.Height() != marovex::ScaledPictureSide(picture.Height(), percent)) {
        continue;
      }
      if (larger.Width() == width && larger.Height() == height) return larger;
      return Picture::Scaled(larger, width, height, keyed);
    }
  }
  return Picture::Scaled(picture, width, height, keyed);
}

Picture LoadPictureFile(const std::wstring& path) {
  const OwnedHandle file(::CreateFileW(path.c_str(), GENERIC_READ,
                                       FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                       nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) ThrowCannotOpen(path, ::GetLastError());
  LARGE_INTEGER size{};
  if (!::GetFileSizeEx(file.Get(), &size)) ThrowCannotOpen(path, ::GetLastError());
  if (static_cast<unsigned long long>(size.QuadPart) > marovex::kMaxBitmapFileSize) ThrowInvalid();

  std::vector<std::uint8_t> bytes(static_cast<size_t>(size.QuadPart));
  DWORD read = 0;
  if (!bytes.empty() &&
      !::ReadFile(file.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr)) {
    ThrowCannotOpen(path, ::GetLastError());
  }
  bytes.resize(read);
  const std::optional<marovex::BitmapFacts> facts = marovex::CheckBitmap(bytes);
  if (!facts) ThrowInvalid();
  Picture picture;
  if (facts->run_lengths) {
    picture = Picture::FromBitmapFile(bytes);
  } else {
    picture.width_ = facts->width;
    picture.height_ = facts->height;
    picture.encoded_ = std::move(bytes);
  }
  picture.sourceFile_ = path;
  return picture;
}

Picture LoadPictureResource(HMODULE module, const wchar_t* name) {
  const HRSRC found = ::FindResourceW(module, name, MAKEINTRESOURCEW(10) /* RT_RCDATA */);
  const HGLOBAL loaded = found ? ::LoadResource(module, found) : nullptr;
  const void* data = loaded ? ::LockResource(loaded) : nullptr;
  if (!data) throw Error(L"The built-in picture " + std::wstring(name) + L" is missing");
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  return Picture::FromBitmapFile({bytes, ::SizeofResource(module, found)});
}

void DrawPicture(HDC dc, const Picture& picture, int x, int y, const RECT& clip, bool transparent) {
  if (picture.Empty() || !picture.Bitmap()) return;
  const int width = std::min(picture.Width(), static_cast<int>(clip.right - x));
  const int height = std::min(picture.Height(), static_cast<int>(clip.bottom - y));
  if (width <= 0 || height <= 0) return;
  const OwnedMemoryDc source(::CreateCompatibleDC(dc));
  const SelectedObject selected(source.Get(), picture.Bitmap());
  if (transparent) {
    // gdi32's own: msimg32's TransparentBlt is the same, but msimg32 is not one
    // of the system's known DLLs, so Windows would look for it beside the exe.
    ::GdiTransparentBlt(dc, x, y, width, height, source.Get(), 0, 0, width, height,
                        picture.TransparentColour());
  } else {
    ::BitBlt(dc, x, y, width, height, source.Get(), 0, 0, SRCCOPY);
  }
}

}  // namespace ui
