// The background picture measured for the contrast of the texts drawn on it.
// Ratios expected here are worked out from the WCAG 2 definition by hand, not
// by the code under test: black on 0x404040 is 2.02 : 1, on 0x595959 3.00,
// blue on 0xC0C0C0 4.72, red 2.20; blue on 0x808080 2.18, red 1.01; on black
// blue 2.44, red 5.25; red on white 4.00 (cut: "3.9") and on 0xF0F3F8 3.60.

#include "check_test_files.h"
#include "core/bitmap_decoder.h"
#include "core/finding.h"
#include "core/launcher_layout.h"
#include "core/skin_check.h"
#include "core/skin_contrast.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

using checktest::kLightRgb;
using marovex::Finding;
using marovex::Severity;
using ::testing::HasSubstr;

constexpr std::uint32_t kDark = 0x404040;
constexpr std::uint32_t kDarkGrey = 0x595959;
constexpr std::uint32_t kMidGrey = 0xC0C0C0;
constexpr std::uint32_t kGrey = 0x808080;
constexpr std::uint32_t kBlack = 0x000000;
constexpr std::uint32_t kWhite = 0xFFFFFF;

const marovex::SkinPicture& Background() {
  for (const auto& picture : marovex::kSkinPictures)
    if (picture.file == "MAIN.bmp") return picture;
  return marovex::kSkinPictures.front();
}

// A rectangle of the picture, first and last pixel inclusive.
struct Patch {
  int left, top, right, bottom;
  std::uint32_t colour;
};

std::function<std::uint32_t(int, int)> Painted(std::uint32_t ground, std::vector<Patch> patches) {
  return [ground, patches = std::move(patches)](int x, int y) {
    std::uint32_t colour = ground;
    for (const Patch& p : patches)
      if (x >= p.left && x <= p.right && y >= p.top && y <= p.bottom) colour = p.colour;
    return colour;
  };
}

// A finding as "code", or for a contrast finding "code control colour ratio".
std::string Seen(const Finding& finding) {
  if (!finding.code.ends_with("-contrast")) return finding.code;
  static const std::regex said(
      "^the background under (\\S+) gives (?:black text|the link's (\\w+)[^0-9]*) "
      "([0-9]+\\.[0-9]) : 1 \\(");
  std::smatch parts;
  if (!std::regex_search(finding.message, parts, said)) return "unreadable: " + finding.message;
  const std::string colour = parts[2].matched ? parts[2].str() : "black";
  return finding.code + " " + parts[1].str() + " " + colour + " " + parts[3].str();
}

// Pointed-at red reads 4 : 1 at best (on white), below 4.5 on every light
// background: each link row warns of it.
std::vector<std::string> RedLinks(const std::string& ratio) {
  std::vector<std::string> seen;
  for (const char* link : {"lb_about", "lb_Help", "lb_checknew", "lb_www"})
    seen.push_back("low-link-contrast " + std::string(link) + " red " + ratio);
  return seen;
}

std::vector<std::string> Then(std::vector<std::string> first,
                              const std::vector<std::string>& more) {
  first.insert(first.end(), more.begin(), more.end());
  return first;
}

// MAIN.bmp's bytes, made when its case runs: a test program started for one
// test makes the table's cases, not all their pictures.
using MakePicture = std::function<std::vector<std::uint8_t>()>;

struct ContrastCase {
  const char* name;
  MakePicture picture;
  std::vector<std::string> expected;
};

void PrintTo(const ContrastCase& c, std::ostream* out) {
  *out << c.name;
}

MakePicture Sized(int width, int height, std::function<std::uint32_t(int, int)> colourAt) {
  return [=] { return checktest::Picture(width, height, colourAt); };
}

MakePicture Full(std::function<std::uint32_t(int, int)> colourAt) {
  return Sized(681, 521, std::move(colourAt));
}

class ContrastTest : public ::testing::TestWithParam<ContrastCase> {};

TEST_P(ContrastTest, WarnsWhereATextReadsBelowFourAndAHalf) {
  const ContrastCase& c = GetParam();
  const std::vector<std::uint8_t> bytes = c.picture();
  std::vector<std::string> seen;
  for (const Finding& f : marovex::CheckSkinPicture("ui/marovex/MAIN.bmp", Background(), bytes)) {
    EXPECT_EQ(f.path, "ui/marovex/MAIN.bmp");
    if (f.code.ends_with("-contrast")) EXPECT_EQ(f.severity, Severity::kWarning);
    seen.push_back(Seen(f));
  }
  EXPECT_EQ(seen, c.expected);
}

// The header's box is x 192-448, y 88-108 (257 x 21 = 5397 pixels, so the
// worst tenth starts at the 540th-worst pixel); the description's x 192-616,
// y 115-153; the links' rows y 496-508, from each link to the next control:
// lb_about x 260-317, lb_Help 318-381, lb_checknew 382-474, lb_www 496-680.
INSTANTIATE_TEST_SUITE_P(
    Background, ContrastTest,
    ::testing::Values(
        ContrastCase{"LightBackground", Full(Painted(kLightRgb, {})), RedLinks("3.5")},
        // 3.998 : 1 is cut to 3.9, never shown as the 4.0 it does not reach.
        ContrastCase{"White", Full(Painted(kWhite, {})), RedLinks("3.9")},
        // 26 columns of the header's 21 rows: 546 dark pixels, more than a tenth.
        ContrastCase{"DarkOverATenthOfTheHeader",
                     Full(Painted(kLightRgb, {{423, 88, 448, 108, kDark}})),
                     Then({"low-text-contrast lb_Header black 2.0"}, RedLinks("3.5"))},
        // 25 columns, 525 pixels: under a tenth, however dark it is beyond the
        // box's right edge and below it (a box one pixel wider would hold 546).
        ContrastCase{"DarkUnderATenthOfTheHeader",
                     Full(Painted(kLightRgb, {{424, 88, 680, 114, kDark}})), RedLinks("3.5")},
        // The header's last two rows, 514 pixels, and the rows below down to the
        // description (a box one row higher would hold 771 of 5654).
        ContrastCase{"DarkUnderTheHeadersFoot",
                     Full(Painted(kLightRgb, {{192, 107, 448, 114, kBlack}})), RedLinks("3.5")},
        ContrastCase{"DarkLeftOfTheHeader", Full(Painted(kLightRgb, {{0, 88, 216, 108, kBlack}})),
                     RedLinks("3.5")},
        ContrastCase{"DarkAboveTheHeader", Full(Painted(kLightRgb, {{192, 0, 448, 89, kBlack}})),
                     RedLinks("3.5")},
        ContrastCase{"DarkGreyUnderTheDescription",
                     Full(Painted(kLightRgb, {{192, 115, 616, 153, kDarkGrey}})),
                     Then({"low-text-contrast lb_Info black 2.9"}, RedLinks("3.5"))},
        ContrastCase{"MidGreyUnderTheLinks",
                     Full(Painted(kLightRgb, {{0, 496, 680, 508, kMidGrey}})), RedLinks("2.1")},
        ContrastCase{
            "GreyUnderTheLinks",
            Full(Painted(kLightRgb, {{0, 496, 680, 508, kGrey}})),
            {"low-link-contrast lb_about blue 2.1", "low-link-contrast lb_about red 1.0",
             "low-link-contrast lb_Help blue 2.1", "low-link-contrast lb_Help red 1.0",
             "low-link-contrast lb_checknew blue 2.1", "low-link-contrast lb_checknew red 1.0",
             "low-link-contrast lb_www blue 2.1", "low-link-contrast lb_www red 1.0"}},
        ContrastCase{
            "BlackUnderTheLinks",
            Full(Painted(kLightRgb, {{0, 496, 680, 508, kBlack}})),
            {"low-link-contrast lb_about blue 2.4", "low-link-contrast lb_Help blue 2.4",
             "low-link-contrast lb_checknew blue 2.4", "low-link-contrast lb_www blue 2.4"}},
        // Beyond lb_about's table box (x 260-307) up to lb_Help: 130 of its 754
        // pixels, over a tenth; lb_Help's own row starts after it.
        ContrastCase{"BlackBetweenALinkAndTheNext",
                     Full(Painted(kLightRgb, {{308, 496, 317, 508, kBlack}})),
                     {"low-link-contrast lb_about blue 2.4", "low-link-contrast lb_about red 3.5",
                      "low-link-contrast lb_Help red 3.5", "low-link-contrast lb_checknew red 3.5",
                      "low-link-contrast lb_www red 3.5"}},
        // lb_www's row runs to the picture's right edge.
        ContrastCase{"BlackAtTheRowsRightEnd",
                     Full(Painted(kLightRgb, {{600, 496, 680, 508, kBlack}})),
                     {"low-link-contrast lb_about red 3.5", "low-link-contrast lb_Help red 3.5",
                      "low-link-contrast lb_checknew red 3.5", "low-link-contrast lb_www blue 2.4",
                      "low-link-contrast lb_www red 3.5"}},
        ContrastCase{
            "BlackAboveAndBelowTheLinks",
            Full(Painted(kLightRgb, {{0, 480, 680, 495, kBlack}, {0, 509, 680, 520, kBlack}})),
            RedLinks("3.5")},
        // Beyond a small picture the panel shows white, and white is counted:
        // the header's eight dark columns (168 pixels) are under a tenth of its
        // box, and the links read on white.
        ContrastCase{"SmallPictureCountsWhite", Sized(200, 521, Painted(kDark, {})),
                     Then({"picture-too-small"}, RedLinks("3.9"))},
        ContrastCase{
            "ShortPictureUnderTheHeaderOnly", Sized(681, 100, Painted(kDark, {})),
            Then({"picture-too-small", "low-text-contrast lb_Header black 2.0"}, RedLinks("3.9"))},
        ContrastCase{"AlphaIgnored", [] { return checktest::Bitmap(681, 521, 32, 128); },
                     Then({"alpha-ignored"}, RedLinks("3.5"))},
        // A picture that does not decode has its own finding and nothing to measure.
        ContrastCase{"Broken",
                     [] { return std::vector<std::uint8_t>{'B', 'M', ' ', 'n', 'o'}; },
                     {"invalid-bitmap"}}),
    [](const auto& info) { return std::string(info.param.name); });

std::vector<std::uint8_t> DarkHeader() {
  return checktest::Picture(681, 521, Painted(kLightRgb, {{192, 88, 448, 108, kDark}}));
}

TEST(ContrastMessages, NameTheControlColourRatioAndPlace) {
  const auto findings = marovex::CheckSkinPicture("skin/MAIN.bmp", Background(), DarkHeader());
  ASSERT_EQ(findings.size(), 5u);
  EXPECT_EQ(marovex::FormatFinding(findings[0]),
            "skin/MAIN.bmp: warning: the background under lb_Header gives black text 2.0 : 1 "
            "(x 192-448, y 88-108 of the picture); texts need 4.5 : 1 (below it the launcher "
            "draws the text on a plain backing) [low-text-contrast]");
  EXPECT_EQ(marovex::FormatFinding(findings[1]),
            "skin/MAIN.bmp: warning: the background under lb_about gives the link's red (while "
            "pointed at) 3.5 : 1 (x 260-317, y 496-508 of the picture); links need 4.5 : 1, and "
            "keep their colours on any background [low-link-contrast]");
  EXPECT_THAT(findings[4].message, HasSubstr("under lb_www gives the link's red (while pointed "
                                             "at) 3.5 : 1 (x 496-680, y 496-508 of the picture)"));
}

TEST(ContrastMessages, ABlueLinkIsNotSaidToBePointedAt) {
  const auto findings = marovex::CheckSkinPicture(
      "MAIN.bmp", Background(),
      checktest::Picture(681, 521, Painted(kLightRgb, {{382, 496, 474, 508, kBlack}})));
  std::vector<std::string> blue;
  for (const Finding& f : findings)
    if (f.message.find("blue") != std::string::npos) blue.push_back(f.message);
  ASSERT_EQ(blue.size(), 1u);
  EXPECT_THAT(blue[0], HasSubstr("under lb_checknew gives the link's blue 2.4 : 1 (x 382-474, "
                                 "y 496-508 of the picture)"));
}

// Every text area of the table, each colour, in the table's order.
TEST(ContrastMeasures, CoverEveryTextWithItsColours) {
  const auto picture = marovex::DecodeBitmap(DarkHeader());
  ASSERT_TRUE(picture);
  std::vector<std::string> measured;
  for (const auto& m : marovex::MeasureTextContrast(*picture)) {
    measured.push_back(std::string(m.control) + " " + std::string(m.colourName) + " " +
                       std::to_string(m.area.left) + "," + std::to_string(m.area.top) + " " +
                       std::to_string(m.area.width) + "x" + std::to_string(m.area.height));
  }
  EXPECT_EQ(measured, (std::vector<std::string>{
                          "lb_Header black 192,88 257x21", "lb_Info black 192,115 425x39",
                          "lb_about blue 260,496 58x13", "lb_about red 260,496 58x13",
                          "lb_Help blue 318,496 64x13", "lb_Help red 318,496 64x13",
                          "lb_checknew blue 382,496 93x13", "lb_checknew red 382,496 93x13",
                          "lb_www blue 496,496 185x13", "lb_www red 496,496 185x13"}));
}

// No background reads 4.5 : 1 against both link colours: blue needs a relative
// luminance of at least 0.50, red at most 0.008. Whatever a row holds, each
// link warns of one of them.
TEST(ContrastMeasures, NoLinkRowSatisfiesBothBlueAndRed) {
  for (std::uint32_t level = 0; level < 256; level += 17) {
    const std::uint32_t grey = level * 0x010101;
    const auto picture = marovex::DecodeBitmap(checktest::Picture(681, 521, Painted(grey, {})));
    ASSERT_TRUE(picture);
    int links = 0;
    for (const Finding& f : marovex::TextContrastFindings("MAIN.bmp", *picture))
      links += f.code == "low-link-contrast";
    EXPECT_GE(links, 4) << "grey " << level;
  }
}

// What the sample skin measures: black text and blue links read well, the
// pointed-at red does not (pure red reads 4 : 1 at best, on white).
TEST(ContrastMeasures, TheSampleSkin) {
  std::ifstream in(std::filesystem::path(MAROVEX_SOURCE_DIR) / "data/ui/marovex/MAIN.bmp",
                   std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  const std::string file = bytes.str();
  const auto picture = marovex::DecodeBitmap(
      std::span(reinterpret_cast<const std::uint8_t*>(file.data()), file.size()));
  ASSERT_TRUE(picture);
  for (const auto& m : marovex::MeasureTextContrast(*picture)) {
    if (m.colourName == "red") {
      EXPECT_LT(m.ratio, 4.5) << m.control;
    } else {
      EXPECT_GE(m.ratio, 4.5) << m.control << " " << m.colourName;
    }
  }
}

}  // namespace
