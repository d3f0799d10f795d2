// The controls' off-screen painting: drawn a band of rows at a time, each band
// must land exactly where it belongs and the whole must match one drawing.

#include "fakes.h"
#include "test_form.h"
#include "ui/control.h"
#include "windows_probe.h"

#include <gtest/gtest.h>

namespace {

// A colour for every row, so a band copied one row off shows.
COLORREF RowColour(int y) {
  return RGB(y % 251, (y / 251) * 60, 200 - y % 97);
}

class RowStripes final : public ui::Control {
 public:
  explicit RowStripes(ui::Application& app) : ui::Control(app) {}
  void Create(HWND parent, const ui::Bounds& bounds) {
    CreateControl({.name = L"MarovexTestRowStripes"}, parent, bounds, 0);
  }
  mutable int draws = 0;

 private:
  void Paint(HDC dc, const RECT& client) const override {
    ++draws;
    for (int y = 0; y < client.bottom; ++y) {
      const RECT row{0, y, client.right, y + 1};
      ::SetBkColor(dc, RowColour(y));
      ::ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &row, nullptr, 0, nullptr);
    }
  }
};

class BandedPaint : public testing::Test {
 protected:
  // 400 pixels wide: a band holds 163 rows, so 500 rows take four bands.
  static constexpr int kWidth = 400;
  static constexpr int kHeight = 500;

  test::RecordingMessageBoxes boxes;
  ui::Application app{::GetModuleHandleW(nullptr), SW_SHOWNORMAL, {.boxes = &boxes}};
  test::TestForm* form = nullptr;
  RowStripes stripes{app};

  void SetUp() override {
    app.CreateForm(form);
    ::SetWindowPos(form->Handle(), HWND_TOP, 0, 0, kWidth + 40, kHeight + 80,
                   SWP_NOMOVE | SWP_NOZORDER);
    stripes.Create(form->Handle(), {10, 10, kWidth, kHeight});
    ::ShowWindow(form->Handle(), SW_SHOWNORMAL);
    ::SetForegroundWindow(form->Handle());
    ::UpdateWindow(form->Handle());
    app.ProcessMessages();
  }

  test::Capture Screen() const {
    POINT origin{0, 0};
    ::ClientToScreen(stripes.Handle(), &origin);
    return test::CaptureScreen({origin.x, origin.y, origin.x + kWidth, origin.y + kHeight});
  }

  // Every row's first, middle and last pixel has its colour.
  static void ExpectRowColours(const test::Capture& screen, int from, int to) {
    for (int y = from; y < to; ++y) {
      for (const int x : {0, kWidth / 2, kWidth - 1}) {
        ASSERT_EQ(screen.At(x, y), RowColour(y)) << "x " << x << ", y " << y;
      }
    }
  }
};

TEST_F(BandedPaint, AWholePaintIsDrawnBandByBandIntoItsPlace) {
  stripes.draws = 0;
  ::InvalidateRect(stripes.Handle(), nullptr, FALSE);
  ::UpdateWindow(stripes.Handle());
  EXPECT_EQ(stripes.draws, 4);
  ExpectRowColours(Screen(), 0, kHeight);
}

TEST_F(BandedPaint, APartRepaintedTakesOneBandAndLeavesTheRestAsItWas) {
  const RECT part{30, 200, 130, 260};
  stripes.draws = 0;
  ::InvalidateRect(stripes.Handle(), &part, FALSE);
  ::UpdateWindow(stripes.Handle());
  EXPECT_EQ(stripes.draws, 1);
  ExpectRowColours(Screen(), 0, kHeight);
}

}  // namespace
