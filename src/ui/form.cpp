#include "ui/form.h"

#include "ui/application.h"

namespace ui {

LRESULT Form::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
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
    case WM_QUERYOPEN:
      // A minimised form is about to be restored.
      RunShowHandlerOnce();
      return TRUE;
    case WM_DESTROY:
      if (App().MainForm() == this) App().Terminate();
      break;
    default:
      break;
  }
  return Window::HandleMessage(message, wParam, lParam);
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

SIZE OuterSizeForClient(int width, int height, DWORD style, DWORD exStyle) {
  RECT rect{0, 0, width, height};
  ::AdjustWindowRectEx(&rect, style, FALSE, exStyle);
  return {rect.right - rect.left, rect.bottom - rect.top};
}

POINT ScreenCentre(SIZE size) {
  const int screenWidth = ::GetSystemMetrics(SM_CXSCREEN);
  const int screenHeight = ::GetSystemMetrics(SM_CYSCREEN);
  return {(screenWidth - size.cx) / 2, (screenHeight - size.cy) / 2};
}

}  // namespace ui
