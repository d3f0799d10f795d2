// Lengths, boxes and skin picture choices at a display scale.

#include "core/display_scale.h"
#include "core/launcher_layout.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using marovex::Box;

// Each case is value * numerator / denominator with halves rounded away from zero, so -2 * 120 /
// 96 = -2.5 gives -3, not -2. A zero denominator gives 0, and 1000000000 * 3 exceeds a 32-bit int,
// so the product must be held wider before the division.
TEST(MulDivRound, RoundsHalvesAwayFromZeroAsWindowsDoes) {
  struct Case {
    int value, numerator, denominator, expected;
  };
  const Case cases[] = {
      {681, 120, 96, 851},             // 851.25
      {521, 120, 96, 651},             // 651.25
      {-2, 120, 96, -3},               // -2.5: away from zero
      {-2, 144, 96, -3},               // -3
      {13, 144, 96, 20},               // 19.5: away from zero
      {-13, 144, 96, -20},             // -19.5
      {-11, 168, 96, -19},             // -19.25
      {5, 1, 2, 3},                    // 2.5
      {-5, 1, 2, -3},                  // -2.5
      {5, -1, 2, -3},                  // a negative numerator
      {7, 3, 0, 0},                    // no denominator
      {1000000000, 3, 2, 1500000000},  // beyond 32 bits in between
  };
  for (const Case& c : cases) {
    EXPECT_EQ(marovex::MulDivRound(c.value, c.numerator, c.denominator), c.expected)
        << c.value << " * " << c.numerator << " / " << c.denominator;
  }
}

// At 96 dpi the factor is one, so every box in kLauncherControls must come back unchanged, edge
// for edge.
TEST(ScaleBox, At96DpiEveryBoxIsAsInTheTable) {
  for (const marovex::LauncherControl& control : marovex::kLauncherControls) {
    const Box scaled = marovex::ScaleBox(control.box, 96);
    EXPECT_EQ(scaled.left, control.box.left) << control.name;
    EXPECT_EQ(scaled.top, control.box.top) << control.name;
    EXPECT_EQ(scaled.width, control.box.width) << control.name;
    EXPECT_EQ(scaled.height, control.box.height) << control.name;
  }
}

// For every pair of the launcher's boxes: side by side, touching and
// overlapping at 96 dpi stays so at every scale, edge for edge.
TEST(ScaleBox, NeighboursKeepTouchingAndOverlapsStayAtEveryScale) {
  // Classifies one axis of two boxes as spans from start to end: -2 when a ends before b starts,
  // -1 when a ends where b starts, 1 when b ends where a starts, 2 when b ends before a starts,
  // and 0 when they overlap. Equal codes before and after scaling mean no gap opened or closed.
  const auto relation = [](int aStart, int aEnd, int bStart, int bEnd) {
    return aEnd < bStart ? -2 : aEnd == bStart ? -1 : bEnd == aStart ? 1 : bEnd < aStart ? 2 : 0;
  };
  // Every integer DPI from 100 % to 300 % is tried, so a rounding slip at any factor between the
  // common ones still shows.
  for (int dpi = 96; dpi <= 288; ++dpi) {
    for (const marovex::LauncherControl& a : marovex::kLauncherControls) {
      for (const marovex::LauncherControl& b : marovex::kLauncherControls) {
        const Box sa = marovex::ScaleBox(a.box, dpi);
        const Box sb = marovex::ScaleBox(b.box, dpi);
        EXPECT_EQ(
            relation(a.box.left, a.box.left + a.box.width, b.box.left, b.box.left + b.box.width),
            relation(sa.left, sa.left + sa.width, sb.left, sb.left + sb.width))
            << a.name << " and " << b.name << " across at " << dpi << " dpi";
        EXPECT_EQ(
            relation(a.box.top, a.box.top + a.box.height, b.box.top, b.box.top + b.box.height),
            relation(sa.top, sa.top + sa.height, sb.top, sb.top + sb.height))
            << a.name << " and " << b.name << " down at " << dpi << " dpi";
      }
    }
  }
}

TEST(ScaleBox, ScalesEdgesNotSizes) {
  // 89 + 160 = 249: at 120 dpi the left edge is 111.25 -> 111 and the right
  // 311.25 -> 311, so the width is 200; the background's top -2 is -2.5 -> -3.
  const Box tool = marovex::ScaleBox({89, 160, 160, 145}, 120);
  EXPECT_EQ(tool.left, 111);
  EXPECT_EQ(tool.width, 200);
  const Box background = marovex::ScaleBox({0, -2, 681, 521}, 120);
  EXPECT_EQ(background.top, -3);
  EXPECT_EQ(background.top + background.height, 649);  // 519 * 1.25 = 648.75
}

// ScaledPictureFile puts .scale- and the percentage before the extension; ScaledPictureSide rounds
// side * percent / 100 half away from zero, so 521 * 150 / 100 = 781.5 gives 782.
TEST(SkinScales, FileNamesAndSides) {
  EXPECT_EQ(marovex::ScaledPictureFile("MAIN.bmp", 200), "MAIN.scale-200.bmp");
  EXPECT_EQ(marovex::ScaledPictureFile("icon01_over.bmp", 125), "icon01_over.scale-125.bmp");
  EXPECT_EQ(marovex::ScaledPictureSide(681, 125), 851);  // 851.25
  EXPECT_EQ(marovex::ScaledPictureSide(521, 150), 782);  // 781.5: away from zero
  EXPECT_EQ(marovex::ScaledPictureSide(15, 175), 26);    // 26.25
}

// At 96 and 72 dpi no scaled picture is tried. Otherwise the percentage is dpi * 100 / 96: its own
// file comes first if one exists, then the larger ones rising, then the smaller ones falling. At
// 200 dpi, which is 208.3 %, that gives 250 and 300, then 200 down to 125.
TEST(SkinScales, TheOwnScaleThenTheNearestLargerThenTheLargestSmaller) {
  struct Case {
    int dpi;
    std::vector<int> expected;
  };
  const Case cases[] = {
      {96, {}},
      {72, {}},
      {120, {125, 150, 175, 200, 250, 300}},
      {144, {150, 175, 200, 250, 300, 125}},
      {192, {200, 250, 300, 175, 150, 125}},
      {110, {125, 150, 175, 200, 250, 300}},  // 114.6 %: no file of its own
      {200, {250, 300, 200, 175, 150, 125}},  // 208.3 %
      {288, {300, 250, 200, 175, 150, 125}},
      {384, {300, 250, 200, 175, 150, 125}},  // 400 %: larger than any
  };
  for (const Case& c : cases) {
    EXPECT_EQ(marovex::SkinScalesToTry(c.dpi), c.expected) << c.dpi << " dpi";
  }
}

}  // namespace
