#include "bitmaps.h"
#include "launcher_process.h"
#include "windows_probe.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

fs::path SourceFolder() {
  wchar_t path[MAX_PATH * 4];
  const DWORD length = ::GetModuleFileNameW(nullptr, path, MAX_PATH * 4);
  return (fs::path(std::wstring(path, length)).parent_path() / MAROVEX_SOURCE_FROM_TESTS)
      .lexically_normal();
}

// Where the pictures sit in the client area (the background lies 2 pixels higher).
struct Area {
  int left, top, width, height;
};
constexpr Area kBackground{0, -2, 681, 521};
constexpr Area kLyrant{89, 158, 160, 145};
constexpr Area kHalvor{90, 303, 155, 138};
constexpr Area kKinvar{428, 158, 156, 145};
constexpr Area kSoneva{255, 158, 156, 144};
constexpr Area kIcon{90, 86, 79, 75};
constexpr Area kDecoration{475, 494, 15, 13};
// The texts' boxes, with the 3 pixels around them that a backing takes where
// the skin under them would leave the text unreadable.
constexpr Area kHeader{189, 83, 263, 27};
constexpr Area kInfo{189, 110, 431, 45};
constexpr Area kLinkRow{250, 494, 431, 13};  // the links size themselves to their captions
constexpr Area kCovered[] = {kLyrant, kHalvor, kKinvar, kSoneva,  kIcon,
                             kDecoration, kHeader, kInfo, kLinkRow};

bool Inside(const Area& area, int x, int y) {
  return x >= area.left && x < area.left + area.width && y >= area.top &&
         y < area.top + area.height;
}

class LauncherWindow : public testing::Test {
 protected:
  // The pointer starts away from the window, so no hover state mixes in.
  void SetUp() override { test::MoveMouse({1, 1}); }

  test::InstallFolder install;
  fs::path Skin() const { return install.Path() / L"ui" / L"marovex"; }

  HWND Start(test::LauncherProcess& launcher) {
    const HWND window = launcher.WaitForVisibleMainWindow();
    if (window) ::WaitForInputIdle(launcher.Handle(), 5000);
    return window;
  }

  // The client area once painting has settled (unchanged for a while).
  static test::Capture SettledClient(HWND window) {
    test::Capture last = Client(window);
    auto since = std::chrono::steady_clock::now();
    test::WaitUntil(
        [&] {
          test::Capture now = Client(window);
          if (now.pixels != last.pixels) {
            last = std::move(now);
            since = std::chrono::steady_clock::now();
          }
          return std::chrono::steady_clock::now() - since > 250ms;
        },
        5s);
    return last;
  }

  static test::Capture Client(HWND window) {
    const test::WindowState state = test::ReadState(window);
    const RECT rect{state.clientOrigin.x, state.clientOrigin.y,
                    state.clientOrigin.x + state.clientSize.cx,
                    state.clientOrigin.y + state.clientSize.cy};
    return test::CaptureScreen(rect);
  }

  // The share of sampled pixels of `area` that differ from `picture`, skipping
  // rows above `fromRow` of the picture (covered by another control).
  static double Mismatch(const test::Capture& client, const Area& area,
                         const test::Capture& picture, int fromRow = 0) {
    int compared = 0, different = 0;
    for (int y = fromRow; y < area.height; y += 3) {
      for (int x = 0; x < area.width; x += 3) {
        const int cx = area.left + x, cy = area.top + y;
        if (cy < 0 || cy >= client.height) continue;
        ++compared;
        if (client.At(cx, cy) != picture.At(x, y)) ++different;
      }
    }
    return compared ? static_cast<double>(different) / compared : 1.0;
  }

  // Same for the background, where no control covers it.
  static double BackgroundMismatch(const test::Capture& client, const test::Capture& picture) {
    int compared = 0, different = 0;
    for (int y = 0; y < 519; y += 3) {
      for (int x = 0; x < 681; x += 3) {
        bool covered = false;
        for (const Area& area : kCovered) covered = covered || Inside(area, x, y);
        if (covered || x >= picture.width || y + 2 >= picture.height) continue;
        ++compared;
        if (client.At(x, y) != picture.At(x, y + 2)) ++different;
      }
    }
    return compared ? static_cast<double>(different) / compared : 1.0;
  }

  static bool WaitForPicture(HWND window, const Area& area, const test::Capture& picture) {
    return test::WaitUntil([&] { return Mismatch(Client(window), area, picture, 6) == 0.0; }, 5s);
  }

  test::Capture SkinPicture(const wchar_t* name) const {
    return test::DecodeBitmapFile(test::StagedInstallFolder() / L"ui" / L"marovex" / name);
  }
  static test::Capture BuiltInPicture(const wchar_t* name) {
    return test::DecodeBitmapFile(SourceFolder() / L"res" / L"designer" / name);
  }
  static POINT CentreOf(HWND window, const Area& area) {
    const test::WindowState state = test::ReadState(window);
    return {state.clientOrigin.x + area.left + area.width / 2,
            state.clientOrigin.y + area.top + area.height / 2};
  }
};

TEST_F(LauncherWindow, ShowsTheSkinPicturesWhereTheyBelong) {
  test::LauncherProcess launcher(install.Exe());
  const HWND window = Start(launcher);
  ASSERT_NE(window, nullptr);
  const test::Capture client = SettledClient(window);

  EXPECT_EQ(BackgroundMismatch(client, SkinPicture(L"MAIN.bmp")), 0.0);
  // The icon covers the top rows of the first tool button.
  EXPECT_EQ(Mismatch(client, kLyrant, SkinPicture(L"icon01.bmp"), 6), 0.0);
  EXPECT_EQ(Mismatch(client, kSoneva, SkinPicture(L"icon02.bmp")), 0.0);
  EXPECT_EQ(Mismatch(client, kKinvar, SkinPicture(L"icon03.bmp")), 0.0);
  EXPECT_EQ(Mismatch(client, kHalvor, SkinPicture(L"icon04.bmp")), 0.0);
  EXPECT_EQ(Mismatch(client, kIcon, SkinPicture(L"info02.bmp")), 0.0);
  // The background ends one row short of the client area's bottom.
  for (int x = 0; x < 681; ++x) ASSERT_EQ(client.At(x, 519), ::GetSysColor(COLOR_BTNFACE)) << x;
}

TEST_F(LauncherWindow, AToolButtonShowsItsPointerOverAndPressedPictures) {
  test::LauncherProcess launcher(install.Exe());
  const HWND window = Start(launcher);
  ASSERT_NE(window, nullptr);
  const POINT centre = CentreOf(window, kKinvar);

  test::MoveMouse(centre);
  EXPECT_TRUE(WaitForPicture(window, kKinvar, SkinPicture(L"icon03_over.bmp")));

  test::PressMouse(centre);
  EXPECT_TRUE(WaitForPicture(window, kKinvar, SkinPicture(L"icon03_down.bmp")));

  // Let go without a click (moving off while held is covered in-process: under
  // Wine the X pointer can snap back while a button holds the mouse).
  ::PostMessageW(::WindowFromPoint(centre), WM_CANCELMODE, 0, 0);
  EXPECT_TRUE(WaitForPicture(window, kKinvar, SkinPicture(L"icon03_over.bmp")));
  test::ReleaseMouse(centre);
}

TEST_F(LauncherWindow, WithoutTheSkinFolderOneBoxNamesIcon01AndTheBuiltInPicturesStay) {
  fs::remove_all(Skin());
  test::LauncherProcess launcher(install.Exe());
  const auto box = test::WaitForMessageBox(launcher.Id());
  ASSERT_TRUE(box.has_value());
  // The box comes before the window.
  const HWND window = launcher.WaitForMainWindow();
  ASSERT_NE(window, nullptr);
  // Nothing of the window is on the screen yet: its place shows the desktop
  // (once the desktop has repainted what an earlier test left there).
  const test::WindowState state = test::ReadState(window);
  const RECT place{state.clientOrigin.x, state.clientOrigin.y, state.clientOrigin.x + 20,
                   state.clientOrigin.y + 20};
  EXPECT_TRUE(test::WaitUntil(
      [&] {
        const test::Capture shown = test::CaptureScreen(place);
        return std::all_of(shown.pixels.begin(), shown.pixels.end(),
                           [](COLORREF pixel) { return pixel == ::GetSysColor(COLOR_DESKTOP); });
      },
      3s));
  EXPECT_TRUE(test::WaitForMessageBox(launcher.Id(), 0ms).has_value());  // still up
  // Captioned with the title, which the window has taken from its language file by now.
  EXPECT_EQ(box->caption, test::WindowText(window));
  const std::wstring named =
      L"Cannot open file \"" + install.Path().wstring() + L"\\ui/marovex/icon01.bmp\". ";
  EXPECT_EQ(box->text.substr(0, named.size()), named);
  EXPECT_GT(box->text.size(), named.size() + 5);  // the system's reason
  EXPECT_TRUE(box->hasErrorIcon);

  test::PressOk(box->handle);
  ASSERT_TRUE(test::WaitUntil([&] { return ::IsWindowVisible(window) != FALSE; }, 5s));
  ::WaitForInputIdle(launcher.Handle(), 5000);
  const test::Capture client = SettledClient(window);
  EXPECT_EQ(BackgroundMismatch(client, BuiltInPicture(L"MAIN.bmp")), 0.0);
  EXPECT_EQ(Mismatch(client, kKinvar, BuiltInPicture(L"icon03.bmp")), 0.0);
  EXPECT_EQ(Mismatch(client, kIcon, BuiltInPicture(L"info02.bmp")), 0.0);
  EXPECT_FALSE(test::WaitForMessageBox(launcher.Id(), 500ms).has_value());
}

TEST_F(LauncherWindow, OnlyTheMissingPictureKeepsItsBuiltInOne) {
  fs::remove(Skin() / L"info06.bmp");
  test::LauncherProcess launcher(install.Exe());
  const auto box = test::WaitForMessageBox(launcher.Id());
  ASSERT_TRUE(box.has_value());
  EXPECT_NE(box->text.find(L"ui/marovex/info06.bmp\". "), std::wstring::npos) << box->text;
  test::PressOk(box->handle);

  const HWND window = Start(launcher);
  ASSERT_NE(window, nullptr);
  const test::Capture client = SettledClient(window);
  EXPECT_EQ(BackgroundMismatch(client, SkinPicture(L"MAIN.bmp")), 0.0);
  EXPECT_EQ(Mismatch(client, kHalvor, SkinPicture(L"icon04.bmp")), 0.0);
  EXPECT_EQ(Mismatch(client, kIcon, SkinPicture(L"info02.bmp")), 0.0);
  EXPECT_FALSE(test::WaitForMessageBox(launcher.Id(), 500ms).has_value());
}

TEST_F(LauncherWindow, AFileThatIsNoBitmapStopsTheLoadingThere) {
  test::WriteBytes(Skin() / L"icon02_over.bmp", {'B', 'M', 'n', 'o', 't', ' ', 'a', ' ', 'b'});
  test::LauncherProcess launcher(install.Exe());
  const auto box = test::WaitForMessageBox(launcher.Id());
  ASSERT_TRUE(box.has_value());
  EXPECT_EQ(box->text, L"Bitmap image is not valid.");
  test::PressOk(box->handle);

  const HWND window = Start(launcher);
  ASSERT_NE(window, nullptr);
  const test::Capture client = SettledClient(window);
  // Loaded before the bad file: the skin's; after it: the built-in ones.
  EXPECT_EQ(Mismatch(client, kKinvar, SkinPicture(L"icon03.bmp")), 0.0);
  EXPECT_EQ(Mismatch(client, kSoneva, SkinPicture(L"icon02.bmp")), 0.0);
  EXPECT_EQ(Mismatch(client, kHalvor, BuiltInPicture(L"icon04.bmp")), 0.0);
  EXPECT_EQ(BackgroundMismatch(client, BuiltInPicture(L"MAIN.bmp")), 0.0);
}

TEST_F(LauncherWindow, PicturesAndTextsAreReadOnceAndNeverAgain) {
  test::LauncherProcess launcher(install.Exe());
  const HWND window = Start(launcher);
  ASSERT_NE(window, nullptr);
  const test::Capture before = SettledClient(window);
  const std::wstring title = test::WindowText(window);

  fs::remove_all(Skin());
  fs::remove_all(install.Path() / L"lang");
  ::ShowWindowAsync(window, SW_MINIMIZE);
  ASSERT_TRUE(test::WaitUntil([&] { return ::IsIconic(window) != FALSE; }, 5s));
  ::ShowWindowAsync(window, SW_RESTORE);
  ASSERT_TRUE(test::WaitUntil([&] { return !::IsIconic(window); }, 5s));

  EXPECT_FALSE(test::WaitForMessageBox(launcher.Id(), 500ms).has_value());
  EXPECT_EQ(test::WindowText(window), title);
  EXPECT_EQ(SettledClient(window).pixels, before.pixels);
}

TEST_F(LauncherWindow, ALargerBackgroundIsCutAtThePanelsEdges) {
  auto pattern = [](int x, int y) { return RGB(x & 0xFF, y & 0xFF, ((x >> 8) << 4) | (y >> 8)); };
  test::WriteBytes(Skin() / L"MAIN.bmp", test::EncodeBitmap(800, 600, pattern));
  test::LauncherProcess launcher(install.Exe());
  const HWND window = Start(launcher);
  ASSERT_NE(window, nullptr);
  const test::Capture client = SettledClient(window);
  int compared = 0, different = 0;
  for (int y = 0; y < 519; y += 2) {
    for (int x = 0; x < 681; x += 2) {
      bool covered = false;
      for (const Area& area : kCovered) covered = covered || Inside(area, x, y);
      if (covered) continue;
      ++compared;
      if (client.At(x, y) != pattern(x, y + 2)) ++different;  // its top two rows are hidden
    }
  }
  EXPECT_GT(compared, 40000);
  EXPECT_EQ(different, 0);
  for (int x = 0; x < 681; ++x) ASSERT_EQ(client.At(x, 519), ::GetSysColor(COLOR_BTNFACE)) << x;
}

}  // namespace
