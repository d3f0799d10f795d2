// marovex-check.exe as staged beside the launcher: texts measured with GDI in
// the launcher's fonts, checked against what the launcher itself shows.

#include "launcher_process.h"
#include "ui/error.h"
#include "win32/handles.h"
#include "windows_probe.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <utility>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

struct CheckerRun {
  DWORD exitCode = 0;
  std::string out;
  std::string err;
};

std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void WriteText(const fs::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

ui::OwnedHandle InheritableFile(const fs::path& path) {
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  return ui::OwnedHandle(::CreateFileW(path.c_str(), GENERIC_WRITE,
                                       FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                       &inherit, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
}

// Runs the checker of `install` on `arguments`, its output into files of the
// install folder (left there: Wine's console host may hold them a moment
// longer, and the folder goes at the end of the test), and waits for it to end.
CheckerRun RunChecker(const fs::path& install, const std::wstring& arguments) {
  static int runs = 0;
  const std::wstring runNumber = std::to_wstring(++runs);
  const fs::path outPath = install / (L"check-out-" + runNumber + L".txt");
  const fs::path errPath = install / (L"check-err-" + runNumber + L".txt");
  CheckerRun run;
  {
    const ui::OwnedHandle out = InheritableFile(outPath), err = InheritableFile(errPath);
    EXPECT_TRUE(out && err);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = nullptr;
    startup.hStdOutput = out.Get();
    startup.hStdError = err.Get();
    std::wstring commandLine =
        L"\"" + (install / L"marovex-check.exe").wstring() + L"\" " + arguments;
    PROCESS_INFORMATION process{};
    if (!::CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW,
                          nullptr, install.c_str(), &startup, &process)) {
      ADD_FAILURE() << "marovex-check.exe did not start: " << ::GetLastError();
      return run;
    }
    const ui::OwnedHandle processHandle(process.hProcess), thread(process.hThread);
    if (::WaitForSingleObject(process.hProcess, 60000) != WAIT_OBJECT_0) {
      ::TerminateProcess(process.hProcess, 99);
      ::WaitForSingleObject(process.hProcess, 10000);
      ADD_FAILURE() << "marovex-check.exe did not end within a minute";
    }
    ::GetExitCodeProcess(process.hProcess, &run.exitCode);
  }
  run.out = ReadText(outPath);
  run.err = ReadText(errPath);
  return run;
}

int LineOf(const std::string& text, const std::string& needle) {
  const std::size_t at = text.find(needle);
  EXPECT_NE(at, std::string::npos) << needle;
  return 1 + static_cast<int>(
                 std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(at), '\n'));
}

class CheckerExe : public testing::Test {
 protected:
  test::InstallFolder install;
  fs::path MainFile() const { return install.Path() / L"lang" / L"MAIN-marovex.txt"; }

  // Replaces the value of `key` in the staged MAIN-marovex.txt; returns its line.
  int SetValue(const std::string& key, const std::string& value) {
    std::string text = ReadText(MainFile());
    const std::size_t at = text.find("\n" + key + "=");
    EXPECT_NE(at, std::string::npos) << key;
    const std::size_t end = text.find_first_of("\r\n", at + 1);
    text.replace(at + 1, end - at - 1, key + "=" + value);
    WriteText(MainFile(), text);
    return LineOf(text, "\n" + key + "=") + 1;
  }
  std::string MainPath() const { return (fs::path(L"lang") / L"MAIN-marovex.txt").string(); }
};

// What the sample skin is told: its link row gives the links' pointed-at red
// 3.2 : 1 (pure red reads 4 : 1 at best, on white), one warning a link.
std::string SampleSkinWarnings() {
  std::string lines;
  for (const auto& [link, columns] : {std::pair{"lb_about", "260-317"},
                                      {"lb_Help", "318-381"},
                                      {"lb_checknew", "382-474"},
                                      {"lb_www", "496-680"}}) {
    lines += std::string("ui\\marovex\\MAIN.bmp: warning: the background under ") + link +
             " gives the link's red (while pointed at) 3.2 : 1 (x " + columns +
             ", y 496-508 of the picture); links need 4.5 : 1, and keep their colours on any "
             "background [low-link-contrast]\n";
  }
  return lines;
}

// No errors, and no warnings but the sample skin's red links.
TEST_F(CheckerExe, TheStagedInstallHasNoErrorsWithItsTextsMeasured) {
  const CheckerRun run = RunChecker(install.Path(), L"");
  EXPECT_EQ(run.exitCode, 0u) << run.out;
  EXPECT_EQ(run.out, SampleSkinWarnings() + "marovex-check: 0 errors, 4 warnings\n");
  EXPECT_EQ(run.err, "");  // no word of skipped fit checks: this build measures
}

TEST_F(CheckerExe, FindsCaptionsDescriptionsAndHeadersTooLongForTheirBoxes) {
  const int about = SetValue("lb_about", "About Marovex and its makers");
  const int info = SetValue("lb_Content_lyrant",
                            "Copies the tracks of an audio CD to your computer as WAV, MP3, FLAC "
                            "or OGG files, with the track names looked up for you, the cover art "
                            "fetched, the levels evened out, the gaps between the tracks kept as "
                            "they are on the disc and a playlist written beside them.");
  const int header = SetValue("lb_title_kinvar", "DVD Video Ripper and Converter Deluxe");
  const int www = SetValue("lb_www", "https://www.example.com/marovex/disc-suite/home");

  const CheckerRun run = RunChecker(install.Path(), L"lang\\..");
  EXPECT_EQ(run.exitCode, 1u);
  const std::string path = MainPath();
  const auto has = [&](int line, const std::string& rest) {
    const std::string start = path + ":" + std::to_string(line) + ": error: ";
    EXPECT_NE(run.out.find(start), std::string::npos) << start << "\n" << run.out;
    EXPECT_NE(run.out.find(rest), std::string::npos) << rest << "\n" << run.out;
  };
  has(about, "it runs over lb_Help [link-too-long]");
  // Far too long at 96 dpi is too long at every scale: one finding names them all.
  has(about, "'lb_about' does not fit at 100 %, 125 %, 150 %, 175 % and 200 %: at 100 % it is ");
  has(info,
      "lines in lb_Info (425 x 39 pixels), which shows 3 lines, so the rest is cut "
      "[description-too-long]");
  has(header,
      "lines in lb_Header (257 x 21 pixels), which shows 1 line, so the rest is cut "
      "[header-too-long]");
  has(www, "it is cut at the window's right edge [link-too-long]");
  EXPECT_NE(run.out.find(SampleSkinWarnings()), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("marovex-check: 4 errors, 4 warnings\n"), std::string::npos) << run.out;
}

// Letters grow in steps of whole pixels, not as the boxes do: in Tahoma "About
// Maro" fits the 58 pixels up to lb_Help at 96 dpi but not the 73 at 120.
TEST_F(CheckerExe, FindsACaptionThatFitsAt96DpiButNotAtALargerScale) {
  const int about = SetValue("lb_about", "About Maro");
  const CheckerRun run = RunChecker(install.Path(), L"--lang lang");
  EXPECT_EQ(run.exitCode, 1u) << run.out;
  const std::string start =
      MainPath() + ":" + std::to_string(about) + ": error: 'lb_about' does not fit at 125 %";
  EXPECT_NE(run.out.find(start), std::string::npos) << start << "\n" << run.out;
  EXPECT_NE(run.out.find("pixels wide where 73 fit up to lb_Help, so it runs over lb_Help "
                         "[link-too-long]\n"),
            std::string::npos)
      << run.out;
  EXPECT_EQ(run.out.find("100 %"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("marovex-check: 1 error, 0 warnings\n"), std::string::npos) << run.out;
}

TEST_F(CheckerExe, MeasuresALinkCaptionAsWideAsTheLauncherShowsIt) {
  SetValue("lb_about", "About Marovex and its makers");
  const CheckerRun run = RunChecker(install.Path(), L"--lang lang");
  std::smatch width;
  ASSERT_TRUE(std::regex_search(
      run.out, width,
      std::regex("'lb_about' does not fit at 100 %[^:]*: (at 100 % )?it is ([0-9]+) pixels wide")))
      << run.out;

  test::LauncherProcess launcher(install.Exe());
  const HWND window = launcher.WaitForVisibleMainWindow();
  ASSERT_NE(window, nullptr);
  // The about link is the leftmost link label.
  LONG left = LONG_MAX, shownWidth = 0;
  test::WaitUntil([&] {
    for (HWND child = ::FindWindowExW(window, nullptr, nullptr, nullptr); child;
         child = ::FindWindowExW(window, child, nullptr, nullptr)) {
      for (HWND link = ::FindWindowExW(child, nullptr, L"MarovexLinkLabel", nullptr); link;
           link = ::FindWindowExW(child, link, L"MarovexLinkLabel", nullptr)) {
        RECT rect{};
        ::GetWindowRect(link, &rect);
        if (rect.left < left) left = rect.left, shownWidth = rect.right - rect.left;
      }
    }
    return shownWidth > 0;
  });
  EXPECT_EQ(std::to_string(shownWidth), width[2].str());
}

}  // namespace
