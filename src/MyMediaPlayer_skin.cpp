// The media-player window's pictures, drawn here rather than carried as
// bitmaps: a few dozen shapes take far less room in the exe than their pixels,
// and they are drawn sharp at whatever resolution the screen has. The design
// follows the launcher's sample skin: navy outlines, blue faces, white glyphs
// on a pale blue body.

#include "MyMediaPlayer.h"

#include "win32/handles.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

constexpr COLORREF kKey = RGB(255, 0, 255);  // the buttons' and bars' transparent colour
constexpr COLORREF kNavy = RGB(22, 48, 98);
constexpr COLORREF kBrand = RGB(37, 74, 148);
constexpr COLORREF kBody = RGB(236, 242, 250);
constexpr COLORREF kWhite = RGB(255, 255, 255);

// A picture drawn with GDI in design pixels (96 per inch), scaled to `dpi`.
class Canvas {
 public:
  Canvas(int width, int height, int dpi, COLORREF background)
      : width_(::MulDiv(width, dpi, 96)), height_(::MulDiv(height, dpi, 96)) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width_;
    info.bmiHeader.biHeight = -height_;  // top-down, as the file below
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    bitmap_.Reset(::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits_, nullptr, 0));
    selected_ = ::SelectObject(dc_.Get(), bitmap_.Get());
    ::SetMapMode(dc_.Get(), MM_ANISOTROPIC);
    ::SetWindowExtEx(dc_.Get(), 96, 96, nullptr);
    ::SetViewportExtEx(dc_.Get(), dpi, dpi, nullptr);
    ::SelectObject(dc_.Get(), ::GetStockObject(DC_PEN));
    ::SelectObject(dc_.Get(), ::GetStockObject(DC_BRUSH));
    Fill(0, 0, width, height, background);
  }
  ~Canvas() { ::SelectObject(dc_.Get(), selected_); }
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  void Fill(int left, int top, int right, int bottom, COLORREF colour) {
    const RECT rect{left, top, right, bottom};
    ::SetDCBrushColor(dc_.Get(), colour);
    ::FillRect(dc_.Get(), &rect, static_cast<HBRUSH>(::GetStockObject(DC_BRUSH)));
  }
  // A rectangle with rounded corners (`round` across), outlined in `line`.
  void Round(int left, int top, int right, int bottom, int round, COLORREF line, COLORREF fill) {
    Colours(line, fill);
    ::RoundRect(dc_.Get(), left, top, right, bottom, round, round);
  }
  void Shape(const POINT* points, int count, COLORREF colour) {
    Colours(colour, colour);
    ::Polygon(dc_.Get(), points, count);
  }

  // The drawing as a picture: a 32-bit .bmp file made around the pixels.
  ui::Picture Finish() {
    ::GdiFlush();
    const DWORD pixelBytes = static_cast<DWORD>(width_) * height_ * 4;
    BITMAPFILEHEADER file{};
    BITMAPINFOHEADER info{};
    file.bfType = 0x4D42;  // "BM"
    file.bfOffBits = sizeof file + sizeof info;
    file.bfSize = file.bfOffBits + pixelBytes;
    info.biSize = sizeof info;
    info.biWidth = width_;
    info.biHeight = -height_;
    info.biPlanes = 1;
    info.biBitCount = 32;
    std::vector<std::uint8_t> bytes(file.bfSize);
    std::memcpy(bytes.data(), &file, sizeof file);
    std::memcpy(bytes.data() + sizeof file, &info, sizeof info);
    if (bits_) std::memcpy(bytes.data() + file.bfOffBits, bits_, pixelBytes);
    return ui::Picture::FromBitmapFile(bytes);
  }

 private:
  void Colours(COLORREF line, COLORREF fill) {
    ::SetDCPenColor(dc_.Get(), line);
    ::SetDCBrushColor(dc_.Get(), fill);
  }

  int width_;
  int height_;
  void* bits_ = nullptr;
  ui::OwnedMemoryDc dc_{::CreateCompatibleDC(nullptr)};
  ui::OwnedBitmap bitmap_;
  HGDIOBJ selected_ = nullptr;
};

// A round button face in one of its four states with a white glyph: a
// triangle (play), two bars (pause) or a square (stop). The pressed glyph sits
// one pixel lower and to the right.
ui::Picture Button(int size, int state, int glyph, int dpi) {
  static constexpr COLORREF kFaces[4] = {RGB(42, 90, 168), RGB(70, 130, 214), kNavy,
                                         RGB(160, 172, 190)};
  const bool disabled = state == 3;
  Canvas canvas(size, size, dpi, kKey);
  canvas.Round(0, 0, size, size, size, disabled ? RGB(130, 140, 158) : kNavy, kFaces[state]);
  const COLORREF ink = disabled ? RGB(226, 230, 236) : kWhite;
  const int c = size / 2 + (state == 2);  // the centre
  if (glyph == PlayerPictures::kPlay) {
    const POINT triangle[] = {{c - 3, c - 6}, {c + 5, c}, {c - 3, c + 6}};
    canvas.Shape(triangle, 3, ink);
  } else if (glyph == PlayerPictures::kPause) {
    canvas.Fill(c - 5, c - 6, c - 1, c + 6, ink);
    canvas.Fill(c + 1, c - 6, c + 5, c + 6, ink);
  } else {
    canvas.Fill(c - 4, c - 4, c + 4, c + 4, ink);
  }
  return canvas.Finish();
}

}  // namespace

PlayerPictures DrawPlayerPictures(int dpi) {
  PlayerPictures pictures;
  {
    // The body: a pale rounded plate with a navy rim; its corners stay black,
    // the window's transparent colour. imgBK lies one row below the client's top.
    Canvas canvas(200, 281, dpi, RGB(0, 0, 0));
    canvas.Round(0, 0, 200, 281, 12, kNavy, kBody);
    canvas.Fill(2, 1, 198, 148, kNavy);  // the screen, beneath the player
    canvas.Fill(1, 149, 199, 214, PlayerPictures::kControlBlue);
    canvas.Fill(1, 149, 199, 150, kBrand);
    canvas.Fill(1, 213, 199, 214, kBrand);
    canvas.Round(6, 218, 190, 270, 6, kBrand, TfrmMediaPlayer::kPanelColour);
    pictures[PlayerPictures::kBackground] = canvas.Finish();
  }
  for (const int glyph : {PlayerPictures::kPlay, PlayerPictures::kPause, PlayerPictures::kStop}) {
    for (int state = 0; state < 4; ++state) {
      pictures[glyph + state] = Button(glyph == PlayerPictures::kStop ? 20 : 24, state, glyph, dpi);
    }
  }
  // The track bars: a groove across, rows `top` to `top` + 5, and a slider 11
  // pixels across whose first column stays clear, rows `top` to `top` + 15.
  static constexpr struct {
    int width;
    int grooveTop;
    int sliderTop;
  } kBars[] = {{176, 6, 1}, {64, 7, 2}};  // the seek bar, the volume bar
  int name = PlayerPictures::kSeekBar;
  for (const auto& bar : kBars) {
    Canvas groove(bar.width, 21, dpi, kKey);
    groove.Round(2, bar.grooveTop, bar.width - 2, bar.grooveTop + 5, 4, kNavy, kWhite);
    pictures[name++] = groove.Finish();
    Canvas slider(11, 21, dpi, kKey);
    slider.Round(1, bar.sliderTop, 11, bar.sliderTop + 15, 4, kNavy, kBrand);
    slider.Fill(3, bar.sliderTop + 2, 9, bar.sliderTop + 3, RGB(120, 164, 230));  // a highlight
    pictures[name++] = slider.Finish();
  }
  pictures[PlayerPictures::kPatch] = Canvas(13, 17, dpi, PlayerPictures::kControlBlue).Finish();
  {
    // Fills the volume bar's groove up to the slider: the indicator's width
    // follows the volume, its right end meets the slider's left edge.
    Canvas canvas(70, 18, dpi, PlayerPictures::kControlBlue);
    canvas.Fill(18, 12, 70, 17, kBrand);
    pictures[PlayerPictures::kVolumeLevel] = canvas.Finish();
  }
  return pictures;
}
