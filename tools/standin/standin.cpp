// A stand-in for one of the suite's tools, so that the launcher can be tried and
// tested without them. The tool it stands for is its own file name: copy it to
// lyrant.exe and it is the audio-CD ripping tool. It shows a small window naming
// the tool and the exact command line it received; closing the window ends it.
//
// The recording variant (built with STANDIN_RECORD) first writes what it was
// started with to "<exe folder>\<tool>.record.txt" (UTF-8, one "name=value" a
// line: command_line, current_dir, exe), so tests can read it.

#include <windows.h>

#include <string>

namespace {

std::wstring ModulePath() {
  wchar_t path[MAX_PATH * 4];
  const DWORD length = ::GetModuleFileNameW(nullptr, path, MAX_PATH * 4);
  return std::wstring(path, length);
}

std::wstring ToolName(const std::wstring& exePath) {
  std::wstring name = exePath.substr(exePath.find_last_of(L"\\/") + 1);
  return name.substr(0, name.find(L'.'));
}

const wchar_t* ToolDescription(const std::wstring& tool) {
  if (_wcsicmp(tool.c_str(), L"lyrant") == 0) return L"audio-CD ripping tool";
  if (_wcsicmp(tool.c_str(), L"soneva") == 0) return L"DVD-audio ripping tool";
  if (_wcsicmp(tool.c_str(), L"kinvar") == 0) return L"DVD-video ripping tool";
  if (_wcsicmp(tool.c_str(), L"halvor") == 0) return L"DVD-9 to DVD-5 conversion tool";
  return L"disc tool";
}

#ifdef STANDIN_RECORD
std::string Utf8(const std::wstring& text) {
  const int size = ::WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()),
                                         nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<size_t>(size), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), out.data(), size,
                        nullptr, nullptr);
  return out;
}

void Record(const std::wstring& exePath, const std::wstring& tool) {
  wchar_t currentDir[MAX_PATH * 4];
  const DWORD dirLength = ::GetCurrentDirectoryW(MAX_PATH * 4, currentDir);
  const std::string text = "command_line=" + Utf8(::GetCommandLineW()) + "\r\n" +
                           "current_dir=" + Utf8(std::wstring(currentDir, dirLength)) + "\r\n" +
                           "exe=" + Utf8(exePath) + "\r\n";
  const std::wstring folder = exePath.substr(0, exePath.find_last_of(L"\\/") + 1);
  const std::wstring recordPath = folder + tool + L".record.txt";
  // Written to a temporary name and renamed, so a reader never sees half a record.
  const std::wstring partPath = recordPath + L".part";
  const HANDLE file = ::CreateFileW(partPath.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return;
  DWORD written = 0;
  ::WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
  ::CloseHandle(file);
  ::MoveFileExW(partPath.c_str(), recordPath.c_str(), MOVEFILE_REPLACE_EXISTING);
}
#endif

LRESULT CALLBACK WindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_DESTROY) {
    ::PostQuitMessage(0);
    return 0;
  }
  return ::DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int show) {
  const std::wstring exePath = ModulePath();
  const std::wstring tool = ToolName(exePath);
#ifdef STANDIN_RECORD
  Record(exePath, tool);
#endif

  WNDCLASSW wc{};
  wc.lpfnWndProc = WindowProcedure;
  wc.hInstance = instance;
  wc.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  wc.lpszClassName = L"MarovexStandIn";
  ::RegisterClassW(&wc);

  const std::wstring title = tool + L" (stand-in)";
  const HWND window =
      ::CreateWindowExW(0, wc.lpszClassName, title.c_str(), WS_OVERLAPPEDWINDOW, CW_USEDEFAULT,
                        CW_USEDEFAULT, 460, 170, nullptr, nullptr, instance, nullptr);
  if (!window) return 1;

  const std::wstring text = L"Stand-in for the " + std::wstring(ToolDescription(tool)) + L" (" +
                            tool + L".exe).\r\n\r\nCommand line received:\r\n" +
                            ::GetCommandLineW() +
                            L"\r\n\r\nClose this window to return to the launcher.";
  const HWND label = ::CreateWindowExW(0, L"STATIC", text.c_str(), WS_CHILD | WS_VISIBLE, 12, 12,
                                       420, 110, window, nullptr, instance, nullptr);
  ::SendMessageW(label, WM_SETFONT, reinterpret_cast<WPARAM>(::GetStockObject(DEFAULT_GUI_FONT)),
                 FALSE);

  ::ShowWindow(window, show);
  MSG message;
  while (::GetMessageW(&message, nullptr, 0, 0) > 0) {
    ::TranslateMessage(&message);
    ::DispatchMessageW(&message);
  }
  return static_cast<int>(message.wParam);
}
