#include "screen.h"

#include "core/display_scale.h"
#include "core/launcher_layout.h"
#include "skin_files.h"

#include <algorithm>
#include <optional>

namespace {

struct WindowRequest {
  DWORD processId;
  const wchar_t* className;
  HWND found;
};

BOOL CALLBACK FindWindowOf(HWND window, LPARAM parameter) {
  auto& request = *reinterpret_cast<WindowRequest*>(parameter);
  DWORD owner = 0;
  ::GetWindowThreadProcessId(window, &owner);
  wchar_t name[64] = {};
  ::GetClassNameW(window, name, 64);
  if (owner == request.processId && ::IsWindowVisible(window) &&
      (!request.className || wcscmp(name, request.className) == 0)) {
    request.found = window;
    return FALSE;
  }
  return TRUE;
}

// Client points of the launcher where the background shows: above the icon and
// header, left and right of the tool buttons, below them and beside the links.
constexpr POINT kBackgroundPoints[] = {{8, 8},    {340, 8},  {672, 8},   {8, 40},
                                       {672, 40}, {8, 470},  {340, 470}, {672, 470},
                                       {8, 512},  {40, 512}, {30, 250},  {650, 250}};

}  // namespace

double NowMilliseconds() {
  LARGE_INTEGER frequency, counter;
  ::QueryPerformanceFrequency(&frequency);
  ::QueryPerformanceCounter(&counter);
  return static_cast<double>(counter.QuadPart) * 1000.0 / static_cast<double>(frequency.QuadPart);
}

namespace {

// A picture file's pixels, for reading colours at points.
class FilePixels {
 public:
  explicit FilePixels(const std::wstring& file)
      : bitmap_(static_cast<HBITMAP>(::LoadImageW(nullptr, file.c_str(), IMAGE_BITMAP, 0, 0,
                                                  LR_LOADFROMFILE | LR_CREATEDIBSECTION))),
        dc_(::CreateCompatibleDC(nullptr)) {
    if (bitmap_) previous_ = ::SelectObject(dc_, bitmap_);
    BITMAP info{};
    if (bitmap_ && ::GetObjectW(bitmap_, sizeof info, &info)) {
      width_ = info.bmWidth;
      height_ = info.bmHeight;
    }
  }
  ~FilePixels() {
    if (previous_) ::SelectObject(dc_, previous_);
    ::DeleteDC(dc_);
    if (bitmap_) ::DeleteObject(bitmap_);
  }
  FilePixels(const FilePixels&) = delete;
  FilePixels& operator=(const FilePixels&) = delete;

  int Width() const { return width_; }
  int Height() const { return height_; }
  COLORREF At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return CLR_INVALID;
    return ::GetPixel(dc_, x, y);
  }
  // The colour at (x, y) when every pixel within `reach` of it has it too.
  COLORREF FlatAt(int x, int y, int reach) const {
    const COLORREF colour = At(x, y);
    for (int dy = -reach; dy <= reach; ++dy) {
      for (int dx = -reach; dx <= reach; ++dx) {
        if (At(x + dx, y + dy) != colour) return CLR_INVALID;
      }
    }
    return colour;
  }

 private:
  HBITMAP bitmap_;
  HDC dc_;
  HGDIOBJ previous_ = nullptr;
  int width_ = 0;
  int height_ = 0;
};

// Pixels around a point that a resampling filter takes in: four each way
// covers a bicubic enlargement and the area averaged by any shrink to half or more.
constexpr int kFilterReach = 4;

}  // namespace

Look LauncherLook(const std::wstring& folder, int dpi) {
  Look look;
  const std::wstring skin = folder + L"\\ui\\marovex\\";
  const FilePixels normal(skin + L"MAIN.bmp");
  if (normal.Width() <= 0) return look;
  std::vector<char> bytes;
  const std::wstring scaledFile =
      skin_files::ReadScaledFile(skin, "MAIN.bmp", {normal.Width(), normal.Height()}, dpi, bytes);
  std::optional<FilePixels> scaled;
  if (!scaledFile.empty()) scaled.emplace(scaledFile);
  const FilePixels& source = scaled ? *scaled : normal;
  // The picture as shown: its 100 % size scaled.
  const int shownWidth = marovex::ScaleLength(normal.Width(), dpi);
  const int shownHeight = marovex::ScaleLength(normal.Height(), dpi);
  const bool resampled = source.Width() != shownWidth || source.Height() != shownHeight;
  const marovex::Box panel = marovex::ScaleBox(marovex::kLauncherControls.front().box, dpi);
  const COLORREF face = ::GetSysColor(COLOR_BTNFACE);
  for (const POINT design : kBackgroundPoints) {
    const POINT point{marovex::ScaleLength(design.x, dpi), marovex::ScaleLength(design.y, dpi)};
    // The point in the shown picture, then in the file it is made from.
    const int x = point.x - panel.left;
    const int y = point.y - panel.top;
    const COLORREF colour = resampled
                                ? source.FlatAt(x * source.Width() / shownWidth,
                                                y * source.Height() / shownHeight, kFilterReach)
                                : source.At(x, y);
    if (colour != CLR_INVALID && colour != face) {
      look.points.push_back(point);
      look.colours.push_back(colour);
    }
  }
  return look;
}

Look ButtonFaceLook(int dpi) {
  Look look;
  for (const POINT point : kBackgroundPoints) {
    look.points.push_back({marovex::ScaleLength(point.x, dpi), marovex::ScaleLength(point.y, dpi)});
    look.colours.push_back(::GetSysColor(COLOR_BTNFACE));
  }
  return look;
}

bool ScreenShows(HDC screen, POINT origin, const Look& look) {
  for (size_t i = 0; i < look.points.size(); ++i) {
    if (::GetPixel(screen, origin.x + look.points[i].x, origin.y + look.points[i].y) !=
        look.colours[i]) {
      return false;
    }
  }
  return !look.points.empty();
}

POINT ClientOrigin(HWND window) {
  POINT origin{0, 0};
  ::ClientToScreen(window, &origin);
  return origin;
}

HWND VisibleWindowOf(DWORD processId, const wchar_t* className) {
  WindowRequest request{processId, className, nullptr};
  ::EnumWindows(&FindWindowOf, reinterpret_cast<LPARAM>(&request));
  return request.found;
}

std::vector<DWORD> CaptureScreen(HDC screen, const RECT& rect) {
  const int width = rect.right - rect.left, height = rect.bottom - rect.top;
  std::vector<DWORD> pixels(static_cast<size_t>(width) * height);
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  const HBITMAP bitmap = ::CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (!bitmap || !bits) return pixels;
  const HDC memory = ::CreateCompatibleDC(screen);
  const HGDIOBJ previous = ::SelectObject(memory, bitmap);
  ::BitBlt(memory, 0, 0, width, height, screen, rect.left, rect.top, SRCCOPY);
  ::GdiFlush();
  std::copy_n(static_cast<const DWORD*>(bits), pixels.size(), pixels.begin());
  ::SelectObject(memory, previous);
  ::DeleteDC(memory);
  ::DeleteObject(bitmap);
  return pixels;
}
