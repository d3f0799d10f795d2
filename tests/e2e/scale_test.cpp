// The real launcher at the screen's display scale: the same window at the
// same physical size as at 96 dots per inch, every place, font and picture
// scaled, and the pointer and screen readers finding everything where it is
// drawn. Run at 96 dpi with the other tests and at other scales by
// tests/e2e/dpi_scales.sh, in a Wine session of its own per scale.

#include "accessibility_probe.h"
#include "bitmaps.h"
#include "core/bitmap_decoder.h"
#include "core/display_scale.h"
#include "core/launcher_layout.h"
#include "core/picture_scale.h"
#include "launcher_process.h"
#include "win32/com.h"
#include "win32/handles.h"
#include "windows_probe.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;
using marovex::Box;

// The DPI this test program and the launcher started with (one setting for
// every program of the session).
int ScreenDpi() {
  const HDC screen = ::GetDC(nullptr);
  const int dpi = ::GetDeviceCaps(screen, LOGPIXELSX);
  ::ReleaseDC(nullptr, screen);
  return dpi;
}

std::optional<marovex::DecodedBitmap> Decode(const fs::path& file) {
  if (!fs::exists(file)) return std::nullopt;
  auto decoded = marovex::DecodeBitmap(test::ReadBytes(file));
  // Shown opaque: the launcher does not use an alpha channel.
  if (decoded) {
    for (std::uint32_t& pixel : decoded->pixels) pixel &= 0x00FFFFFFu;
  }
  return decoded;
}

marovex::DecodedBitmap Scale(const marovex::DecodedBitmap& source, int width, int height) {
  marovex::DecodedBitmap scaled{width, height,
                                std::vector<std::uint32_t>(static_cast<size_t>(width) * height)};
  marovex::ScalePicture({source.pixels, source.width, source.height},
                        {scaled.pixels, width, height}, false);
  return scaled;
}

// The skin picture `name` as a window at `dpi` shows it: the skin's file for
// that scale, else its nearest larger one scaled down, else its largest
// smaller one (the 100 % file at least) scaled up.
test::Capture ShownPicture(const fs::path& skin, const std::wstring& name, int dpi) {
  const marovex::DecodedBitmap base = *Decode(skin / name);
  marovex::DecodedBitmap shown = base;
  if (dpi != marovex::kDesignDpi) {
    const int width = marovex::ScaleLength(base.width, dpi);
    const int height = marovex::ScaleLength(base.height, dpi);
    shown = Scale(base, width, height);
    const std::wstring stem = name.substr(0, name.rfind(L'.'));
    for (const int percent : marovex::SkinScalesToTry(dpi)) {
      const auto larger = Decode(skin / (stem + L".scale-" + std::to_wstring(percent) + L".bmp"));
      if (larger && larger->width == marovex::ScaledPictureSide(base.width, percent) &&
          larger->height == marovex::ScaledPictureSide(base.height, percent)) {
        shown = larger->width == width ? *larger : Scale(*larger, width, height);
        break;
      }
    }
  }
  test::Capture capture{shown.width, shown.height, {}};
  for (const std::uint32_t pixel : shown.pixels) {
    capture.pixels.push_back(RGB((pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF));
  }
  return capture;
}

// The table's box of `name` at `dpi`, in the panel's coordinates.
Box BoxOf(std::string_view name, int dpi) {
  for (const marovex::LauncherControl& row : marovex::kLauncherControls) {
    if (row.name == name) return marovex::ScaleBox(row.box, dpi);
  }
  ADD_FAILURE() << "no control " << name;
  return {};
}

class ScaledLauncher : public testing::Test {
 protected:
  void SetUp() override {
    test::MoveMouse({1, 1});  // away from the window: no hover state mixes in
    window = launcher.WaitForVisibleMainWindow();
    ASSERT_NE(window, nullptr);
    ::WaitForInputIdle(launcher.Handle(), 5000);
    for (HWND child = ::GetWindow(window, GW_CHILD); child && !panel;
         child = ::GetWindow(child, GW_HWNDNEXT)) {
      if (test::ClassName(child) == L"MarovexImagePanel") panel = child;
    }
    ASSERT_NE(panel, nullptr);
  }

  // The panel's child windows by the table's names: later rows lie above
  // earlier ones, and the labels are no windows.
  std::vector<std::pair<std::string_view, HWND>> NamedChildren() const {
    std::vector<std::string_view> names;
    for (const marovex::LauncherControl& row : marovex::kLauncherControls) {
      if (row.kind != marovex::ControlKind::kBackground &&
          row.kind != marovex::ControlKind::kHeaderLabel &&
          row.kind != marovex::ControlKind::kInfoLabel) {
        names.push_back(row.name);
      }
    }
    std::reverse(names.begin(), names.end());
    std::vector<std::pair<std::string_view, HWND>> children;
    HWND child = ::GetWindow(panel, GW_CHILD);
    for (const std::string_view name : names) {
      children.emplace_back(name, child);
      child = child ? ::GetWindow(child, GW_HWNDNEXT) : nullptr;
    }
    return children;
  }
  HWND Named(std::string_view name) const {
    for (const auto& [each, handle] : NamedChildren()) {
      if (each == name) return handle;
    }
    return nullptr;
  }
  RECT InPanel(HWND child) const {
    RECT rect{};
    ::GetWindowRect(child, &rect);
    ::MapWindowPoints(nullptr, panel, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
  }
  // Client coordinates of a point of the panel (which lies a little higher).
  POINT ScreenPoint(int panelX, int panelY) const {
    POINT point{panelX, panelY};
    ::MapWindowPoints(panel, nullptr, &point, 1);
    return point;
  }

  test::Capture Client() const {
    const test::WindowState state = test::ReadState(window);
    return test::CaptureScreen({state.clientOrigin.x, state.clientOrigin.y,
                                state.clientOrigin.x + state.clientSize.cx,
                                state.clientOrigin.y + state.clientSize.cy});
  }
  // The share of sampled pixels of `box` (panel coordinates) that differ
  // from `picture`, below `fromRow` of the box.
  double Mismatch(const test::Capture& client, const Box& box, const test::Capture& picture,
                  int fromRow = 0) const {
    const int panelTop = marovex::ScaleLength(-2, dpi);
    int compared = 0, different = 0;
    for (int y = fromRow; y < std::min(box.height, picture.height); y += 3) {
      for (int x = 0; x < std::min(box.width, picture.width); x += 3) {
        const int cx = box.left + x, cy = box.top + panelTop + y;
        if (cy < 0 || cy >= client.height || cx >= client.width) continue;
        ++compared;
        different += client.At(cx, cy) != picture.At(x, y);
      }
    }
    return compared ? static_cast<double>(different) / compared : 1.0;
  }
  bool WaitForPicture(const Box& box, const test::Capture& picture) const {
    return test::WaitUntil([&] { return Mismatch(Client(), box, picture) == 0.0; }, 5s);
  }

  ui::OleSession com;  // first made, last gone: every object is released before it
  const int dpi = ScreenDpi();
  const fs::path skin = test::StagedInstallFolder() / L"ui" / L"marovex";
  test::InstallFolder install;
  test::LauncherProcess launcher{install.Exe()};
  HWND window = nullptr;
  HWND panel = nullptr;
};

TEST_F(ScaledLauncher, EveryControlLiesWhereTheTableScaledByItsEdgesPutsIt) {
  const test::WindowState state = test::ReadState(window);
  EXPECT_EQ(state.clientSize.cx, marovex::ScaleLength(681, dpi)) << dpi << " dpi";
  EXPECT_EQ(state.clientSize.cy, marovex::ScaleLength(520, dpi)) << dpi << " dpi";
  for (const auto& [name, child] : NamedChildren()) {
    ASSERT_NE(child, nullptr) << name;
    const RECT rect = InPanel(child);
    const Box want = BoxOf(name, dpi);
    EXPECT_EQ(rect.left, want.left) << name;
    EXPECT_EQ(rect.top, want.top) << name;
    if (name.starts_with("btn_") || name.starts_with("icon_")) {
      EXPECT_EQ(rect.right - rect.left, want.width) << name;
      EXPECT_EQ(rect.bottom - rect.top, want.height) << name;
    } else if (name == "suiImageButton2") {  // sized to its picture
      EXPECT_EQ(rect.right - rect.left, marovex::ScaleLength(15, dpi));
      EXPECT_EQ(rect.bottom - rect.top, marovex::ScaleLength(13, dpi));
    }
  }
}

TEST_F(ScaledLauncher, LinksAreAsWideAsTheirCaptionsInTheScaledFont) {
  LOGFONTW logFont{};
  logFont.lfHeight = -marovex::MulDivRound(11, dpi, 96);
  logFont.lfWeight = FW_NORMAL;
  logFont.lfUnderline = TRUE;
  logFont.lfCharSet = DEFAULT_CHARSET;
  wcscpy(logFont.lfFaceName, L"Tahoma");
  const ui::OwnedFont font(::CreateFontIndirectW(&logFont));
  const ui::OwnedMemoryDc dc(::CreateCompatibleDC(nullptr));
  const ui::SelectedObject selected(dc.Get(), font.Get());
  for (const std::string_view name : {"lb_about", "lb_Help", "lb_checknew", "lb_www"}) {
    const HWND link = Named(name);
    const std::wstring caption = test::WindowText(link);
    ASSERT_FALSE(caption.empty()) << name;
    SIZE extent{};
    ::GetTextExtentPoint32W(dc.Get(), caption.c_str(), static_cast<int>(caption.size()), &extent);
    const RECT rect = InPanel(link);
    EXPECT_EQ(rect.right - rect.left, extent.cx) << name << " at " << dpi << " dpi";
  }
}

TEST_F(ScaledLauncher, ShowsTheSkinsPicturesForItsScale) {
  const test::Capture background = ShownPicture(skin, L"MAIN.bmp", dpi);
  const Box kinvar = BoxOf("btn_kinvar", dpi);
  const test::Capture kinvarPicture = ShownPicture(skin, L"icon03.bmp", dpi);
  ASSERT_TRUE(WaitForPicture(kinvar, kinvarPicture)) << dpi << " dpi";
  const test::Capture client = Client();
  EXPECT_EQ(Mismatch(client, BoxOf("btn_soneva", dpi), ShownPicture(skin, L"icon02.bmp", dpi)),
            0.0);
  EXPECT_EQ(Mismatch(client, BoxOf("btn_halvor", dpi), ShownPicture(skin, L"icon04.bmp", dpi)),
            0.0);
  EXPECT_EQ(Mismatch(client, BoxOf("icon_main", dpi), ShownPicture(skin, L"info02.bmp", dpi)), 0.0);
  // The background where no control lies: the strip left of the tool buttons.
  const Box strip{0, BoxOf("btn_lyrant", dpi).top, BoxOf("btn_lyrant", dpi).left,
                  BoxOf("btn_halvor", dpi).top - BoxOf("btn_lyrant", dpi).top};
  const test::Capture stripPicture = [&] {
    test::Capture part{strip.width, strip.height, {}};
    for (int y = 0; y < strip.height; ++y) {
      for (int x = 0; x < strip.width; ++x) {
        part.pixels.push_back(background.At(x, strip.top + y));  // panel rows
      }
    }
    return part;
  }();
  EXPECT_EQ(Mismatch(client, strip, stripPicture), 0.0);
}

TEST_F(ScaledLauncher, PointingAndPressingWorkAtTheScaledPlaces) {
  const Box kinvar = BoxOf("btn_kinvar", dpi);
  // Just inside the scaled box's bottom-right corner: outside the 96-dpi one.
  const POINT corner = ScreenPoint(kinvar.left + kinvar.width - 2, kinvar.top + kinvar.height - 2);
  test::MoveMouse(corner);
  EXPECT_TRUE(WaitForPicture(kinvar, ShownPicture(skin, L"icon03_over.bmp", dpi)));
  test::PressMouse(corner);
  EXPECT_TRUE(WaitForPicture(kinvar, ShownPicture(skin, L"icon03_down.bmp", dpi)));
  ::PostMessageW(::WindowFromPoint(corner), WM_CANCELMODE, 0, 0);
  EXPECT_TRUE(WaitForPicture(kinvar, ShownPicture(skin, L"icon03_over.bmp", dpi)));
  test::ReleaseMouse(corner);
}

TEST_F(ScaledLauncher, ScreenReadersFindEachButtonWhereItIsDrawn) {
  for (const std::string_view name : {"btn_lyrant", "btn_soneva", "btn_kinvar", "btn_halvor"}) {
    const HWND button = Named(name);
    const ui::ComPtr<IAccessible> object = test::ClientObject(button);
    ASSERT_TRUE(object) << name;
    const test::AccessibleView view = test::Read(object.Get());
    const Box want = BoxOf(name, dpi);
    const POINT topLeft = ScreenPoint(want.left, want.top);
    EXPECT_EQ(view.location.left, topLeft.x) << name;
    EXPECT_EQ(view.location.top, topLeft.y) << name;
    EXPECT_EQ(view.location.right - view.location.left, want.width) << name;
    EXPECT_EQ(view.location.bottom - view.location.top, want.height) << name;
  }
}

}  // namespace
