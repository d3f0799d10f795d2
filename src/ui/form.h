#pragma once

// A top-level window of the program. Its show handler runs once, when the form
// is first shown on the screen in a normal or maximised state: before the window
// appears, and also when a form that started minimised is first restored.

#include "ui/window.h"

namespace ui {

class Form : public Window {
 public:
  bool ShowHandlerRan() const { return showHandlerRan_; }

 protected:
  using Window::Window;

  // The show handler (the form's `FormShow`).
  virtual void FormShow() {}

  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void RunShowHandlerOnce();

  bool showHandlerRan_ = false;
};

// The outer size of a window whose client area is `width` x `height`.
SIZE OuterSizeForClient(int width, int height, DWORD style, DWORD exStyle);
// The top-left corner that centres a window of `size` on the primary screen.
POINT ScreenCentre(SIZE size);

}  // namespace ui
