#pragma once

// Language files and pictures for the checker's tests, made in memory.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace checktest {

// A MAIN-marovex.txt that holds every key the launcher reads, each on a line of
// its own (lines end in CR LF), with English texts that fit their boxes.
std::string GoodMainFile();
inline constexpr std::string_view kGoodVersionFile = "[main]\r\nlbProductVersion=3.5\r\n";
inline constexpr std::string_view kGoodPlayerFile = "[main]\r\nlblMusicName=No track loaded\r\n";

// `text` with the first occurrence of `from` replaced by `to`.
std::string Replaced(std::string text, std::string_view from, std::string_view to);

// The line of `text` on which `needle` starts, counting from 1.
int LineOf(std::string_view text, std::string_view needle);

// UTF-16LE bytes of ASCII `text`, with or without the FF FE mark; big-endian when asked.
std::string Utf16(std::string_view text, bool mark, bool bigEndian = false);

// Bitmap's one colour, 0xRRGGBB: light, as the background under texts should be.
inline constexpr std::uint32_t kLightRgb = 0xF0F3F8;

// A bottom-up .bmp of one colour: 24 bits, or 32 bits whose fourth byte is `alpha`.
std::vector<std::uint8_t> Bitmap(int width, int height, int bitsPerPixel = 24,
                                 std::uint8_t alpha = 0);

// A bottom-up 24-bit .bmp whose pixel `x` across, `y` down from the top-left is
// colourAt(x, y), 0xRRGGBB.
std::vector<std::uint8_t> Picture(int width, int height,
                                  const std::function<std::uint32_t(int x, int y)>& colourAt);

}  // namespace checktest
