#include "ui/form.h"

#include "ui/application.h"
#include "ui/control.h"
#include "ui/ui_state.h"
#include "win32/display_dpi.h"

#include <algorithm>

namespace ui {

bool KeyboardCuesAlwaysShown() {
  BOOL always = FALSE;
  return ::SystemParametersInfoW(SPI_GETKEYBOARDCUES, 0, &always, 0) && always;
}

Form::Form(Application& app)
    : Window(app), uiState_(KeyboardCuesAlwaysShown() ? 0 : UISF_HIDEFOCUS | UISF_HIDEACCEL) {}

AccessibleElement Form::Describe() const {
  std::wstring title(static_cast<size_t>(::GetWindowTextLengthW(Handle())) + 1, L'\0');
  title.resize(static_cast<size_t>(
      ::GetWindowTextW(Handle(), title.data(), static_cast<int>(title.size()))));
  long state = WindowStates(Handle()) | STATE_SYSTEM_FOCUSABLE;
  return {.role = ROLE_SYSTEM_CLIENT,
          .name = std::move(title),
          .state = state,
          .screen = ScreenClientRect(Handle())};
}

void Form::ChangeUiState(WPARAM change) {
  // Asked for always, the cues are never hidden.
  if (LOWORD(change) == UIS_SET && KeyboardCuesAlwaysShown()) return;
  if (ApplyUiStateChange(uiState_, change) == uiState_) return;
  ::SendMessageW(Handle(), WM_UPDATEUISTATE, change, 0);
}

LRESULT Form::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  if (App().Minimized()) {
    LRESULT result = 0;
    if (HandleWhileAside(message, wParam, lParam, result)) return result;
  }
  switch (message) {
    case WM_CREATE:
      dpi_ = static_cast<int>(DpiOfWindow(Handle()));
      break;
    case WM_DPICHANGED:
      dpi_ = HIWORD(wParam);
      DpiChanged(*reinterpret_cast<const RECT*>(lParam));
      return 0;
    case WM_SETTINGCHANGE:
      if (wParam != SPI_SETHIGHCONTRAST) break;
      [[fallthrough]];
    case WM_SYSCOLORCHANGE:
    case WM_THEMECHANGED:
      App().RefreshColours();
      ColoursChanged();
      ::RedrawWindow(Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
      break;
    case WM_SHOWWINDOW:
      // Sent before the window becomes visible. A form shown minimised is not
      // on the screen yet: its handler waits for the first restore.
      if (wParam && !::IsIconic(Handle())) RunShowHandlerOnce();
      break;
    case WM_WINDOWPOSCHANGING: {
      // Some show paths (a maximised start) send no WM_SHOWWINDOW: this one
      // comes before the window appears in every case.
      const auto* position = reinterpret_cast<const WINDOWPOS*>(lParam);
      if ((position->flags & SWP_SHOWWINDOW) && !::IsWindowVisible(Handle()) &&
          !::IsIconic(Handle())) {
        RunShowHandlerOnce();
      }
      break;
    }
    case WM_ERASEBKGND: {
      // A window being shown is erased once it is active and has the focus,
      // then each of its controls in turn, and their paints wait for the
      // message loop after that. The controls paint now instead, each right
      // after its parent: the window shows its look as soon as it shows.
      const LRESULT erased = Window::HandleMessage(message, wParam, lParam);
      for (HWND child = ::GetWindow(Handle(), GW_CHILD); child;
           child = ::GetWindow(child, GW_HWNDNEXT)) {
        ::RedrawWindow(child, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
      }
      return erased;
    }
    case WM_QUERYOPEN:
      // A minimised form is about to be restored.
      RunShowHandlerOnce();
      return TRUE;
    case WM_ACTIVATE:
      if (LOWORD(wParam) == WA_INACTIVE) {
        RememberFocus();
      } else if (!HIWORD(wParam) && !tabOrder_.empty()) {
        RestoreFocus();
        return 0;
      }
      break;
    case WM_SETFOCUS:
      if (!tabOrder_.empty()) {
        RestoreFocus();
        return 0;
      }
      break;
    case WM_SETCURSOR:
      // The application's screen cursor wins over every control's own pointer;
      // controls ask their parents first, so this form decides for all of them.
      if (LOWORD(lParam) == HTCLIENT && App().ScreenCursor() != Cursor::kDefault) {
        ::SetCursor(App().ScreenCursorHandle());
        return TRUE;
      }
      break;
    case kSelectNextControl:
      SelectNextControl(reinterpret_cast<HWND>(lParam), wParam != FALSE);
      return 0;
    case kSelectControlByArrow:
      SelectControlByArrow(reinterpret_cast<HWND>(lParam), static_cast<UINT>(wParam));
      return 0;
    case WM_QUERYUISTATE:
      return uiState_;
    case WM_CHANGEUISTATE:
      ChangeUiState(wParam);
      return 0;
    case WM_UPDATEUISTATE:
      uiState_ = ApplyUiStateChange(uiState_, wParam);
      ForwardToChildren(Handle(), message, wParam, lParam);
      return 0;
    case WM_DESTROY:
      if (App().MainForm() == this) App().Terminate();
      break;
    default:
      break;
  }
  return Window::HandleMessage(message, wParam, lParam);
}

bool Form::HandleWhileAside(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  switch (message) {
    case WM_QUERYOPEN:
      // A restore (the task-bar entry clicked, Alt+Tab, another program's request).
      App().NoteAskedForWhileMinimized();
      result = FALSE;
      return true;
    case WM_WINDOWPOSCHANGING: {
      // Shown, hidden, moved, sized, raised or activated: none of it happens.
      auto* position = reinterpret_cast<WINDOWPOS*>(lParam);
      position->flags &= ~(SWP_SHOWWINDOW | SWP_HIDEWINDOW);
      position->flags |= SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE;
      return false;
    }
    case WM_SHOWWINDOW:
      // The show is dropped (above): the show handler waits for a real one.
      return true;
    case WM_ACTIVATE:
      if (LOWORD(wParam) != WA_INACTIVE) App().NoteAskedForWhileMinimized();
      // The focus to come back to was kept when the application was minimised.
      return true;
    case WM_SYSCOMMAND:
      // Restoring, maximising, moving, sizing, the window menu: nothing of it
      // while aside (moving and the menu would run modal loops of their own).
      switch (wParam & 0xFFF0) {
        case SC_CLOSE:
          App().KeepCloseUntilRestored(Handle());
          break;
        case SC_RESTORE:
        case SC_MAXIMIZE:
          App().NoteAskedForWhileMinimized();
          break;
        default:
          break;
      }
      return true;
    case WM_CLOSE:
      App().KeepCloseUntilRestored(Handle());
      return true;
    default:
      return false;
  }
}

void Form::PlaceWithClientSize(POINT topLeft, int width, int height) {
  const LONG style = ::GetWindowLongW(Handle(), GWL_STYLE);
  const LONG exStyle = ::GetWindowLongW(Handle(), GWL_EXSTYLE);
  const SIZE outer = OuterSizeForClient(width, height, static_cast<DWORD>(style),
                                        static_cast<DWORD>(exStyle), dpi_);
  ::SetWindowPos(Handle(), nullptr, topLeft.x, topLeft.y, outer.cx, outer.cy,
                 SWP_NOZORDER | SWP_NOACTIVATE);
  // The frame the system drew may not be the one it was asked about (a
  // system without per-window frames): what is missing or left over goes.
  RECT client{};
  ::GetClientRect(Handle(), &client);
  if (client.right != width || client.bottom != height) {
    ::SetWindowPos(Handle(), nullptr, 0, 0, outer.cx + width - client.right,
                   outer.cy + height - client.bottom, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

void Form::DpiChanged(const RECT& suggested) {
  ::SetWindowPos(Handle(), nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
                 suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
}

void Form::RunShowHandlerOnce() {
  if (showHandlerRan_) return;
  showHandlerRan_ = true;  // also when the handler fails part-way
  try {
    FormShow();
  } catch (...) {
    // The rest of the handler is skipped; the form is shown all the same.
    App().HandleException();
  }
}

bool Form::FocusControl(HWND control) {
  if (!control || !::IsWindow(control) || !::IsWindowVisible(control) ||
      !::IsWindowEnabled(control)) {
    return false;
  }
  ::SetFocus(control);
  return true;
}

void Form::RememberFocus() {
  const HWND focus = ::GetFocus();
  if (focus && ::IsChild(Handle(), focus)) lastFocus_ = focus;
}

void Form::RestoreFocus() {
  if (FocusControl(lastFocus_)) return;
  for (HWND control : tabOrder_) {
    if (FocusControl(control)) return;
  }
}

void Form::SelectNextControl(HWND from, bool forward) {
  const auto count = static_cast<int>(tabOrder_.size());
  int at = 0;
  while (at < count && tabOrder_[static_cast<size_t>(at)] != from) ++at;
  if (at == count) at = forward ? -1 : 0;
  for (int step = 1; step <= count; ++step) {
    const int next = ((at + (forward ? step : -step)) % count + count) % count;
    const HWND candidate = tabOrder_[static_cast<size_t>(next)];
    KeyboardFocusComing(candidate);
    if (FocusControl(candidate)) return;
  }
}

void Form::SelectControlByArrow(HWND from, UINT key) {
  const auto move = std::find_if(arrowMoves_.begin(), arrowMoves_.end(), [&](const ArrowMove& m) {
    return m.from == from && m.key == key;
  });
  if (move == arrowMoves_.end()) return;
  KeyboardFocusComing(move->to);
  FocusControl(move->to);
}

SIZE OuterSizeForClient(int width, int height, DWORD style, DWORD exStyle, int dpi) {
  RECT rect{0, 0, width, height};
  AdjustWindowRectForDpi(rect, style, exStyle, static_cast<UINT>(dpi));
  return {rect.right - rect.left, rect.bottom - rect.top};
}

POINT ScreenCentre(SIZE size) {
  const int screenWidth = ::GetSystemMetrics(SM_CXSCREEN);
  const int screenHeight = ::GetSystemMetrics(SM_CYSCREEN);
  return {(screenWidth - size.cx) / 2, (screenHeight - size.cy) / 2};
}

}  // namespace ui
