#include "Global.h"
#include "win32/handles.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>

namespace {

namespace fs = std::filesystem;

fs::path ExeFolder() {
  std::wstring path(32768, L'\0');
  path.resize(::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size())));
  return fs::path(path).parent_path();
}

// Replaces the file's contents with `bytes`.
bool WriteBytes(const fs::path& file, std::string_view bytes) {
  const ui::OwnedHandle handle(::CreateFileW(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                             FILE_ATTRIBUTE_NORMAL, nullptr));
  DWORD written = 0;
  return handle &&
         ::WriteFile(handle.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written,
                     nullptr) &&
         written == bytes.size();
}

// A file as Notepad saves "Unicode": the FF FE mark, then UTF-16LE units.
std::string Utf16File(std::wstring_view text) {
  std::string bytes = "\xFF\xFE";
  for (wchar_t unit : text) {
    bytes += static_cast<char>(unit & 0xFF);
    bytes += static_cast<char>(unit >> 8);
  }
  return bytes;
}

std::wstring FromAnsiCodePage(std::string_view bytes) {
  std::wstring text(bytes.size(), L'\0');
  text.resize(::MultiByteToWideChar(CP_ACP, 0, bytes.data(), static_cast<int>(bytes.size()),
                                    text.data(), static_cast<int>(text.size())));
  return text;
}

// Makes `folder` the current folder for one scope.
class CurrentFolder {
 public:
  explicit CurrentFolder(const fs::path& folder) { fs::current_path(folder); }
  ~CurrentFolder() {
    std::error_code ignored;
    fs::current_path(previous_, ignored);
  }
  CurrentFolder(const CurrentFolder&) = delete;
  CurrentFolder& operator=(const CurrentFolder&) = delete;

 private:
  const fs::path previous_ = fs::current_path();
};

const std::wstring kDefault(kDefaultLangText);
// "Disc tools" in Chinese.
constexpr std::wstring_view kChinese = L"\u5149\u76D8\u5DE5\u5177";

// Each test works in a folder of its own beside the test exe, which stands for
// the launcher's exe here.
class LangText : public testing::Test {
 protected:
  const std::wstring folderName = L"lang-test-" + std::to_wstring(::GetCurrentProcessId());
  const fs::path folder = ExeFolder() / folderName;
  const fs::path file = folder / L"MAIN-marovex.txt";
  // As the program names its files: relative to the exe, with forward slashes.
  const std::wstring relativeName = folderName + L"/MAIN-marovex.txt";

  void SetUp() override { ASSERT_TRUE(fs::create_directory(folder)); }
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(folder, ignored);
  }

  std::wstring Read(std::string_view section = "Lang", std::string_view key = "Title") const {
    return ReadLangText(relativeName, section, key);
  }
};

TEST_F(LangText, LooksTheValueUpInTheFile) {
  const struct {
    const char* what;
    std::string file;
    const char* section;
    const char* key;
    std::wstring expected;
  } cases[] = {
      {"found", "[Lang]\r\nTitle=Disc Suite\r\n", "Lang", "Title", L"Disc Suite"},
      {"no such section", "[Lang]\r\nTitle=Disc Suite\r\n", "Other", "Title", kDefault},
      {"no such key", "[Lang]\r\nTitle=Disc Suite\r\n", "Lang", "Other", kDefault},
      {"empty value", "[Lang]\r\nTitle=\r\n", "Lang", "Title", L""},
      {"UTF-8 with mark", "\xEF\xBB\xBF[Lang]\r\nTitle=\u5149\u76D8\u5DE5\u5177\r\n", "Lang",
       "Title", std::wstring(kChinese)},
      {"UTF-16LE with mark", Utf16File(L"[Lang]\r\nTitle=" + std::wstring(kChinese) + L"\r\n"),
       "Lang", "Title", std::wstring(kChinese)},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(WriteBytes(file, c.file)) << c.what;
    EXPECT_EQ(Read(c.section, c.key), c.expected) << c.what;
  }
}

TEST_F(LangText, AFileWithoutAMarkIsConvertedFromTheAnsiCodePage) {
  // 0xE9 alone is no UTF-8; C3 A9 would be UTF-8 but is ANSI text in such a file.
  const std::string value = "Caf\xE9 \xC3\xA9";
  ASSERT_TRUE(WriteBytes(file, "[Lang]\r\nTitle=" + value + "\r\n"));
  EXPECT_EQ(Read(), FromAnsiCodePage(value));
}

TEST_F(LangText, AMissingFileOrAFolderInItsPlaceGivesTheDefault) {
  EXPECT_EQ(Read(), kDefault);  // nothing there yet
  ASSERT_TRUE(fs::create_directory(file));
  EXPECT_EQ(Read(), kDefault);
  EXPECT_EQ(ReadLangText(folderName + L"/no-such-folder/MAIN-marovex.txt", "Lang", "Title"),
            kDefault);
}

TEST_F(LangText, EveryCallReadsTheFileAgain) {
  ASSERT_TRUE(WriteBytes(file, "[Lang]\r\nTitle=one\r\n"));
  EXPECT_EQ(Read(), L"one");
  ASSERT_TRUE(WriteBytes(file, "[Lang]\r\nTitle=two\r\n"));
  EXPECT_EQ(Read(), L"two");
  ASSERT_TRUE(fs::remove(file));
  EXPECT_EQ(Read(), kDefault);
}

TEST_F(LangText, IsReadBesideTheExeNotInTheCurrentFolder) {
  // The current folder holds a file of the same relative name, with another text.
  const fs::path elsewhere = folder / L"elsewhere";
  ASSERT_TRUE(fs::create_directories(elsewhere / folderName));
  ASSERT_TRUE(WriteBytes(elsewhere / folderName / L"MAIN-marovex.txt", "[Lang]\r\nTitle=cwd\r\n"));
  ASSERT_TRUE(WriteBytes(file, "[Lang]\r\nTitle=exe\r\n"));

  const CurrentFolder inElsewhere(elsewhere);
  EXPECT_EQ(Read(), L"exe");
  ASSERT_TRUE(fs::remove(file));
  EXPECT_EQ(Read(), kDefault);
}

TEST_F(LangText, AFileOpenElsewhereIsReadUnlessItIsLocked) {
  ASSERT_TRUE(WriteBytes(file, "[Lang]\r\nTitle=open\r\n"));
  const struct {
    const char* holder;
    DWORD access;
    DWORD sharing;
    std::wstring expected;
  } cases[] = {
      {"an editor, writing", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
       L"open"},
      {"a program that may delete it", GENERIC_READ | DELETE,
       FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, L"open"},
      {"a program sharing nothing", GENERIC_READ, 0, kDefault},
  };
  for (const auto& c : cases) {
    const ui::OwnedHandle held(::CreateFileW(file.c_str(), c.access, c.sharing, nullptr,
                                             OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    ASSERT_TRUE(held) << c.holder;
    EXPECT_EQ(Read(), c.expected) << c.holder;
  }
}

TEST_F(LangText, ALargeFileIsReadToItsEnd) {
  // Far more than one read of a language file takes in, with the key last.
  for (const std::size_t padding : {std::size_t{100'000}, std::size_t{1'000'000}}) {
    const std::string comments(padding, ';');
    ASSERT_TRUE(WriteBytes(file, "[Lang]\r\n" + comments + "\r\nTitle=at the end\r\n"));
    EXPECT_EQ(Read(), L"at the end") << padding;
  }
}

TEST_F(LangText, FilesOverTheSizeLimitCountAsMissing) {
  const struct {
    std::size_t size;
    std::wstring expected;
  } cases[] = {
      {kMaxLangFileSize, L"big"},
      {kMaxLangFileSize + 1, kDefault},
  };
  for (const auto& c : cases) {
    // The value comes first; the rest of the file is NUL bytes.
    ASSERT_TRUE(WriteBytes(file, "[Lang]\r\nTitle=big\r\n"));
    std::error_code error;
    fs::resize_file(file, c.size, error);
    ASSERT_FALSE(error) << c.size;
    EXPECT_EQ(Read(), c.expected) << c.size;
  }
}

}  // namespace
