// The floor of the start-up benchmark: the bare window plus only the work the
// launcher's start may not leave out, done the cheapest way: its windows (the
// launcher window with a child window for each of its controls, the hidden
// media-player window with its eight), at the screen's DPI as the launcher
// makes them; one read of a language file for each of its text lookups; one
// read of each skin picture and, where the skin has one for that DPI, of its
// scaled file (skin_files.h); nothing decoded, drawn or measured.
// How far the launcher is above this is what its own code costs; how far this
// is above the bare window is the price of what it must do. Started from the
// benchmark build's folder, which holds the launcher's files.

#include "core/display_scale.h"
#include "core/lang_keys.h"
#include "core/launcher_layout.h"
#include "plain_window.h"
#include "skin_files.h"
#include "ui/bench_marks.h"

#include <windows.h>

#include <string>
#include <vector>

namespace {

constexpr int kPlayerControls = 8;
constexpr marovex::Box kPlayerBox{0, 0, 200, 300};

std::wstring Wide(std::string_view ascii) {
  return std::wstring(ascii.begin(), ascii.end());
}

std::wstring ExeFolder() {
  wchar_t path[MAX_PATH] = {};
  const std::wstring full(path, ::GetModuleFileNameW(nullptr, path, MAX_PATH));
  return full.substr(0, full.find_last_of(L'\\') + 1);
}

// `count` children of 40 x 40 (at 96 dpi) in a row: what making the windows
// costs, with as little painting as a visible window can have.
void CreateChildren(HWND parent, const wchar_t* className, int count, int dpi) {
  for (int i = 0; i < count; ++i) {
    const marovex::Box box = marovex::ScaleBox({10 * i, 10, 40, 40}, dpi);
    ::CreateWindowExW(0, className, L"", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, box.left, box.top,
                      box.width, box.height, parent, nullptr, ::GetModuleHandleW(nullptr), nullptr);
  }
}

// One child for each of the launcher's controls but the labels, which its
// background draws.
int LauncherChildWindows() {
  int count = 0;
  for (const marovex::LauncherControl& control : marovex::kLauncherControls) {
    const bool drawnByTheBackground = control.kind == marovex::ControlKind::kHeaderLabel ||
                                      control.kind == marovex::ControlKind::kInfoLabel;
    if (!drawnByTheBackground) ++count;
  }
  return count;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int show) {
  ui::BenchMark("entry");
  plain_window::RegisterWindowClass(instance, L"FloorWindow");
  WNDCLASSW child{};
  child.lpfnWndProc = ::DefWindowProcW;
  child.hInstance = instance;
  child.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);  // they paint, as controls do
  child.lpszClassName = L"FloorControl";
  ::RegisterClassW(&child);
  constexpr DWORD kStyle = WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
  constexpr DWORD kExStyle = WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT;
  const int dpi = plain_window::ScreenDpi();
  const SIZE outer = plain_window::OuterSize(
      marovex::ScaleLength(marovex::kLauncherClientWidth, dpi),
      marovex::ScaleLength(marovex::kLauncherClientHeight, dpi), kStyle, kExStyle, dpi);
  const HWND window =
      ::CreateWindowExW(kExStyle, L"FloorWindow", L"Floor window", kStyle, CW_USEDEFAULT,
                        CW_USEDEFAULT, outer.cx, outer.cy, nullptr, nullptr, instance, nullptr);
  ui::BenchMark("window created");
  CreateChildren(window, child.lpszClassName, LauncherChildWindows(), dpi);
  const marovex::Box player = marovex::ScaleBox(kPlayerBox, dpi);
  const HWND playerWindow =
      ::CreateWindowExW(WS_EX_LAYERED, L"FloorWindow", L"", WS_POPUP, player.left, player.top,
                        player.width, player.height, nullptr, nullptr, instance, nullptr);
  CreateChildren(playerWindow, child.lpszClassName, kPlayerControls, dpi);
  ui::BenchMark("windows created");

  const std::wstring folder = ExeFolder();
  std::vector<char> buffer;
  for (const marovex::LangKey& key : marovex::kLangKeys) {
    skin_files::ReadWhole(folder + L"lang\\" + Wide(key.file), buffer);
  }
  const std::wstring skin = folder + L"ui\\marovex\\";
  for (const marovex::SkinPicture& picture : marovex::kSkinPictures) {
    skin_files::ReadWhole(skin + Wide(picture.file), buffer);
    if (dpi == marovex::kDesignDpi) continue;
    if (const auto size = skin_files::BitmapSize(buffer)) {
      skin_files::ReadScaledFile(skin, picture.file, *size, dpi, buffer);
    }
  }
  ui::BenchMark("files read");
  ::ShowWindow(window, show);
  ui::BenchMark("shown");
  return plain_window::RunMessageLoop();
}
