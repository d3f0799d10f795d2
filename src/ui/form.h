#pragma once

// A top-level window of the program. Its show handler runs once, when the form
// is first shown on the screen in a normal or maximised state: before the window
// appears, and also when a form that started minimised is first restored.

#include "ui/accessibility/accessible.h"
#include "ui/window.h"

#include <vector>

namespace ui {

// Keyboard focus: Tab and Shift+Tab walk the form's tab order (hidden and
// disabled controls are skipped). When the form is activated the focus goes back
// to the control that had it when the form was last left, or else to the first
// control in tab order.
//
// The arrow keys move the focus as the form's arrow moves say; other arrows do
// nothing. Tab, Shift+Tab and the arrow keys make the form show keyboard cues
// from then on; it starts without them unless the system asks for them always.
//
// While the application is minimised (Application::Minimize), no form comes
// back on the screen, whoever asks, and a close request waits for the restore.
//
// While the application has a screen cursor (Application::SetScreenCursor), the
// form and every control on it show that pointer over their client areas.
//
// Screen readers read the form as a client area named by its title.
class Form : public Window, private AccessibleSource {
 public:
  bool ShowHandlerRan() const { return showHandlerRan_; }

  // From one control, one arrow key (VK_LEFT, VK_UP, VK_RIGHT, VK_DOWN) moves
  // the focus to another.
  struct ArrowMove {
    HWND from;
    UINT key;
    HWND to;
  };

  AccessibleSource* Accessible() override { return this; }

  // The dots per inch of the monitor the form is on (96 at 100 %), as Windows
  // last told it: when the window was made, and on each WM_DPICHANGED.
  int Dpi() const { return dpi_; }

  // Moves the form's top-left corner to `topLeft` (screen coordinates) and
  // sizes it for a client area of `width` x `height`, whatever its frame turns
  // out to be at its DPI.
  void PlaceWithClientSize(POINT topLeft, int width, int height);

  // Remembers the control that has the focus now as the one to get it back on
  // the next activation. For a form about to be minimised or hidden: the system
  // may deactivate it only after the focus has left it (when another program's
  // window takes the foreground meanwhile).
  void RememberFocus();

 protected:
  explicit Form(Application& app);

  void SetTabOrder(std::vector<HWND> controls) { tabOrder_ = std::move(controls); }
  void SetArrowMoves(std::vector<ArrowMove> moves) { arrowMoves_ = std::move(moves); }

  // A Tab, Shift+Tab or arrow key is about to move the focus to `control`
  // (which is passed over if it turns out hidden or disabled). Focus the
  // program moves itself does not come here.
  virtual void KeyboardFocusComing(HWND /*control*/) {}

  // The show handler (the form's `FormShow`).
  virtual void FormShow() {}

  // The form is now on a monitor of another scale, or the scale changed (Dpi()
  // tells the new one): lay it out again in `suggested` (screen coordinates,
  // the outer rectangle Windows proposes). The default only moves it there.
  virtual void DpiChanged(const RECT& suggested);

  // The system's colours or its high-contrast setting changed (the
  // application has read them again); the whole form is repainted after.
  virtual void ColoursChanged() {}

  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  // What a form does differently while the application is minimised; false: as usual.
  bool HandleWhileAside(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
  void RunShowHandlerOnce();
  void SelectNextControl(HWND from, bool forward);
  void SelectControlByArrow(HWND from, UINT key);
  bool FocusControl(HWND control);
  void RestoreFocus();
  void ChangeUiState(WPARAM change);

  AccessibleElement Describe() const override;

  bool showHandlerRan_ = false;
  int dpi_ = 96;
  std::vector<HWND> tabOrder_;
  std::vector<ArrowMove> arrowMoves_;
  HWND lastFocus_ = nullptr;
  WORD uiState_;  // UISF_ flags of the form and all its controls
};

// Whether the user asked the system to show keyboard cues always.
bool KeyboardCuesAlwaysShown();

// The outer size of a window whose client area is `width` x `height`, its
// frame as at `dpi`.
SIZE OuterSizeForClient(int width, int height, DWORD style, DWORD exStyle, int dpi);
// The top-left corner that centres a window of `size` on the primary screen.
POINT ScreenCentre(SIZE size);

}  // namespace ui
