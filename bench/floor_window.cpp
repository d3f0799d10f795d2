// The floor of the start-up benchmark: the bare window plus only the work the
// launcher's start may not leave out, done the cheapest way: its windows (the
// launcher window with a child window for each of its controls, the hidden
// media-player window with its eight), one read of a language file for each of
// its text lookups and one read of each skin picture, nothing decoded, drawn or
// measured. How far the launcher is above this is what its own code costs;
// how far this is above the bare window is the price of what it must do.
// Started from the benchmark build's folder, which holds the launcher's files.

#include "core/lang_keys.h"
#include "core/launcher_layout.h"
#include "plain_window.h"
#include "ui/bench_marks.h"

#include <windows.h>

#include <string>
#include <vector>

namespace {

constexpr int kPlayerControls = 8;

std::wstring Wide(std::string_view ascii) {
  return std::wstring(ascii.begin(), ascii.end());
}

std::wstring ExeFolder() {
  wchar_t path[MAX_PATH] = {};
  const std::wstring full(path, ::GetModuleFileNameW(nullptr, path, MAX_PATH));
  return full.substr(0, full.find_last_of(L'\\') + 1);
}

// Open, read whole, close: what the launcher's lookups and picture loads do.
void ReadWhole(const std::wstring& path, std::vector<char>& buffer) {
  const HANDLE file = ::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return;
  LARGE_INTEGER size{};
  if (::GetFileSizeEx(file, &size) && size.QuadPart < (1 << 26)) {
    buffer.resize(static_cast<size_t>(size.QuadPart) + 1);
    DWORD read = 0;
    ::ReadFile(file, buffer.data(), static_cast<DWORD>(buffer.size()), &read, nullptr);
  }
  ::CloseHandle(file);
}

void CreateChildren(HWND parent, const wchar_t* className, int count) {
  for (int i = 0; i < count; ++i) {
    ::CreateWindowExW(0, className, L"", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, 10 * i, 10, 40,
                      40, parent, nullptr, ::GetModuleHandleW(nullptr), nullptr);
  }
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
  const HWND window =
      ::CreateWindowExW(WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT, L"FloorWindow", L"Floor window",
                        WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN, CW_USEDEFAULT, CW_USEDEFAULT,
                        687, 545, nullptr, nullptr, instance, nullptr);
  ui::BenchMark("window created");
  int controls = 0;
  for (const marovex::LauncherControl& control : marovex::kLauncherControls) {
    const bool drawnByTheBackground = control.kind == marovex::ControlKind::kHeaderLabel ||
                                      control.kind == marovex::ControlKind::kInfoLabel;
    if (!drawnByTheBackground) ++controls;
  }
  CreateChildren(window, child.lpszClassName, controls);
  const HWND player = ::CreateWindowExW(WS_EX_LAYERED, L"FloorWindow", L"", WS_POPUP, 0, 0, 200,
                                        300, nullptr, nullptr, instance, nullptr);
  CreateChildren(player, child.lpszClassName, kPlayerControls);
  ui::BenchMark("windows created");

  const std::wstring folder = ExeFolder();
  std::vector<char> buffer;
  for (const marovex::LangKey& key : marovex::kLangKeys) {
    ReadWhole(folder + L"lang\\" + Wide(key.file), buffer);
  }
  for (const marovex::SkinPicture& picture : marovex::kSkinPictures) {
    ReadWhole(folder + L"ui\\marovex\\" + Wide(picture.file), buffer);
  }
  ui::BenchMark("files read");
  ::ShowWindow(window, show);
  ui::BenchMark("shown");
  return plain_window::RunMessageLoop();
}
