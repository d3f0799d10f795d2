#include "breakdown.h"
#include "breakdown_svg.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

namespace {

// A start like the floor's: its pixels show while it is still in its last call.
Timeline FloorLike(double offset) {
  return {{"entry", 40 + offset},
          {"files read", 120 + offset},
          {"shown", 160 + offset},
          {kPaintedPoint, 145 + offset}};
}

TEST(Breakdown, PointsGoInTheOrderOfTheirMediansAndNoStageRunsBackwards) {
  const std::vector<Stage> stages = BreakdownOf({FloorLike(0), FloorLike(2), FloorLike(-2)});
  ASSERT_EQ(stages.size(), 4u);
  const std::vector<std::pair<std::string, std::string>> expected = {{"process created", "entry"},
                                                                     {"entry", "files read"},
                                                                     {"files read", kPaintedPoint},
                                                                     {kPaintedPoint, "shown"}};
  const std::vector<double> medians = {40, 80, 25, 15};
  for (size_t i = 0; i < stages.size(); ++i) {
    EXPECT_EQ(std::pair(stages[i].from, stages[i].to), expected[i]) << i;
    EXPECT_DOUBLE_EQ(stages[i].span.median, medians[i]) << i;
  }
}

TEST(Breakdown, StartsThatReachedOtherPointsAreLeftOut) {
  Timeline other = {{"entry", 500}, {"elsewhere", 900}, {kPaintedPoint, 990}};
  const std::vector<Stage> stages = BreakdownOf({FloorLike(0), other, FloorLike(4)});
  ASSERT_EQ(stages.size(), 4u);
  EXPECT_DOUBLE_EQ(stages[0].span.median, 42);  // of 40 and 44 only
  EXPECT_TRUE(BreakdownOf({}).empty());
}

// The width of each segment, in the order drawn.
std::vector<double> SegmentWidths(const std::string& svg) {
  std::vector<double> widths;
  const std::regex segment(R"re(<g><title>[^<]*</title><rect [^>]*width="([0-9.]+)")re");
  for (auto it = std::sregex_iterator(svg.begin(), svg.end(), segment);
       it != std::sregex_iterator(); ++it) {
    widths.push_back(std::stod((*it)[1]));
  }
  return widths;
}

TEST(BreakdownPicture, EachProgramIsABarOfItsStagesMediansOnOneScale) {
  const std::vector<Stage> launcher = {{"process created", "entry", {1, 40, 50}},
                                       {"entry", "R&D's <stage>", {1, 100, 120}},
                                       {"R&D's <stage>", kPaintedPoint, {1, 20, 30}}};
  const std::vector<Stage> floor = BreakdownOf({FloorLike(0)});
  const std::string svg =
      BreakdownSvg({{"warm Wine session, 96 dpi",
                     {{"launcher (benchmark build)", launcher, 161}, {"floor", floor, 146.5}}},
                    {"a fresh Wine server for every start, 192 dpi",
                     {{"launcher (benchmark build)", launcher, 160}}}});
  const std::vector<double> widths = SegmentWidths(svg);
  ASSERT_EQ(widths.size(), 3u + 4u + 3u);
  // One scale: each segment as long as its median, in every bar and chart.
  const double perMs = widths[0] / 40;
  const std::vector<double> medians = {40, 100, 20, 40, 80, 25, 15, 40, 100, 20};
  for (size_t i = 0; i < widths.size(); ++i) EXPECT_NEAR(widths[i], medians[i] * perMs, 0.02) << i;

  EXPECT_NE(svg.find("warm Wine session, 96 dpi"), std::string::npos);
  EXPECT_NE(svg.find("a fresh Wine server for every start, 192 dpi"), std::string::npos);
  EXPECT_NE(svg.find("R&amp;D&apos;s &lt;stage&gt;"), std::string::npos);
  EXPECT_EQ(svg.find("R&D"), std::string::npos);
  // The floor's last stage comes after its pixels showed: pale, after the mark.
  const size_t shown = svg.find(std::string(kPaintedPoint) + " \u2192 shown");
  ASSERT_NE(shown, std::string::npos);
  EXPECT_NE(svg.find("fill-opacity=\"0.35\"", shown), std::string::npos);
  EXPECT_EQ(svg.find("fill-opacity"), svg.find("fill-opacity=\"0.35\"", shown));
  // Each bar ends with its painted median.
  EXPECT_NE(svg.find("painted 146.5 ms"), std::string::npos);
  EXPECT_NE(svg.find("painted 161.0 ms"), std::string::npos);
}

}  // namespace
