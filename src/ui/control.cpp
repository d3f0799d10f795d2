#include "ui/control.h"

#include "ui/application.h"
#include "ui/paint.h"
#include "ui/ui_state.h"

namespace ui {

void Control::CreateControl(const WindowClass& windowClass, HWND parent, const Bounds& bounds,
                            DWORD extraStyle, const wchar_t* text, bool visible) {
  const DWORD shown = visible ? WS_VISIBLE : 0;
  CreateHandle(windowClass, {.style = WS_CHILD | shown | WS_CLIPSIBLINGS | extraStyle,
                             .left = bounds.left,
                             .top = bounds.top,
                             .width = bounds.width,
                             .height = bounds.height,
                             .parent = parent,
                             .text = text});
}

void Control::SetVisible(bool visible) {
  if (Visible() != visible) ::ShowWindow(Handle(), visible ? SW_SHOWNA : SW_HIDE);
}

bool Control::Visible() const {
  return (::GetWindowLongW(Handle(), GWL_STYLE) & WS_VISIBLE) != 0;
}

Bounds Control::GetBounds() const {
  RECT rect{};
  ::GetWindowRect(Handle(), &rect);
  ::MapWindowPoints(nullptr, ::GetParent(Handle()), reinterpret_cast<POINT*>(&rect), 2);
  return {rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top};
}

void Control::SetSize(int width, int height) {
  ::SetWindowPos(Handle(), nullptr, 0, 0, width, height,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void Control::SetBounds(const Bounds& bounds) {
  ::SetWindowPos(Handle(), nullptr, bounds.left, bounds.top, bounds.width, bounds.height,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

bool Control::ShowsFocusMark() const {
  return !(uiState_ & UISF_HIDEFOCUS) && ::GetFocus() == Handle();
}

namespace {

// Whether a frame, edge or scroll bar lies around the window's client area.
bool HasNonClientArea(HWND window) {
  RECT outer{};
  RECT client{};
  ::GetWindowRect(window, &outer);
  ::GetClientRect(window, &client);
  return outer.right - outer.left != client.right || outer.bottom - outer.top != client.bottom;
}

void ShowKeyboardCues(HWND control) {
  ::SendMessageW(control, WM_CHANGEUISTATE, MAKEWPARAM(UIS_CLEAR, UISF_HIDEFOCUS | UISF_HIDEACCEL),
                 0);
}

}  // namespace

LRESULT Control::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE:
      uiState_ = static_cast<WORD>(::SendMessageW(::GetParent(Handle()), WM_QUERYUISTATE, 0, 0));
      break;
    case WM_QUERYUISTATE:
      return uiState_;
    case WM_CHANGEUISTATE:
      // The top-level window decides for all its controls.
      ::SendMessageW(::GetParent(Handle()), WM_CHANGEUISTATE, wParam, lParam);
      return 0;
    case WM_UPDATEUISTATE: {
      const WORD updated = ApplyUiStateChange(uiState_, wParam);
      if (updated != uiState_) {
        uiState_ = updated;
        if (::GetFocus() == Handle()) Repaint(Handle());
      }
      ForwardToChildren(Handle(), message, wParam, lParam);
      return 0;
    }
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      if (!(uiState_ & UISF_HIDEFOCUS)) Repaint(Handle());
      break;
    case WM_SYSKEYDOWN:
      if (wParam == VK_MENU) ShowKeyboardCues(Handle());
      break;
    case WM_KEYDOWN:
      switch (wParam) {
        case VK_TAB: {
          ShowKeyboardCues(Handle());
          const bool forward = ::GetKeyState(VK_SHIFT) >= 0;
          ::SendMessageW(::GetAncestor(Handle(), GA_ROOT), kSelectNextControl, forward,
                         reinterpret_cast<LPARAM>(Handle()));
          return 0;
        }
        case VK_LEFT:
        case VK_UP:
        case VK_RIGHT:
        case VK_DOWN:
          ShowKeyboardCues(Handle());
          ::SendMessageW(::GetAncestor(Handle(), GA_ROOT), kSelectControlByArrow, wParam,
                         reinterpret_cast<LPARAM>(Handle()));
          return 0;
        default:
          break;
      }
      break;
    case WM_NCPAINT:
      // Nothing to draw outside the client area. The system's frame drawing
      // would still cost each control several calls to the window server as
      // the window first shows (a millisecond a control under Wine).
      if (!HasNonClientArea(Handle())) return 0;
      break;
    case WM_ERASEBKGND:
      return 1;  // WM_PAINT covers every pixel
    case WM_PAINT: {
      BufferedPaint(Handle(), App().OffScreen()).Draw([this](HDC dc, const RECT& client) {
        Paint(dc, client);
      });
      return 0;
    }
    case WM_PRINTCLIENT: {
      RECT client{};
      ::GetClientRect(Handle(), &client);
      Paint(reinterpret_cast<HDC>(wParam), client);
      return 0;
    }
    default:
      break;
  }
  return Window::HandleMessage(message, wParam, lParam);
}

}  // namespace ui
