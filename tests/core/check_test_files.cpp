/*
 * Builds the checker tests' inputs in memory: a complete language file, helpers that edit text or
 * find its line, ASCII text as UTF-16, and uncompressed .bmp files. Bitmap and Picture both go
 * through Encoded, which writes a 14-byte file header and a 40-byte info header, then pixel rows
 * from the bottom up, each padded to a multiple of four bytes. Nothing here writes to disk:
 * callers save the bytes or pass them straight to the checker.
 */
#include "check_test_files.h"

namespace checktest {

std::string GoodMainFile() {
  return "; sample\r\n"
         "[main]\r\n"
         "title=Disc Suite\r\n"
         "lb_Help=Help\r\n"
         "lb_Help_www=https://example.com/help\r\n"
         "lb_checknew=Updates\r\n"
         "lb_checknew_www=http://example.com/update\r\n"
         "lb_about=About\r\n"
         "lb_about_www=mailto:team@example.com\r\n"
         "lb_www=https://example.com/\r\n"
         "\r\n"
         "[CopyCenter]\r\n"
         "lb_title_center=Disc Suite\r\n"
         "lb_Content_center=Four tools.\r\n"
         "lb_title_lyrant=Audio CD\r\n"
         "lb_Content_lyrant=Rips audio CDs.\r\n"
         "lb_title_soneva=DVD Audio\r\n"
         "lb_Content_soneva=Rips DVD-Audio.\r\n"
         "lb_title_kinvar=DVD Video\r\n"
         "lb_Content_kinvar=Rips DVD-Video.\r\n"
         "lb_title_halvor=DVD-9 to DVD-5\r\n"
         "lb_Content_halvor=Shrinks a DVD-9.\r\n"
         "[other]\r\n"
         "strStartError=The tool could not be started.\r\n"
         "error_www=https://example.com/start-error\r\n"
         "strerror=Disc Suite\r\n";
}

// If `from` is absent, the text comes back unchanged, so a misspelt `from` leaves the input as it
// was.
std::string Replaced(std::string text, std::string_view from, std::string_view to) {
  const std::size_t at = text.find(from);
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

// Counts the '\n' bytes before the match. If the needle is absent, `at` is npos and every newline
// is counted, so the answer is the last line. For example, "a\r\nb" with needle "b" gives 2.
int LineOf(std::string_view text, std::string_view needle) {
  const std::size_t at = text.find(needle);
  int line = 1;
  for (std::size_t i = 0; i < at && i < text.size(); ++i) line += text[i] == '\n';
  return line;
}

// Widens each byte with a zero byte, placed after it for little-endian and before it for
// big-endian. "A" with the mark, little-endian, gives FF FE 41 00. Bytes above 0x7F are widened
// the same way.
std::string Utf16(std::string_view text, bool mark, bool bigEndian) {
  std::string bytes;
  if (mark) bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
  for (const char c : text) {
    bytes += bigEndian ? '\0' : c;
    bytes += bigEndian ? c : '\0';
  }
  return bytes;
}

namespace {

std::vector<std::uint8_t> Encoded(int width, int height, int bitsPerPixel, std::uint8_t alpha,
                                  const std::function<std::uint32_t(int x, int y)>& colourAt) {
  // Each row is rounded up to whole groups of four bytes. For example, 3 pixels at 24 bits are 9
  // bytes, stored as 12.
  const int bytesPerPixel = bitsPerPixel / 8;
  const int stride = (width * bytesPerPixel + 3) / 4 * 4;
  const std::uint32_t pixelBytes = static_cast<std::uint32_t>(stride * height);
  std::vector<std::uint8_t> file;
  // Writes `value` little-endian, as every BMP field is stored; `size` is 1 to 4 bytes.
  const auto put = [&](std::uint32_t value, int size) {
    for (int i = 0; i < size; ++i) file.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
  };
  // Written little-endian, this puts 'B' then 'M' at the start of the file.
  put('B' | ('M' << 8), 2);
  // The file size is both headers plus the padded pixel rows; the next field is reserved, and the
  // one after it gives the pixel data's offset, 54.
  put(14 + 40 + pixelBytes, 4);
  put(0, 4);
  put(14 + 40, 4);
  // The 40-byte info header: its size, width, a positive height (rows stored bottom-up), one
  // plane, the bits per pixel, no compression, the pixel data's size, the two resolution fields,
  // and no palette.
  put(40, 4);
  put(static_cast<std::uint32_t>(width), 4);
  put(static_cast<std::uint32_t>(height), 4);
  put(1, 2);
  put(static_cast<std::uint32_t>(bitsPerPixel), 2);
  put(0, 4);  // BI_RGB
  put(pixelBytes, 4);
  put(2835, 4);
  put(2835, 4);
  put(0, 4);
  put(0, 4);
  for (int y = height - 1; y >= 0; --y) {  // the bottom row first
    int written = 0;
    for (int x = 0; x < width; ++x) {
      // The top byte is dropped and the rest is written little-endian, which puts blue, green and
      // red in the order a BMP stores them.
      put(colourAt(x, y) & 0xFFFFFF, 3);
      if (bytesPerPixel == 4) put(alpha, 1);
      written += bytesPerPixel;
    }
    for (; written < stride; ++written) put(0, 1);
  }
  return file;
}

}  // namespace

// `alpha` is used only when bitsPerPixel is 32.
std::vector<std::uint8_t> Bitmap(int width, int height, int bitsPerPixel, std::uint8_t alpha) {
  return Encoded(width, height, bitsPerPixel, alpha, [](int, int) { return kLightRgb; });
}

// Always 24 bits, so no alpha byte is written.
std::vector<std::uint8_t> Picture(int width, int height,
                                  const std::function<std::uint32_t(int x, int y)>& colourAt) {
  return Encoded(width, height, 24, 0, colourAt);
}

}  // namespace checktest
