#pragma once

// The base of our child controls.

#include "ui/window.h"

namespace ui {

// A control's place in its parent: left, top, width, height in pixels.
struct Bounds {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  friend bool operator==(const Bounds&, const Bounds&) = default;
};

// Asks the top-level window to move the focus on from the control (lParam) to
// the next one in its tab order (wParam TRUE) or the previous one (FALSE).
inline constexpr UINT kSelectNextControl = WM_APP + 0x300;
// Asks the top-level window to move the focus from the control (lParam) the
// way an arrow key (wParam: VK_LEFT, VK_UP, VK_RIGHT or VK_DOWN) points.
inline constexpr UINT kSelectControlByArrow = WM_APP + 0x303;

// Keyboard cues (focus marks) follow Windows' rule: hidden until the user
// presses Tab, an arrow key or Alt, then shown for good. The top-level window
// keeps the state (WM_CHANGEUISTATE, WM_UPDATEUISTATE, WM_QUERYUISTATE).

class Control : public Window {
 public:
  void SetVisible(bool visible);
  bool Visible() const;
  Bounds GetBounds() const;  // in the parent's client coordinates
  void SetSize(int width, int height);
  void SetBounds(const Bounds& bounds);

 protected:
  using Window::Window;

  // The system stacks a new child window beneath its siblings, as dialogs rely
  // on: a window's controls are made from the topmost down (moving each up
  // after it is made would cost the start a call to the window server each).
  // A control starts in the state it is to be in (`visible`; WS_DISABLED in
  // `extraStyle`; its text): no call to change it straight after.
  void CreateControl(const WindowClass& windowClass, HWND parent, const Bounds& bounds,
                     DWORD extraStyle = 0, const wchar_t* text = L"", bool visible = true);

  // Draws the whole control into `dc`: for WM_PAINT (off screen first, so
  // nothing flickers) and for WM_PRINTCLIENT alike.
  virtual void Paint(HDC dc, const RECT& client) const = 0;

  // Whether the control has the focus and the window shows focus marks now.
  bool ShowsFocusMark() const;

  // Tab, Shift+Tab and the arrow keys move the focus on and show the keyboard
  // cues; painting goes to Paint.
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  WORD uiState_ = 0;  // UISF_ flags, as the top-level window last told them
};

}  // namespace ui
