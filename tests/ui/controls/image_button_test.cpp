#include "bitmaps.h"
#include "fakes.h"
#include "test_form.h"
#include "ui/controls/image_button.h"
#include "ui/controls/image_panel.h"

#include <gtest/gtest.h>

namespace {

using State = ui::ImageButton::State;

constexpr COLORREF kPanel = RGB(200, 210, 220);
constexpr COLORREF kNormal = RGB(255, 0, 0);
constexpr COLORREF kOver = RGB(0, 255, 0);
constexpr COLORREF kPressed = RGB(0, 0, 255);
constexpr COLORREF kDisabled = RGB(90, 90, 90);

ui::Picture Solid(int width, int height, COLORREF colour) {
  return ui::Picture::FromBitmapFile(test::SolidBitmap(width, height, colour));
}

LPARAM At(int x, int y) {
  return MAKELPARAM(x, y);
}

class ImageButtonTest : public testing::Test {
 protected:
  test::RecordingMessageBoxes boxes;
  ui::Application app{::GetModuleHandleW(nullptr), SW_SHOWNORMAL, {.boxes = &boxes}};
  test::TestForm* form = nullptr;
  ui::ImagePanel panel{app};
  ui::ImageButton button{app};
  int clicks = 0, enters = 0, leaves = 0;

  void SetUp() override {
    app.CreateForm(form);
    panel.Create(form->Handle(), {0, 0, 200, 150}, RGB(255, 255, 255));
    panel.SetPicture(Solid(200, 150, kPanel));
    button.Create(panel.Handle(), {10, 10, 40, 30}, {.keyboardClick = true});
    // Smaller than the button: the rest is button face.
    button.SetPicture(State::kNormal, Solid(30, 20, kNormal));
    button.SetPicture(State::kOver, Solid(30, 20, kOver));
    button.SetPicture(State::kPressed, Solid(30, 20, kPressed));
    button.onClick = [&] { ++clicks; };
    button.onMouseEnter = [&] { ++enters; };
    button.onMouseLeave = [&] { ++leaves; };
    ::ShowWindow(form->Handle(), SW_SHOW);
  }

  COLORREF Shown(int x = 2, int y = 2) const {
    return test::RenderClient(button.Handle()).At(x, y);
  }
  void Send(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
    ::SendMessageW(button.Handle(), message, wParam, lParam);
  }
};

TEST_F(ImageButtonTest, DrawsItsPictureUnscaledWithButtonFaceAroundIt) {
  EXPECT_EQ(Shown(0, 0), kNormal);
  EXPECT_EQ(Shown(29, 19), kNormal);
  EXPECT_EQ(Shown(30, 19), ::GetSysColor(COLOR_BTNFACE));
  EXPECT_EQ(Shown(39, 29), ::GetSysColor(COLOR_BTNFACE));
}

TEST_F(ImageButtonTest, PictureFollowsThePointerAndTheMouseButton) {
  Send(WM_MOUSEMOVE, 0, At(5, 5));
  EXPECT_EQ(Shown(), kOver);
  EXPECT_EQ(enters, 1);

  Send(WM_LBUTTONDOWN, MK_LBUTTON, At(5, 5));
  EXPECT_EQ(Shown(), kPressed);
  EXPECT_EQ(::GetFocus(), button.Handle());  // a press gives it the focus

  Send(WM_MOUSEMOVE, MK_LBUTTON, At(100, 100));  // held and moved off
  EXPECT_EQ(Shown(), kNormal);
  EXPECT_EQ(leaves, 1);
  Send(WM_MOUSEMOVE, MK_LBUTTON, At(6, 6));  // and back on
  EXPECT_EQ(Shown(), kPressed);
  EXPECT_EQ(enters, 2);

  Send(WM_LBUTTONUP, 0, At(6, 6));
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(Shown(), kOver);

  Send(WM_MOUSELEAVE);
  EXPECT_EQ(Shown(), kNormal);
  EXPECT_EQ(leaves, 2);
}

TEST_F(ImageButtonTest, ReleasingTheMouseOffTheButtonDoesNotClick) {
  Send(WM_MOUSEMOVE, 0, At(5, 5));
  Send(WM_LBUTTONDOWN, MK_LBUTTON, At(5, 5));
  Send(WM_MOUSEMOVE, MK_LBUTTON, At(-20, 5));
  Send(WM_LBUTTONUP, 0, At(-20, 5));
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(Shown(), kNormal);
}

TEST_F(ImageButtonTest, SpaceAndEnterShowThePressedPictureAndClickOnRelease) {
  for (const WPARAM key : {VK_SPACE, VK_RETURN}) {
    clicks = 0;
    ::SetFocus(button.Handle());
    Send(WM_KEYDOWN, key);
    Send(WM_KEYDOWN, key);  // auto-repeat
    EXPECT_EQ(Shown(), kPressed);
    EXPECT_EQ(clicks, 0);
    Send(WM_KEYUP, key);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(Shown(), kNormal);
  }
}

TEST_F(ImageButtonTest, KeysDoNothingOnAButtonWithoutKeyboardClicks) {
  ui::ImageButton icon{app};
  icon.Create(panel.Handle(), {60, 10, 40, 30}, {});
  int iconClicks = 0;
  icon.onClick = [&] { ++iconClicks; };
  ::SetFocus(icon.Handle());
  for (const WPARAM key : {VK_SPACE, VK_RETURN}) {
    ::SendMessageW(icon.Handle(), WM_KEYDOWN, key, 0);
    ::SendMessageW(icon.Handle(), WM_KEYUP, key, 0);
  }
  EXPECT_EQ(iconClicks, 0);
}

TEST_F(ImageButtonTest, AStateWithoutAPictureShowsTheNormalOne) {
  ui::ImageButton icon{app};
  icon.Create(panel.Handle(), {60, 10, 40, 30}, {});
  icon.SetPicture(State::kNormal, Solid(40, 30, kNormal));
  ::SendMessageW(icon.Handle(), WM_MOUSEMOVE, 0, At(5, 5));
  ::SendMessageW(icon.Handle(), WM_LBUTTONDOWN, MK_LBUTTON, At(5, 5));
  EXPECT_EQ(icon.ShownState(), State::kPressed);
  EXPECT_EQ(test::RenderClient(icon.Handle()).At(2, 2), kNormal);
  ::SendMessageW(icon.Handle(), WM_LBUTTONUP, 0, At(5, 5));
}

TEST_F(ImageButtonTest, ADisabledButtonShowsItsDisabledPicture) {
  button.SetPicture(State::kDisabled, Solid(30, 20, kDisabled));
  button.SetEnabled(false);
  EXPECT_EQ(Shown(), kDisabled);
  button.SetEnabled(true);
  EXPECT_EQ(Shown(), kNormal);
}

TEST_F(ImageButtonTest, ATransparentButtonShowsItsParentWhereItsPictureHasTheKeyColour) {
  ui::ImageButton decoration{app};
  decoration.Create(panel.Handle(), {100, 50, 15, 13},
                    {.transparent = true, .sizeToPicture = true});
  // Magenta (the bottom-left pixel's colour) around a green square.
  const auto bytes = test::EncodeBitmap(20, 10, [](int x, int y) {
    return x >= 5 && x < 15 && y >= 2 && y < 8 ? kOver : RGB(255, 0, 255);
  });
  decoration.SetPicture(State::kNormal, ui::Picture::FromBitmapFile(bytes));
  const ui::Bounds bounds = decoration.GetBounds();
  EXPECT_EQ(bounds.width, 20);  // sized to its picture
  EXPECT_EQ(bounds.height, 10);
  EXPECT_EQ(bounds.left, 100);
  const test::Capture shown = test::RenderClient(decoration.Handle());
  EXPECT_EQ(shown.At(0, 0), kPanel);
  EXPECT_EQ(shown.At(19, 9), kPanel);
  EXPECT_EQ(shown.At(10, 5), kOver);
}

TEST_F(ImageButtonTest, ItsWindowTextIsItsAccessibleName) {
  button.SetAccessibleName(L"Audio CD Ripper");
  EXPECT_EQ(test::WindowText(button.Handle()), L"Audio CD Ripper");
  EXPECT_EQ(Shown(), kNormal);  // not drawn
}

}  // namespace
