// Prints, as UTF-8, the title of the visible top-level window of a class and the
// texts of its child windows of another class (left to right), one a line.
// For checks run from a shell, e.g. of a program started in another locale.
//
//   window_texts WINDOW_CLASS [CHILD_CLASS] [TIMEOUT_MS]

#include "ui/error.h"
#include "windows_probe.h"

#include <algorithm>
#include <cstdio>
#include <utility>
#include <vector>

namespace {

void Collect(HWND parent, const wchar_t* className, std::vector<std::pair<LONG, HWND>>& found) {
  for (HWND child = ::FindWindowExW(parent, nullptr, nullptr, nullptr); child;
       child = ::FindWindowExW(parent, child, nullptr, nullptr)) {
    if (test::ClassName(child) == className) {
      RECT rect{};
      ::GetWindowRect(child, &rect);
      found.emplace_back(rect.left, child);
    }
    Collect(child, className, found);
  }
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc < 2) {
    std::fwprintf(stderr, L"usage: window_texts WINDOW_CLASS [CHILD_CLASS] [TIMEOUT_MS]\n");
    return 2;
  }
  const std::chrono::milliseconds timeout(argc > 3 ? _wtoi(argv[3]) : 20000);
  const HWND window = test::WaitForVisibleWindow(argv[1], timeout);
  if (!window) {
    std::fwprintf(stderr, L"no visible window of class %ls\n", argv[1]);
    return 1;
  }
  ::SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_BLOCK, 5000, nullptr);  // shown and idle
  std::printf("%s\n", ui::Utf8FromWide(test::WindowText(window)).c_str());
  if (argc > 2) {
    std::vector<std::pair<LONG, HWND>> children;
    Collect(window, argv[2], children);
    std::sort(children.begin(), children.end());
    for (const auto& [left, child] : children) {
      std::printf("%s\n", ui::Utf8FromWide(test::WindowText(child)).c_str());
    }
  }
  return 0;
}
