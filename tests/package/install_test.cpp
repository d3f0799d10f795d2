// The installer end to end: silent installs in both languages, into the
// default folder and into a given one, the installed launcher started, and
// reinstalling and uninstalling around the user's own files.

#include "installer_fixture.h"
#include "launcher_process.h"
#include "ui/error.h"
#include "windows_probe.h"

#include <gtest/gtest.h>

namespace test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

const std::wstring kEnglishTitle = std::wstring(L"Marovex Disc Suite ") + MAROVEX_PRODUCT_VERSION;
// "Marovex 光盘套件" and the version.
const std::wstring kChineseTitle =
    std::wstring(L"Marovex \u5149\u76D8\u5957\u4EF6 ") + MAROVEX_PRODUCT_VERSION;

struct InstallCase {
  const char* name;
  std::wstring switches;  // before /D=
  bool givenFolder;       // with /D=, else the default folder
  bool chinese;
  std::wstring title;
};

const InstallCase kInstallCases[] = {
    {"default folder, English", L"/S", false, false, kEnglishTitle},
    {"given folder, English", L"/S", true, false, kEnglishTitle},
    {"default folder, Chinese", L"/S /LANG=zh-CN", false, true, kChineseTitle},
};

TEST_F(InstallerTest, SilentInstallLaysOutTheSuiteAndItsLauncherStarts) {
  // The Chinese file must show right on a Western code page.
  ASSERT_NE(::GetACP(), 936u);
  for (const InstallCase& c : kInstallCases) {
    SCOPED_TRACE(c.name);
    const fs::path folder = c.givenFolder ? GivenFolder() : DefaultFolder();
    const std::wstring switches =
        c.givenFolder ? c.switches + L" /D=" + folder.wstring() : c.switches;
    ASSERT_EQ(Install(switches), 0u);
    ExpectInstalled(folder, c.chinese);
    {
      LauncherProcess launcher(folder / L"Marovex.exe");
      const HWND window = launcher.WaitForVisibleMainWindow(20s);
      ASSERT_TRUE(window);
      EXPECT_EQ(WindowText(window), c.title);
    }  // ends the launcher
    ASSERT_EQ(UninstallInPlace(folder), 0u);
    ExpectNothingInstalledIn(folder);
    EXPECT_FALSE(fs::exists(folder));
  }
}

// A value of the winget installer manifest written beside the installer
// (packaging/release.py writes each as a JSON string, valid YAML).
std::wstring WingetInstallerValue(const fs::path& packages, const std::string& name) {
  const std::string manifest = ReadBytes(packages / L"Marovex.DiscSuite.installer.yaml");
  const std::string key = "\n" + name + ": \"";
  const auto at = manifest.find(key);
  if (at == std::string::npos) return {};
  const auto start = at + key.size();
  return ui::WideFromUtf8(manifest.substr(start, manifest.find('"', start) - start));
}

// winget finds the installed suite by the manifest's product code: the key of
// the uninstall entry the installer writes.
TEST_F(InstallerTest, TheWingetProductCodeIsTheUninstallEntrysKey) {
  const std::wstring code = WingetInstallerValue(Installer().parent_path(), "ProductCode");
  ASSERT_FALSE(code.empty());
  ASSERT_EQ(Install(L"/S"), 0u);
  EXPECT_TRUE(UninstallEntryExists());
  EXPECT_EQ(std::wstring(kUninstallKey),
            L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\" + code);
  EXPECT_EQ(UninstallText(L"DisplayVersion"),
            WingetInstallerValue(Installer().parent_path(), "PackageVersion"));
  ASSERT_EQ(UninstallInPlace(DefaultFolder()), 0u);
}

TEST_F(InstallerTest, ReinstallAndUninstallKeepTheUsersFiles) {
  const fs::path folder = DefaultFolder();
  ASSERT_EQ(Install(L"/S"), 0u);
  // A translator's extra file, a note of the user's and an edited text.
  const fs::path extraLanguage = folder / L"lang" / L"MAIN-marovex.de.txt";
  const fs::path note = folder / L"my notes.txt";
  WriteBytes(extraLanguage, "[main]\r\ntitle=Marovex Disc-Suite\r\n");
  WriteBytes(note, "mine");
  WriteBytes(folder / L"lang" / L"MAIN-marovex.txt", "edited");

  ASSERT_EQ(Install(L"/S"), 0u);
  FileTree expected = ExpectedFiles(false);
  expected[L"lang/MAIN-marovex.de.txt"] = ReadBytes(extraLanguage);
  expected[L"my notes.txt"] = "mine";
  EXPECT_TRUE(InstalledFiles(folder) == expected) << "installed files replaced, user's kept";
  EXPECT_EQ(UninstallEntriesNamed(kDisplayName), 1);
  EXPECT_EQ(UninstallText(L"InstallLocation"), folder.wstring());

  // Edited or not, what the installer put there goes.
  WriteBytes(folder / L"ui" / L"marovex" / L"MAIN.bmp", "edited");
  // As Windows' own uninstall does it: the quiet command line of the entry.
  const auto quiet = UninstallText(L"QuietUninstallString");
  ASSERT_TRUE(quiet);
  ASSERT_EQ(RunToTheEnd(*quiet, 120s), 0u);
  ExpectNothingInstalledIn(folder);
  EXPECT_EQ(ReadBytes(note), "mine");
  EXPECT_TRUE(fs::is_regular_file(extraLanguage));
  EXPECT_FALSE(fs::exists(folder / L"ui")) << "an emptied folder of the installer's stays";
}

}  // namespace
}  // namespace test
