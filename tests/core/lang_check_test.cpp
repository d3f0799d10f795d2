// Broken language files and what the checker finds in them.

#include "check_test_files.h"
#include "core/lang_check.h"
#include "core/text_fit.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace {

using checktest::GoodMainFile;
using checktest::LineOf;
using checktest::Replaced;
using marovex::CheckLanguageFile;
using marovex::Finding;
using marovex::kLangFiles;
using marovex::LangFile;
using marovex::Severity;
using ::testing::HasSubstr;

constexpr Severity kError = Severity::kError;
constexpr Severity kWarning = Severity::kWarning;
const LangFile& kMain = kLangFiles[0];
const LangFile& kVersion = kLangFiles[1];
const LangFile& kPlayer = kLangFiles[2];

// What a finding says, without its wording.
struct Expected {
  int line;
  Severity severity;
  std::string code;
  bool operator==(const Expected&) const = default;
  bool operator<(const Expected& other) const {
    return std::tie(line, code, severity) < std::tie(other.line, other.code, other.severity);
  }
};

// Lets gtest print a mismatching entry as line:severity:code, for example 0:error:missing-key.
std::ostream& operator<<(std::ostream& out, const Expected& e) {
  return out << e.line << ":" << (e.severity == kError ? "error" : "warning") << ":" << e.code;
}

// Drops each finding's path and message and sorts the rest, so a case pins down what is found and
// where, not how it is worded.
std::vector<Expected> Summary(const std::vector<Finding>& findings) {
  std::vector<Expected> out;
  for (const Finding& f : findings) out.push_back({f.line, f.severity, f.code});
  std::sort(out.begin(), out.end());
  return out;
}

struct LangCase {
  const char* name;
  const LangFile* file;
  std::string bytes;
  std::vector<Expected> expected;
};

// Gives gtest the case's name to show on failure, in place of a dump of the case's bytes.
void PrintTo(const LangCase& c, std::ostream* out) {
  *out << c.name;
}

// Every broken main file is the known-good one with one edit, so a case's findings come from that
// edit alone.
std::string Main(std::string_view from, std::string_view to) {
  return Replaced(GoodMainFile(), from, to);
}

// Looks the line up in the unedited file; this matches the edited file as long as the edit adds no
// line above the needle.
int MainLine(std::string_view needle) {
  return LineOf(GoodMainFile(), needle);
}

std::vector<LangCase> Cases() {
  const std::string good = GoodMainFile();
  const std::string misspelt = Main("lb_Help=", "lb_hlep=");
  // Appends bytes that form valid UTF-8 multibyte sequences to a file with no byte-order mark,
  // which the checker flags on that value's line.
  const std::string utf8NoMark =
      Main("strerror=Disc Suite", "strerror=Disc Suite \xC3\xA9t\xC3\xA9");
  // Single high bytes that do not form UTF-8 read as an ANSI file and draw no finding.
  const std::string ansiLatin1 = Main("strerror=Disc Suite", "strerror=Disc Suite \xE9t\xE9");
  // Here the UTF-8 byte-order mark is present but the value's bytes are not valid UTF-8, which
  // gives invalid-utf8.
  const std::string badUtf8 = "\xEF\xBB\xBF" + Main("strerror=Disc Suite", "strerror=\xE9t\xE9");
  const std::string longValue(3000, 'x');
  // 2047 characters is the longest value that passes; 3000 here, and 2048 in the UTF-16 case
  // below, are value-too-long.
  const std::string longestValue(2047, 'x');
  // Repeating the [other] section with a different strerror draws duplicate-section on the later
  // header; repeating it with the same value, as twiceSame does, draws nothing.
  const std::string twiceDifferent = good + "[other]\r\nstrerror=Another\r\n";
  const std::string twiceSame = good + "[other]\r\nstrerror=Disc Suite\r\n";
  // Keys match in any case, so STRERROR repeats strerror; a differing later value is a
  // duplicate-key warning, and an identical one is not.
  const std::string keyTwice =
      Main("strerror=Disc Suite\r\n", "strerror=Disc Suite\r\nSTRERROR=Other\r\n");
  const std::string keySameTwice =
      Main("strerror=Disc Suite\r\n", "strerror=Disc Suite\r\nstrerror=Disc Suite\r\n");
  const std::string before = "lb_Help=Help\r\n" + good;
  // lb_about is a real key, but placed after strerror it falls in the wrong section, so it counts
  // as unknown there.
  const std::string wrongSection =
      Main("strerror=Disc Suite\r\n", "strerror=Disc Suite\r\nlb_about=x\r\n");

  return {
      {"GoodFile", &kMain, good, {}},
      {"KeysAnyCaseAndQuotedValues",
       &kMain,
       Replaced(Main("lb_Help=Help", "LB_HELP=\"Help\""), "[CopyCenter]", "[copycenter]"),
       {}},
      {"MisspeltKey",
       &kMain,
       misspelt,
       {{0, kError, "missing-key"}, {MainLine("lb_Help="), kWarning, "unknown-key"}}},
      {"KeyInAnotherSection",
       &kMain,
       wrongSection,
       {{LineOf(wrongSection, "lb_about=x"), kWarning, "unknown-key"}}},
      {"KeyBeforeAnySection", &kMain, before, {{1, kWarning, "unknown-key"}}},
      {"MissingSection",
       &kMain,
       Main("[other]", "[others]"),
       {{0, kError, "missing-key"},
        {0, kError, "missing-key"},
        {0, kError, "missing-key"},
        {MainLine("[other]"), kWarning, "unknown-section"}}},
      {"EmptyFile", &kVersion, "", {{0, kError, "missing-key"}}},
      {"Utf8WithoutMark",
       &kMain,
       utf8NoMark,
       {{MainLine("strerror="), kError, "utf8-without-bom"}}},
      {"AnsiBytesWithoutMark", &kMain, ansiLatin1, {}},
      {"Utf8OnlyInAComment", &kMain, "; \xC2\xA9 2026\r\n" + good, {}},
      {"Utf8OnlyInAnUnreadKey",
       &kMain,
       good + "note=\xC2\xA9\r\n",
       {{LineOf(good, "strerror=") + 1, kWarning, "unknown-key"}}},
      {"NotUtf8OnlyInAComment", &kMain, "\xEF\xBB\xBF; \xA9 2026\r\n" + good, {}},
      {"Utf8WithMark", &kMain, "\xEF\xBB\xBF" + utf8NoMark, {}},
      {"NotUtf8AfterUtf8Mark", &kMain, badUtf8, {{MainLine("strerror="), kError, "invalid-utf8"}}},
      {"Utf16WithMark",
       &kVersion,
       checktest::Utf16("[main]\r\nlbProductVersion=3.5\r\n", true),
       {}},
      {"Utf16WithoutMark",
       &kVersion,
       checktest::Utf16("[main]\r\nlbProductVersion=3.5\r\n", false),
       {{0, kError, "utf16-without-bom"}}},
      {"Utf16BigEndian",
       &kVersion,
       checktest::Utf16("[main]\r\nlbProductVersion=3.5\r\n", true, true),
       {{0, kError, "utf16-big-endian"}}},
      {"Utf16BigEndianWithoutMark",
       &kVersion,
       checktest::Utf16("[main]\r\nlbProductVersion=3.5\r\n", false, true),
       {{0, kError, "utf16-big-endian"}}},
      {"LaterSectionDiffers",
       &kMain,
       twiceDifferent,
       {{LineOf(twiceDifferent, "[other]\r\nstrerror=Another"), kWarning, "duplicate-section"}}},
      {"LaterSectionRepeats", &kMain, twiceSame, {}},
      {"LaterKeyDiffers",
       &kMain,
       keyTwice,
       {{LineOf(keyTwice, "STRERROR"), kWarning, "duplicate-key"}}},
      {"LaterKeyRepeats", &kMain, keySameTwice, {}},
      {"TabInValue",
       &kMain,
       Main("lb_about=About", "lb_about=Ab\tout"),
       {{MainLine("lb_about="), kError, "control-character"}}},
      {"NulInValue",
       &kMain,
       Main("lb_about=About", std::string("lb_about=Ab\0out", 15)),
       {{MainLine("lb_about="), kError, "control-character"}}},
      {"ValueTooLong",
       &kMain,
       Main("strStartError=The tool could not be started.", "strStartError=" + longValue),
       {{MainLine("strStartError="), kError, "value-too-long"}}},
      {"ValueAtTheLimit",
       &kMain,
       Main("strStartError=The tool could not be started.", "strStartError=" + longestValue),
       {}},
      {"Utf16ValueTooLong",
       &kVersion,
       checktest::Utf16("[main]\r\nlbProductVersion=" + std::string(2048, '9') + "\r\n", true),
       {{2, kError, "value-too-long"}}},
      {"EmptyAddress",
       &kMain,
       Main("error_www=https://example.com/start-error", "error_www=  "),
       {{MainLine("error_www="), kWarning, "empty-address"}}},
      {"EmptyWebSiteLink",
       &kMain,
       Main("lb_www=https://example.com/", "lb_www="),
       {{MainLine("lb_www="), kWarning, "empty-address"}}},
      {"NotAWebAddress",
       &kMain,
       Main("lb_Help_www=https://example.com/help", "lb_Help_www=help.exe"),
       {{MainLine("lb_Help_www="), kWarning, "not-a-web-address"}}},
      {"WebSiteWithoutScheme",
       &kMain,
       Main("lb_www=https://example.com/", "lb_www=www.example.com"),
       {{MainLine("lb_www="), kWarning, "not-a-web-address"}}},
      {"PlayerKeyMissingIsAWarning",
       &kPlayer,
       "[main]\r\nlblMusic=x\r\n",
       {{0, kWarning, "missing-key"}, {2, kWarning, "unknown-key"}}},
      {"PlayerUtf8WithoutMarkIsAWarning",
       &kPlayer,
       "[main]\r\nlblMusicName=\xC3\xA9\r\n",
       {{2, kWarning, "utf8-without-bom"}}},
      {"LinesEndInCrOnly",
       &kVersion,
       "[main]\rx=1\rlbProductVersion=3.5\r",
       {{2, kWarning, "unknown-key"}}},
  };
}

class LanguageFileTest : public ::testing::TestWithParam<LangCase> {};

// Sorts the expected list the way Summary sorts the findings. No text measure is passed here;
// fitting is covered by the tests below that pass a FixedWidthMeasure.
TEST_P(LanguageFileTest, FindsWhatTheLauncherWouldShowWrongly) {
  const LangCase& c = GetParam();
  std::vector<Expected> expected = c.expected;
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(Summary(CheckLanguageFile("lang/x.txt", *c.file, c.bytes, nullptr)), expected);
}

// Each test is named after its case, so case names must be unique and usable as test names.
INSTANTIATE_TEST_SUITE_P(Broken, LanguageFileTest, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return std::string(info.param.name); });

// The missing-key finding comes first and names the key, the text shown instead and what the
// caption is for; the unknown-key finding suggests the nearest known key. A key in the wrong
// section names the right one, a misspelt section header gets a suggestion in the last finding,
// and UTF-8 without a mark says how to save the file.
TEST(LanguageFileMessages, NameTheKeyThePlaceAndTheFix) {
  const auto findings =
      CheckLanguageFile("lang/MAIN-marovex.txt", kMain, Main("lb_Help=", "lb_hlep="), nullptr);
  ASSERT_EQ(findings.size(), 2u);
  EXPECT_EQ(findings[0].path, "lang/MAIN-marovex.txt");
  EXPECT_THAT(findings[0].message, HasSubstr("'lb_Help'"));
  EXPECT_THAT(findings[0].message, HasSubstr("3.5.1.1"));
  EXPECT_THAT(findings[0].message, HasSubstr("online-help link's caption"));
  EXPECT_THAT(findings[1].message, HasSubstr("did you mean 'lb_Help'?"));

  const auto moved = CheckLanguageFile(
      "f", kMain, Main("strerror=Disc Suite\r\n", "strerror=Disc Suite\r\nlb_about=x\r\n"),
      nullptr);
  ASSERT_EQ(moved.size(), 1u);
  EXPECT_THAT(moved[0].message, HasSubstr("belongs in [main]"));

  const auto section = CheckLanguageFile("f", kMain, Main("[CopyCenter]", "[CopyCentre]"), nullptr);
  ASSERT_FALSE(section.empty());
  EXPECT_THAT(section.back().message, HasSubstr("did you mean [CopyCenter]?"));

  const auto garbled =
      CheckLanguageFile("f", kMain, Main("strerror=Disc Suite", "strerror=\xC3\xA9"), nullptr);
  ASSERT_EQ(garbled.size(), 1u);
  EXPECT_THAT(garbled[0].message, HasSubstr("save with a UTF-8 byte-order mark"));
}

// lb_chekcnew2 is two edits from lb_checknew, a swap of neighbouring letters counted as one plus
// an added 2, so it is suggested; lb_chxxxnew needs three replaced letters and gets no suggestion.
// Either way there are two findings, with the missing key first.
TEST(LanguageFileMessages, TypoSuggestionsStopAtTwoEdits) {
  const auto twoEdits =
      CheckLanguageFile("f", kMain, Main("lb_checknew=", "lb_chekcnew2="), nullptr);
  ASSERT_EQ(twoEdits.size(), 2u);
  EXPECT_THAT(twoEdits[1].message, HasSubstr("did you mean 'lb_checknew'?"));
  const auto threeEdits =
      CheckLanguageFile("f", kMain, Main("lb_checknew=", "lb_chxxxnew="), nullptr);
  ASSERT_EQ(threeEdits.size(), 2u);
  EXPECT_THAT(threeEdits[1].message, ::testing::Not(HasSubstr("did you mean")));
}

// Widths as if every byte were as wide as `charWidths` says for the DPI (6
// pixels at every scale unless a case says otherwise), wrapped at spaces as a
// label wraps. Lines are 13 pixels high (16 in the header's font) at 96 dpi and
// grow with the DPI, rounded down so that a label shows as many lines at every
// scale.
class FixedWidthMeasure : public marovex::TextMeasure {
 public:
  using CharWidths = std::array<int, marovex::kFitCheckDpis.size()>;  // by kFitCheckDpis
  // Holds one character width per DPI in kFitCheckDpis, 6 at each of the five by default.
  explicit FixedWidthMeasure(CharWidths charWidths = {6, 6, 6, 6, 6}) : charWidths_(charWidths) {}

  // Records the call with width 0 to mark it as unwrapped and returns the byte count times the
  // character width, one line high; for example, '1234567890' at 96 dpi is 60 pixels.
  marovex::TextExtent SingleLine(const marovex::LayoutFont& font, int dpi,
                                 const marovex::ProfileText& text) override {
    measured.push_back({dpi, 0});
    return {static_cast<int>(text.text.size()) * CharWidth(dpi), LineHeight(font, dpi),
            LineHeight(font, dpi)};
  }
  marovex::TextExtent Wrapped(const marovex::LayoutFont& font, int dpi,
                              const marovex::ProfileText& text, int width) override {
    measured.push_back({dpi, width});
    const int charWidth = CharWidth(dpi);
    int lines = 1, lineWidth = 0, widest = 0;
    std::size_t start = 0;
    // Runs once past the last space so that the final word is placed too. A word wider than width
    // still takes a line of its own, and widest then exceeds width, which is how a too-wide word
    // shows. Three 70-byte words at 6 pixels in 425: the first line is 420, then 420 + 6 + 420 =
    // 846 breaks, so the text takes three lines.
    while (start <= text.text.size()) {
      std::size_t end = text.text.find(' ', start);
      if (end == std::string::npos) end = text.text.size();
      const int word = static_cast<int>(end - start) * charWidth;
      // A space between words costs one character width; the first word on a line costs none.
      const int needed = lineWidth == 0 ? word : lineWidth + charWidth + word;
      if (lineWidth > 0 && needed > width) {
        ++lines;
        lineWidth = word;
      } else {
        lineWidth = needed;
      }
      widest = std::max(widest, lineWidth);
      start = end + 1;
    }
    return {widest, lines * LineHeight(font, dpi), LineHeight(font, dpi)};
  }

  // Each call's DPI and, for wrapped text, the width it was wrapped in.
  std::vector<std::pair<int, int>> measured;

 private:
  // A DPI outside kFitCheckDpis fails the test and measures as width 0 rather than reading past
  // the array.
  int CharWidth(int dpi) const {
    const auto* at = std::find(marovex::kFitCheckDpis.begin(), marovex::kFitCheckDpis.end(), dpi);
    EXPECT_NE(at, marovex::kFitCheckDpis.end()) << "measured at " << dpi << " dpi";
    return at == marovex::kFitCheckDpis.end() ? 0
                                              : charWidths_[at - marovex::kFitCheckDpis.begin()];
  }
  // The header's font has height -13 and gets 16-pixel lines. Integer division rounds down: at 168
  // dpi, 13 * 168 / 96 = 22.75 becomes 22, so three lines take 66 of lb_Info's 69 pixels.
  static int LineHeight(const marovex::LayoutFont& font, int dpi) {
    return (font.height == -13 ? 16 : 13) * dpi / 96;
  }

  CharWidths charWidths_;
};

struct FitCase {
  const char* name;
  std::string from;
  std::string to;
  std::string code;      // empty: fits
  std::string overWhat;  // what the message names
};

void PrintTo(const FitCase& c, std::ostream* out) {
  *out << c.name;
}

class TextFitTest : public ::testing::TestWithParam<FitCase> {};

// At 6 pixels a byte, '123456789' is 54 pixels within lb_about's 58, and one more digit makes 60.
// The web-site link's 20 bytes plus 10 make 180 of 185, and plus 11 make 186. In the header, 43
// bytes make 258 in a 257-pixel box.
TEST_P(TextFitTest, MeasuresEachTextInItsBox) {
  const FitCase& c = GetParam();
  FixedWidthMeasure measure;
  const auto findings = CheckLanguageFile("f", kMain, Main(c.from, c.to), &measure);
  if (c.code.empty()) {
    // The streamed message is only built when the expectation fails, that is when findings is not
    // empty, so front() is not called on an empty vector.
    EXPECT_TRUE(findings.empty()) << findings.front().message;
    return;
  }
  ASSERT_EQ(findings.size(), 1u);
  EXPECT_EQ(findings[0].code, c.code);
  EXPECT_EQ(findings[0].severity, kError);
  EXPECT_EQ(findings[0].line, MainLine(c.from));
  EXPECT_THAT(findings[0].message, HasSubstr(c.overWhat));
  // Every case is about 96 dpi: that scale comes first in the list.
  const std::string key = c.from.substr(0, c.from.find('='));
  EXPECT_THAT(findings[0].message, ::testing::StartsWith("'" + key + "' does not fit at 100 %"));
}

// Room: lb_about 58 pixels up to lb_Help, lb_Help 64 up to lb_checknew,
// lb_checknew 93 up to the decoration, lb_www 185 up to the window's edge;
// lb_Header 257 x 21 (one line of 16), lb_Info 425 x 39 (three lines of 13).
INSTANTIATE_TEST_SUITE_P(
    Captions, TextFitTest,
    ::testing::Values(
        FitCase{"AboutFits", "lb_about=About", "lb_about=123456789", "", ""},
        FitCase{"AboutRunsOverHelp", "lb_about=About", "lb_about=1234567890", "link-too-long",
                "runs over lb_Help"},
        FitCase{"HelpRunsOverCheckNew", "lb_Help=Help", "lb_Help=12345678901", "link-too-long",
                "runs over lb_checknew"},
        FitCase{"CheckNewFits", "lb_checknew=Updates", "lb_checknew=123456789012345", "", ""},
        FitCase{"CheckNewRunsOverTheDecoration", "lb_checknew=Updates",
                "lb_checknew=1234567890123456", "link-too-long", "runs over suiImageButton2"},
        FitCase{"WebSiteFits", "lb_www=https://example.com/",
                "lb_www=https://example.com/" + std::string(10, 'x'), "", ""},
        FitCase{"WebSiteCutAtTheWindowEdge", "lb_www=https://example.com/",
                "lb_www=https://example.com/" + std::string(11, 'x'), "link-too-long",
                "cut at the window's right edge"},
        FitCase{"HeaderOnOneLine", "lb_title_soneva=DVD Audio",
                "lb_title_soneva=" + std::string(42, 'x'), "", ""},
        FitCase{"HeaderWraps", "lb_title_soneva=DVD Audio",
                "lb_title_soneva=DVD Audio Ripper Deluxe Edition Professional", "header-too-long",
                "wraps to 2 lines"},
        FitCase{"HeaderWordTooWide", "lb_title_center=Disc Suite",
                "lb_title_center=" + std::string(43, 'x'), "header-too-long", "cut at the right"},
        FitCase{"DescriptionOnThreeLines", "lb_Content_kinvar=Rips DVD-Video.",
                "lb_Content_kinvar=" +
                    std::string(3 * 70 + 2, 'x').replace(70, 1, " ").replace(141, 1, " "),
                "", ""},
        FitCase{"DescriptionOnFourLines", "lb_Content_kinvar=Rips DVD-Video.",
                "lb_Content_kinvar=" + std::string(4 * 70, 'x')
                                           .replace(70, 1, " ")
                                           .replace(141, 1, " ")
                                           .replace(212, 1, " "),
                "description-too-long", "wraps to 4 lines"}),
    [](const auto& info) { return std::string(info.param.name); });

// Fonts do not grow exactly as the boxes do: each case's character widths at
// 100, 125, 150, 175 and 200 % against the boxes scaled by their edges.
// Room for lb_about up to lb_Help: 58, 73, 87, 102, 116 pixels; for lb_www up to
// the window's edge: 185, 231, 278, 324, 370. lb_Header: 257 x 21, 321 x 26,
// 386 x 32, 450 x 37, 514 x 42 (lines of 16, 20, 24, 28, 32); lb_Info: 425 x 39,
// 531 x 49, 638 x 58, 744 x 69, 850 x 78 (lines of 13, 16, 19, 22, 26).
struct ScaleCase {
  const char* name;
  std::string from;
  std::string to;
  // One width per entry of kFitCheckDpis, the first at 96 dpi.
  FixedWidthMeasure::CharWidths charWidths;
  std::string message;  // empty: fits at every scale
};

void PrintTo(const ScaleCase& c, std::ostream* out) {
  *out << c.name;
}

class TextFitAtScalesTest : public ::testing::TestWithParam<ScaleCase> {};

// The message lists every failing scale but gives numbers for the first one only. With widths 6,
// 9, 9, 12 and 12, nine bytes are 54 of 58, 81 of 73, 81 of 87, 108 of 102 and 108 of 116 pixels,
// so 125 % and 175 % fail.
TEST_P(TextFitAtScalesTest, OneFindingNamesEveryScaleWhereTheTextDoesNotFit) {
  const ScaleCase& c = GetParam();
  FixedWidthMeasure measure(c.charWidths);
  const auto findings = CheckLanguageFile("f", kMain, Main(c.from, c.to), &measure);
  if (c.message.empty()) {
    // As above, the message is built only on failure, when findings is not empty.
    EXPECT_TRUE(findings.empty()) << findings.front().message;
    return;
  }
  ASSERT_EQ(findings.size(), 1u);
  EXPECT_EQ(findings[0].severity, kError);
  EXPECT_EQ(findings[0].line, MainLine(c.from));
  EXPECT_EQ(findings[0].message, c.message);
}

// Spaces at 70, 141 and 212 leave three 70-byte words and a last one of 67. At 7 pixels a 70-byte
// word is 490, too wide for lb_Info's 425, and the four words take four lines.
const std::string kFourWords =
    std::string(4 * 70, 'x').replace(70, 1, " ").replace(141, 1, " ").replace(212, 1, " ");

// For the description at 125 %, 70 bytes at 8 pixels are 560 of 531, while at 150 % 630 fits in
// 638. The header at 150 % is 31 bytes at 13 pixels, 403 of 386, so it wraps. The link's 30 bytes
// at 8 pixels are 240 of 231.
INSTANTIATE_TEST_SUITE_P(
    Scales, TextFitAtScalesTest,
    ::testing::Values(
        ScaleCase{
            "FitsAtEveryScale", "lb_about=About", "lb_about=123456789", {6, 8, 9, 11, 12}, ""},
        ScaleCase{"FitsAtHundredButNotAtHundredTwentyFive",
                  "lb_about=About",
                  "lb_about=123456789",
                  {6, 9, 9, 11, 12},
                  "'lb_about' does not fit at 125 %: it is 81 pixels wide where 73 fit up to "
                  "lb_Help, so it runs over lb_Help"},
        ScaleCase{"NamesEachScaleWhereItDoesNotFit",
                  "lb_about=About",
                  "lb_about=123456789",
                  {6, 9, 9, 12, 12},
                  "'lb_about' does not fit at 125 % and 175 %: at 125 % it is 81 pixels wide "
                  "where 73 fit up to lb_Help, so it runs over lb_Help"},
        ScaleCase{"TooLongAtEveryScale",
                  "lb_about=About",
                  "lb_about=1234567890",
                  {6, 8, 9, 11, 12},
                  "'lb_about' does not fit at 100 %, 125 %, 150 %, 175 % and 200 %: at 100 % it "
                  "is 60 pixels wide where 58 fit up to lb_Help, so it runs over lb_Help"},
        ScaleCase{"WebSiteCutAtTheScaledWindowEdge",
                  "lb_www=https://example.com/",
                  "lb_www=https://example.com/" + std::string(10, 'x'),
                  {6, 8, 9, 11, 12},
                  "'lb_www' does not fit at 125 % and 175 %: at 125 % it is 240 pixels wide where "
                  "231 fit up to the window's right edge, so it is cut at the window's right "
                  "edge"},
        ScaleCase{"HeaderWrapsAtHundredFifty",
                  "lb_title_soneva=DVD Audio",
                  "lb_title_soneva=DVD Audio Ripper Deluxe Edition",
                  {6, 8, 13, 11, 12},
                  "'lb_title_soneva' does not fit at 150 %: it wraps to 2 lines in lb_Header (386 "
                  "x 32 pixels), which shows 1 line, so the rest is cut"},
        ScaleCase{"DescriptionWordTooWideAtSomeScales",
                  "lb_Content_kinvar=Rips DVD-Video.",
                  "lb_Content_kinvar=" +
                      std::string(3 * 70 + 2, 'x').replace(70, 1, " ").replace(141, 1, " "),
                  {6, 8, 9, 11, 12},
                  "'lb_Content_kinvar' does not fit at 125 % and 175 %: at 125 % it holds a word "
                  "too wide for lb_Info (560 of 531 pixels), so it is cut at the right"},
        ScaleCase{"DescriptionWithBothProblems",
                  "lb_Content_kinvar=Rips DVD-Video.",
                  "lb_Content_kinvar=" + kFourWords,
                  {7, 8, 9, 11, 12},
                  "'lb_Content_kinvar' does not fit at 100 %, 125 %, 150 %, 175 % and 200 %: at "
                  "100 % it holds a word too wide for lb_Info (490 of 425 pixels), so it is cut at "
                  "the right; and it wraps to 4 lines in lb_Info (425 x 39 pixels), which shows 3 "
                  "lines, so the rest is cut"}),
    [](const auto& info) { return std::string(info.param.name); });

// A good main file is measured once per scale for each text: four link captions unwrapped, five
// headers wrapped in lb_Header's scaled width and five descriptions in lb_Info's. That is 14 texts
// at five scales, making 70 calls, so none is measured twice or at another width.
TEST(TextFitAtScales, MeasuresEachTextAtEveryScaleInItsScaledBox) {
  FixedWidthMeasure measure;
  CheckLanguageFile("f", kMain, GoodMainFile(), &measure);
  const auto calls = [&](int dpi, int width) {
    return std::count(measure.measured.begin(), measure.measured.end(), std::pair{dpi, width});
  };
  struct Scale {
    int dpi, headerWidth, infoWidth;
  };
  for (const Scale& scale : {Scale{96, 257, 425}, Scale{120, 321, 531}, Scale{144, 386, 638},
                             Scale{168, 450, 744}, Scale{192, 514, 850}}) {
    EXPECT_EQ(calls(scale.dpi, 0), 4) << scale.dpi;                  // the link captions
    EXPECT_EQ(calls(scale.dpi, scale.headerWidth), 5) << scale.dpi;  // the headers
    EXPECT_EQ(calls(scale.dpi, scale.infoWidth), 5) << scale.dpi;    // the descriptions
  }
  EXPECT_EQ(measure.measured.size(), 14u * 5);
}

// There is one finding per file, with the main file first. A missing main file is an error that
// counts the texts lost, an unreadable one carries the reader's own message, and a missing
// player's file is only a warning; every other name reads as missing.
TEST(LanguageFolder, MissingAndUnreadableFilesLoseAllTheirTexts) {
  using marovex::FileContents;
  const auto read = [](std::string_view name) {
    if (name == "MAIN-marovex.txt") return FileContents{FileContents::State::kMissing, "", "gone"};
    if (name == "version.txt")
      return FileContents{FileContents::State::kUnreadable, "", "Access is denied."};
    return FileContents{FileContents::State::kMissing, "", ""};
  };
  const auto findings = marovex::CheckLanguageFolder("lang/", read, nullptr);
  ASSERT_EQ(findings.size(), 3u);
  EXPECT_EQ(findings[0].path, "lang/MAIN-marovex.txt");
  EXPECT_EQ(findings[0].code, "missing-file");
  EXPECT_EQ(findings[0].severity, kError);
  EXPECT_THAT(findings[0].message, HasSubstr("21 texts show 3.5.1.1"));
  EXPECT_EQ(findings[1].code, "unreadable-file");
  EXPECT_THAT(findings[1].message, HasSubstr("Access is denied."));
  EXPECT_EQ(findings[2].path, "lang/mediaplayer.txt");
  EXPECT_EQ(findings[2].severity, kWarning);
}

}  // namespace

namespace {

// A file of exactly kMaxProfileFileSize bytes draws no file-too-large finding; one byte more draws
// it as an error. The padding after the valid lines is ';', which makes it a comment, so only the
// size differs between the two runs.
TEST(LanguageFolder, AFileTooLargeForTheLauncherCountsAsMissing) {
  using marovex::FileContents;
  const std::string valid = "[main]\r\nlbProductVersion=3.5\r\n";
  for (const std::size_t size : {marovex::kMaxProfileFileSize, marovex::kMaxProfileFileSize + 1}) {
    const auto read = [&](std::string_view name) {
      if (name != "version.txt") return FileContents{FileContents::State::kMissing, "", ""};
      std::string bytes = valid + std::string(size - valid.size(), ';');
      return FileContents{FileContents::State::kRead, std::move(bytes), ""};
    };
    const auto findings = marovex::CheckLanguageFolder("", read, nullptr);
    const bool tooLarge = std::any_of(findings.begin(), findings.end(), [](const Finding& f) {
      return f.path == "version.txt" && f.code == "file-too-large" && f.severity == kError;
    });
    EXPECT_EQ(tooLarge, size > marovex::kMaxProfileFileSize) << size;
  }
}

}  // namespace
