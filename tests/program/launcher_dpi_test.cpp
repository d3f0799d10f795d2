// The launcher window told that its scale changed (WM_DPICHANGED, which Wine
// never sends by itself): laid out again from the table at the new scale, with
// fonts and pictures for it, and nothing else reset.

#include "MAIN.h"
#include "Program.h"
#include "core/display_scale.h"
#include "core/launcher_layout.h"
#include "fakes.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <string_view>

namespace {

class LauncherDpi : public testing::Test {
 protected:
  test::RecordingMessageBoxes boxes;
  test::RecordingShell shell;
  ui::Application app{
      ::GetModuleHandleW(nullptr), SW_SHOWNORMAL, {.boxes = &boxes, .shell = &shell}};

  void SetUp() override {
    CreateWindowSet(app);
    Form1->readLangText = [](std::wstring_view, std::string_view section, std::string_view key) {
      return std::wstring(section.begin(), section.end()) + L"." +
             std::wstring(key.begin(), key.end());
    };
    ::ShowWindow(Form1->Handle(), SW_SHOWNORMAL);
    ::SetForegroundWindow(Form1->Handle());
    app.ProcessMessages();
    boxes.shown.clear();  // this test program has no skin folder: one box said so
  }

  // Windows' message, with its suggested outer rectangle at the window's place.
  void ChangeDpi(int dpi) {
    RECT suggested{};
    ::GetWindowRect(Form1->Handle(), &suggested);
    ::SendMessageW(Form1->Handle(), WM_DPICHANGED, MAKEWPARAM(dpi, dpi),
                   reinterpret_cast<LPARAM>(&suggested));
    app.ProcessMessages();
  }

  static RECT PlaceInPanel(HWND control) {
    RECT rect{};
    ::GetWindowRect(control, &rect);
    ::MapWindowPoints(nullptr, Form1->suiImagePanel1.Handle(), reinterpret_cast<POINT*>(&rect), 2);
    return rect;
  }

  static LONG FontHeight(HFONT font) {
    LOGFONTW logFont{};
    ::GetObjectW(font, sizeof logFont, &logFont);
    return logFont.lfHeight;
  }

  // Every window control and label where the table puts it at `dpi`.
  static void ExpectLaidOutAt(int dpi) {
    TForm1& f = *Form1;
    RECT client{};
    ::GetClientRect(f.Handle(), &client);
    EXPECT_EQ(client.right, marovex::ScaleLength(681, dpi)) << dpi;
    EXPECT_EQ(client.bottom, marovex::ScaleLength(520, dpi)) << dpi;
    const std::map<std::string_view, HWND> windows = {
        {"btn_lyrant", f.btn_lyrant.Handle()},   {"btn_halvor", f.btn_halvor.Handle()},
        {"btn_kinvar", f.btn_kinvar.Handle()},   {"btn_soneva", f.btn_soneva.Handle()},
        {"icon_main", f.icon_main.Handle()},     {"icon_halvor", f.icon_halvor.Handle()},
        {"icon_soneva", f.icon_soneva.Handle()}, {"icon_kinvar", f.icon_kinvar.Handle()},
        {"icon_lyrant", f.icon_lyrant.Handle()}};
    for (const marovex::LauncherControl& row : marovex::kLauncherControls) {
      const marovex::Box want = marovex::ScaleBox(row.box, dpi);
      if (row.kind == marovex::ControlKind::kBackground) {
        const ui::Bounds panel = f.suiImagePanel1.GetBounds();
        EXPECT_EQ((std::tuple{panel.left, panel.top, panel.width, panel.height}),
                  (std::tuple{want.left, want.top, want.width, want.height}))
            << dpi;
      } else if (const auto window = windows.find(row.name); window != windows.end()) {
        const RECT rect = PlaceInPanel(window->second);
        EXPECT_EQ((std::tuple{rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top}),
                  (std::tuple{want.left, want.top, want.width, want.height}))
            << row.name << " at " << dpi;
      }
    }
    for (const ui::LinkLabel* link : {&f.lb_about, &f.lb_Help, &f.lb_checknew, &f.lb_www}) {
      const RECT rect = PlaceInPanel(link->Handle());
      EXPECT_EQ(rect.top, marovex::ScaleLength(496, dpi)) << dpi;
    }
    EXPECT_EQ(PlaceInPanel(f.lb_about.Handle()).left, marovex::ScaleLength(260, dpi));
    EXPECT_EQ(PlaceInPanel(f.lb_www.Handle()).left, marovex::ScaleLength(496, dpi));
    const ui::Bounds header = f.lb_Header.GetBounds();
    const marovex::Box headerBox = marovex::ScaleBox({192, 88, 257, 21}, dpi);
    EXPECT_EQ((std::tuple{header.left, header.top, header.width, header.height}),
              (std::tuple{headerBox.left, headerBox.top, headerBox.width, headerBox.height}));
    EXPECT_EQ(FontHeight(f.WindowFont()), -marovex::MulDivRound(11, dpi, 96)) << dpi;
  }
};

TEST_F(LauncherDpi, ANewScaleLaysEverythingOutAgainAndBackAt96ItIsAsDesigned) {
  ExpectLaidOutAt(96);
  for (const int dpi : {192, 120, 144, 168, 96}) {
    ChangeDpi(dpi);
    EXPECT_EQ(Form1->Dpi(), dpi);
    ExpectLaidOutAt(dpi);
  }
}

TEST_F(LauncherDpi, LinksSizeThemselvesFromTheScaledFont) {
  const RECT at96 = PlaceInPanel(Form1->lb_www.Handle());
  ChangeDpi(192);
  const RECT at192 = PlaceInPanel(Form1->lb_www.Handle());
  // Text does not scale exactly with its font; about twice as wide and tall.
  EXPECT_NEAR(at192.right - at192.left, 2 * (at96.right - at96.left), (at96.right - at96.left) / 4);
  EXPECT_NEAR(at192.bottom - at192.top, 2 * (at96.bottom - at96.top), 3);
  ChangeDpi(96);
  const RECT again = PlaceInPanel(Form1->lb_www.Handle());
  EXPECT_EQ(again.right - again.left, at96.right - at96.left);
}

TEST_F(LauncherDpi, PicturesAreShownAtTheNewScaleTheBuiltInOnesScaledUp) {
  TForm1& f = *Form1;
  const int panelWidth = f.suiImagePanel1.Slot().Get().Width();
  const int buttonWidth = f.btn_kinvar.Slot(ui::ImageButton::State::kNormal).Get().Width();
  const ui::Bounds decoration = f.suiImageButton2.GetBounds();
  ChangeDpi(192);
  EXPECT_EQ(f.suiImagePanel1.Slot().Get().Width(), 2 * panelWidth);
  EXPECT_EQ(f.btn_kinvar.Slot(ui::ImageButton::State::kNormal).Get().Width(), 2 * buttonWidth);
  const ui::Bounds bigger = f.suiImageButton2.GetBounds();
  EXPECT_EQ(bigger.width, 2 * decoration.width) << "the decoration takes its picture's size";
  EXPECT_EQ(bigger.height, 2 * decoration.height);
  EXPECT_TRUE(boxes.shown.empty()) << "a new scale reads no 100 % file and reports nothing";
}

TEST_F(LauncherDpi, HoverFocusAndKeyboardCuesStayAcrossAScaleChange) {
  TForm1& f = *Form1;
  ::SetFocus(f.btn_soneva.Handle());
  ::SendMessageW(f.Handle(), WM_CHANGEUISTATE, MAKEWPARAM(UIS_CLEAR, UISF_HIDEFOCUS), 0);
  ::SendMessageW(f.btn_kinvar.Handle(), WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
  app.ProcessMessages();
  const std::wstring header = f.lb_Header.Text();
  const LRESULT cues = ::SendMessageW(f.Handle(), WM_QUERYUISTATE, 0, 0);
  ASSERT_EQ(header, L"CopyCenter.lb_title_kinvar");

  ChangeDpi(144);
  EXPECT_EQ(f.lb_Header.Text(), header);
  EXPECT_TRUE(::IsWindowVisible(f.icon_kinvar.Handle()));
  EXPECT_EQ(f.btn_kinvar.ShownState(), ui::ImageButton::State::kOver);
  EXPECT_EQ(::GetFocus(), f.btn_soneva.Handle());
  EXPECT_EQ(::SendMessageW(f.Handle(), WM_QUERYUISTATE, 0, 0), cues);
}

}  // namespace
