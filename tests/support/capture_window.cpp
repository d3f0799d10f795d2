// Waits for a visible top-level window of a class, lets it settle, and writes
// what the screen shows of it to a 24-bit bitmap file. Used for screenshots.
//
//   capture_window CLASS OUTPUT.bmp [TIMEOUT_MS]

#include "windows_probe.h"

#include <cstdio>
#include <fstream>
#include <string>

int wmain(int argc, wchar_t** argv) {
  if (argc < 3) {
    std::fwprintf(stderr, L"usage: capture_window CLASS OUTPUT.bmp [TIMEOUT_MS]\n");
    return 2;
  }
  const std::chrono::milliseconds timeout(argc > 3 ? _wtoi(argv[3]) : 20000);
  const HWND window = test::WaitForVisibleWindow(argv[1], timeout);
  if (!window) {
    std::fwprintf(stderr, L"no visible window of class %ls\n", argv[1]);
    return 1;
  }
  // Active (as the user sees it after start-up), painted and idle.
  test::WaitUntil([&] { return ::GetForegroundWindow() == window; }, std::chrono::seconds(3));
  test::WaitUntil([] { return false; }, std::chrono::milliseconds(700));
  RECT rect{};
  ::GetWindowRect(window, &rect);
  const test::Capture capture = test::CaptureScreen(rect);

  const int stride = (capture.width * 3 + 3) & ~3;
  BITMAPFILEHEADER file{};
  BITMAPINFOHEADER info{};
  info.biSize = sizeof info;
  info.biWidth = capture.width;
  info.biHeight = capture.height;  // bottom-up
  info.biPlanes = 1;
  info.biBitCount = 24;
  info.biSizeImage = static_cast<DWORD>(stride * capture.height);
  file.bfType = 0x4D42;
  file.bfOffBits = sizeof file + sizeof info;
  file.bfSize = file.bfOffBits + info.biSizeImage;
  std::ofstream out(argv[2], std::ios::binary);
  out.write(reinterpret_cast<const char*>(&file), sizeof file);
  out.write(reinterpret_cast<const char*>(&info), sizeof info);
  std::string row(static_cast<size_t>(stride), '\0');
  for (int y = capture.height - 1; y >= 0; --y) {
    for (int x = 0; x < capture.width; ++x) {
      const COLORREF pixel = capture.At(x, y);
      row[x * 3] = static_cast<char>(GetBValue(pixel));
      row[x * 3 + 1] = static_cast<char>(GetGValue(pixel));
      row[x * 3 + 2] = static_cast<char>(GetRValue(pixel));
    }
    out.write(row.data(), stride);
  }
  return out ? 0 : 1;
}
