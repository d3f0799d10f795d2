// The language-file reader against the private-profile reader of the system it
// runs on (under Wine, Wine's GetPrivateProfileStringA), in this same process: one
// table of small files and lookups, each read both ways.
//
// FindProfileValue follows Windows. Where Wine's reader answers otherwise, the
// case stays in the table marked `expectWineDiffers`, with the reason, and the
// test checks that the answers still differ: a case that starts to agree is
// reported, so the list of differences cannot silently go stale. On Windows
// itself every case is expected to agree.

#include "Global.h"
#include "core/profile_reader.h"
#include "win32/handles.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>

namespace {

namespace fs = std::filesystem;
using namespace std::literals;

struct ProfileCase {
  const char* name;
  std::string file;
  std::string section;
  std::string key;
  bool expectWineDiffers = false;
  const char* why = "";  // why Wine's reader answers otherwise
};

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

const std::string kLong(3000, 'x');

// The rules of the reader, a case each. Texts in files with a mark are Western
// European, so that the ANSI code page keeps them in the ANSI answers.
const ProfileCase kCases[] = {
    // Lines
    {"Crlf", "[Lang]\r\nTitle=Hello\r\n", "Lang", "Title"},
    {"CrOnly", "[Lang]\rTitle=Hello\rNext=1", "Lang", "Title"},
    {"LoneCrEndsValue", "[Lang]\nTitle=Hel\rlo\n", "Lang", "Title"},
    {"TextAfterLoneCrIsALine", "[Lang]\nTitle=Hel\rlo=v\n", "Lang", "lo"},
    {"MixedRuns", "[Lang]\n\r\n\r\rTitle=Hello", "Lang", "Title"},
    {"BlanksTrimmed", " \t[ Lang ]\x1a\r\n \v\fTitle \t= \x1a Hello world \x1a\t\r\n", "Lang",
     "Title"},
    {"NoBreakSpaceKeptInValue", "[Lang]\nTitle=\xA0Hi\xA0\n", "Lang", "Title"},
    {"NoBreakSpaceKeptInName", "[Lang]\n\xA0Title=Hi\n", "Lang", "Title"},
    {"SemicolonComment", "[Lang]\n  ;Title=Hidden\nTitle=Shown", "Lang", "Title"},
    {"CommentedSection", "[Other]\n;[Lang]\nTitle=x", "Lang", "Title"},
    {"HashIsPartOfName", "[Lang]\n#Title=x\n", "Lang", "#Title"},
    {"HashLineHidesNothing", "[Lang]\n#Title=x\n", "Lang", "Title"},
    {"SemicolonAfterValueIsText", "[Lang]\nTitle=Hello ;x", "Lang", "Title"},
    {"EmptyFile", "", "Lang", "Title"},
    // Sections
    {"SectionIgnoresCase", "[LaNg]\nTitle=x", "lAnG", "Title"},
    {"TextAfterBracketIgnored", "[Lang] old\nTitle=x", "Lang", "Title"},
    {"KeysBeforeFirstSection", "Title=x\n[Lang]\n", "Lang", "Title"},
    {"KeyOfRightSection", "[A]\nTitle=1\n[B]\nTitle=2", "B", "Title"},
    {"KeyOfOtherSectionOnly", "[A]\nTitle=1\n[B]\nOther=2", "B", "Title"},
    {"DuplicateSectionFirstWins", "[Lang]\nA=1\n[Other]\n[LANG]\nA=3\nB=4", "Lang", "A"},
    {"DuplicateSectionNotSearched", "[Lang]\nA=1\n[Other]\n[LANG]\nA=3\nB=4", "Lang", "B"},
    {"NoSuchSection", "[Lang]\nTitle=x", "Other", "Title"},
    // Keys
    {"KeyIgnoresCase", "[Lang]\ntItLe=x", "Lang", "TiTlE"},
    {"OnlyAsciiLettersFolded", "[Lang]\nTitle\xC4=x", "Lang", "Title\xE4"},
    {"FirstEqualsSplits", "[Lang]\nTitle = = a=b", "Lang", "Title"},
    {"EmptyValueIsFound", "[Lang]\nTitle=  \nTitle=x", "Lang", "Title"},
    {"DuplicateKeyFirstWins", "[Lang]\nTitle=1\nTITLE=2", "Lang", "Title"},
    {"NoSuchKey", "[Lang]\nTitle=x", "Lang", "Other"},
    {"FileNamesEndAtNul", "[Lang\0old]\nTi\0tle=v"s, "Lang", "Ti"},
    {"AskedNamesEndAtNul", "[Lang]\nTitle=v", "Lang\0x"s, "Title\0y"s},
    {"ValueEndsAtNul", "[Lang]\nTitle=Hel\0lo\nNext=1"s, "Lang", "Title"},
    // Values
    {"DoubleQuotes", "[L]\nK= \" a \" ", "L", "K"},
    {"SingleQuotes", "[L]\nK='a'", "L", "K"},
    {"MismatchedQuotesKept", "[L]\nK=\"a'", "L", "K"},
    {"LoneQuoteKept", "[L]\nK=\"", "L", "K"},
    {"EmptyQuotes", "[L]\nK=\"\"", "L", "K"},
    {"DoubledQuotesLeaveOnePair", "[L]\nK=\"\"x\"\"", "L", "K"},
    {"QuoteOnlyAtStartKept", "[L]\nK=\"a\" b", "L", "K"},
    {"LongValueCut", "[L]\nK=" + kLong, "L", "K"},
    {"CutNotRetrimmed", "[L]\nK=" + std::string(2046, 'x') + " y", "L", "K"},
    {"AnsiCutIgnoresUtf8Sequences", "[L]\nK=" + std::string(2046, 'x') + "\xC3\xA9", "L", "K"},
    // Encodings
    {"Utf16", Utf16File(u"[lang]\r\ntitle = Gr\u00FC\u00DFe\r\n"), "LANG", "TITLE"},
    {"Utf16CrOnlyNulAndOddByte", Utf16File(u"[L]\rK=ab\0c\rX=1"sv) + "\x41", "L", "K"},
    {"Utf16CutCountsUnits", Utf16File(u"[L]\nK=" + std::u16string(3000, u'\u00E4')), "L", "K"},
    {"Utf16UnitsNotBytes", Utf16File(u"[L]\nK=\u0D0A\u5B3D"), "L", "K"},
    {"Utf16MarkOnly", "\xFF\xFE", "L", "K"},
    {"Utf8", Utf8File("[Lang]\nTitle=Gr\u00FC\u00DFe"), "Lang", "Title"},
    {"Utf8Cut", Utf8File("[L]\nK=" + std::string(3000, 'x')), "L", "K"},
    {"Utf8MarkOnly", "\xEF\xBB\xBF", "L", "K"},

    // Known differences: Wine 8.0's reader answers otherwise than Windows (and
    // FindProfileValue) for these files, for the reason given with each.
    {"SectionEndsAtFirstBracket", "[La]ng]\nTitle=x", "La", "Title", true,
     "Wine ends a section name at the last ']' of its line, Windows at the first"},
    {"NoClosingBracket", "[ Lang \nTitle=x", "Lang", "Title", true,
     "Wine skips a section line without ']', Windows takes the rest of the line as its name"},
    {"EmptySectionName", "[]\nTitle=x", "", "Title", true,
     "Wine does not find the keys of a section named \"[]\" by the name \"\""},
    {"KeysBeforeFirstSectionAreNotInEmptyName", "Title=x\n[Lang]\n", "", "Title", true,
     "Wine files keys before the first section under the name \"\", Windows ignores them"},
    {"KeyWithoutEqualsIsFound", "[Lang]\nTitle\nTitle=x", "Lang", "Title", true,
     "Wine answers the default for a key line without '=', Windows finds the key with empty text"},
    {"CutAfterQuotesRemoved", "[L]\nK=\"" + std::string(2047, 'x') + "\"", "L", "K", true,
     "Wine cuts a quoted value to the buffer before it removes the opening quote, so the quote "
     "takes a character of it"},
    {"Utf8CutKeepsTwoByteCharacterWhole", Utf8File("[L]\nK=" + std::string(2046, 'x') + "\u00E9"),
     "L", "K", true,
     "Wine converts a UTF-8 file to UTF-16 first and cuts to 2047 characters, Windows cuts its "
     "bytes to 2047 without splitting a character"},
    {"Utf8CutKeepsThreeByteCharacterWhole", Utf8File("[L]\nK=" + std::string(2045, 'x') + "\u20AC"),
     "L", "K", true, "as above, with a character of three bytes"},
};

std::string ToAnsiCodePage(std::wstring_view text) {
  if (text.empty()) return {};
  const int size = static_cast<int>(text.size());
  std::string bytes(
      ::WideCharToMultiByte(CP_ACP, 0, text.data(), size, nullptr, 0, nullptr, nullptr), '\0');
  ::WideCharToMultiByte(CP_ACP, 0, text.data(), size, bytes.data(), static_cast<int>(bytes.size()),
                        nullptr, nullptr);
  return bytes;
}

// The text both readers answer for what is missing.
const std::string kDefault = ToAnsiCodePage(kDefaultLangText);

// A value for a failure message: long ones by their ends and length.
std::string Shown(const std::string& value) {
  const std::string shown = value.size() <= 40
                                ? value
                                : value.substr(0, 8) + "..." + value.substr(value.size() - 8) +
                                      " (" + std::to_string(value.size()) + " bytes)";
  return testing::PrintToString(shown);
}

bool UnderWine() {
  return ::GetProcAddress(::GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr;
}

bool HasMark(std::string_view file) {
  return file.starts_with("\xFF\xFE") || file.starts_with("\xEF\xBB\xBF");
}

class ProfileDifferential : public testing::Test {
 protected:
  const std::wstring folderName = L"profile-test-" + std::to_wstring(::GetCurrentProcessId());
  fs::path folder;

  void SetUp() override {
    std::wstring exe(32768, L'\0');
    exe.resize(::GetModuleFileNameW(nullptr, exe.data(), static_cast<DWORD>(exe.size())));
    folder = fs::path(exe).parent_path() / folderName;
    ASSERT_TRUE(fs::create_directory(folder));
  }
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(folder, ignored);
  }

  // Both answers, in ANSI bytes as a GetPrivateProfileStringA caller sees them.
  // Each case has a file of its own: the system's reader may keep files it read.
  struct Answers {
    std::string system;
    std::string ours;
  };
  Answers Read(std::size_t index) {
    const ProfileCase& c = kCases[index];
    const std::wstring fileName = std::to_wstring(index) + L".ini";
    const fs::path path = folder / fileName;
    {
      const ui::OwnedHandle file(::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr,
                                               CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
      DWORD written = 0;
      EXPECT_TRUE(file && ::WriteFile(file.Get(), c.file.data(), static_cast<DWORD>(c.file.size()),
                                      &written, nullptr))
          << c.name;
    }
    char buffer[2048];
    const DWORD length =
        ::GetPrivateProfileStringA(c.section.c_str(), c.key.c_str(), kDefault.c_str(), buffer,
                                   sizeof buffer, ToAnsiCodePage(path.wstring()).c_str());
    Answers answers{std::string(buffer, length), {}};
    if (HasMark(c.file)) {
      answers.ours = ToAnsiCodePage(ReadLangText(folderName + L"/" + fileName, c.section, c.key));
    } else {
      // ANSI bytes compare directly.
      const auto found = marovex::FindProfileValue(c.file, c.section, c.key);
      answers.ours = found ? found->text : kDefault;
    }
    return answers;
  }
};

TEST_F(ProfileDifferential, AnswersAsTheSystemsReader) {
  for (std::size_t i = 0; i < std::size(kCases); ++i) {
    if (kCases[i].expectWineDiffers && UnderWine()) continue;
    const Answers answers = Read(i);
    EXPECT_TRUE(answers.ours == answers.system)
        << kCases[i].name << ": ours " << Shown(answers.ours) << ", the system's "
        << Shown(answers.system);
  }
}

TEST_F(ProfileDifferential, KnownDifferencesOfWineStillDiffer) {
  if (!UnderWine()) GTEST_SKIP() << "not running under Wine";
  for (std::size_t i = 0; i < std::size(kCases); ++i) {
    if (!kCases[i].expectWineDiffers) continue;
    const Answers answers = Read(i);
    EXPECT_TRUE(answers.ours != answers.system)
        << kCases[i].name << " now reads " << Shown(answers.ours)
        << " under Wine as well: it is no longer a known difference (" << kCases[i].why << ")";
  }
}

}  // namespace
