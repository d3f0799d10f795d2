#include "MAIN.h"
#include "MyMediaPlayer.h"
#include "Program.h"
#include "fakes.h"

#include <gtest/gtest.h>

namespace {

class WindowSet : public testing::Test {
 protected:
  test::RecordingMessageBoxes boxes;
  ui::Application app{::GetModuleHandleW(nullptr), SW_SHOWNORMAL, {.boxes = &boxes}};

  void SetUp() override { CreateWindowSet(app); }
};

TEST_F(WindowSet, TheLauncherIsTheMainWindowAndBothStartHidden) {
  ASSERT_NE(Form1, nullptr);
  ASSERT_NE(frmMediaPlayer, nullptr);
  EXPECT_EQ(app.MainForm(), Form1);
  EXPECT_FALSE(::IsWindowVisible(Form1->Handle()));
  EXPECT_FALSE(::IsWindowVisible(frmMediaPlayer->Handle()));
  EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(WindowSet, TheLauncherIsAFixedDialogFrameWithA681By520ClientArea) {
  const HWND window = Form1->Handle();
  RECT client{};
  ::GetClientRect(window, &client);
  EXPECT_EQ(client.right, 681);
  EXPECT_EQ(client.bottom, 520);

  const LONG style = ::GetWindowLongW(window, GWL_STYLE);
  const LONG exStyle = ::GetWindowLongW(window, GWL_EXSTYLE);
  EXPECT_EQ(style & WS_CAPTION, WS_CAPTION);
  EXPECT_TRUE(style & WS_SYSMENU);
  EXPECT_FALSE(style & (WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX));
  EXPECT_TRUE(exStyle & WS_EX_DLGMODALFRAME);

  wchar_t className[32] = {};
  ::GetClassNameW(window, className, 32);
  EXPECT_STREQ(className, L"TForm1");
  EXPECT_EQ(::GetClassLongPtrW(window, GCLP_HBRBACKGROUND), COLOR_BTNFACE + 1);
}

TEST_F(WindowSet, TheLauncherIsCentredOnTheScreen) {
  RECT outer{};
  ::GetWindowRect(Form1->Handle(), &outer);
  const int screenWidth = ::GetSystemMetrics(SM_CXSCREEN);
  const int screenHeight = ::GetSystemMetrics(SM_CYSCREEN);
  EXPECT_NEAR(outer.left, screenWidth - outer.right, 1);
  EXPECT_NEAR(outer.top, screenHeight - outer.bottom, 1);
}

TEST_F(WindowSet, TheLauncherFontIsTahoma8PointAt96Dpi) {
  LOGFONTW font{};
  ASSERT_EQ(::GetObjectW(Form1->WindowFont(), sizeof font, &font), static_cast<int>(sizeof font));
  EXPECT_EQ(font.lfHeight, -11);
  EXPECT_STREQ(font.lfFaceName, L"Tahoma");
  EXPECT_EQ(font.lfWeight, FW_NORMAL);
}

TEST_F(WindowSet, TheMediaPlayerIsABorderlessPopupWithA201By284ClientArea) {
  const HWND window = frmMediaPlayer->Handle();
  const LONG style = ::GetWindowLongW(window, GWL_STYLE);
  EXPECT_TRUE(style & WS_POPUP);
  EXPECT_FALSE(style & (WS_CAPTION | WS_THICKFRAME | WS_BORDER));
  RECT client{};
  ::GetClientRect(window, &client);
  EXPECT_EQ(client.right, 201);
  EXPECT_EQ(client.bottom, 284);
}

TEST_F(WindowSet, ClosingTheLauncherEndsTheRunWithoutEverShowingTheMediaPlayer) {
  ::PostMessageW(Form1->Handle(), WM_CLOSE, 0, 0);
  EXPECT_EQ(app.Run(), 0);
  EXPECT_EQ(Form1->Handle(), nullptr);
  EXPECT_FALSE(frmMediaPlayer->ShowHandlerRan());
}

}  // namespace
