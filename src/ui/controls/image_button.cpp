#include "ui/controls/image_button.h"

#include "core/display_scale.h"
#include "ui/application.h"
#include "ui/paint.h"
#include "win32/display_dpi.h"
#include "win32/handles.h"

#include <windowsx.h>

#include <cwchar>

namespace ui {

void ImageButton::Create(HWND parent, const Bounds& bounds, const Options& options) {
  options_ = options;
  for (PictureSlot& slot : pictures_) slot.SetKeyed(options.transparent);
  CreateControl({.name = L"MarovexImageButton"}, parent, bounds,
                WS_TABSTOP | (options.enabled ? 0 : WS_DISABLED), options.name, options.visible);
}

namespace {

// Presses a button for a screen reader, after the reader's call has returned.
constexpr UINT kPressForReader = WM_APP + 0x302;

}  // namespace

void ImageButton::SetPicture(State state, Picture picture) {
  // The normal picture shows at rest, and in the other states' place while
  // they have none.
  Slot(state).Set(std::move(picture), state == State::kNormal);
  if (state == State::kNormal && options_.sizeToPicture) SizeToPicture();
  Repaint(Handle());
}

void ImageButton::SetDpi(int dpi) {
  for (PictureSlot& slot : pictures_) slot.SetDpi(dpi);
  if (options_.sizeToPicture) SizeToPicture();
  Repaint(Handle());
}

void ImageButton::SizeToPicture() {
  const Picture& picture = Slot(State::kNormal).Get();
  if (!picture.Empty()) SetSize(picture.Width(), picture.Height());
}

void ImageButton::SetEnabled(bool enabled) {
  ::EnableWindow(Handle(), enabled);
  Repaint(Handle());
}

bool ImageButton::Enabled() const {
  return ::IsWindowEnabled(Handle()) != FALSE;
}

void ImageButton::SetAccessibleName(const std::wstring& name) {
  ::SetWindowTextW(Handle(), name.c_str());
}

void ImageButton::SetAccessibleDescription(std::wstring description) {
  if (description == description_) return;
  description_ = std::move(description);
  if (options_.accessibleRole) NotifyAccessibleEvent(EVENT_OBJECT_DESCRIPTIONCHANGE, Handle());
}

AccessibleElement ImageButton::Describe() const {
  std::wstring name(static_cast<size_t>(::GetWindowTextLengthW(Handle())) + 1, L'\0');
  name.resize(
      static_cast<size_t>(::GetWindowTextW(Handle(), name.data(), static_cast<int>(name.size()))));
  long state = WindowStates(Handle());
  if (pointerOver_) state |= STATE_SYSTEM_HOTTRACKED;
  if (ShownState() == State::kPressed) state |= STATE_SYSTEM_PRESSED;
  const bool pushButton = options_.accessibleRole == ROLE_SYSTEM_PUSHBUTTON;
  return {.role = options_.accessibleRole,
          .name = std::move(name),
          .description = description_,
          .defaultAction = pushButton ? L"Press" : L"",
          .state = state,
          .screen = ScreenClientRect(Handle())};
}

bool ImageButton::CanBePressedNow() const {
  return ::IsWindowVisible(Handle()) && Enabled() && !::IsIconic(::GetAncestor(Handle(), GA_ROOT));
}

bool ImageButton::StartDefaultAction() {
  if (options_.accessibleRole != ROLE_SYSTEM_PUSHBUTTON || !CanBePressedNow()) return false;
  return ::PostMessageW(Handle(), kPressForReader, 0, 0) != FALSE;
}

void ImageButton::StateChanged() {
  Repaint(Handle());
  if (options_.accessibleRole) NotifyAccessibleEvent(EVENT_OBJECT_STATECHANGE, Handle());
}

ImageButton::State ImageButton::ShownState() const {
  if (!Enabled()) return State::kDisabled;
  if (pressedByKey_ || (pressedByMouse_ && pointerOver_)) return State::kPressed;
  if (pointerOver_ && !pressedByMouse_) return State::kOver;
  return State::kNormal;
}

void ImageButton::Paint(HDC dc, const RECT& client) const {
  const auto shown = static_cast<size_t>(ShownState());
  const Picture& own = pictures_[shown].Get();
  const Picture& picture = own.Empty() ? pictures_[0].Get() : own;
  if (options_.transparent) {
    PaintParentBackground(Handle(), dc);
  } else {
    ::FillRect(dc, &client, ::GetSysColorBrush(COLOR_BTNFACE));
  }
  DrawPicture(dc, picture, 0, 0, client, options_.transparent);
  const int dpi = static_cast<int>(DpiOfWindow(Handle()));
  const int frame = FrameThickness();
  if (frame) {
    const State state = ShownState();
    const bool active = state == State::kOver || state == State::kPressed;
    const OwnedBrush brush(
        ::CreateSolidBrush(App().Colours().Colour(active ? COLOR_HIGHLIGHT : COLOR_WINDOWTEXT)));
    const int width = marovex::ScaleLength(frame, dpi);
    const RECT edges[] = {{client.left, client.top, client.right, client.top + width},
                          {client.left, client.bottom - width, client.right, client.bottom},
                          {client.left, client.top, client.left + width, client.bottom},
                          {client.right - width, client.top, client.right, client.bottom}};
    for (const RECT& edge : edges) ::FillRect(dc, &edge, brush.Get());
  }
  // The focus mark as ever, inside the frame where there is one.
  if (ShowsFocusMark()) DrawFocusMark(dc, client, 1 + frame, dpi);
}

int ImageButton::FrameThickness() const {
  if (!options_.framedInHighContrast || !App().HighContrast()) return 0;
  const State state = ShownState();
  return state == State::kOver || state == State::kPressed ? 4 : 2;
}

bool ImageButton::ContainsPoint(POINT point) const {
  RECT client{};
  ::GetClientRect(Handle(), &client);
  return ::PtInRect(&client, point) != FALSE;
}

namespace {

// Tells a button that the pointer is no longer over it.
constexpr UINT kPointerLeft = WM_APP + 0x301;

// The pointer is over one button at a time. Windows may report the leave of the
// previous button only after the pointer entered the next one (Wine does, by a
// timer): that leave is given now, so every leave comes before the next enter.
void EndPointerOverSiblings(HWND button) {
  for (HWND sibling = ::GetWindow(::GetParent(button), GW_CHILD); sibling;
       sibling = ::GetWindow(sibling, GW_HWNDNEXT)) {
    wchar_t name[32] = {};
    if (sibling != button && ::GetClassNameW(sibling, name, 32) &&
        wcscmp(name, L"MarovexImageButton") == 0) {
      ::SendMessageW(sibling, kPointerLeft, 0, 0);
    }
  }
}

}  // namespace

void ImageButton::SetPointerOver(bool over) {
  if (pointerOver_ == over) return;
  if (over) EndPointerOverSiblings(Handle());
  pointerOver_ = over;
  StateChanged();
  if (over) {
    // Windows reports the pointer leaving only when asked, each time anew.
    TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, Handle(), 0};
    ::TrackMouseEvent(&track);
    Fire(onMouseEnter);
  } else {
    Fire(onMouseLeave);
  }
}

void ImageButton::PointerMoved(POINT point) {
  SetPointerOver(ContainsPoint(point));
}

void ImageButton::SetPressed(bool& flag, bool pressed) {
  if (flag == pressed) return;
  flag = pressed;
  StateChanged();
}

LRESULT ImageButton::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_MOUSEMOVE:
      PointerMoved({GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
      return 0;
    case WM_MOUSELEAVE:
      // While the button holds the mouse, moves outside report the leave.
      if (!pressedByMouse_) SetPointerOver(false);
      return 0;
    case kPointerLeft:
      SetPointerOver(false);
      return 0;
    case kPressForReader:
      // Asked while the button could be pressed; still so now? Like a mouse
      // press, it takes the focus.
      if (CanBePressedNow()) {
        ::SetFocus(Handle());
        Fire(onClick);
      }
      return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      ::SetFocus(Handle());
      ::SetCapture(Handle());
      SetPressed(pressedByMouse_, true);
      PointerMoved({GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
      return 0;
    case WM_LBUTTONUP: {
      const bool click = pressedByMouse_ && pointerOver_;
      SetPressed(pressedByMouse_, false);
      if (::GetCapture() == Handle()) ::ReleaseCapture();
      PointerMoved({GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
      if (click) Fire(onClick);
      return 0;
    }
    case WM_CAPTURECHANGED:
      SetPressed(pressedByMouse_, false);
      return 0;
    case WM_KEYDOWN:
      if (options_.keyboardClick && (wParam == VK_SPACE || wParam == VK_RETURN)) {
        if (!pressedByKey_) pressedKey_ = wParam;
        SetPressed(pressedByKey_, true);
        return 0;
      }
      break;
    case WM_KEYUP:
      if (pressedByKey_ && wParam == pressedKey_) {
        SetPressed(pressedByKey_, false);
        Fire(onClick);
        return 0;
      }
      break;
    case WM_KILLFOCUS:
      SetPressed(pressedByKey_, false);
      break;
    case WM_ENABLE:
      Repaint(Handle());
      break;
    default:
      break;
  }
  return Control::HandleMessage(message, wParam, lParam);
}

}  // namespace ui
