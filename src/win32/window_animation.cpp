#include "win32/window_animation.h"

namespace ui {
namespace {

class SystemAnimation final : public WindowAnimation {
 public:
  void Animate(HWND window, DWORD milliseconds, DWORD flags) override {
    ::AnimateWindow(window, milliseconds, flags);
  }
};

}  // namespace

WindowAnimation& SystemWindowAnimation() {
  static SystemAnimation animation;  // stateless
  return animation;
}

}  // namespace ui
