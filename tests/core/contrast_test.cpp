// Contrast ratios as WCAG 2 defines them, and the worst tenth of a background.

#include "core/contrast.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(Contrast, RatiosOfKnownColourPairs) {
  struct Case {
    std::uint32_t a, b;
    double ratio;
  };
  const Case cases[] = {
      {0x000000, 0xFFFFFF, 21.0},
      {0xFFFFFF, 0x000000, 21.0},
      {0x777777, 0x777777, 1.0},
      {0x767676, 0xFFFFFF, 4.54},  // the lightest grey readable on white
      {0x0000FF, 0xFFFFFF, 8.59},
      {0xFF0000, 0xFFFFFF, 3.99},
      {0xFFFFFF, 0xF0F3F8, 1.11},  // white text on the sample skin's light blue
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(marovex::ContrastRatio(c.a, c.b), c.ratio, 0.01) << std::hex << c.a << " " << c.b;
  }
  EXPECT_EQ(marovex::ContrastRatio(0x12000000, 0xAB000000), 1.0) << "the top byte is not colour";
}

TEST(Contrast, TheWorstTenthDecidesNotTheWorstPixel) {
  std::vector<std::uint32_t> background(100, 0xFFFFFF);  // white
  // Nine near-black pixels of a hundred: black text still reads on the rest.
  for (int i = 0; i < 9; ++i) background[static_cast<size_t>(i) * 11] = 0x101010;
  EXPECT_NEAR(marovex::WorstTenthContrast(0x000000, background), 21.0, 0.01);
  // Eleven: more than a tenth of the box is dark.
  background[5] = background[6] = 0x101010;
  EXPECT_LT(marovex::WorstTenthContrast(0x000000, background), 1.5);
  EXPECT_EQ(marovex::WorstTenthContrast(0x000000, {}), 21.0);
  const std::vector<std::uint32_t> one{0x000000};
  EXPECT_NEAR(marovex::WorstTenthContrast(0xFFFFFF, one), 21.0, 0.01);
}

}  // namespace
