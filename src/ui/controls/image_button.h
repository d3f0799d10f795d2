#pragma once

// A button made of pictures: normal, pointer over it, pressed and disabled,
// each drawn unscaled from the top-left corner; where the picture is smaller the
// rest is button face. A slot without a picture shows the normal one. No focus
// mark is drawn until the user has used the keyboard (then the system's focus
// rectangle, just inside the edge, while it has the focus). A transparent button
// shows its parent's picture wherever its own picture has its transparent
// colour (the bottom-left pixel's).
//
// Screen readers read it in the role its options give (none: not at all),
// named by its window text, which is not drawn. A push button's default action
// presses it as a click does, unless its window is minimised or hidden then.

#include "ui/accessibility/accessible.h"
#include "ui/control.h"
#include "ui/picture_slot.h"

#include <array>
#include <functional>

namespace ui {

class ImageButton final : public Control, private AccessibleSource {
 public:
  enum class State { kNormal, kOver, kPressed, kDisabled };

  struct Options {
    bool transparent = false;
    bool sizeToPicture = false;  // takes its picture's size whenever it is set
    bool keyboardClick = false;  // Space or Enter press it, their release clicks
    long accessibleRole = 0;     // ROLE_SYSTEM_PUSHBUTTON, ROLE_SYSTEM_GRAPHIC, 0: none
    // In high contrast, a frame just inside its edge shows it and its state:
    // 2 pixels (at 96 dpi) of window text; pointed at or pressed, twice as
    // thick in the highlight colour (the skin's own state pictures may not tell).
    bool framedInHighContrast = false;
    // How it starts: shown or hidden, enabled or not, and its accessible name.
    bool visible = true;
    bool enabled = true;
    const wchar_t* name = L"";
  };

  explicit ImageButton(Application& app) : Control(app) {}

  void Create(HWND parent, const Bounds& bounds, const Options& options);

  PictureSlot& Slot(State state) { return pictures_[static_cast<size_t>(state)]; }
  void SetPicture(State state, Picture picture);
  // Shows its pictures at the scale of `dpi` from now on (a button that sizes
  // itself to its picture takes the scaled picture's size).
  void SetDpi(int dpi);
  void SetEnabled(bool enabled);
  bool Enabled() const;
  void SetAccessibleName(const std::wstring& name);
  void SetAccessibleDescription(std::wstring description);

  AccessibleSource* Accessible() override { return options_.accessibleRole ? this : nullptr; }

  // The picture state shown now.
  State ShownState() const;

  std::function<void()> onClick;
  std::function<void()> onMouseEnter;
  std::function<void()> onMouseLeave;

 protected:
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
  void Paint(HDC dc, const RECT& client) const override;

 private:
  AccessibleElement Describe() const override;
  bool StartDefaultAction() override;
  bool CanBePressedNow() const;
  // The high-contrast frame's thickness at 96 dpi now; 0: none.
  int FrameThickness() const;
  void StateChanged();

  void PointerMoved(POINT point);
  void SetPointerOver(bool over);
  void SetPressed(bool& flag, bool pressed);
  void SizeToPicture();
  bool ContainsPoint(POINT point) const;
  static void Fire(const std::function<void()>& handler) {
    if (handler) handler();
  }

  Options options_;
  std::wstring description_;
  std::array<PictureSlot, 4> pictures_;
  bool pointerOver_ = false;
  bool pressedByMouse_ = false;
  bool pressedByKey_ = false;
  WPARAM pressedKey_ = 0;
};

}  // namespace ui
