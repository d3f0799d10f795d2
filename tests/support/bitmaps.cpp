/*
 * Builds, stores and reads the bitmaps that tests compare against, and captures what a window
 * paints. EncodeBitmap writes a whole .bmp file through the little-endian helpers, WriteBytes and
 * ReadBytes move bytes to and from disk, and DecodeBitmapFile turns a file back into a Capture.
 * RenderClient fills the same top-down COLORREF layout as a screen capture, so ComparePixels can
 * sample any of them against any other. GdiObjectsInUse gives a count a test can take before and
 * after some work.
 */
#include "bitmaps.h"

#include "core/bitmap_decoder.h"
#include "win32/handles.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace test {

namespace {

// Little-endian: 0x0136 becomes the bytes 0x36, 0x01; bits above 16 are dropped.
void Put16(std::vector<std::uint8_t>& out, unsigned value) {
  out.push_back(static_cast<std::uint8_t>(value));
  out.push_back(static_cast<std::uint8_t>(value >> 8));
}

// Low half first, so 54 goes out as 36 00 00 00 in hex.
void Put32(std::vector<std::uint8_t>& out, unsigned value) {
  Put16(out, value & 0xFFFF);
  Put16(out, value >> 16);
}

}  // namespace

std::vector<std::uint8_t> EncodeBitmap(int width, int height,
                                       const std::function<COLORREF(int, int)>& colour) {
  // Each row is padded to a multiple of four bytes: width 5 gives 15 bytes, rounded up to 16.
  const unsigned stride = (static_cast<unsigned>(width) * 3 + 3) & ~3u;
  const unsigned pixelBytes = stride * static_cast<unsigned>(height);
  std::vector<std::uint8_t> out;
  // 54 bytes of headers, a 14-byte file header and a 40-byte info header, match the offset and
  // header size written below.
  out.reserve(54 + pixelBytes);
  out.push_back('B');
  out.push_back('M');
  Put32(out, 54 + pixelBytes);
  Put32(out, 0);
  Put32(out, 54);
  Put32(out, 40);
  Put32(out, static_cast<unsigned>(width));
  // A positive height marks the rows as stored bottom-up, which is why the pixel loop starts at
  // the last row.
  Put32(out, static_cast<unsigned>(height));
  Put16(out, 1);
  Put16(out, 24);
  Put32(out, 0);
  Put32(out, pixelBytes);
  Put32(out, 2835);
  Put32(out, 2835);
  Put32(out, 0);
  Put32(out, 0);
  for (int y = height - 1; y >= 0; --y) {
    for (int x = 0; x < width; ++x) {
      const COLORREF pixel = colour(x, y);
      // Bytes go out blue, green, red, the order of a 24-bit bitmap.
      out.push_back(GetBValue(pixel));
      out.push_back(GetGValue(pixel));
      out.push_back(GetRValue(pixel));
    }
    out.resize(out.size() + (stride - static_cast<unsigned>(width) * 3), 0);
  }
  return out;
}

std::vector<std::uint8_t> SolidBitmap(int width, int height, COLORREF colour) {
  return EncodeBitmap(width, height, [colour](int, int) { return colour; });
}

void WriteBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path.string());
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

Capture DecodeBitmapFile(const std::filesystem::path& path) {
  const auto bytes = ReadBytes(path);
  const auto decoded = marovex::DecodeBitmap(bytes);
  // An empty decoder result becomes an exception naming the file, so a test fails at the read and
  // not at a later comparison.
  if (!decoded) throw std::runtime_error("not a bitmap: " + path.string());
  Capture image;
  image.width = decoded->width;
  image.height = decoded->height;
  image.pixels.reserve(decoded->pixels.size());
  // Decoded pixels are read as red in bits 16-23 and blue in the low byte, then repacked into
  // COLORREF order so they compare directly with captured pixels.
  for (const std::uint32_t pixel : decoded->pixels) {
    image.pixels.push_back(RGB((pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF));
  }
  return image;
}

Capture RenderClient(HWND window) {
  RECT client{};
  ::GetClientRect(window, &client);
  Capture image;
  // The client rectangle starts at 0,0, so right and bottom are the size.
  image.width = client.right;
  image.height = client.bottom;
  image.pixels.resize(static_cast<size_t>(image.width) * image.height);

  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = image.width;
  // A negative height makes the section top-down, so bit index i is row i / width, column i %
  // width, as in Capture.
  info.bmiHeader.biHeight = -image.height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  const ui::OwnedBitmap section(
      ::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
  const ui::OwnedMemoryDc dc(::CreateCompatibleDC(nullptr));
  {
    // The section stays selected only while the window prints. GdiFlush makes sure pending drawing
    // has reached the bits before they are read after the scope.
    const ui::SelectedObject selected(dc.Get(), section.Get());
    ::SendMessageW(window, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc.Get()), PRF_CLIENT);
    ::GdiFlush();
  }
  const auto* source = static_cast<const std::uint32_t*>(bits);
  for (size_t i = 0; i < image.pixels.size(); ++i) {
    const std::uint32_t pixel = source[i];
    image.pixels[i] = RGB((pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF);
  }
  return image;
}

PixelCompare ComparePixels(const Capture& shown, int shownX, int shownY, const Capture& expected,
                           int width, int height, int step) {
  PixelCompare result;
  // Samples every step-th column and row: width 20, height 10, step 5 compares 8 points. At checks
  // no range, so both areas must lie within their captures.
  for (int y = 0; y < height; y += step) {
    for (int x = 0; x < width; x += step) {
      ++result.compared;
      if (shown.At(shownX + x, shownY + y) != expected.At(x, y)) ++result.different;
    }
  }
  return result;
}

long GdiObjectsInUse() {
  // A count of zero is taken to mean the system keeps no per-process count, and the estimate below
  // is used instead.
  const DWORD counted = ::GetGuiResources(::GetCurrentProcess(), GR_GDIOBJECTS);
  if (counted > 0) return static_cast<long>(counted);
  constexpr int kProbes = 4000;
  std::vector<HBRUSH> probes(kProbes);
  long highest = 0;
  // Keeps 4000 fresh brushes alive at once and takes the low word of each handle as its table
  // index.
  for (HBRUSH& probe : probes) {
    probe = ::CreateSolidBrush(RGB(1, 2, 3));
    highest = std::max(highest, static_cast<long>(LOWORD(reinterpret_cast<ULONG_PTR>(probe))));
  }
  for (HBRUSH probe : probes) ::DeleteObject(probe);
  // With 300 objects in use and the brushes filling the next slots, the highest index is about
  // 4300, giving 300.
  return highest - kProbes;
}

}  // namespace test
