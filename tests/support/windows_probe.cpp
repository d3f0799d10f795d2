/*
 * Finds, reads and drives real windows through Win32 calls, so tests can watch a program as a user
 * would. WaitUntil is the shared polling loop: window searches, message-box detection, icon checks
 * and pointer moves retry through it until a condition holds or time runs out. Searches filter
 * EnumWindows with a request record. Texts are read by messages, which also reach other processes'
 * windows. Input is sent with SendInput in absolute coordinates. CaptureScreen copies screen
 * pixels into a Capture, used for the icon check here and for comparisons elsewhere.
 */
#include "windows_probe.h"

#include "win32/handles.h"

#include <thread>

namespace test {

// The condition runs before the deadline check, so it runs at least once even with a zero timeout,
// and it gets one last check after time has run out.
bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    if (condition()) return true;
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(5ms);
  }
}

namespace {

// For CollectWindow: a processId of 0 or a null className turns that filter off.
struct EnumRequest {
  DWORD processId;
  const wchar_t* className;
  std::vector<HWND> found;
};

// Always returns TRUE, so EnumWindows visits every top-level window. Windows that don't match are
// only skipped.
BOOL CALLBACK CollectWindow(HWND window, LPARAM parameter) {
  auto& request = *reinterpret_cast<EnumRequest*>(parameter);
  DWORD owner = 0;
  ::GetWindowThreadProcessId(window, &owner);
  if (request.processId && owner != request.processId) return TRUE;
  if (request.className && ClassName(window) != request.className) return TRUE;
  request.found.push_back(window);
  return TRUE;
}

BOOL CALLBACK CollectChild(HWND window, LPARAM parameter) {
  reinterpret_cast<std::vector<HWND>*>(parameter)->push_back(window);
  return TRUE;
}

}  // namespace

std::vector<HWND> TopLevelWindows(DWORD processId, const wchar_t* className) {
  EnumRequest request{processId, className, {}};
  ::EnumWindows(&CollectWindow, reinterpret_cast<LPARAM>(&request));
  return request.found;
}

HWND WaitForVisibleWindow(const wchar_t* className, std::chrono::milliseconds timeout) {
  HWND found = nullptr;
  WaitUntil(
      [&] {
        // When several windows qualify, the last one enumerated is kept. Hidden and minimised
        // windows are never taken.
        for (HWND window : TopLevelWindows(0, className)) {
          if (::IsWindowVisible(window) && !::IsIconic(window)) found = window;
        }
        return found != nullptr;
      },
      timeout);
  return found;
}

std::wstring WindowText(HWND window) {
  // WM_GETTEXT rather than GetWindowText: it also reads other processes' controls.
  const auto length = ::SendMessageW(window, WM_GETTEXTLENGTH, 0, 0);
  // One extra element for the terminator WM_GETTEXT writes. The count it returns leaves the
  // terminator out, so the resize drops it.
  std::wstring text(static_cast<size_t>(length) + 1, L'\0');
  const auto copied =
      ::SendMessageW(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()));
  text.resize(static_cast<size_t>(copied));
  return text;
}

std::wstring ClassName(HWND window) {
  wchar_t name[256] = {};
  // A failed call returns 0 and gives an empty name, which matches no class.
  const int length = ::GetClassNameW(window, name, 256);
  return std::wstring(name, static_cast<size_t>(length));
}

WindowState ReadState(HWND window) {
  WindowState state;
  state.title = WindowText(window);
  state.visible = ::IsWindowVisible(window) != FALSE;
  state.minimised = ::IsIconic(window) != FALSE;
  ::GetWindowRect(window, &state.windowRect);
  RECT client{};
  ::GetClientRect(window, &client);
  // Client coordinates start at 0,0, so right and bottom are the size. clientOrigin starts at 0,0,
  // and ClientToScreen turns it into the client area's screen position.
  state.clientSize = {client.right, client.bottom};
  ::ClientToScreen(window, &state.clientOrigin);
  return state;
}

namespace {

// Whether an icon control shows the system's error icon. Icons belong to the
// process that loaded them, so the control is judged by what it shows: its
// pixels against the error icon drawn here on the same background.
bool ShowsErrorIcon(HWND iconControl) {
  const HICON errorIcon = ::LoadIconW(nullptr, IDI_ERROR);
  const int size = ::GetSystemMetrics(SM_CXICON);
  // Retried for up to two seconds, because the control may not have painted its icon yet.
  return WaitUntil(
      [&] {
        RECT rect{};
        ::GetWindowRect(iconControl, &rect);
        rect.right = rect.left + size;
        rect.bottom = rect.top + size;
        const Capture shown = CaptureScreen(rect);
        if (shown.pixels.empty()) return false;
        const ui::WindowDc screen(nullptr);
        const ui::OwnedMemoryDc dc(::CreateCompatibleDC(screen.Get()));
        const ui::OwnedBitmap bitmap(::CreateCompatibleBitmap(screen.Get(), size, size));
        const ui::SelectedObject selected(dc.Get(), bitmap.Get());
        // The capture's top-left pixel stands for the background behind the icon, so the
        // transparent parts of the reference drawing match the control's.
        const ui::OwnedBrush background(::CreateSolidBrush(shown.At(0, 0)));
        const RECT all{0, 0, size, size};
        ::FillRect(dc.Get(), &all, background.Get());
        ::DrawIconEx(dc.Get(), 0, 0, errorIcon, size, size, 0, nullptr, DI_NORMAL);
        for (int y = 0; y < size; ++y) {
          for (int x = 0; x < size; ++x) {
            // One differing pixel fails this attempt. Only an exact match over the whole icon
            // counts.
            if (::GetPixel(dc.Get(), x, y) != shown.At(x, y)) return false;
          }
        }
        return true;
      },
      2s);
}

}  // namespace

std::optional<MessageBoxView> ReadMessageBox(HWND box) {
  // Only standard dialog windows are read. A destroyed window or another class gives no view.
  if (!::IsWindow(box) || ClassName(box) != L"#32770") return std::nullopt;
  MessageBoxView view;
  view.handle = box;
  view.caption = WindowText(box);
  std::vector<HWND> children;
  ::EnumChildWindows(box, &CollectChild, reinterpret_cast<LPARAM>(&children));
  for (HWND child : children) {
    const std::wstring kind = ClassName(child);
    const LONG style = ::GetWindowLongW(child, GWL_STYLE);
    if (_wcsicmp(kind.c_str(), L"Static") == 0) {
      if ((style & SS_TYPEMASK) == SS_ICON) {
        // Once one icon has matched, later icons skip the pixel check.
        view.hasErrorIcon = view.hasErrorIcon || ShowsErrorIcon(child);
      } else if (::GetDlgCtrlID(child) == 0xFFFF) {
        view.text = WindowText(child);  // the message box's text control
      }
    } else if (_wcsicmp(kind.c_str(), L"Button") == 0 && ::IsWindowVisible(child)) {
      view.buttons.push_back(WindowText(child));
    }
  }
  return view;
}

std::optional<MessageBoxView> WaitForMessageBox(DWORD processId,
                                                std::chrono::milliseconds timeout) {
  // Here 0 means this process, while TopLevelWindows takes 0 as any process.
  const DWORD process = processId ? processId : ::GetCurrentProcessId();
  HWND found = nullptr;
  WaitUntil(
      [&] {
        // The first visible dialog of the process is taken. On timeout found stays null and no
        // view is returned.
        for (HWND box : TopLevelWindows(process, L"#32770")) {
          if (::IsWindowVisible(box)) {
            found = box;
            return true;
          }
        }
        return false;
      },
      timeout);
  return found ? ReadMessageBox(found) : std::nullopt;
}

void PressOk(HWND box) {
  // Posted rather than sent, so this returns before the box has acted. The button handle goes in
  // lParam, as it does in a real click's notification.
  const HWND ok = ::GetDlgItem(box, IDOK);
  ::PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(ok));
}

namespace {

INPUT AbsoluteMouse(POINT screen, DWORD flags) {
  // Absolute coordinates are 0..65535 across the primary screen.
  const int width = ::GetSystemMetrics(SM_CXSCREEN);
  const int height = ::GetSystemMetrics(SM_CYSCREEN);
  INPUT input{};
  input.type = INPUT_MOUSE;
  // Rounded to the nearest unit: on a 1920-pixel screen, x 960 gives (960*65536 + 960) / 1920 =
  // 32768, the middle.
  input.mi.dx = static_cast<LONG>((screen.x * 65536 + width / 2) / width);
  input.mi.dy = static_cast<LONG>((screen.y * 65536 + height / 2) / height);
  input.mi.dwFlags = flags | MOUSEEVENTF_ABSOLUTE;
  return input;
}

}  // namespace

void MoveMouse(POINT screen) {
  // Under Wine the X server's pointer can pull the Windows pointer back to where
  // it was (seen while a button holds the mouse): move again until the pointer
  // is there and stays there.
  auto there = [&] {
    POINT at{};
    return ::GetCursorPos(&at) && at.x == screen.x && at.y == screen.y;
  };
  // Up to five tries. Each waits up to 300 ms for the pointer, then 100 ms to see that it stays.
  // After the last try it returns without saying whether the pointer got there.
  for (int attempt = 0; attempt < 5; ++attempt) {
    INPUT move = AbsoluteMouse(screen, MOUSEEVENTF_MOVE);
    ::SendInput(1, &move, sizeof(INPUT));
    if (!WaitUntil(there, 300ms)) continue;
    std::this_thread::sleep_for(100ms);
    if (there()) return;
  }
}

void PressMouse(POINT screen) {
  // The move flag puts the pointer at screen in the same input as the press.
  INPUT down = AbsoluteMouse(screen, MOUSEEVENTF_MOVE | MOUSEEVENTF_LEFTDOWN);
  ::SendInput(1, &down, sizeof(INPUT));
}

void ReleaseMouse(POINT screen) {
  INPUT up = AbsoluteMouse(screen, MOUSEEVENTF_MOVE | MOUSEEVENTF_LEFTUP);
  ::SendInput(1, &up, sizeof(INPUT));
}

void ClickAt(POINT screen) {
  // As a hand does it: the pointer arrives, rests, then the button goes down and
  // up. Input sent all at once can overtake the pointer's own move.
  MoveMouse(screen);
  std::this_thread::sleep_for(50ms);
  PressMouse(screen);
  std::this_thread::sleep_for(30ms);
  ReleaseMouse(screen);
}

void PressKey(WORD virtualKey) {
  INPUT key{};
  key.type = INPUT_KEYBOARD;
  key.ki.wVk = virtualKey;
  // Sends the scan code along with the virtual key.
  key.ki.wScan = static_cast<WORD>(::MapVirtualKeyW(virtualKey, MAPVK_VK_TO_VSC));
  ::SendInput(1, &key, sizeof(INPUT));
  std::this_thread::sleep_for(30ms);
  // The same input is reused with only the key-up flag added, so down and up name the same key.
  key.ki.dwFlags = KEYEVENTF_KEYUP;
  ::SendInput(1, &key, sizeof(INPUT));
}

Capture CaptureScreen(const RECT& rect) {
  Capture capture;
  capture.width = rect.right - rect.left;
  capture.height = rect.bottom - rect.top;
  capture.pixels.resize(static_cast<size_t>(capture.width) * capture.height);

  const ui::WindowDc screen(nullptr);
  const ui::OwnedMemoryDc memory(::CreateCompatibleDC(screen.Get()));
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = capture.width;
  info.bmiHeader.biHeight = -capture.height;  // top-down
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  const ui::OwnedBitmap section(
      ::CreateDIBSection(screen.Get(), &info, DIB_RGB_COLORS, &bits, nullptr, 0));
  // If the DC or the section cannot be made, the capture keeps its size and every pixel stays 0,
  // black.
  if (!memory || !section) return capture;
  {
    // The section is selected only for the copy. GdiFlush makes sure the copy has reached the bits
    // before they are read after the scope.
    const ui::SelectedObject selected(memory.Get(), section.Get());
    ::BitBlt(memory.Get(), 0, 0, capture.width, capture.height, screen.Get(), rect.left, rect.top,
             SRCCOPY);
    ::GdiFlush();
  }
  const auto* source = static_cast<const DWORD*>(bits);
  for (size_t i = 0; i < capture.pixels.size(); ++i) {
    const DWORD pixel = source[i];  // 0x00RRGGBB
    capture.pixels[i] = RGB((pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF);
  }
  return capture;
}

}  // namespace test
