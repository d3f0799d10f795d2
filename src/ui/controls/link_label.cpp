#include "ui/controls/link_label.h"

#include "ui/application.h"
#include "ui/paint.h"
#include "win32/display_dpi.h"
#include "win32/handles.h"

#include <windowsx.h>

#include <algorithm>

namespace ui {

bool HasAddress(const std::wstring& address) {
  return std::any_of(address.begin(), address.end(),
                     [](wchar_t c) { return c > L' ' && c != 0x7F; });
}

SIZE LinkCaptionSize(HDC dc, HFONT font, const std::wstring& caption) {
  const SelectedObject selected(dc, font);
  SIZE extent{};
  ::GetTextExtentPoint32W(dc, caption.c_str(), static_cast<int>(caption.size()), &extent);
  TEXTMETRICW metrics{};
  ::GetTextMetricsW(dc, &metrics);
  return {extent.cx, metrics.tmHeight};
}

void LinkLabel::Create(ImagePanel& panel, const Bounds& bounds, HFONT font) {
  font_ = font;
  CreateControl({.name = L"MarovexLinkLabel", .cursor = ::LoadCursorW(nullptr, IDC_HAND)},
                panel.Handle(), bounds, WS_TABSTOP);
  panel.AddDrawnChild(*this);
}

namespace {

// Opens the link for a screen reader, after the reader's call has returned.
constexpr UINT kOpenForReader = WM_APP + 0x304;

}  // namespace

AccessibleElement LinkLabel::Describe() const {
  long state = WindowStates(Handle()) | STATE_SYSTEM_LINKED;
  if (pointerOver_) state |= STATE_SYSTEM_HOTTRACKED;
  return {.role = ROLE_SYSTEM_LINK,
          .name = Caption(),
          .value = address_,
          .defaultAction = L"Jump",
          .state = state,
          .screen = ScreenClientRect(Handle())};
}

bool LinkLabel::StartDefaultAction() {
  // Nothing opens from a window that is not on the screen.
  if (!::IsWindowVisible(Handle()) || ::IsIconic(::GetAncestor(Handle(), GA_ROOT))) return false;
  return ::PostMessageW(Handle(), kOpenForReader, 0, 0) != FALSE;
}

void LinkLabel::SetCaption(const std::wstring& caption) {
  ::SetWindowTextW(Handle(), caption.c_str());
  // Left and top stay where they are.
  const Bounds before = GetBounds();
  const SIZE size = CaptionSize(caption);
  SetSize(size.cx, size.cy);
  RepaintPanel(before);
  RepaintPanel(GetBounds());
}

void LinkLabel::Place(int left, int top, HFONT font) {
  font_ = font;
  const Bounds before = GetBounds();
  const SIZE size = CaptionSize(Caption());
  SetBounds({left, top, size.cx, size.cy});
  RepaintPanel(before);
  RepaintPanel(GetBounds());
}

SIZE LinkLabel::CaptionSize(const std::wstring& caption) const {
  // Measured on a memory DC like the screen: the same extents as the window's
  // own DC, without asking the window server for one.
  const OwnedMemoryDc dc(::CreateCompatibleDC(nullptr));
  return LinkCaptionSize(dc.Get(), font_, caption);
}

COLORREF LinkLabel::TextColour() const {
  if (App().HighContrast()) {
    return App().Colours().Colour(pointerOver_ ? COLOR_HIGHLIGHT : COLOR_HOTLIGHT);
  }
  return pointerOver_ ? kHoverColour : kLinkColour;
}

std::wstring LinkLabel::Caption() const {
  std::wstring text(static_cast<size_t>(::GetWindowTextLengthW(Handle())) + 1, L'\0');
  text.resize(
      static_cast<size_t>(::GetWindowTextW(Handle(), text.data(), static_cast<int>(text.size()))));
  return text;
}

void LinkLabel::Click() {
  if (HasAddress(address_)) shell_.Open(address_);  // the stored address, untrimmed
}

void LinkLabel::Paint(HDC dc, const RECT& client) const {
  // The caption is part of the panel's drawing, with those of overlapping links.
  PaintParentBackground(Handle(), dc);
  if (ShowsFocusMark()) DrawFocusMark(dc, client, 0, static_cast<int>(DpiOfWindow(Handle())));
}

void LinkLabel::DrawOnPanel(HDC dc) const {
  if (!Visible()) return;
  const Bounds bounds = GetBounds();
  RECT area{bounds.left, bounds.top, bounds.left + bounds.width, bounds.top + bounds.height};
  if (!::RectVisible(dc, &area)) return;  // nothing of it where `dc` draws (another band)
  const std::wstring caption = Caption();
  const SelectedObject font(dc, font_);
  const int previousMode = ::SetBkMode(dc, TRANSPARENT);
  const COLORREF previousColour = ::SetTextColor(dc, TextColour());
  ::DrawTextW(dc, caption.c_str(), static_cast<int>(caption.size()), &area,
              DT_NOPREFIX | DT_SINGLELINE | DT_LEFT | DT_TOP);
  ::SetTextColor(dc, previousColour);
  ::SetBkMode(dc, previousMode);
}

void LinkLabel::RepaintPanel(const Bounds& area) const {
  const HWND panel = ::GetParent(Handle());
  if (!::IsWindowVisible(panel)) return;  // painted whole when shown
  const RECT rect{area.left, area.top, area.left + area.width, area.top + area.height};
  ::RedrawWindow(panel, &rect, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
}

void LinkLabel::SetPointerOver(bool over) {
  if (pointerOver_ == over) return;
  pointerOver_ = over;
  if (over) {
    TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, Handle(), 0};
    ::TrackMouseEvent(&track);
  }
  RepaintPanel(GetBounds());
}

LRESULT LinkLabel::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_MOUSEMOVE: {
      RECT client{};
      ::GetClientRect(Handle(), &client);
      SetPointerOver(::PtInRect(&client, {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}) != FALSE);
      return 0;
    }
    case WM_MOUSELEAVE:
      if (!pressed_) SetPointerOver(false);
      return 0;
    case WM_LBUTTONDOWN:
      pressed_ = true;
      ::SetCapture(Handle());
      return 0;
    case WM_LBUTTONUP: {
      const bool click = pressed_ && pointerOver_;
      pressed_ = false;
      if (::GetCapture() == Handle()) ::ReleaseCapture();
      if (click) Click();
      return 0;
    }
    case WM_CAPTURECHANGED:
      pressed_ = false;
      return 0;
    case WM_KEYDOWN:
      if (wParam == VK_RETURN || wParam == VK_SPACE) {
        const bool repeated = (lParam & (1 << 30)) != 0;
        if (!repeated) Click();
        return 0;
      }
      return Control::HandleMessage(message, wParam, lParam);
    case kOpenForReader:
      Click();
      return 0;
    default:
      return Control::HandleMessage(message, wParam, lParam);
  }
}

}  // namespace ui
