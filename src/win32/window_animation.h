#pragma once

// Animated showing and hiding of windows (AnimateWindow), behind an interface so
// that tests can see what was asked for.

#include <windows.h>

namespace ui {

class WindowAnimation {
 public:
  virtual ~WindowAnimation() = default;
  // As AnimateWindow: `flags` are its AW_ values. A request the system refuses
  // (showing a visible window, hiding a hidden one) changes nothing; the result
  // is not reported.
  virtual void Animate(HWND window, DWORD milliseconds, DWORD flags) = 0;
};

// The system's own.
WindowAnimation& SystemWindowAnimation();

}  // namespace ui
