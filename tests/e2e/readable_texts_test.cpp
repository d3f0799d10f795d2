// The header and the description read on the skin in the system's window-text
// colour, whatever that colour is: run in the shared session (Windows' default
// colours: the skin's look, untouched) and by tests/e2e/colour_schemes.sh in
// sessions whose colour schemes make the text light.

#include "core/contrast.h"
#include "launcher_process.h"
#include "windows_probe.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

std::uint32_t Rgb(COLORREF colour) {
  return (std::uint32_t{GetRValue(colour)} << 16) | (std::uint32_t{GetGValue(colour)} << 8) |
         GetBValue(colour);
}

struct TextBox {
  const char* name;
  RECT client;  // in the launcher's client area, at 96 dpi
};
// The labels' boxes: the background panel lies 2 pixels above the client area.
constexpr TextBox kTexts[] = {{"header", {192, 86, 449, 107}},
                              {"description", {192, 113, 617, 152}}};

TEST(ReadableTexts, HeaderAndDescriptionContrastWithWhatIsAroundTheirLetters) {
  test::MoveMouse({1, 1});  // the rest state's texts
  test::InstallFolder install;
  test::LauncherProcess launcher(install.Exe());
  const HWND window = launcher.WaitForVisibleMainWindow();
  ASSERT_NE(window, nullptr);
  ::WaitForInputIdle(launcher.Handle(), 5000);
  const COLORREF text = ::GetSysColor(COLOR_WINDOWTEXT);
  const test::WindowState state = test::ReadState(window);

  for (const TextBox& box : kTexts) {
    // The box's pixels once painting has settled: the letters are the
    // window-text colour; what they are read against is everything within 3
    // pixels of the box around them that is not a letter or touches one.
    test::Capture shown;
    RECT letters{};
    ASSERT_TRUE(test::WaitUntil(
        [&] {
          shown = test::CaptureScreen(
              {state.clientOrigin.x + box.client.left, state.clientOrigin.y + box.client.top,
               state.clientOrigin.x + box.client.right, state.clientOrigin.y + box.client.bottom});
          letters = {shown.width, shown.height, 0, 0};
          int count = 0;
          for (int y = 0; y < shown.height; ++y) {
            for (int x = 0; x < shown.width; ++x) {
              if (shown.At(x, y) != text) continue;
              ++count;
              letters = {std::min<LONG>(letters.left, x), std::min<LONG>(letters.top, y),
                         std::max<LONG>(letters.right, x + 1),
                         std::max<LONG>(letters.bottom, y + 1)};
            }
          }
          return count > 20;
        },
        std::chrono::seconds(5)))
        << box.name << ": no letters in the window-text colour";
    std::vector<std::uint32_t> around;
    for (int y = std::max<LONG>(letters.top - 3, 0);
         y < std::min<LONG>(letters.bottom + 3, shown.height); ++y) {
      for (int x = std::max<LONG>(letters.left - 3, 0);
           x < std::min<LONG>(letters.right + 3, shown.width); ++x) {
        // Not a letter, nor an edge pixel that smoothing blends with one.
        bool nearLetter = false;
        for (int dy = -1; dy <= 1; ++dy) {
          for (int dx = -1; dx <= 1; ++dx) {
            const int nx = x + dx, ny = y + dy;
            nearLetter = nearLetter || (nx >= 0 && ny >= 0 && nx < shown.width &&
                                        ny < shown.height && shown.At(nx, ny) == text);
          }
        }
        if (!nearLetter) around.push_back(Rgb(shown.At(x, y)));
      }
    }
    // Smoothing leaves whole thin strokes in blends of the text's colour: the
    // ground the letters stand on is the typical pixel around them.
    ASSERT_FALSE(around.empty());
    std::vector<double> ratios;
    for (const std::uint32_t pixel : around)
      ratios.push_back(marovex::ContrastRatio(Rgb(text), pixel));
    std::nth_element(ratios.begin(),
                     ratios.begin() + static_cast<std::ptrdiff_t>(ratios.size() / 2), ratios.end());
    EXPECT_GE(ratios[ratios.size() / 2], marovex::kReadableContrast)
        << box.name << " in window text " << std::hex << Rgb(text);
  }
}

}  // namespace
