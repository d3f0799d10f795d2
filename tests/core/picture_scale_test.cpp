#include "area_mean.h"
#include "core/picture_scale.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <ostream>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

using marovex::NearestSourceIndex;

struct Picture {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;

  std::uint32_t At(int x, int y) const {
    return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                  static_cast<std::size_t>(x)];
  }
  marovex::PixelView View() const { return {pixels, width, height}; }
  bool operator==(const Picture&) const = default;
};

// Pretty-printed on failure: sizes and hex pixels, row by row.
void PrintTo(const Picture& picture, std::ostream* out) {
  *out << picture.width << "x" << picture.height << " {";
  for (int y = 0; y < picture.height; ++y) {
    *out << (y == 0 ? "" : " /");
    for (int x = 0; x < picture.width; ++x) *out << " " << std::hex << picture.At(x, y) << std::dec;
  }
  *out << " }";
}

Picture Made(int width, int height, const std::function<std::uint32_t(int, int)>& pixel) {
  Picture picture{width, height, {}};
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) picture.pixels.push_back(pixel(x, y));
  }
  return picture;
}

Picture Solid(int width, int height, std::uint32_t colour) {
  return Made(width, height, [colour](int, int) { return colour; });
}

// The same pseudo-random picture on every platform: mt19937 gives one and the
// same sequence for a seed with every C++ library.
Picture Noise(int width, int height, std::uint32_t seed, std::uint32_t mask = 0xFFFFFF) {
  std::mt19937 random(seed);
  return Made(width, height, [&](int, int) { return static_cast<std::uint32_t>(random()) & mask; });
}

Picture Transposed(const Picture& picture) {
  return Made(picture.height, picture.width, [&](int x, int y) { return picture.At(y, x); });
}

using scaletest::Kind;
constexpr std::uint32_t kKey = 0xFF00FF;

Picture Scaled(const Picture& source, int width, int height, Kind kind) {
  Picture target{
      width, height,
      std::vector<std::uint32_t>(static_cast<std::size_t>(width) * static_cast<std::size_t>(height),
                                 0xDEADBEEF)};
  const marovex::PixelTarget out{target.pixels, width, height};
  const bool done = kind == Kind::kKeyed
                        ? marovex::ScaleKeyedPicture(source.View(), out, kKey)
                        : marovex::ScalePicture(source.View(), out, kind == Kind::kAlpha);
  EXPECT_TRUE(done);
  return target;
}

std::uint32_t Channel(std::uint32_t pixel, int channel) {
  return (pixel >> (8 * channel)) & 0xFF;
}

// Each target pixel is the key exactly where its nearest source pixel is, and
// nowhere else; and every top byte is 0.
void ExpectKeyWhereNearestIs(const Picture& source, const Picture& target) {
  for (int y = 0; y < target.height; ++y) {
    for (int x = 0; x < target.width; ++x) {
      const std::uint32_t nearest = source.At(NearestSourceIndex(x, source.width, target.width),
                                              NearestSourceIndex(y, source.height, target.height)) &
                                    0xFFFFFF;
      const std::uint32_t pixel = target.At(x, y);
      ASSERT_EQ(pixel >> 24, 0u) << "at " << x << "," << y;
      ASSERT_EQ(pixel == kKey, nearest == kKey)
          << "at " << x << "," << y << " of " << testing::PrintToString(target);
    }
  }
}

struct NearestCase {
  int source_size;
  int target_size;
  std::vector<int> nearest;
};

TEST(PictureScaleTest, NearestSourcePixelIsTheTargetCentreRoundedHalfUp) {
  const NearestCase cases[] = {
      {3, 2, {0, 2}},        // Centres at 0.25 and 1.75.
      {4, 3, {0, 2, 3}},     // 0.17, 1.5 (a tie, rounded up) and 2.83.
      {2, 1, {1}},           // 0.5.
      {5, 1, {2}},           // 2.
      {2, 4, {0, 0, 1, 1}},  // -0.25 (clamped), 0.25, 0.75 and 1.25.
      {1, 3, {0, 0, 0}},    {3, 3, {0, 1, 2}},
  };
  for (const NearestCase& c : cases) {
    std::vector<int> nearest;
    for (int i = 0; i < c.target_size; ++i) {
      nearest.push_back(NearestSourceIndex(i, c.source_size, c.target_size));
    }
    EXPECT_EQ(nearest, c.nearest) << c.source_size << " -> " << c.target_size;
  }
}

TEST(PictureScaleTest, TheSameSizeIsACopy) {
  const Picture opaque = Noise(7, 5, 1);
  EXPECT_EQ(Scaled(opaque, 7, 5, Kind::kOpaque), opaque);

  // Colours under no alpha are kept too.
  Picture alpha = Noise(7, 5, 2, 0xFFFFFFFF);
  alpha.pixels[3] &= 0xFFFFFF;
  EXPECT_EQ(Scaled(alpha, 7, 5, Kind::kAlpha), alpha);

  Picture keyed = Noise(7, 5, 3);
  for (std::size_t i = 0; i < keyed.pixels.size(); i += 3) keyed.pixels[i] = kKey;
  EXPECT_EQ(Scaled(keyed, 7, 5, Kind::kKeyed), keyed);
}

Picture Checkerboard(int size, int square, std::uint32_t even, std::uint32_t odd) {
  return Made(size, size,
              [=](int x, int y) { return (x / square + y / square) % 2 == 0 ? even : odd; });
}

struct ExactCase {
  const char* name;
  Picture source;
  Kind kind;
  Picture expected;
};

void PrintTo(const ExactCase& c, std::ostream* out) {
  *out << c.name;
}

class ExactScaleTest : public testing::TestWithParam<ExactCase> {};

TEST_P(ExactScaleTest, GivesTheExpectedPixels) {
  const ExactCase& c = GetParam();
  EXPECT_EQ(Scaled(c.source, c.expected.width, c.expected.height, c.kind), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Pictures, ExactScaleTest,
    testing::Values(
        // 127.5 rounds up.
        ExactCase{"BlackAndWhiteHalved",
                  Checkerboard(2, 1, 0x000000, 0xFFFFFF),
                  Kind::kOpaque,
                  {1, 1, {0x808080}}},
        ExactCase{"FourColoursHalved",
                  {2, 2, {0x102030, 0x405060, 0x708090, 0xA0B0C0}},
                  Kind::kOpaque,
                  {1, 1, {0x586878}}},
        // Not black, as Wine's halftone stretch makes it.
        ExactCase{"EightByEightCheckerboardHalved", Checkerboard(8, 1, 0x000000, 0xFFFFFF),
                  Kind::kOpaque, Solid(4, 4, 0x808080)},
        ExactCase{"EightByEightCheckerboardToOnePixel",
                  Checkerboard(8, 1, 0x204060, 0xFFFFFF),
                  Kind::kOpaque,
                  {1, 1, {0x90A0B0}}},
        // Each target pixel covers exactly one square: no neighbour leaks in.
        ExactCase{"SquaresOfTwoHalvedStayCrisp", Checkerboard(8, 2, 0x000000, 0xFFFFFF),
                  Kind::kOpaque, Checkerboard(4, 1, 0x000000, 0xFFFFFF)},
        // Target pixels cover source pixels 0 and half of 1, then half of 1 and 2.
        ExactCase{"ThreeToTwoWeighsByArea",
                  {3, 1, {0x000000, 0x0000FF, 0x0000FF}},
                  Kind::kOpaque,
                  {2, 1, {0x000055, 0x0000FF}}},
        // Columns 0-1 and 2-3 merge while every row grows to three.
        ExactCase{"OneAxisShrinksWhileTheOtherGrows",
                  Made(4, 2,
                       [](int x, int) {
                         const std::uint32_t columns[] = {0x000000, 0x0000FF, 0x30FF00, 0x10FF00};
                         return columns[x];
                       }),
                  Kind::kOpaque,
                  Made(2, 3, [](int x, int) { return x == 0 ? 0x000080u : 0x20FF00u; })},
        ExactCase{"TopByteOfAnOpaquePictureIsCleared",
                  {2, 1, {0xFF000000, 0xFF0000FE}},
                  Kind::kOpaque,
                  {1, 1, {0x00007F}}},
        // Half the area is see-through: half the alpha, the colour of the other half.
        ExactCase{"HalfTransparentHalved",
                  Checkerboard(2, 1, 0xFFFFFFFF, 0x00000000),
                  Kind::kAlpha,
                  {1, 1, {0x80FFFFFF}}},
        // Colours weighted by alpha: red 255 * 64 / 256 rounds to 64, blue 255 * 192 / 256 to 191.
        ExactCase{"ColoursWeighedByAlpha",
                  {2, 1, {0x40FF0000, 0xC00000FF}},
                  Kind::kAlpha,
                  {1, 1, {0x804000BF}}},
        ExactCase{"NoAlphaAnywhereIsZero",
                  {3, 1, {0x00FFFFFF, 0x00123456, 0x00FFFFFF}},
                  Kind::kAlpha,
                  Solid(2, 2, 0)},
        // Three colours next to the key whose mean rounds to it: one step off in blue.
        ExactCase{"KeyColouredMeanIsNudged",
                  {3, 1, {0xFE00FF, 0xFF00FE, 0xFF01FF}},
                  Kind::kKeyed,
                  {1, 1, {0xFF00FE}}},
        ExactCase{"KeyPixelsDoNotTintTheMean",
                  {3, 1, {0x000000, kKey, 0x0000FF}},
                  Kind::kKeyed,
                  {2, 1, {0x000000, 0x0000FF}}}),
    [](const testing::TestParamInfo<ExactCase>& info) { return std::string(info.param.name); });

// Means halfway between two levels round up, whatever the number of pixels
// averaged: halves of n pixels at k + 1 and at k give k + 1 for every k.
TEST(PictureScaleTest, MeansHalfwayBetweenTwoLevelsRoundUp) {
  for (int count = 2; count <= 40; count += 2) {
    for (std::uint32_t level = 0; level < 255; ++level) {
      const Picture row =
          Made(count, 1, [&](int x, int) { return 0x010101 * (x % 2 == 0 ? level + 1 : level); });
      ASSERT_EQ(Scaled(row, 1, 1, Kind::kOpaque).pixels[0], 0x010101 * (level + 1))
          << count << " pixels, level " << level;
      // And down a column, the other axis's table.
      ASSERT_EQ(Scaled(Transposed(row), 1, 1, Kind::kOpaque).pixels[0], 0x010101 * (level + 1))
          << count << " pixels, level " << level;
    }
  }
}

// A target pixel at the centre of a whole-number block samples its source pixel
// exactly, so the filter keeps the original values there.
TEST(PictureScaleTest, EnlargingByThreeKeepsEachSourcePixelAtItsBlockCentre) {
  Picture source = Noise(5, 4, 4, 0xFFFFFFFF);
  for (std::uint32_t& pixel : source.pixels) pixel |= 0x01000000;  // No alpha of 0.
  for (Kind kind : {Kind::kOpaque, Kind::kAlpha, Kind::kKeyed}) {
    if (kind == Kind::kKeyed) source.pixels[7] = kKey;
    const Picture target = Scaled(source, 15, 12, kind);
    const std::uint32_t mask = kind == Kind::kAlpha ? 0xFFFFFFFF : 0xFFFFFF;
    for (int y = 0; y < 4; ++y) {
      for (int x = 0; x < 5; ++x) {
        EXPECT_EQ(target.At(3 * x + 1, 3 * y + 1), source.At(x, y) & mask)
            << "kind " << static_cast<int>(kind) << " at " << x << "," << y;
      }
    }
  }
}

// Red rises and blue falls in even steps of 51 across six columns.
Picture Gradient() {
  return Made(6, 2, [](int x, int) {
    const auto level = static_cast<std::uint32_t>(51 * x);
    return (level << 16) | 0x008000 | (255 - level);
  });
}

TEST(PictureScaleTest, EnlargedGradientRisesSteadilyToItsEnds) {
  const Picture source = Gradient();
  for (const auto& [width, height] : {std::pair{23, 5}, std::pair{12, 2}, std::pair{7, 9}}) {
    const Picture target = Scaled(source, width, height, Kind::kOpaque);
    for (int y = 0; y < height; ++y) {
      EXPECT_EQ(target.At(0, y), source.At(0, 0));
      EXPECT_EQ(target.At(width - 1, y), source.At(5, 0));
      for (int x = 0; x < width; ++x) {
        ASSERT_EQ(target.At(x, y), target.At(x, 0)) << "rows differ at " << x << "," << y;
        const std::uint32_t red = Channel(target.At(x, y), 2);
        // Blue falls as red rises (both round half up, so a tie rounds both up).
        const std::uint32_t blue = Channel(target.At(x, y), 0);
        ASSERT_TRUE(red + blue == 255 || red + blue == 256) << red << " " << blue;
        ASSERT_EQ(Channel(target.At(x, y), 1), 0x80u);
        if (x > 0) {
          ASSERT_GE(red, Channel(target.At(x - 1, y), 2)) << width << " wide, at " << x;
        }
        // Away from the edges the cubic follows a straight ramp, to within
        // rounding (and the few thousandths its 14-bit weights may add).
        const double centre = (x + 0.5) * 6 / width - 0.5;
        if (centre >= 1 && centre <= 4) EXPECT_NEAR(red, 51 * centre, 0.52) << x;
      }
    }
  }
}

// A disc of `inside(x, y)` on the key, and every other top byte set, which the
// keyed scaler must ignore and clear.
Picture Disc(int size, const std::function<std::uint32_t(int, int)>& inside) {
  const double radius = size * 0.4;
  return Made(size, size, [&](int x, int y) {
    const double dx = x + 0.5 - size / 2.0;
    const double dy = y + 0.5 - size / 2.0;
    const std::uint32_t colour = dx * dx + dy * dy <= radius * radius ? inside(x, y) : kKey;
    return (x + y) % 2 == 0 ? colour | 0xFF000000 : colour;
  });
}

TEST(PictureScaleTest, KeyedDiscKeepsItsColourExactlyUpToTheKey) {
  constexpr std::uint32_t kShape = 0x2A9D3C;
  const Picture source = Disc(24, [](int, int) { return kShape; });
  for (const auto& [width, height] : {std::pair{48, 48}, std::pair{37, 37}, std::pair{13, 13},
                                      std::pair{7, 7}, std::pair{40, 11}, std::pair{5, 31}}) {
    const Picture target = Scaled(source, width, height, Kind::kKeyed);
    ExpectKeyWhereNearestIs(source, target);
    for (std::uint32_t pixel : target.pixels) {
      ASSERT_TRUE(pixel == kKey || pixel == kShape) << std::hex << pixel;
    }
  }
}

TEST(PictureScaleTest, ShrunkKeyedShapeTakesOnlyItsOwnColours) {
  // Red 0x20..0x5F and blue 0x10..0x4F, both far from the key's 0xFF.
  const Picture source = Disc(32, [](int x, int y) {
    return static_cast<std::uint32_t>(((0x20 + 2 * x) << 16) | 0x9000 | (0x10 + 2 * y));
  });
  for (const auto& [width, height] :
       {std::pair{17, 17}, std::pair{9, 9}, std::pair{5, 3}, std::pair{31, 2}}) {
    const Picture target = Scaled(source, width, height, Kind::kKeyed);
    ExpectKeyWhereNearestIs(source, target);
    for (std::uint32_t pixel : target.pixels) {
      if (pixel == kKey) continue;
      ASSERT_GE(Channel(pixel, 2), 0x20u) << std::hex << pixel;
      ASSERT_LE(Channel(pixel, 2), 0x5Fu) << std::hex << pixel;
      ASSERT_EQ(Channel(pixel, 1), 0x90u) << std::hex << pixel;
      ASSERT_GE(Channel(pixel, 0), 0x10u) << std::hex << pixel;
      ASSERT_LE(Channel(pixel, 0), 0x4Fu) << std::hex << pixel;
    }
  }
}

TEST(PictureScaleTest, SeeThroughColourDoesNotBleedIntoItsNeighbours) {
  // Opaque red on the left, fully transparent green on the right.
  const Picture source = Made(6, 6, [](int x, int) { return x < 3 ? 0xFFFF0000 : 0x0000FF00; });
  for (const auto& [width, height] :
       {std::pair{13, 7}, std::pair{4, 4}, std::pair{2, 9}, std::pair{17, 17}}) {
    const Picture target = Scaled(source, width, height, Kind::kAlpha);
    for (int y = 0; y < height; ++y) {
      EXPECT_EQ(target.At(0, y), 0xFFFF0000);
      EXPECT_EQ(target.At(width - 1, y), 0u);
      for (int x = 0; x < width; ++x) {
        const std::uint32_t pixel = target.At(x, y);
        if (pixel >> 24 != 0) ASSERT_EQ(pixel & 0xFFFFFF, 0xFF0000u) << x << "," << y;
        if (x > 0) ASSERT_LE(pixel >> 24, target.At(x - 1, y) >> 24) << x << "," << y;
      }
    }
  }
}

// Filtering is separable and exact, so swapping the axes of the source swaps
// those of the result: a size or weight table mixed up between the axes shows.
TEST(PictureScaleTest, TransposingThePictureTransposesTheResult) {
  Picture source = Noise(7, 4, 5, 0xFFFFFFFF);
  for (std::size_t i = 0; i < source.pixels.size(); i += 4) source.pixels[i] = kKey;
  for (Kind kind : {Kind::kOpaque, Kind::kAlpha, Kind::kKeyed}) {
    for (const auto& [width, height] :
         {std::pair{3, 9}, std::pair{11, 2}, std::pair{5, 5}, std::pair{4, 7}}) {
      EXPECT_EQ(Scaled(Transposed(source), height, width, kind),
                Transposed(Scaled(source, width, height, kind)))
          << "kind " << static_cast<int>(kind) << " to " << width << "x" << height;
    }
  }
}

// Every size from 1 x 1 to 9 x 9 into every other.
TEST(PictureScaleTest, EverySmallSizeToEverySmallSize) {
  constexpr int kLargest = 9;
  constexpr std::uint32_t kColour = 0x3C7AE1;
  constexpr std::uint32_t kTranslucent = 0x80123456;
  struct Solids {
    Picture colour;
    Picture translucent;
    Picture key;
  };
  std::vector<Solids> solids;  // By (width - 1) * kLargest + height - 1.
  for (int width = 1; width <= kLargest; ++width) {
    for (int height = 1; height <= kLargest; ++height) {
      solids.push_back({Solid(width, height, kColour), Solid(width, height, kTranslucent),
                        Solid(width, height, kKey)});
    }
  }
  const auto solid = [&](int width, int height) -> const Solids& {
    return solids[static_cast<std::size_t>((width - 1) * kLargest + height - 1)];
  };
  for (int sw = 1; sw <= kLargest; ++sw) {
    for (int sh = 1; sh <= kLargest; ++sh) {
      const Solids& source = solid(sw, sh);
      const Picture noise = Noise(sw, sh, static_cast<std::uint32_t>(sw * 16 + sh));
      Picture keyed = noise;
      for (std::size_t i = 0; i < keyed.pixels.size(); i += 3) keyed.pixels[i] = kKey;
      Picture translucent = Noise(sw, sh, static_cast<std::uint32_t>(sw * 16 + sh), 0xFFFFFFFF);
      for (std::size_t i = 0; i < translucent.pixels.size(); i += 4)
        translucent.pixels[i] &= 0xFFFFFF;

      for (int tw = 1; tw <= kLargest; ++tw) {
        for (int th = 1; th <= kLargest; ++th) {
          SCOPED_TRACE(testing::Message() << sw << "x" << sh << " -> " << tw << "x" << th);
          const Solids& target = solid(tw, th);
          ASSERT_EQ(Scaled(source.colour, tw, th, Kind::kOpaque), target.colour);
          ASSERT_EQ(Scaled(source.translucent, tw, th, Kind::kAlpha), target.translucent);
          ASSERT_EQ(Scaled(source.colour, tw, th, Kind::kKeyed), target.colour);
          ASSERT_EQ(Scaled(source.key, tw, th, Kind::kKeyed), target.key);

          ASSERT_NO_FATAL_FAILURE(
              ExpectKeyWhereNearestIs(keyed, Scaled(keyed, tw, th, Kind::kKeyed)));
          // Shrunk pixels are each the mean over the area they cover.
          if (tw > sw || th > sh) continue;
          const std::pair<Kind, const Picture*> pictures[] = {
              {Kind::kOpaque, &noise}, {Kind::kAlpha, &translucent}, {Kind::kKeyed, &keyed}};
          for (const auto& [kind, picture] : pictures) {
            if (kind == Kind::kAlpha && tw == sw && th == sh) continue;  // A copy.
            const Picture target = Scaled(*picture, tw, th, kind);
            for (int y = 0; y < th; ++y) {
              for (int x = 0; x < tw; ++x) {
                ASSERT_EQ(target.At(x, y),
                          scaletest::AreaMean(picture->pixels, sw, sh, tw, th, x, y, kind, kKey))
                    << "kind " << static_cast<int>(kind) << " at " << x << "," << y;
              }
            }
          }
        }
      }
    }
  }
}

TEST(PictureScaleTest, RefusesMalformedViewsAndWritesNothing) {
  const std::vector<std::uint32_t> four(4, 0x123456);
  const std::vector<std::uint32_t> wide(static_cast<std::size_t>(marovex::kMaxBitmapSide) + 1);
  struct Case {
    const char* name;
    marovex::PixelView source;
    int target_width;
    int target_height;
    std::size_t target_pixels;
  };
  const Case cases[] = {
      {"SourceTooShort", {four, 3, 2}, 2, 2, 4},
      {"SourceTooLong", {four, 1, 3}, 2, 2, 4},
      {"SourceWithoutWidth", {{}, 0, 2}, 2, 2, 4},
      {"TargetTooShort", {four, 2, 2}, 3, 2, 4},
      {"TargetWithoutHeight", {four, 2, 2}, 2, 0, 0},
      {"NegativeSides", {four, -2, -2}, 2, 2, 4},
      {"SourceWiderThanAnyPicture", {wide, marovex::kMaxBitmapSide + 1, 1}, 2, 2, 4},
  };
  for (const Case& c : cases) {
    std::vector<std::uint32_t> target(c.target_pixels, 0xDEADBEEF);
    const marovex::PixelTarget out{target, c.target_width, c.target_height};
    EXPECT_FALSE(marovex::ScalePicture(c.source, out, false)) << c.name;
    EXPECT_FALSE(marovex::ScalePicture(c.source, out, true)) << c.name;
    EXPECT_FALSE(marovex::ScaleKeyedPicture(c.source, out, kKey)) << c.name;
    EXPECT_EQ(target, std::vector<std::uint32_t>(c.target_pixels, 0xDEADBEEF)) << c.name;
  }
}

TEST(PictureScaleTest, ScaledBitmapsKeepTheirKindAndStayWithinTheLimits) {
  const marovex::DecodedBitmap translucent{2, 1, {0x40FF0000, 0xC00000FF}, true};
  const auto halved = marovex::ScaleBitmap(translucent, 1, 1);
  ASSERT_TRUE(halved);
  EXPECT_TRUE(halved->has_alpha);
  EXPECT_EQ(halved->pixels, std::vector<std::uint32_t>{0x804000BF});

  const marovex::DecodedBitmap keyed{2, 1, {kKey, 0x123456}, false};
  const auto doubled = marovex::ScaleKeyedBitmap(keyed, 4, 2, kKey);
  ASSERT_TRUE(doubled);
  EXPECT_FALSE(doubled->has_alpha);
  EXPECT_EQ(doubled->pixels, (std::vector<std::uint32_t>{kKey, kKey, 0x123456, 0x123456, kKey, kKey,
                                                         0x123456, 0x123456}));

  EXPECT_FALSE(marovex::ScaleBitmap(translucent, 0, 1));
  EXPECT_FALSE(marovex::ScaleBitmap(translucent, marovex::kMaxBitmapSide + 1, 1));
  EXPECT_FALSE(marovex::ScaleBitmap(translucent, marovex::kMaxBitmapSide, marovex::kMaxBitmapSide));
  EXPECT_FALSE(marovex::ScaleKeyedBitmap(keyed, 1, -1, kKey));
}

}  // namespace
