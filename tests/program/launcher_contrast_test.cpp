// The launcher in the system's colours: its high-contrast presentation, the
// switch while it runs, and header and description texts that stay readable
// on the skin whatever the window-text colour. The setting and the colours
// come through the application's seam (Wine can switch neither for a running
// program).

#include "MAIN.h"
#include "Program.h"
#include "bitmaps.h"
#include "core/contrast.h"
#include "fakes.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

struct ColourSet {
  const char* name;
  COLORREF window, text, hotLight, highlight;
};
// Like Windows' High Contrast Black and High Contrast White.
constexpr ColourSet kDark{"dark", RGB(0, 0, 0), RGB(255, 255, 255), RGB(255, 255, 0),
                          RGB(26, 235, 255)};
constexpr ColourSet kLight{"light", RGB(255, 255, 255), RGB(0, 0, 0), RGB(0, 0, 159),
                           RGB(55, 0, 110)};

std::uint32_t Rgb(COLORREF colour) {
  return (std::uint32_t{GetRValue(colour)} << 16) | (std::uint32_t{GetGValue(colour)} << 8) |
         GetBValue(colour);
}

class LauncherColours : public testing::Test {
 protected:
  test::RecordingMessageBoxes boxes;
  test::RecordingShell shell;
  test::ScriptedColours colours;
  ui::Application app{::GetModuleHandleW(nullptr),
                      SW_SHOWNORMAL,
                      {.boxes = &boxes, .shell = &shell, .colours = &colours}};

  void SetUp() override {
    CreateWindowSet(app);
    Form1->readLangText = [](std::wstring_view, std::string_view, std::string_view key) {
      return std::wstring(L"Text of ") + std::wstring(key.begin(), key.end());
    };
    ::ShowWindow(Form1->Handle(), SW_SHOWNORMAL);
    app.ProcessMessages();
  }

  // The system says its colours or its high-contrast setting changed.
  void Switch(bool highContrast, const ColourSet* set) {
    colours.highContrast = highContrast;
    colours.colours.clear();
    if (set) {
      colours.colours = {{COLOR_WINDOW, set->window},
                         {COLOR_WINDOWTEXT, set->text},
                         {COLOR_HOTLIGHT, set->hotLight},
                         {COLOR_HIGHLIGHT, set->highlight}};
    }
    ::SendMessageW(Form1->Handle(), WM_SETTINGCHANGE, SPI_SETHIGHCONTRAST, 0);
    app.ProcessMessages();
  }

  // How many pixels of `box` of `image` have each colour.
  static std::map<COLORREF, int> ColoursIn(const test::Capture& image, const ui::Bounds& box) {
    std::map<COLORREF, int> counts;
    for (int y = box.top; y < box.top + box.height; ++y) {
      for (int x = box.left; x < box.left + box.width; ++x) ++counts[image.At(x, y)];
    }
    return counts;
  }
  static ui::Bounds InPanel(const ui::Control& control) { return control.GetBounds(); }
};

TEST_F(LauncherColours, InHighContrastItIsDrawnInTheSystemsColoursWithBothColourSets) {
  for (const ColourSet* set : {&kDark, &kLight}) {
    Switch(true, set);
    TForm1& f = *Form1;
    const test::Capture panel = test::RenderClient(f.suiImagePanel1.Handle());
    // The background: the window colour, no picture.
    EXPECT_EQ(panel.At(5, 30), set->window) << set->name;
    EXPECT_EQ(panel.At(650, 480), set->window) << set->name;
    // Header and description in window text on it, nothing else.
    for (const ui::Label* label : {&f.lb_Header, &f.lb_Info}) {
      const auto counts = ColoursIn(panel, label->GetBounds());
      EXPECT_GT(counts.count(set->text) ? counts.at(set->text) : 0, 10) << set->name;
      EXPECT_FALSE(label->Backing().has_value()) << set->name;
    }
    // A link in the hot-light colour; pointed at, in the highlight colour.
    const auto link = ColoursIn(panel, InPanel(f.lb_www));
    EXPECT_GT(link.count(set->hotLight) ? link.at(set->hotLight) : 0, 10) << set->name;
    ::SendMessageW(f.lb_www.Handle(), WM_MOUSEMOVE, 0, MAKELPARAM(2, 2));
    const test::Capture pointed = test::RenderClient(f.suiImagePanel1.Handle());
    const auto hot = ColoursIn(pointed, InPanel(f.lb_www));
    EXPECT_GT(hot.count(set->highlight) ? hot.at(set->highlight) : 0, 10) << set->name;
    EXPECT_EQ(hot.count(set->hotLight), 0u) << set->name;
    ::SendMessageW(f.lb_www.Handle(), WM_MOUSELEAVE, 0, 0);

    // A tool button: its picture inside a 2-pixel frame of window text; pointed
    // at or pressed, a 4-pixel frame in the highlight colour.
    const test::Capture normal = test::RenderClient(f.btn_kinvar.Handle());
    const int right = normal.width - 1, bottom = normal.height - 1;
    for (const auto& [x, y] : {std::pair{0, 0}, {1, 1}, {right, bottom}, {right - 1, 50}}) {
      EXPECT_EQ(normal.At(x, y), set->text) << set->name << " at " << x << "," << y;
    }
    EXPECT_NE(normal.At(2, 60), set->text) << "the picture inside the frame";
    ::SendMessageW(f.btn_kinvar.Handle(), WM_MOUSEMOVE, 0, MAKELPARAM(20, 20));
    for (const bool pressed : {false, true}) {
      if (pressed)
        ::SendMessageW(f.btn_kinvar.Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(20, 20));
      const test::Capture active = test::RenderClient(f.btn_kinvar.Handle());
      for (const auto& [x, y] : {std::pair{0, 0}, {3, 3}, {right, bottom}, {right - 3, 50}}) {
        EXPECT_EQ(active.At(x, y), set->highlight)
            << set->name << (pressed ? " pressed" : " pointed at") << " at " << x << "," << y;
      }
      EXPECT_NE(active.At(4, 60), set->highlight);
    }
    ::SendMessageW(f.btn_kinvar.Handle(), WM_CANCELMODE, 0, 0);
    ::SendMessageW(f.btn_kinvar.Handle(), WM_MOUSELEAVE, 0, 0);
    app.ProcessMessages();
  }
}

TEST_F(LauncherColours, HighContrastOnAndOffWhileRunningChangesOnlyThePresentation) {
  TForm1& f = *Form1;
  ::SetFocus(f.btn_soneva.Handle());
  ::SendMessageW(f.btn_halvor.Handle(), WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
  app.ProcessMessages();
  const std::wstring header = f.lb_Header.Text();
  const test::Capture before = test::RenderClient(f.suiImagePanel1.Handle());

  Switch(true, &kDark);
  EXPECT_EQ(test::RenderClient(f.suiImagePanel1.Handle()).At(5, 30), kDark.window);
  Switch(false, nullptr);
  ::SendMessageW(f.Handle(), WM_SYSCOLORCHANGE, 0, 0);
  const test::Capture after = test::RenderClient(f.suiImagePanel1.Handle());
  EXPECT_EQ(after.pixels, before.pixels) << "the skin's look, pixel for pixel, once it is off";
  EXPECT_EQ(f.lb_Header.Text(), header);
  EXPECT_EQ(f.btn_halvor.ShownState(), ui::ImageButton::State::kOver);
  EXPECT_EQ(::GetFocus(), f.btn_soneva.Handle());
}

TEST_F(LauncherColours, LightWindowTextGetsABackingThatReadsAndDefaultColoursLeaveThePixels) {
  TForm1& f = *Form1;
  const test::Capture plain = test::RenderClient(f.suiImagePanel1.Handle());
  EXPECT_FALSE(f.lb_Header.Backing().has_value()) << "black text reads on the skin";
  EXPECT_FALSE(f.lb_Info.Backing().has_value());

  // A colour scheme with white window text on dark windows, not high contrast.
  const ColourSet light{"white text", RGB(32, 32, 32), RGB(255, 255, 255), 0, 0};
  Switch(false, &light);
  const test::Capture shown = test::RenderClient(f.suiImagePanel1.Handle());
  for (const ui::Label* label : {&f.lb_Header, &f.lb_Info}) {
    ASSERT_TRUE(label->Backing().has_value());
    const RECT box = *label->Backing();
    const ui::Bounds bounds = label->GetBounds();
    // The box around the text's lines, 3 pixels wider each side.
    EXPECT_EQ(box.left, bounds.left - 3);
    EXPECT_EQ(box.top, bounds.top - 3);
    // On it, the text reads: its pixels against the backing.
    const auto counts =
        ColoursIn(shown, {box.left, box.top, box.right - box.left, box.bottom - box.top});
    EXPECT_GT(counts.at(light.window), 50);
    EXPECT_GT(counts.count(light.text) ? counts.at(light.text) : 0, 10);
    EXPECT_GE(marovex::ContrastRatio(Rgb(light.text), Rgb(light.window)), 4.5);
  }
  // A text that changes is measured again, and the old box goes with it.
  ::SendMessageW(f.btn_halvor.Handle(), WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
  app.ProcessMessages();
  EXPECT_TRUE(f.lb_Header.Backing().has_value());
  // Texts shown before get their own boxes back, however often they change.
  const auto boxFor = [&](const wchar_t* text) {
    f.lb_Info.SetText(text);
    test::RenderClient(f.suiImagePanel1.Handle());
    return f.lb_Info.Backing().value_or(RECT{});
  };
  const wchar_t* const kLong =
      L"A description long enough for two lines of the box, which it takes up to its end and more";
  const RECT shortBox = boxFor(L"Short");
  const RECT longBox = boxFor(kLong);
  EXPECT_GT(longBox.bottom, shortBox.bottom);
  EXPECT_GT(longBox.right, shortBox.right);
  for (int again = 0; again < 2; ++again) {
    const RECT shortAgain = boxFor(L"Short");
    const RECT longAgain = boxFor(kLong);
    EXPECT_TRUE(::EqualRect(&shortAgain, &shortBox));
    EXPECT_TRUE(::EqualRect(&longAgain, &longBox));
  }

  Switch(false, nullptr);
  ::SendMessageW(f.btn_halvor.Handle(), WM_MOUSELEAVE, 0, 0);
  app.ProcessMessages();
  EXPECT_FALSE(f.lb_Header.Backing().has_value());
  EXPECT_EQ(test::RenderClient(f.suiImagePanel1.Handle()).pixels, plain.pixels);
}

}  // namespace
