// Known differences between Windows' private-profile reader and Wine's, for a
// differential test of GetPrivateProfileStringA under Wine. FindProfileValue
// follows Windows.
//  - A section named by "[]" is an ordinary section under Windows: a lookup of
//    section "" finds its keys. Wine does not find them.

#include "core/profile_reader.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>

namespace {

using marovex::FindProfileValue;
using marovex::kMaxProfileValueLength;
using marovex::ProfileText;
using marovex::TextEncoding;
using namespace std::literals;

struct ProfileCase {
  const char* name;
  std::string file;
  std::string section;
  std::string key;
  std::optional<ProfileText> expected;  // std::nullopt: missing, the caller's default applies
};

std::optional<ProfileText> Ansi(std::string text) {
  return ProfileText{TextEncoding::kAnsi, std::move(text)};
}
std::optional<ProfileText> Utf8(std::string text) {
  return ProfileText{TextEncoding::kUtf8, std::move(text)};
}
constexpr std::nullopt_t kMissing = std::nullopt;

// A file as Notepad saves "Unicode": the FF FE mark, then UTF-16LE units.
std::string Utf16File(std::u16string_view text) {
  std::string bytes = "\xFF\xFE";
  for (char16_t unit : text) {
    bytes += static_cast<char>(unit & 0xFF);
    bytes += static_cast<char>(unit >> 8);
  }
  return bytes;
}

std::string Utf8File(std::string_view text) {
  return "\xEF\xBB\xBF" + std::string(text);
}

std::string Repeated(std::string_view piece, std::size_t count) {
  std::string s;
  for (std::size_t i = 0; i < count; ++i) s += piece;
  return s;
}

const std::string kMax(kMaxProfileValueLength, 'x');

void PrintTo(const ProfileCase& c, std::ostream* os) {
  *os << c.name;
}

class FindProfileValueTest : public testing::TestWithParam<ProfileCase> {};

TEST_P(FindProfileValueTest, ReadsTheValueAsWindowsDoes) {
  const ProfileCase& c = GetParam();
  const std::optional<ProfileText> found = FindProfileValue(c.file, c.section, c.key);
  ASSERT_EQ(found.has_value(), c.expected.has_value());
  if (!found) return;
  EXPECT_EQ(found->encoding, c.expected->encoding);
  EXPECT_EQ(found->text, c.expected->text);
}

std::string CaseName(const testing::TestParamInfo<ProfileCase>& info) {
  return info.param.name;
}

INSTANTIATE_TEST_SUITE_P(
    Lines, FindProfileValueTest,
    testing::Values(
        ProfileCase{"Crlf", "[Lang]\r\nTitle=Hello\r\n", "Lang", "Title", Ansi("Hello")},
        ProfileCase{"CrOnly", "[Lang]\rTitle=Hello\rNext=1", "Lang", "Title", Ansi("Hello")},
        ProfileCase{"LoneCrEndsValue", "[Lang]\nTitle=Hel\rlo\n", "Lang", "Title", Ansi("Hel")},
        ProfileCase{"TextAfterLoneCrIsAKey", "[Lang]\nTitle=Hel\rlo\n", "Lang", "lo", Ansi("")},
        ProfileCase{"MixedRuns", "[Lang]\n\r\n\r\rTitle=Hello", "Lang", "Title", Ansi("Hello")},
        ProfileCase{"BlanksTrimmed",
                    " \t[ Lang ]\x1a\r\n \v\fTitle \t= \x1a Hello world \x1a\t\r\n", "Lang",
                    "Title", Ansi("Hello world")},
        ProfileCase{"NoBreakSpaceKeptInValue", "[Lang]\nTitle=\xA0Hi\xA0\n", "Lang", "Title",
                    Ansi("\xA0Hi\xA0")},
        ProfileCase{"NoBreakSpaceKeptInName", "[Lang]\n\xA0Title=Hi\n", "Lang", "Title", kMissing},
        ProfileCase{"SemicolonComment", "[Lang]\n  ;Title=Hidden\nTitle=Shown", "Lang", "Title",
                    Ansi("Shown")},
        ProfileCase{"CommentedSection", "[Other]\n;[Lang]\nTitle=x", "Lang", "Title", kMissing},
        ProfileCase{"HashIsPartOfName", "[Lang]\n#Title=x\n", "Lang", "#Title", Ansi("x")},
        ProfileCase{"HashLineHidesNothing", "[Lang]\n#Title=x\n", "Lang", "Title", kMissing},
        ProfileCase{"SemicolonAfterValueIsText", "[Lang]\nTitle=Hello ;x", "Lang", "Title",
                    Ansi("Hello ;x")},
        ProfileCase{"EmptyFile", "", "Lang", "Title", kMissing}),
    CaseName);

INSTANTIATE_TEST_SUITE_P(
    Sections, FindProfileValueTest,
    testing::Values(
        ProfileCase{"NameIgnoresCase", "[LaNg]\nTitle=x", "lAnG", "Title", Ansi("x")},
        ProfileCase{"TextAfterBracketIgnored", "[Lang] old\nTitle=x", "Lang", "Title", Ansi("x")},
        ProfileCase{"NameEndsAtFirstBracket", "[La]ng]\nTitle=x", "La", "Title", Ansi("x")},
        ProfileCase{"NoClosingBracket", "[ Lang \nTitle=x", "Lang", "Title", Ansi("x")},
        ProfileCase{"EmptyName", "[]\nTitle=x", "", "Title", Ansi("x")},
        ProfileCase{"KeysBeforeFirstSection", "Title=x\n[Lang]\n", "Lang", "Title", kMissing},
        ProfileCase{"KeysBeforeFirstSectionAreNotInEmptyName", "Title=x\n[Lang]\n", "", "Title",
                    kMissing},
        ProfileCase{"KeyOfRightSection", "[A]\nTitle=1\n[B]\nTitle=2", "B", "Title", Ansi("2")},
        ProfileCase{"KeyOfOtherSectionOnly", "[A]\nTitle=1\n[B]\nOther=2", "B", "Title", kMissing},
        ProfileCase{"DuplicateSectionFirstWins", "[Lang]\nA=1\n[Other]\n[LANG]\nA=3\nB=4", "Lang",
                    "A", Ansi("1")},
        ProfileCase{"DuplicateSectionNotSearched", "[Lang]\nA=1\n[Other]\n[LANG]\nA=3\nB=4", "Lang",
                    "B", kMissing},
        ProfileCase{"NoSuchSection", "[Lang]\nTitle=x", "Other", "Title", kMissing}),
    CaseName);

INSTANTIATE_TEST_SUITE_P(
    Keys, FindProfileValueTest,
    testing::Values(
        ProfileCase{"NameIgnoresCase", "[Lang]\ntItLe=x", "Lang", "TiTlE", Ansi("x")},
        ProfileCase{"OnlyAsciiLettersFolded", "[Lang]\nTitle\xC4=x", "Lang", "Title\xE4", kMissing},
        ProfileCase{"FirstEqualsSplits", "[Lang]\nTitle = = a=b", "Lang", "Title", Ansi("= a=b")},
        ProfileCase{"EmptyValueIsFound", "[Lang]\nTitle=  \nTitle=x", "Lang", "Title", Ansi("")},
        ProfileCase{"KeyWithoutEqualsIsFound", "[Lang]\nTitle\nTitle=x", "Lang", "Title", Ansi("")},
        ProfileCase{"DuplicateKeyFirstWins", "[Lang]\nTitle=1\nTITLE=2", "Lang", "Title",
                    Ansi("1")},
        ProfileCase{"NoSuchKey", "[Lang]\nTitle=x", "Lang", "Other", kMissing},
        ProfileCase{"FileNamesEndAtNul", "[Lang\0old]\nTi\0tle=v"s, "Lang", "Ti", Ansi("v")},
        ProfileCase{"AskedNamesEndAtNul", "[Lang]\nTitle=v", "Lang\0x"s, "Title\0y"s, Ansi("v")},
        ProfileCase{"ValueEndsAtNul", "[Lang]\nTitle=Hel\0lo\nNext=1"s, "Lang", "Title",
                    Ansi("Hel")}),
    CaseName);

INSTANTIATE_TEST_SUITE_P(
    Values, FindProfileValueTest,
    testing::Values(
        ProfileCase{"DoubleQuotes", "[L]\nK= \" a \" ", "L", "K", Ansi(" a ")},
        ProfileCase{"SingleQuotes", "[L]\nK='a'", "L", "K", Ansi("a")},
        ProfileCase{"MismatchedQuotesKept", "[L]\nK=\"a'", "L", "K", Ansi("\"a'")},
        ProfileCase{"LoneQuoteKept", "[L]\nK=\"", "L", "K", Ansi("\"")},
        ProfileCase{"EmptyQuotes", "[L]\nK=\"\"", "L", "K", Ansi("")},
        ProfileCase{"DoubledQuotesLeaveOnePair", "[L]\nK=\"\"x\"\"", "L", "K", Ansi("\"x\"")},
        ProfileCase{"QuoteOnlyAtStartKept", "[L]\nK=\"a\" b", "L", "K", Ansi("\"a\" b")},
        ProfileCase{"LongValueCut", "[L]\nK=" + std::string(3000, 'x'), "L", "K", Ansi(kMax)},
        ProfileCase{"CutAfterQuotesRemoved", "[L]\nK=\"" + kMax + "\"", "L", "K", Ansi(kMax)},
        ProfileCase{"CutNotRetrimmed",
                    "[L]\nK=" + std::string(kMaxProfileValueLength - 1, 'x') + " y", "L", "K",
                    Ansi(std::string(kMaxProfileValueLength - 1, 'x') + " ")},
        ProfileCase{"AnsiCutIgnoresUtf8Sequences",
                    "[L]\nK=" + std::string(kMaxProfileValueLength - 1, 'x') + "\xC3\xA9", "L", "K",
                    Ansi(std::string(kMaxProfileValueLength - 1, 'x') + "\xC3")}),
    CaseName);

INSTANTIATE_TEST_SUITE_P(
    Encodings, FindProfileValueTest,
    testing::Values(
        ProfileCase{"Utf16", Utf16File(u"[lang]\r\ntitle = Gr\u00FC\u00DFe \u20AC\r\n"), "LANG",
                    "TITLE", Utf8("Gr\u00FC\u00DFe \u20AC")},
        ProfileCase{"Utf16NonAsciiNames", Utf16File(u"[\u00C4]\n\u00E9=1"), "\u00C4", "\u00E9",
                    Utf8("1")},
        ProfileCase{"Utf16UnitsNotBytes", Utf16File(u"[L]\nK=\u0D0A\u5B3D"), "L", "K",
                    Utf8("\u0D0A\u5B3D")},
        ProfileCase{"Utf16SurrogatePair", Utf16File(u"[L]\nK=\U0001F600"), "L", "K",
                    Utf8("\U0001F600")},
        ProfileCase{"Utf16LoneSurrogates", Utf16File(u"[L]\nK=a\xD800-\xDC00"), "L", "K",
                    Utf8("a\uFFFD-\uFFFD")},
        ProfileCase{"Utf16CrOnlyNulAndOddByte", Utf16File(u"[L]\rK=ab\0c\rX=1"sv) + "\x41", "L",
                    "K", Utf8("ab")},
        ProfileCase{"Utf16CutCountsUnits", Utf16File(u"[L]\nK=" + std::u16string(3000, u'\u00E4')),
                    "L", "K", Utf8(Repeated("\u00E4", kMaxProfileValueLength))},
        ProfileCase{"Utf16CutInsidePair",
                    Utf16File(u"[L]\nK=" + std::u16string(kMaxProfileValueLength - 1, u'a') +
                              u"\U0001F600"),
                    "L", "K", Utf8(std::string(kMaxProfileValueLength - 1, 'a') + "\uFFFD")},
        ProfileCase{"Utf16MarkOnly", "\xFF\xFE", "L", "K", kMissing},
        ProfileCase{"Utf8", Utf8File("[Lang]\nTitle=Gr\u00FC\u00DFe"), "Lang", "Title",
                    Utf8("Gr\u00FC\u00DFe")},
        ProfileCase{"Utf8CutKeepsTwoByteCharacterWhole",
                    Utf8File("[L]\nK=" + std::string(kMaxProfileValueLength - 1, 'x') + "\u00E9"),
                    "L", "K", Utf8(std::string(kMaxProfileValueLength - 1, 'x'))},
        ProfileCase{"Utf8CutKeepsThreeByteCharacterWhole",
                    Utf8File("[L]\nK=" + std::string(kMaxProfileValueLength - 2, 'x') + "\u20AC"),
                    "L", "K", Utf8(std::string(kMaxProfileValueLength - 2, 'x'))},
        ProfileCase{"Utf8CutAtCharacterBoundary", Utf8File("[L]\nK=" + kMax + "\u00E9"), "L", "K",
                    Utf8(kMax)},
        ProfileCase{"Utf8MarkOnly", "\xEF\xBB\xBF", "L", "K", kMissing}),
    CaseName);

}  // namespace
