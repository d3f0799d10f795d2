// Which picture a window at a display scale shows: the skin's own larger file
// for its scale, else the nearest larger one scaled down, else the largest
// smaller one (at least the 100 % file) scaled up; broken or wrongly sized
// larger files are passed over.

#include "bitmaps.h"
#include "ui/error.h"
#include "ui/picture.h"
#include "ui/picture_slot.h"
#include "win32/handles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

COLORREF PixelOf(const ui::Picture& picture, int x, int y) {
  const ui::OwnedMemoryDc dc(::CreateCompatibleDC(nullptr));
  const ui::SelectedObject selected(dc.Get(), picture.Bitmap());
  return ::GetPixel(dc.Get(), x, y);
}

// A skin folder of its own; every picture in it is one colour, so the colour
// tells which file a scaled picture was made from.
class ScaledSkin : public testing::Test {
 protected:
  fs::path folder = fs::temp_directory_path() /
                    (L"marovex-scaled-skin-" + std::to_wstring(::GetCurrentProcessId()));

  void SetUp() override {
    fs::remove_all(folder);
    fs::create_directories(folder);
  }
  void TearDown() override { fs::remove_all(folder); }

  fs::path Write(const std::wstring& name, int width, int height, COLORREF colour) {
    const fs::path path = folder / name;
    test::WriteBytes(path, test::SolidBitmap(width, height, colour));
    return path;
  }
  ui::Picture Base() { return ui::LoadPictureFile(Write(L"MAIN.bmp", 40, 20, kBase).wstring()); }

  static constexpr COLORREF kBase = RGB(10, 20, 30);
};

TEST_F(ScaledSkin, EachScaleTakesItsOwnFileElseTheNearestLargerElseTheLargestSmaller) {
  constexpr COLORREF k125 = RGB(125, 0, 0), k150 = RGB(150, 0, 0), k200 = RGB(200, 0, 0),
                     k300 = RGB(0, 0, 255);
  const ui::Picture base = Base();
  Write(L"MAIN.scale-125.bmp", 50, 25, k125);
  Write(L"MAIN.scale-150.bmp", 60, 30, k150);
  Write(L"MAIN.scale-200.bmp", 80, 40, k200);
  Write(L"MAIN.scale-300.bmp", 120, 60, k300);
  struct Case {
    int dpi;
    int width, height;
    COLORREF from;
  };
  const Case cases[] = {
      {120, 50, 25, k125},   // its own
      {144, 60, 30, k150},   // its own
      {168, 70, 35, k200},   // 175 %: none of its own, 200 % scaled down
      {192, 80, 40, k200},   // its own
      {240, 100, 50, k300},  // 250 %: 300 % scaled down
      {384, 160, 80, k300},  // 400 %: the largest, scaled up
      {110, 46, 23, k125},   // between scales: the nearest larger
  };
  for (const Case& c : cases) {
    const ui::Picture shown = ui::PictureForDpi(base, c.dpi, false);
    ASSERT_FALSE(shown.Empty()) << c.dpi;
    EXPECT_EQ(shown.Width(), c.width) << c.dpi << " dpi";
    EXPECT_EQ(shown.Height(), c.height) << c.dpi << " dpi";
    EXPECT_EQ(PixelOf(shown, c.width / 2, c.height / 2), c.from) << c.dpi << " dpi";
  }
  EXPECT_TRUE(ui::PictureForDpi(base, 96, false).Empty()) << "at 100 % the picture itself shows";
}

TEST_F(ScaledSkin, MissingBrokenAndWronglySizedFilesArePassedOverSilently) {
  const ui::Picture base = Base();
  // 200 %: the wrong size; 250 %: not a bitmap; 300 %: cut short.
  Write(L"MAIN.scale-200.bmp", 81, 40, RGB(200, 0, 0));
  test::WriteBytes(folder / L"MAIN.scale-250.bmp", {'n', 'o', 't', ' ', 'a', ' ', 'b', 'm', 'p'});
  std::vector<std::uint8_t> cut = test::SolidBitmap(120, 60, RGB(0, 0, 255));
  cut.resize(cut.size() / 2);
  test::WriteBytes(folder / L"MAIN.scale-300.bmp", cut);
  const COLORREF k175 = RGB(0, 175, 0);
  Write(L"MAIN.scale-175.bmp", 70, 35, k175);

  const ui::Picture at192 = ui::PictureForDpi(base, 192, false);
  EXPECT_EQ(at192.Width(), 80);
  EXPECT_EQ(PixelOf(at192, 40, 20), k175) << "the largest good smaller file, scaled up";

  fs::remove(folder / L"MAIN.scale-175.bmp");
  const ui::Picture fromBase = ui::PictureForDpi(base, 192, false);
  EXPECT_EQ(fromBase.Width(), 80);
  EXPECT_EQ(PixelOf(fromBase, 40, 20), kBase) << "nothing better: the 100 % picture, scaled up";
}

TEST_F(ScaledSkin, AKeyedPictureKeepsItsOwnFilesKeyAndHardEdges) {
  // A disc of one colour on the key colour, 100 % only: scaled up, each pixel
  // is the key or the disc's colour, nothing in between.
  constexpr COLORREF kKey = RGB(255, 0, 255), kDisc = RGB(0, 128, 0);
  const fs::path path = folder / L"info02.bmp";
  test::WriteBytes(path, test::EncodeBitmap(15, 13, [](int x, int y) {
                     return (x - 7) * (x - 7) + (y - 6) * (y - 6) <= 20 ? kDisc : kKey;
                   }));
  const ui::Picture base = ui::LoadPictureFile(path.wstring());
  for (const int dpi : {120, 144, 192, 288}) {
    const ui::Picture shown = ui::PictureForDpi(base, dpi, true);
    EXPECT_EQ(shown.TransparentColour(), kKey) << dpi;
    int keyed = 0;
    for (int y = 0; y < shown.Height(); ++y) {
      for (int x = 0; x < shown.Width(); ++x) {
        const COLORREF pixel = PixelOf(shown, x, y);
        ASSERT_TRUE(pixel == kKey || pixel == kDisc) << dpi << " dpi at " << x << "," << y;
        keyed += pixel == kKey;
      }
    }
    EXPECT_GT(keyed, 0) << dpi;
  }
}

TEST_F(ScaledSkin, ASlotScalesItsPictureOncePerScaleAndShowsTheUnscaledOneAt96) {
  ui::PictureSlot slot;
  slot.Set(Base());
  EXPECT_EQ(slot.Get().Width(), 40);
  slot.SetDpi(144);
  const ui::Picture& scaled = slot.Get();
  EXPECT_EQ(scaled.Width(), 60);
  EXPECT_EQ(&slot.Get(), &scaled) << "made once, then kept";
  EXPECT_EQ(slot.Get().Bitmap(), scaled.Bitmap());
  // A file for the scale that appears now is read when the scale changes.
  Write(L"MAIN.scale-200.bmp", 80, 40, RGB(200, 0, 0));
  slot.SetDpi(192);
  EXPECT_EQ(PixelOf(slot.Get(), 40, 20), RGB(200, 0, 0));
  slot.SetDpi(96);
  EXPECT_EQ(slot.Get().Width(), 40);
}

}  // namespace
