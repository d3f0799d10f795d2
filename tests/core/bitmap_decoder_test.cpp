#include "core/bitmap_decoder.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

using marovex::BitmapFacts;
using marovex::CheckBitmap;
using marovex::DecodeBitmap;
using marovex::DecodedBitmap;
using Bytes = std::vector<std::uint8_t>;

constexpr std::uint32_t kBiRgb = 0;
constexpr std::uint32_t kBiRle8 = 1;
constexpr std::uint32_t kBiRle4 = 2;
constexpr std::uint32_t kBiBitfields = 3;

constexpr std::size_t kDataOffsetAt = 10;
constexpr std::size_t kWidthAt = 18;
constexpr std::size_t kHeightAt = 22;
constexpr std::size_t kPlanesAt = 26;
constexpr std::size_t kBitsAt = 28;
constexpr std::size_t kCompressionAt = 30;
constexpr std::size_t kColoursUsedAt = 46;
constexpr std::size_t kMasksAt = 54;

void Put16(Bytes& bytes, std::size_t at, std::uint32_t value) {
  bytes.at(at) = static_cast<std::uint8_t>(value);
  bytes.at(at + 1) = static_cast<std::uint8_t>(value >> 8);
}

void Put32(Bytes& bytes, std::size_t at, std::uint32_t value) {
  Put16(bytes, at, value & 0xFFFF);
  Put16(bytes, at + 2, value >> 16);
}

void Append16(Bytes& bytes, std::uint32_t value) {
  bytes.resize(bytes.size() + 2);
  Put16(bytes, bytes.size() - 2, value);
}

void Append32(Bytes& bytes, std::uint32_t value) {
  bytes.resize(bytes.size() + 4);
  Put32(bytes, bytes.size() - 4, value);
}

// What the tests write into a .bmp file; the defaults make a 1x1 24-bpp picture
// with a 40-byte header.
struct BitmapFile {
  std::uint32_t header_size = 40;
  std::int32_t width = 1;
  std::int32_t height = 1;
  std::uint16_t planes = 1;
  std::uint16_t bits_per_pixel = 24;
  std::uint32_t compression = kBiRgb;
  std::uint32_t colours_used = 0;
  std::vector<std::uint32_t> palette;  // 0x00RRGGBB
  // Colour masks: written after a 40-byte header, or into a larger header's mask fields.
  std::vector<std::uint32_t> masks;
  std::size_t gap = 0;                       // Filler bytes between the palette and the pixels.
  std::optional<std::uint32_t> data_offset;  // bfOffBits; by default where the pixels start.
  Bytes pixels;
};

Bytes Write(const BitmapFile& file) {
  Bytes out = {'B', 'M'};
  Append32(out, 0);  // File size, filled in below.
  Append32(out, 0);
  Append32(out, 0);  // Pixel data offset, filled in below.
  Append32(out, file.header_size);
  if (file.header_size == 12) {
    Append16(out, static_cast<std::uint32_t>(file.width));
    Append16(out, static_cast<std::uint32_t>(file.height));
    Append16(out, file.planes);
    Append16(out, file.bits_per_pixel);
  } else {
    Append32(out, static_cast<std::uint32_t>(file.width));
    Append32(out, static_cast<std::uint32_t>(file.height));
    Append16(out, file.planes);
    Append16(out, file.bits_per_pixel);
    Append32(out, file.compression);
    Append32(out, static_cast<std::uint32_t>(file.pixels.size()));
    Append32(out, 2835);  // 72 dpi.
    Append32(out, 2835);
    Append32(out, file.colours_used);
    Append32(out, 0);
    for (std::uint32_t mask : file.masks) Append32(out, mask);
    if (file.header_size > 40) out.resize(14 + file.header_size, 0);
  }
  for (std::uint32_t colour : file.palette) {
    out.push_back(static_cast<std::uint8_t>(colour));
    out.push_back(static_cast<std::uint8_t>(colour >> 8));
    out.push_back(static_cast<std::uint8_t>(colour >> 16));
    if (file.header_size != 12) out.push_back(0);
  }
  out.resize(out.size() + file.gap, 0xEE);
  Put32(out, kDataOffsetAt, file.data_offset.value_or(static_cast<std::uint32_t>(out.size())));
  out.insert(out.end(), file.pixels.begin(), file.pixels.end());
  Put32(out, 2, static_cast<std::uint32_t>(out.size()));
  return out;
}

// Rows as stored, each padded to four bytes with filler the decoder must skip.
Bytes StoredRows(std::initializer_list<Bytes> rows) {
  Bytes out;
  for (const Bytes& row : rows) {
    out.insert(out.end(), row.begin(), row.end());
    while (out.size() % 4 != 0) out.push_back(0xEE);
  }
  return out;
}

// All of a picture's pixels, top row first, for comparing whole small pictures.
std::vector<std::uint32_t> Expect(std::initializer_list<std::vector<std::uint32_t>> rows) {
  std::vector<std::uint32_t> out;
  for (const auto& row : rows) out.insert(out.end(), row.begin(), row.end());
  return out;
}

std::optional<DecodedBitmap> Decode(const Bytes& bytes) {
  return DecodeBitmap(bytes);
}

std::optional<DecodedBitmap> Decode(const BitmapFile& file) {
  return Decode(Write(file));
}

constexpr std::uint32_t A = 0x102030;
constexpr std::uint32_t B = 0xA0B0C0;
constexpr std::uint32_t C = 0x0000FF;
constexpr std::uint32_t D = 0xFF8000;

// A palette whose entries are easy to tell apart: entry i is 0x101010 * i.
std::vector<std::uint32_t> Greys(int count) {
  std::vector<std::uint32_t> palette;
  for (int i = 0; i < count; ++i) palette.push_back(0x101010u * static_cast<std::uint32_t>(i));
  return palette;
}

TEST(BitmapDecoderTest, OneBitPixelsTakeTheHighBitFirstAndRowsRunBottomUp) {
  BitmapFile file{.width = 10, .height = 2, .bits_per_pixel = 1, .palette = {A, B}};
  file.pixels = StoredRows({{0x80, 0x40}, {0x01, 0x80}});  // Bottom row first.
  const auto image = Decode(file);
  ASSERT_TRUE(image);
  EXPECT_EQ(image->width, 10);
  EXPECT_EQ(image->height, 2);
  EXPECT_FALSE(image->has_alpha);
  EXPECT_EQ(image->pixels,
            Expect({{A, A, A, A, A, A, A, B, B, A}, {B, A, A, A, A, A, A, A, A, B}}));
}

TEST(BitmapDecoderTest, FourBitPixelsTakeTheHighNibbleFirstAndShortPalettesGiveBlack) {
  BitmapFile file{.width = 5, .height = 1, .bits_per_pixel = 4, .colours_used = 3};
  file.palette = {A, B, C};
  file.pixels = StoredRows({{0x12, 0x07, 0x20}});
  const auto image = Decode(file);
  ASSERT_TRUE(image);
  EXPECT_EQ(image->pixels, Expect({{B, C, A, 0, C}}));  // Index 7 is past the palette.
}

TEST(BitmapDecoderTest, EightBitTopDownPicturesKeepTheirRowOrder) {
  BitmapFile file{.width = 3, .height = -2, .bits_per_pixel = 8};
  for (std::uint32_t i = 0; i < 256; ++i) file.palette.push_back((i << 16) | ((255 - i) << 8) | 7);
  file.pixels = StoredRows({{0, 200, 255}, {1, 2, 3}});  // Top row first.
  const auto image = Decode(file);
  ASSERT_TRUE(image);
  EXPECT_EQ(image->height, 2);
  EXPECT_EQ(image->pixels,
            Expect({{0x00FF07, 0xC83707, 0xFF0007}, {0x01FE07, 0x02FD07, 0x03FC07}}));
}

TEST(BitmapDecoderTest, SixteenBitRgbIsFiveFiveFive) {
  BitmapFile file{.width = 3, .height = 1, .bits_per_pixel = 16};
  // Red, then green plus the unused top bit, then blue at 16 of 31.
  file.pixels = StoredRows({{0x00, 0x7C, 0xE0, 0x83, 0x10, 0x00}});
  const auto image = Decode(file);
  ASSERT_TRUE(image);
  EXPECT_EQ(image->pixels, Expect({{0xFF0000, 0x00FF00, 0x000084}}));
}

TEST(BitmapDecoderTest, TwentyFourBitRowsSkipTheirPadding) {
  BitmapFile file{.width = 3, .height = 2, .bits_per_pixel = 24};
  file.pixels = StoredRows({{0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09},
                            {0x0A, 0x0B, 0x0C, 0x0D, 0x0E, 0x0F, 0x10, 0x11, 0x12}});
  const auto image = Decode(file);
  ASSERT_TRUE(image);
  EXPECT_EQ(image->pixels,
            Expect({{0x0C0B0A, 0x0F0E0D, 0x121110}, {0x030201, 0x060504, 0x090807}}));
}

TEST(BitmapDecoderTest, CoreHeadersUseThreeBytePaletteEntries) {
  BitmapFile file{.header_size = 12, .width = 4, .height = 1, .bits_per_pixel = 4};
  file.palette = Greys(16);
  file.pixels = StoredRows({{0x0F, 0xA5}});
  const auto image = Decode(file);
  ASSERT_TRUE(image);
  EXPECT_EQ(image->pixels, Expect({{0x000000, 0xF0F0F0, 0xA0A0A0, 0x505050}}));

  BitmapFile rgb{.header_size = 12, .width = 2, .height = 1, .bits_per_pixel = 24};
  rgb.pixels = StoredRows({{0x01, 0x02, 0x03, 0x04, 0x05, 0x06}});
  const auto direct = Decode(rgb);
  ASSERT_TRUE(direct);
  EXPECT_EQ(direct->pixels, Expect({{0x030201, 0x060504}}));
}

// Five-six-five masks, after a 40-byte header or inside the larger ones.
class SixteenBitBitfieldsTest : public testing::TestWithParam<std::uint32_t> {};

TEST_P(SixteenBitBitfieldsTest, ScalesEachFieldToEightBits) {
  BitmapFile file{.header_size = GetParam(), .width = 4, .height = 1, .bits_per_pixel = 16};
  file.compression = kBiBitfields;
  file.masks = {0xF800, 0x07E0, 0x001F};
  // Red; green; green at 1 of 63; red 16/31, green 32/63, blue 16/31.
  file.pixels = StoredRows({{0x00, 0xF8, 0xE0, 0x07, 0x20, 0x00, 0x10, 0x84}});
  // With no data offset the pixels follow the masks.
  for (std::optional<std::uint32_t> data_offset : {std::optional<std::uint32_t>(), {0}}) {
    file.data_offset = data_offset;
    const auto image = Decode(file);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->pixels, Expect({{0xFF0000, 0x00FF00, 0x000400, 0x848284}}));
    EXPECT_FALSE(image->has_alpha);
  }
}

INSTANTIATE_TEST_SUITE_P(HeaderSizes, SixteenBitBitfieldsTest,
                         testing::Values(40, 52, 56, 108, 124));

TEST(BitmapDecoderTest, BitfieldMasksOfAnyWidthAreScaledToEightBits) {
  // Ten bits per channel keep their top eight.
  BitmapFile wide{.width = 1, .height = 1, .bits_per_pixel = 32, .compression = kBiBitfields};
  wide.masks = {0x3FF00000, 0x000FFC00, 0x000003FF};
  wide.pixels = {0x01, 0x00, 0xF8, 0x3F};  // Red 0x3FF, green 0x200, blue 1.
  const auto wide_image = Decode(wide);
  ASSERT_TRUE(wide_image);
  EXPECT_EQ(wide_image->pixels, Expect({{0xFF8000}}));

  // Two bits per channel stretch to the full range.
  BitmapFile narrow{.width = 1, .height = 1, .bits_per_pixel = 16, .compression = kBiBitfields};
  narrow.masks = {0x0003, 0x000C, 0x0030};
  narrow.pixels = {0x27, 0x00, 0x00, 0x00};  // Red 3, green 1, blue 2.
  const auto narrow_image = Decode(narrow);
  ASSERT_TRUE(narrow_image);
  EXPECT_EQ(narrow_image->pixels, Expect({{0xFF55AA}}));
}

struct AlphaCase {
  const char* name;
  std::uint32_t header_size;
  std::uint32_t compression;
  std::vector<std::uint32_t> masks;
  std::uint8_t fourth_byte;  // Of the second pixel; the first pixel's is zero.
  bool has_alpha;
  std::uint32_t second_pixel;
};

class ThirtyTwoBitAlphaTest : public testing::TestWithParam<AlphaCase> {};

TEST_P(ThirtyTwoBitAlphaTest, ReportsAlphaOnlyWhenTheFileCarriesRealValues) {
  const AlphaCase& c = GetParam();
  BitmapFile file{.header_size = c.header_size, .width = 2, .height = 1, .bits_per_pixel = 32};
  file.compression = c.compression;
  file.masks = c.masks;
  file.pixels = {0x30, 0x20, 0x10, 0x00, 0x03, 0x02, 0x01, c.fourth_byte};
  const auto image = Decode(file);
  ASSERT_TRUE(image);
  EXPECT_EQ(image->has_alpha, c.has_alpha);
  EXPECT_EQ(image->pixels, Expect({{0x102030, c.second_pixel}}));
}

INSTANTIATE_TEST_SUITE_P(
    Files, ThirtyTwoBitAlphaTest,
    testing::Values(AlphaCase{"RgbWithZeroFourthBytes", 40, kBiRgb, {}, 0x00, false, 0x010203},
                    AlphaCase{"RgbWithAlphaValues", 40, kBiRgb, {}, 0x80, true, 0x80010203},
                    AlphaCase{"V5AlphaMask",
                              124,
                              kBiBitfields,
                              {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000},
                              0x80,
                              true,
                              0x80010203},
                    AlphaCase{"V3AlphaMask",
                              56,
                              kBiBitfields,
                              {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000},
                              0x40,
                              true,
                              0x40010203},
                    AlphaCase{"V4FourBitAlphaMask",  // 8 of 15 -> 136.
                              108,
                              kBiBitfields,
                              {0x00FF0000, 0x0000FF00, 0x000000FF, 0xF0000000},
                              0x80,
                              true,
                              0x88010203},
                    AlphaCase{"V5AlphaMaskAllZero",
                              124,
                              kBiBitfields,
                              {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000},
                              0x00,
                              false,
                              0x010203},
                    AlphaCase{"BitfieldsWithoutAlphaMask",
                              40,
                              kBiBitfields,
                              {0x00FF0000, 0x0000FF00, 0x000000FF},
                              0x80,
                              false,
                              0x010203}),
    [](const testing::TestParamInfo<AlphaCase>& info) { return std::string(info.param.name); });

struct OffsetCase {
  const char* name;
  std::size_t gap;
  std::optional<std::uint32_t> data_offset;  // Unset: where the pixels really start.
};

class DataOffsetTest : public testing::TestWithParam<OffsetCase> {};

TEST_P(DataOffsetTest, FindsThePixels) {
  BitmapFile file{.width = 2, .height = 1, .bits_per_pixel = 8, .colours_used = 2};
  file.palette = {A, B};
  file.gap = GetParam().gap;
  file.data_offset = GetParam().data_offset;
  file.pixels = StoredRows({{1, 0}});
  const auto image = Decode(file);
  ASSERT_TRUE(image);
  EXPECT_EQ(image->pixels, Expect({{B, A}}));
}

INSTANTIATE_TEST_SUITE_P(Offsets, DataOffsetTest,
                         testing::Values(OffsetCase{"RightAfterThePalette", 0, std::nullopt},
                                         OffsetCase{"AfterAGap", 6, std::nullopt},
                                         OffsetCase{"ZeroMeansAfterThePalette", 0, 0},
                                         OffsetCase{"InsideTheHeaderMeansAfterThePalette", 0, 14}),
                         [](const testing::TestParamInfo<OffsetCase>& info) {
                           return std::string(info.param.name);
                         });

TEST(BitmapDecoderTest, Rle8HandlesRunsAndEveryEscape) {
  BitmapFile file{.width = 6, .height = 4, .bits_per_pixel = 8, .compression = kBiRle8};
  file.colours_used = 8;
  file.palette = Greys(8);
  file.pixels = {
      0x03, 0x05,                          // Bottom row: three of colour 5,
      0x00, 0x03, 0x01, 0x02, 0x09, 0x00,  // then 1, 2 and 9 (past the palette), padded.
      0x00, 0x00,                          // End of line.
      0x02, 0x03,                          // Two of colour 3,
      0x06, 0x07,                          // six of colour 7, clipped at the right edge.
      0x00, 0x00,                          // End of line.
      0x00, 0x02, 0x02, 0x01,              // Delta: two right, one up, into the top row.
      0x01, 0x04,                          // One of colour 4.
      0x00, 0x01,                          // End of bitmap.
  };
  const auto image = Decode(file);
  ASSERT_TRUE(image);
  const std::uint32_t c3 = 0x303030, c4 = 0x404040, c5 = 0x505050, c7 = 0x707070;
  EXPECT_EQ(image->pixels, Expect({{0, 0, c4, 0, 0, 0},
                                   {0, 0, 0, 0, 0, 0},
                                   {c3, c3, c7, c7, c7, c7},
                                   {c5, c5, c5, 0x101010, 0x202020, 0}}));
}

TEST(BitmapDecoderTest, Rle4HandlesRunsAndEveryEscape) {
  BitmapFile file{.width = 7, .height = 3, .bits_per_pixel = 4, .compression = kBiRle4};
  file.palette = Greys(16);
  file.pixels = {
      0x04, 0x12,                    // Bottom row: 1, 2, 1, 2,
      0x00, 0x03, 0x34, 0x50,        // then 3, 4, 5 (two bytes, no padding).
      0x00, 0x00,                    // End of line.
      0x00, 0x05, 0x67, 0x89, 0xA0,  // 6, 7, 8, 9, A: three bytes,
      0x00,                          // padded to four.
      0x00, 0x02, 0x01, 0x01,        // Delta: one right, one up.
      0x01, 0xF0,                    // One of colour F.
      0x00, 0x01,                    // End of bitmap.
  };
  const auto image = Decode(file);
  ASSERT_TRUE(image);
  auto g = [](std::uint32_t i) { return 0x101010 * i; };
  EXPECT_EQ(image->pixels, Expect({{0, 0, 0, 0, 0, 0, g(15)},
                                   {g(6), g(7), g(8), g(9), g(10), 0, 0},
                                   {g(1), g(2), g(1), g(2), g(3), g(4), g(5)}}));
}

TEST(BitmapDecoderTest, RleMayEndByLeavingTheTopRowInsteadOfEndOfBitmap) {
  BitmapFile file{.width = 2, .height = 2, .bits_per_pixel = 8, .compression = kBiRle8};
  file.colours_used = 4;
  file.palette = Greys(4);
  file.pixels = {0x02, 0x01, 0x00, 0x00, 0x02, 0x03, 0x00, 0x00};
  const auto by_end_of_line = Decode(file);
  ASSERT_TRUE(by_end_of_line);
  EXPECT_EQ(by_end_of_line->pixels, Expect({{0x303030, 0x303030}, {0x101010, 0x101010}}));

  file.pixels = {0x02, 0x01, 0x00, 0x02, 0x00, 0x05};
  const auto by_delta = Decode(file);
  ASSERT_TRUE(by_delta);
  EXPECT_EQ(by_delta->pixels, Expect({{0, 0}, {0x101010, 0x101010}}));
}

// Pictures up to the size limits decode; one pixel more on a side or in area fails.
struct SizeCase {
  std::int32_t width;
  std::int32_t height;
  bool decodes;
};

class SizeLimitTest : public testing::TestWithParam<SizeCase> {};

TEST_P(SizeLimitTest, AppliesTheLimits) {
  // An RLE picture that is nothing but end-of-bitmap is valid at any size.
  BitmapFile file{.width = GetParam().width, .height = GetParam().height, .bits_per_pixel = 8};
  file.compression = kBiRle8;
  file.colours_used = 1;
  file.palette = {A};
  file.pixels = {0x00, 0x01};
  const auto image = Decode(file);
  ASSERT_EQ(image.has_value(), GetParam().decodes);
  if (image) {
    EXPECT_EQ(image->width, GetParam().width);
    EXPECT_EQ(image->height, GetParam().height);
    EXPECT_EQ(image->pixels.size(), std::size_t{static_cast<std::uint32_t>(GetParam().width)} *
                                        static_cast<std::uint32_t>(GetParam().height));
  }
}

INSTANTIATE_TEST_SUITE_P(Sizes, SizeLimitTest,
                         testing::Values(SizeCase{16384, 1, true}, SizeCase{1, 16384, true},
                                         SizeCase{4096, 4096, true}, SizeCase{16385, 1, false},
                                         SizeCase{1, 16385, false}, SizeCase{4097, 4096, false},
                                         SizeCase{100000, 100000, false}));

// Valid files that the malformed ones below are made from.
Bytes Paletted8() {
  BitmapFile file{.width = 3, .height = 2, .bits_per_pixel = 8, .colours_used = 4};
  file.palette = {A, B, C, D};
  file.pixels = StoredRows({{0, 1, 2}, {3, 2, 1}});
  return Write(file);
}

Bytes Rgb24() {
  BitmapFile file{.width = 1, .height = 2, .bits_per_pixel = 24};
  file.pixels = StoredRows({{1, 2, 3}, {4, 5, 6}});
  return Write(file);
}

Bytes Bitfields16() {
  BitmapFile file{.width = 2, .height = 1, .bits_per_pixel = 16, .compression = kBiBitfields};
  file.masks = {0xF800, 0x07E0, 0x001F};
  file.pixels = {0x00, 0xF8, 0x1F, 0x00};
  return Write(file);
}

Bytes Rle8() {
  BitmapFile file{.width = 4, .height = 2, .bits_per_pixel = 8, .compression = kBiRle8};
  file.palette = Greys(4);
  file.colours_used = 4;
  file.pixels = {0x04, 0x01, 0x00, 0x00, 0x00, 0x03, 0x01, 0x02, 0x03, 0x00, 0x00, 0x01};
  return Write(file);
}

Bytes Core1() {
  BitmapFile file{.header_size = 12, .width = 8, .height = 1, .bits_per_pixel = 1};
  file.palette = {A, B};
  file.pixels = {0xA5, 0, 0, 0};
  return Write(file);
}

// The check without decoding knows each file's size; only of the run-length
// file does it say that decoding must tell.
TEST(BitmapDecoderTest, TheFilesTheMalformedOnesComeFromDecode) {
  for (const Bytes& file : {Paletted8(), Rgb24(), Bitfields16(), Rle8(), Core1()}) {
    const std::optional<DecodedBitmap> decoded = Decode(file);
    ASSERT_TRUE(decoded);
    const std::optional<BitmapFacts> facts = CheckBitmap(file);
    ASSERT_TRUE(facts);
    EXPECT_EQ(facts->width, decoded->width);
    EXPECT_EQ(facts->height, decoded->height);
    EXPECT_EQ(facts->run_lengths, file == Rle8());
  }
}

struct MalformedCase {
  const char* name;
  std::function<Bytes()> make;
};

Bytes With(Bytes file, const std::function<void(Bytes&)>& change) {
  change(file);
  return file;
}

Bytes With32(Bytes file, std::size_t at, std::uint32_t value) {
  Put32(file, at, value);
  return file;
}

Bytes With16(Bytes file, std::size_t at, std::uint32_t value) {
  Put16(file, at, value);
  return file;
}

Bytes Truncated(Bytes file, std::size_t size) {
  file.resize(size);
  return file;
}

Bytes WithoutLast(Bytes file, std::size_t count) {
  return Truncated(file, file.size() - count);
}

// Offset of the pixel data in the base files, read from their headers.
std::uint32_t DataOffset(const Bytes& file) {
  return static_cast<std::uint32_t>(file[10] | (file[11] << 8) | (file[12] << 16)) |
         (static_cast<std::uint32_t>(file[13]) << 24);
}

// Decoding into the caller's memory gives what DecodeBitmap gives, with the
// memory asked for once, at the picture's size, and no more written than that.
TEST(BitmapDecoderTest, DecodesIntoTheCallersMemoryAsIntoItsOwn) {
  const std::uint32_t kUntouched = 0xDEADBEEF;
  for (const Bytes& file : {Paletted8(), Rgb24(), Bitfields16(), Rle8(), Core1()}) {
    const std::optional<DecodedBitmap> own = Decode(file);
    ASSERT_TRUE(own);
    std::vector<std::uint32_t> memory;
    int asked = 0;
    const auto result = marovex::DecodeBitmapInto(file, [&](int width, int height) {
      ++asked;
      EXPECT_EQ(width, own->width);
      EXPECT_EQ(height, own->height);
      // One pixel more than needed, to see that it is left alone.
      memory.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) + 1,
                    kUntouched);
      return std::span<std::uint32_t>(memory.data(), memory.size() - 1);
    });
    ASSERT_TRUE(result);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(result->width, own->width);
    EXPECT_EQ(result->height, own->height);
    EXPECT_EQ(result->has_alpha, own->has_alpha);
    EXPECT_EQ(memory.back(), kUntouched);
    memory.pop_back();
    EXPECT_EQ(memory, own->pixels);
  }
}

TEST(BitmapDecoderTest, RefusesAFileWhenNoMemoryIsGivenOrTheRowsAreMissing) {
  EXPECT_FALSE(
      marovex::DecodeBitmapInto(Rgb24(), [](int, int) { return std::span<std::uint32_t>(); }));
  // A file without all its rows is refused before memory is asked for.
  int asked = 0;
  EXPECT_FALSE(marovex::DecodeBitmapInto(WithoutLast(Rgb24(), 1), [&](int, int) {
    ++asked;
    return std::span<std::uint32_t>();
  }));
  EXPECT_EQ(asked, 0);
}

class MalformedBitmapTest : public testing::TestWithParam<MalformedCase> {};

// By the check already, but for run-length files, which decoding refuses.
TEST_P(MalformedBitmapTest, IsRefused) {
  const Bytes file = GetParam().make();
  EXPECT_FALSE(Decode(file));
  const std::optional<BitmapFacts> facts = CheckBitmap(file);
  EXPECT_TRUE(!facts || facts->run_lengths);
}

const MalformedCase kMalformed[] = {
    {"Empty", [] { return Bytes{}; }},
    {"SignatureOnly",
     [] {
       return Bytes{'B', 'M'};
     }},
    {"WrongSignature", [] { return With(Paletted8(), [](Bytes& f) { f[1] = 'A'; }); }},
    {"UnknownHeaderSize", [] { return With32(Paletted8(), 14, 64); }},
    {"HeaderLargerThanFile", [] { return With32(Paletted8(), 14, 124); }},
    {"HeaderCutShort", [] { return Truncated(Paletted8(), 40); }},
    {"CoreHeaderCutShort", [] { return Truncated(Core1(), 22); }},
    {"PaletteCutShort", [] { return Truncated(Paletted8(), 14 + 40 + 10); }},
    {"CorePaletteCutShort", [] { return Truncated(Core1(), 14 + 12 + 4); }},
    {"PaletteLargerThanFile", [] { return With32(Paletted8(), kColoursUsedAt, 200); }},
    {"MoreColoursThanIndexes",
     [] {
       BitmapFile file{.width = 8, .height = 1, .bits_per_pixel = 1, .colours_used = 3};
       file.palette = {A, B, C};
       file.pixels = {0x5A, 0, 0, 0};
       return Write(file);
     }},
    {"LastRowMissing", [] { return WithoutLast(Rgb24(), 4); }},
    {"LastRowPaddingMissing", [] { return WithoutLast(Rgb24(), 1); }},
    {"DataOffsetBeyondFile",
     [] {
       Bytes f = Paletted8();
       return With32(f, kDataOffsetAt, static_cast<std::uint32_t>(f.size() + 1));
     }},
    {"DataOffsetInsidePalette", [] { return With32(Paletted8(), kDataOffsetAt, 14 + 40 + 4); }},
    {"DataOffsetLeavesRowsOutside",
     [] {
       Bytes f = Paletted8();
       return With32(f, kDataOffsetAt, DataOffset(f) + 4);
     }},
    {"HugeDataOffset", [] { return With32(Paletted8(), kDataOffsetAt, 0xFFFFFFFF); }},
    {"ZeroWidth", [] { return With32(Paletted8(), kWidthAt, 0); }},
    {"NegativeWidth", [] { return With32(Paletted8(), kWidthAt, static_cast<std::uint32_t>(-3)); }},
    {"ZeroHeight", [] { return With32(Paletted8(), kHeightAt, 0); }},
    {"MinimumHeight",
     [] { return With32(Paletted8(), kHeightAt, static_cast<std::uint32_t>(INT_MIN)); }},
    {"CoreZeroWidth", [] { return With16(Core1(), kWidthAt, 0); }},
    {"ZeroPlanes", [] { return With16(Paletted8(), kPlanesAt, 0); }},
    {"TwoPlanes", [] { return With16(Paletted8(), kPlanesAt, 2); }},
    {"CoreTwoPlanes", [] { return With16(Core1(), 22, 2); }},
    {"ZeroBitsPerPixel", [] { return With16(Paletted8(), kBitsAt, 0); }},
    {"TwoBitsPerPixel", [] { return With16(Paletted8(), kBitsAt, 2); }},
    {"FortyEightBitsPerPixel", [] { return With16(Rgb24(), kBitsAt, 48); }},
    {"CoreSixteenBitsPerPixel", [] { return With16(Core1(), 24, 16); }},
    {"Jpeg", [] { return With32(Rgb24(), kCompressionAt, 4); }},
    {"Png", [] { return With32(Rgb24(), kCompressionAt, 5); }},
    {"AlphaBitfields", [] { return With32(Bitfields16(), kCompressionAt, 6); }},
    {"Rle8AtFourBits", [] { return With16(Rle8(), kBitsAt, 4); }},
    {"Rle4AtEightBits", [] { return With32(Rle8(), kCompressionAt, kBiRle4); }},
    {"RleOnRgbPixels", [] { return With32(Rgb24(), kCompressionAt, kBiRle8); }},
    {"TopDownRle", [] { return With32(Rle8(), kHeightAt, static_cast<std::uint32_t>(-2)); }},
    {"BitfieldsAtEightBits", [] { return With32(Paletted8(), kCompressionAt, kBiBitfields); }},
    {"BitfieldsAtTwentyFourBits", [] { return With32(Rgb24(), kCompressionAt, kBiBitfields); }},
    {"MasksCutShort", [] { return Truncated(Bitfields16(), kMasksAt + 6); }},
    {"NonContiguousMask", [] { return With32(Bitfields16(), kMasksAt + 4, 0x07A0); }},
    {"OverlappingMasks", [] { return With32(Bitfields16(), kMasksAt + 4, 0x0FE0); }},
    {"MaskWiderThanPixel", [] { return With32(Bitfields16(), kMasksAt, 0x1F800); }},
    {"NoColourMasks",
     [] {
       return With(Bitfields16(), [](Bytes& f) {
         for (std::size_t i = 0; i < 3; ++i) Put32(f, kMasksAt + 4 * i, 0);
       });
     }},
    {"RleWithoutEndOfBitmap", [] { return WithoutLast(Rle8(), 2); }},
    {"RleAbsoluteRunCutShort", [] { return WithoutLast(Rle8(), 5); }},
    {"RleAbsoluteRunPaddingMissing", [] { return WithoutLast(Rle8(), 3); }},
    {"RleDeltaCutShort",
     [] {
       Bytes f = Truncated(Rle8(), DataOffset(Rle8()));
       f.insert(f.end(), {0x00, 0x02, 0x01});
       return f;
     }},
    {"RleHalfAnInstruction", [] { return WithoutLast(Rle8(), 1); }},
    {"RleWithoutData", [] { return Truncated(Rle8(), DataOffset(Rle8())); }},
};

INSTANTIATE_TEST_SUITE_P(Files, MalformedBitmapTest, testing::ValuesIn(kMalformed),
                         [](const testing::TestParamInfo<MalformedCase>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
