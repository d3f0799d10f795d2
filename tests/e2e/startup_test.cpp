#include "launcher_process.h"
#include "windows_probe.h"

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;

// 681 x 520 at 96 dots per inch, scaled to the screen's DPI (which the
// launcher and this program read from the same setting).
void ExpectCentredLauncherWindow(HWND window) {
  const test::WindowState state = test::ReadState(window);
  EXPECT_TRUE(state.visible);
  EXPECT_FALSE(state.minimised);
  const HDC screen = ::GetDC(nullptr);
  const int dpi = ::GetDeviceCaps(screen, LOGPIXELSX);
  ::ReleaseDC(nullptr, screen);
  EXPECT_EQ(state.clientSize.cx, ::MulDiv(681, dpi, 96)) << dpi << " dpi";
  EXPECT_EQ(state.clientSize.cy, ::MulDiv(520, dpi, 96)) << dpi << " dpi";
  const int screenWidth = ::GetSystemMetrics(SM_CXSCREEN);
  const int screenHeight = ::GetSystemMetrics(SM_CYSCREEN);
  EXPECT_NEAR(state.windowRect.left, screenWidth - state.windowRect.right, 1);
  EXPECT_NEAR(state.windowRect.top, screenHeight - state.windowRect.bottom, 1);
}

// Where the user clicks to close the window: the caption's close button.
std::optional<POINT> CloseButtonOf(HWND window) {
  RECT outer{};
  ::GetWindowRect(window, &outer);
  const int captionHeight = ::GetSystemMetrics(SM_CYCAPTION);
  for (int y = outer.top + 1; y < outer.top + captionHeight + 8; ++y) {
    for (int x = outer.right - 1; x > outer.right - 80; --x) {
      const LRESULT hit = ::SendMessageW(window, WM_NCHITTEST, 0, MAKELPARAM(x, y));
      if (hit == HTCLOSE) return POINT{x - 3, y + 3};
    }
  }
  return std::nullopt;
}

class Startup : public testing::TestWithParam<const wchar_t*> {
 protected:
  test::InstallFolder install;
};

TEST_P(Startup,
       ShowsTheLauncherCentredWithA681By520ClientAreaAtTheScreensScaleWhateverTheArguments) {
  test::LauncherProcess launcher(install.Exe(), {.arguments = GetParam()});
  const HWND window = launcher.WaitForVisibleMainWindow();
  ASSERT_NE(window, nullptr);
  ExpectCentredLauncherWindow(window);
}

INSTANTIATE_TEST_SUITE_P(Arguments, Startup,
                         testing::Values(L"", L"lyrant.exe Tavelo 0",
                                         L"/minimized --help \"x y\""));

TEST(Shutdown, TheCloseButtonEndsTheProcessNormally) {
  test::InstallFolder install;
  test::LauncherProcess launcher(install.Exe());
  const HWND window = launcher.WaitForVisibleMainWindow();
  ASSERT_NE(window, nullptr);
  const auto closeButton = CloseButtonOf(window);
  ASSERT_TRUE(closeButton.has_value());
  // Pressed once the window is ready for input.
  test::WaitUntil([&] { return ::GetForegroundWindow() == window; }, 3s);
  ::WaitForInputIdle(launcher.Handle(), 5000);
  test::ClickAt(*closeButton);
  ASSERT_TRUE(launcher.WaitForExit(10s));
  EXPECT_EQ(launcher.ExitCode(), 0u);
}

TEST(HiddenWindows, TheMediaPlayerWindowExistsButNeverBecomesVisible) {
  test::InstallFolder install;
  test::LauncherProcess launcher(install.Exe());
  int looks = 0;
  bool everVisible = false;
  HWND player = nullptr;
  auto lookAtPlayer = [&] {
    for (HWND window : test::TopLevelWindows(launcher.Id(), L"TfrmMediaPlayer")) {
      player = window;
      everVisible = everVisible || ::IsWindowVisible(window);
    }
    ++looks;
  };
  // From start-up until the launcher is on the screen, and a while after.
  HWND launcherWindow = nullptr;
  test::WaitUntil(
      [&] {
        lookAtPlayer();
        for (HWND w : test::TopLevelWindows(launcher.Id(), L"TForm1")) {
          if (::IsWindowVisible(w)) launcherWindow = w;
        }
        return launcherWindow != nullptr;
      },
      15s);
  ASSERT_NE(launcherWindow, nullptr);
  test::WaitUntil([&] { return lookAtPlayer(), false; }, 500ms);
  // Through a minimise and a restore of the launcher.
  ::ShowWindowAsync(launcherWindow, SW_MINIMIZE);
  test::WaitUntil([&] { return lookAtPlayer(), ::IsIconic(launcherWindow) != FALSE; }, 5s);
  ::ShowWindowAsync(launcherWindow, SW_RESTORE);
  test::WaitUntil([&] { return lookAtPlayer(), !::IsIconic(launcherWindow); }, 5s);
  test::WaitUntil([&] { return lookAtPlayer(), false; }, 300ms);

  EXPECT_NE(player, nullptr);
  EXPECT_GT(looks, 20);
  EXPECT_FALSE(everVisible);
  EXPECT_EQ(test::TopLevelWindows(launcher.Id(), L"TfrmIE").size(), 0u);
}

TEST(StartUp, LoadsNeitherComNorTheShellUntilSomethingNeedsThem) {
  test::InstallFolder install;
  test::LauncherProcess launcher(install.Exe());
  ASSERT_NE(launcher.WaitForVisibleMainWindow(), nullptr);
  ::WaitForInputIdle(launcher.Handle(), 5000);
  const std::set<std::string> loaded = test::LoadedDlls(launcher.Id());
  ASSERT_TRUE(loaded.contains("user32.dll"));  // the list is read at all
  // (Wine's display driver loads ole32 for itself: not the launcher's doing.)
  for (const char* unneeded : {"oleaut32.dll", "shell32.dll", "shlwapi.dll", "oleacc.dll"}) {
    EXPECT_FALSE(loaded.contains(unneeded)) << unneeded;
  }
}

TEST(StartedMinimised, IsATaskBarEntryUntilRestoredThenTheCentredLauncher) {
  test::InstallFolder install;
  test::LauncherProcess launcher(install.Exe(), {.showCommand = SW_SHOWMINNOACTIVE});
  const HWND window = launcher.WaitForVisibleMainWindow();
  ASSERT_NE(window, nullptr);
  // Still minimised a while later: nothing but the user restores it.
  test::WaitUntil([] { return false; }, 300ms);
  EXPECT_TRUE(::IsIconic(window));
  // Its one task-bar entry: no other window of the launcher is visible and unowned.
  for (HWND other : test::TopLevelWindows(launcher.Id())) {
    if (other == window) continue;
    const std::wstring name = test::ClassName(other);
    EXPECT_FALSE(::IsWindowVisible(other) && !::GetWindow(other, GW_OWNER))
        << std::string(name.begin(), name.end());
  }

  // What the task bar does when the user clicks the entry.
  ::PostMessageW(window, WM_SYSCOMMAND, SC_RESTORE, 0);
  ASSERT_TRUE(test::WaitUntil([&] { return !::IsIconic(window); }, 5s));
  ExpectCentredLauncherWindow(window);
}

TEST(StartedMaximised, ShowsTheLauncherMaximised) {
  test::InstallFolder install;
  test::LauncherProcess launcher(install.Exe(), {.showCommand = SW_SHOWMAXIMIZED});
  const HWND window = launcher.WaitForVisibleMainWindow();
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(test::WaitUntil([&] { return ::IsZoomed(window) != FALSE; }, 5s));
}

}  // namespace
