#include "bitmaps.h"
#include "fakes.h"
#include "test_form.h"
#include "ui/controls/image_panel.h"
#include "ui/controls/track_bar.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr COLORREF kPanel = RGB(200, 210, 220);
constexpr COLORREF kKey = RGB(255, 0, 255);
constexpr COLORREF kGroove = RGB(0, 0, 160);
constexpr COLORREF kSlider = RGB(0, 160, 0);

LPARAM At(int x, int y) {
  return MAKELPARAM(x, y);
}

// A bar picture with a groove across rows 8..11 and a slider 10 pixels wide
// filling rows 2..17, both on the transparent colour (their bottom-left pixel).
ui::Picture Bar(int width) {
  return ui::Picture::FromBitmapFile(
      test::EncodeBitmap(width, 20, [](int, int y) { return y >= 8 && y < 12 ? kGroove : kKey; }));
}
ui::Picture Slider() {
  return ui::Picture::FromBitmapFile(
      test::EncodeBitmap(10, 20, [](int, int y) { return y >= 2 && y < 18 ? kSlider : kKey; }));
}

class TrackBarTest : public testing::Test {
 protected:
  test::RecordingMessageBoxes boxes;
  ui::Application app{::GetModuleHandleW(nullptr), SW_SHOWNORMAL, {.boxes = &boxes}};
  test::TestForm* form = nullptr;
  ui::ImagePanel panel{app};
  ui::TrackBar bar{app};
  std::vector<std::string> events;

  void SetUp() override {
    app.CreateForm(form);
    panel.Create(form->Handle(), {0, 0, 260, 100}, kPanel);
    // 110 pixels wide with a 10-pixel slider: 100 pixels of travel over 0..20.
    bar.Create(
        panel.Handle(), {20, 30, 110, 20},
        {.min = 0, .max = 20, .position = 0, .pageSize = 5, .lineSize = 2, .transparent = true});
    bar.SetPictures(Bar(110), Slider());
    bar.onChange = [&] { events.push_back("change " + std::to_string(bar.Position())); };
    bar.onMouseDown = [&] { events.push_back("down"); };
    bar.onMouseUp = [&] { events.push_back("up"); };
    bar.onMouseMove = [&] { events.push_back("move"); };
    ::ShowWindow(form->Handle(), SW_SHOW);
    app.ProcessMessages();
  }
  void Send(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
    ::SendMessageW(bar.Handle(), message, wParam, lParam);
  }
};

TEST_F(TrackBarTest, ThePositionIsClampedIntoTheRange) {
  const struct {
    int min, max, set, expected;
  } rows[] = {{0, 20, 7, 7},  {0, 20, 21, 20},  {0, 20, -1, 0}, {5, 9, 2, 5},
              {5, 9, 100, 9}, {-10, -2, 0, -2}, {0, 0, 3, 0},   {3, 1, 2, 3}};
  for (const auto& row : rows) {
    bar.SetRange(row.min, row.max);
    bar.SetPosition(row.set);
    EXPECT_EQ(bar.Position(), row.expected) << row.min << ".." << row.max << " set " << row.set;
    EXPECT_GE(bar.Max(), bar.Min());
  }
}

TEST_F(TrackBarTest, ChangesAreReportedOnlyWhenThePositionReallyChanges) {
  bar.SetPosition(4);
  bar.SetPosition(4);
  bar.SetPosition(25);  // clamped to 20
  bar.SetPosition(20);
  bar.SetRange(0, 12);  // the position follows the range
  bar.SetRange(0, 30);  // it stays
  bar.SetPosition(-3);
  bar.SetPosition(0);
  EXPECT_EQ(events, (std::vector<std::string>{"change 4", "change 20", "change 12", "change 0"}));
}

TEST_F(TrackBarTest, TheCreatedPositionIsClampedAndReportsNothing) {
  ui::TrackBar other{app};
  int changes = 0;
  other.onChange = [&] { ++changes; };
  other.Create(panel.Handle(), {0, 60, 100, 20}, {.min = 2, .max = 8, .position = 50});
  EXPECT_EQ(other.Position(), 8);
  EXPECT_EQ(changes, 0);
}

TEST_F(TrackBarTest, KeysMoveByALineOrAPageOrToTheEnds) {
  const struct {
    WPARAM key;
    int from;
    int to;
  } rows[] = {
      {VK_RIGHT, 10, 12}, {VK_DOWN, 10, 12}, {VK_LEFT, 10, 8}, {VK_UP, 10, 8},
      {VK_NEXT, 10, 15},  {VK_PRIOR, 10, 5}, {VK_HOME, 10, 0}, {VK_END, 10, 20},
      {VK_RIGHT, 19, 20}, {VK_NEXT, 18, 20}, {VK_LEFT, 1, 0},  {VK_PRIOR, 3, 0},
      {VK_SPACE, 10, 10},
  };
  for (const auto& row : rows) {
    bar.SetPosition(row.from);
    ::SetFocus(bar.Handle());
    Send(WM_KEYDOWN, row.key);
    EXPECT_EQ(bar.Position(), row.to) << "key " << row.key << " from " << row.from;
  }
}

TEST_F(TrackBarTest, DraggingTheSliderMovesThePositionBetweenThePressAndTheRelease) {
  Send(WM_LBUTTONDOWN, MK_LBUTTON, At(4, 10));  // on the slider at 0
  EXPECT_EQ(::GetFocus(), bar.Handle());
  EXPECT_EQ(::GetCapture(), bar.Handle());
  Send(WM_MOUSEMOVE, MK_LBUTTON, At(4 + 25, 10));   // 25 of 100 pixels: 5
  Send(WM_MOUSEMOVE, MK_LBUTTON, At(4 + 25, 12));   // no further
  Send(WM_MOUSEMOVE, MK_LBUTTON, At(4 + 500, 10));  // beyond the end
  Send(WM_LBUTTONUP, 0, At(4 + 500, 10));
  EXPECT_EQ(events, (std::vector<std::string>{"down", "change 5", "move", "move", "change 20",
                                              "move", "up"}));
  EXPECT_NE(::GetCapture(), bar.Handle());
  EXPECT_EQ(bar.SliderLeft(), 100);

  events.clear();
  Send(WM_MOUSEMOVE, 0, At(10, 10));  // not pressed: the pointer only
  EXPECT_EQ(events, std::vector<std::string>{"move"});
}

TEST_F(TrackBarTest, APressBesideTheSliderMovesOnePageTowardsThePointer) {
  bar.SetPosition(10);  // the slider at 50..59
  events.clear();
  Send(WM_LBUTTONDOWN, MK_LBUTTON, At(90, 10));
  Send(WM_MOUSEMOVE, MK_LBUTTON, At(95, 10));  // a page press does not drag
  Send(WM_LBUTTONUP, 0, At(95, 10));
  Send(WM_LBUTTONDOWN, MK_LBUTTON, At(2, 10));
  Send(WM_LBUTTONUP, 0, At(2, 10));
  EXPECT_EQ(events, (std::vector<std::string>{"down", "change 15", "move", "up", "down",
                                              "change 10", "up"}));
}

TEST_F(TrackBarTest, LosingTheMouseEndsThePressOnce) {
  Send(WM_LBUTTONDOWN, MK_LBUTTON, At(4, 10));
  ::ReleaseCapture();  // another window takes the mouse
  Send(WM_LBUTTONUP, 0, At(4, 10));
  EXPECT_EQ(events, (std::vector<std::string>{"down", "up"}));
  Send(WM_MOUSEMOVE, 0, At(60, 10));  // no longer dragging
  EXPECT_EQ(bar.Position(), 0);
}

TEST_F(TrackBarTest, AReleaseWithoutAPressIsNoMouseUp) {
  Send(WM_LBUTTONUP, 0, At(4, 10));
  EXPECT_TRUE(events.empty());
}

TEST_F(TrackBarTest, OtherProgramsReadItAsTheSystemsTrackBar) {
  bar.SetRange(3, 17);
  bar.SetPosition(9);
  EXPECT_EQ(::SendMessageW(bar.Handle(), TBM_GETPOS, 0, 0), 9);
  EXPECT_EQ(::SendMessageW(bar.Handle(), TBM_GETRANGEMIN, 0, 0), 3);
  EXPECT_EQ(::SendMessageW(bar.Handle(), TBM_GETRANGEMAX, 0, 0), 17);
}

TEST_F(TrackBarTest, ItDrawsItsBarAndItsSliderOverItsParentWhereTheyAreTransparent) {
  bar.SetPosition(10);  // the slider at 50..59
  const test::Capture shown = test::RenderClient(bar.Handle());
  EXPECT_EQ(shown.At(5, 2), kPanel);    // above the groove
  EXPECT_EQ(shown.At(5, 9), kGroove);   // the groove
  EXPECT_EQ(shown.At(52, 3), kSlider);  // the slider
  EXPECT_EQ(shown.At(52, 9), kSlider);  // over the groove
  EXPECT_EQ(shown.At(62, 3), kPanel);   // beside it
  EXPECT_EQ(shown.At(62, 9), kGroove);
  EXPECT_EQ(shown.At(52, 19), kPanel);  // below it

  bar.SetPosition(20);
  const test::Capture moved = test::RenderClient(bar.Handle());
  EXPECT_EQ(moved.At(52, 3), kPanel);
  EXPECT_EQ(moved.At(105, 3), kSlider);
}

TEST_F(TrackBarTest, AnOpaqueTrackBarWithoutPicturesDrawsButtonFaceAndARaisedSlider) {
  ui::TrackBar plain{app};
  plain.Create(panel.Handle(), {0, 60, 100, 20}, {.max = 10});
  const test::Capture shown = test::RenderClient(plain.Handle());
  EXPECT_EQ(shown.At(50, 10), ::GetSysColor(COLOR_BTNFACE));
  EXPECT_EQ(plain.SliderLeft(), 0);
  // Half as wide as high, its bottom-right corner in the darkest shadow.
  EXPECT_EQ(shown.At(9, 19), ::GetSysColor(COLOR_3DDKSHADOW));
  EXPECT_EQ(shown.At(10, 19), ::GetSysColor(COLOR_BTNFACE));
}

TEST_F(TrackBarTest, AHandlerThatThrowsIsReportedByTheWindowAndTheBarStaysUsable) {
  bar.onChange = [] { throw ui::Error(L"Cannot seek"); };
  ::SetFocus(bar.Handle());
  Send(WM_KEYDOWN, VK_RIGHT);
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].text, L"Cannot seek.");
  EXPECT_EQ(bar.Position(), 2);
  Send(WM_KEYDOWN, VK_RIGHT);
  EXPECT_EQ(bar.Position(), 4);
}

}  // namespace
