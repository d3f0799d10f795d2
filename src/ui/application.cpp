#include "ui/application.h"

#include "core/error_message.h"
#include "ui/bench_marks.h"
#include "ui/error.h"
#include "win32/module_path.h"
#include "win32/program_windows.h"

#include <algorithm>
#include <utility>

namespace ui {

namespace {

// The left and top of a minimised window that Windows keeps off the screen.
constexpr int kMinimizedPlace = -32000;

std::wstring FileNameOf(const std::wstring& path) {
  const auto separator = path.find_last_of(L"\\/:");
  return separator == std::wstring::npos ? path : path.substr(separator + 1);
}

}  // namespace

std::wstring DefaultTitleFromFileName(const std::wstring& fileName) {
  std::wstring title = fileName.substr(0, fileName.find(L'.'));
  if (title.size() > 1) {
    ::CharLowerBuffW(title.data() + 1, static_cast<DWORD>(title.size() - 1));
  }
  return title;
}

Application::Application(HINSTANCE instance, int showCommand, Services services)
    : instance_(instance),
      showCommand_(showCommand),
      services_(services),
      title_(DefaultTitleFromFileName(FileNameOf(ModuleFileName(nullptr)))),
      highContrast_(services_.colours->HighContrast()) {}

Application::~Application() {
  // Destroy the windows while their objects are whole, last created first.
  for (auto form = forms_.rbegin(); form != forms_.rend(); ++form) (*form)->DestroyHandle();
  forms_.clear();
}

bool Application::EnsureOle() {
  if (!ole_) ole_.emplace();
  return ole_->Initialised();
}

int Application::Run() {
  if (mainForm_ && mainForm_->Handle()) {
    // A launcher asked to start hidden would leave the user nothing to click.
    const int show = showCommand_ == SW_HIDE ? SW_SHOWNORMAL : showCommand_;
    const HWND window = mainForm_->Handle();
    if (show == SW_SHOWNORMAL || show == SW_SHOW || show == SW_SHOWDEFAULT) {
      // On the screen and painted first, activated after: shown and activated
      // in one, a window is erased and painted only once it is active and its
      // control has the focus, which takes the window server longer than the
      // painting does.
      ::ShowWindow(window, SW_SHOWNOACTIVATE);
      ::SetForegroundWindow(window);
    } else {
      ::ShowWindow(window, show);
    }
    BenchMark("shown");
  }
  MSG message{};
  while (!terminated_) {
    const BOOL got = ::GetMessageW(&message, nullptr, 0, 0);
    if (got == -1) break;
    if (!got || !Dispatch(message)) {
      terminated_ = true;
      exitCode_ = static_cast<int>(message.wParam);
    }
  }
  return exitCode_;
}

void Application::ProcessMessages() {
  MSG message{};
  while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (!Dispatch(message)) {
      // Leave the quit request for the loop that owns it.
      terminated_ = true;
      exitCode_ = static_cast<int>(message.wParam);
      ::PostQuitMessage(exitCode_);
      return;
    }
  }
}

bool Application::Dispatch(MSG& message) {
  if (message.message == WM_QUIT) return false;
  ::TranslateMessage(&message);
  ::DispatchMessageW(&message);
  return true;
}

void Application::Terminate() {
  ::PostQuitMessage(0);
}

void Application::Minimize() {
  if (!mainForm_ || !mainForm_->Handle()) return;
  const HWND window = mainForm_->Handle();
  mainForm_->RememberFocus();
  ::ShowWindow(window, SW_MINIMIZE);
  // Where Windows keeps minimised windows when a task bar shows them: off the
  // screen (a desktop without a task bar would show a minimised title bar).
  ::SetWindowPos(window, nullptr, kMinimizedPlace, kMinimizedPlace, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  minimized_ = true;
  askedFor_ = false;
}

void Application::Restore() {
  minimized_ = false;
  if (mainForm_ && mainForm_->Handle()) {
    // Shows a hidden window too, restored to its place and activated.
    ::ShowWindow(mainForm_->Handle(), SW_RESTORE);
    ::SetForegroundWindow(mainForm_->Handle());
  }
  // Carried out by the message loop, once the caller's handler has returned.
  for (HWND window : std::exchange(closesKept_, {})) ::PostMessageW(window, WM_CLOSE, 0, 0);
}

void Application::WaitForProgramEnd(HANDLE process) {
  const DWORD programId = ::GetProcessId(process);
  ProcessStarter().WaitForEnd(process, [this, programId] {
    if (!std::exchange(askedFor_, false)) return;
    if (const HWND front = FrontWindowOfProcess(programId)) BringToFront(front);
  });
}

void Application::KeepCloseUntilRestored(HWND window) {
  if (std::find(closesKept_.begin(), closesKept_.end(), window) == closesKept_.end()) {
    closesKept_.push_back(window);
  }
}

void Application::EnsureWindowClass(const WindowClass& windowClass, WNDPROC procedure) {
  if (std::find(windowClasses_.begin(), windowClasses_.end(), windowClass.name) !=
      windowClasses_.end()) {
    return;
  }
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.style = windowClass.style;
  wc.lpfnWndProc = procedure;
  wc.hInstance = instance_;
  wc.hIcon = windowClass.icon;
  wc.hIconSm = windowClass.smallIcon;
  wc.hCursor = windowClass.cursor ? windowClass.cursor : ::LoadCursorW(nullptr, IDC_ARROW);
  wc.hbrBackground = windowClass.background;
  wc.lpszClassName = windowClass.name;
  // An application made before this one in the process (tests make several)
  // may have registered it: its registration serves.
  if (!::RegisterClassExW(&wc) && ::GetLastError() != ERROR_CLASS_ALREADY_EXISTS) {
    throw Error(L"Cannot register the window class " + std::wstring(windowClass.name) + L".");
  }
  windowClasses_.emplace_back(windowClass.name);
}

HCURSOR Application::ScreenCursorHandle() const {
  switch (screenCursor_) {
    case Cursor::kHourglass:
      return ::LoadCursorW(nullptr, IDC_WAIT);
    case Cursor::kDefault:
      break;
  }
  return nullptr;
}

void Application::SetScreenCursor(Cursor cursor) {
  screenCursor_ = cursor;
  if (cursor != Cursor::kDefault) {
    ::SetCursor(ScreenCursorHandle());
    return;
  }
  ::SetCursor(::LoadCursorW(nullptr, IDC_ARROW));
  // A window of this thread under the pointer chooses its own shape again (a
  // link shows the hand); other windows do so when the pointer next moves.
  POINT at{};
  if (!::GetCursorPos(&at)) return;
  const HWND under = ::WindowFromPoint(at);
  if (!under || ::GetWindowThreadProcessId(under, nullptr) != ::GetCurrentThreadId()) return;
  const LRESULT hit = ::SendMessageW(under, WM_NCHITTEST, 0, MAKELPARAM(at.x, at.y));
  ::SendMessageW(under, WM_SETCURSOR, reinterpret_cast<WPARAM>(under),
                 MAKELPARAM(static_cast<WORD>(hit), WM_MOUSEMOVE));
}

void Application::ShowException(const std::wstring& message) {
  HWND owner = ::GetActiveWindow();
  if (!owner && mainForm_) owner = mainForm_->Handle();
  Boxes().Show(owner, marovex::WithClosingFullStop(message), title_, MB_OK | MB_ICONSTOP);
}

void Application::HandleException() noexcept {
  try {
    try {
      throw;
    } catch (const std::exception& error) {
      ShowException(MessageOf(error));
    } catch (...) {
      ShowException(L"An unexpected error occurred");
    }
  } catch (...) {
    // Reporting itself failed (out of memory): nothing more can be said.
  }
}

}  // namespace ui
