#pragma once

// Bitmaps for tests: made in memory, read from files, and windows drawn into them.

#include "windows_probe.h"

#include <windows.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <vector>

namespace test {

// A 24-bit bottom-up .bmp file whose pixel (x, y) is colour(x, y).
std::vector<std::uint8_t> EncodeBitmap(int width, int height,
                                       const std::function<COLORREF(int x, int y)>& colour);
std::vector<std::uint8_t> SolidBitmap(int width, int height, COLORREF colour);

void WriteBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes);
std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& path);

// A .bmp file decoded, for comparing the screen with it.
Capture DecodeBitmapFile(const std::filesystem::path& path);

// What a window draws of its client area when asked to print itself.
Capture RenderClient(HWND window);

// How many of `points` (x, y in `image`) show `expected` at (x + dx, y + dy).
struct PixelCompare {
  int compared = 0;
  int different = 0;
};
PixelCompare ComparePixels(const Capture& shown, int shownX, int shownY, const Capture& expected,
                           int width, int height, int step = 5);

// GDI objects this process holds. Where the system does not count them per
// process (Wine), the count is estimated from how far GDI's handle table is
// filled: with many fresh objects alive, the highest handle index grows with
// every object that was never freed. Both measures grow on a leak.
long GdiObjectsInUse();

}  // namespace test
