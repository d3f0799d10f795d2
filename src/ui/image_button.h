#pragma once

// A button made of pictures: normal, pointer over it, pressed and disabled,
// each drawn unscaled from the top-left corner; where the picture is smaller the
// rest is button face. A slot without a picture shows the normal one. No focus
// mark is drawn. A transparent button shows its parent's picture wherever its
// own picture has its transparent colour (the bottom-left pixel's).
//
// Its window text is its accessible name (what a screen reader announces); it is
// not drawn.

#include "ui/control.h"
#include "ui/picture_slot.h"

#include <array>
#include <functional>

namespace ui {

class ImageButton final : public Control {
 public:
  enum class State { kNormal, kOver, kPressed, kDisabled };

  struct Options {
    bool transparent = false;
    bool sizeToPicture = false;  // takes its picture's size whenever it is set
    bool keyboardClick = false;  // Space or Enter press it, their release clicks
  };

  explicit ImageButton(Application& app) : Control(app) {}

  void Create(HWND parent, const Bounds& bounds, const Options& options);

  PictureSlot& Slot(State state) { return pictures_[static_cast<size_t>(state)]; }
  void SetPicture(State state, Picture picture);
  void SetEnabled(bool enabled);
  bool Enabled() const;
  void SetAccessibleName(const std::wstring& name);

  // The picture state shown now.
  State ShownState() const;

  std::function<void()> onClick;
  std::function<void()> onMouseEnter;
  std::function<void()> onMouseLeave;

 protected:
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
  void Paint(HDC dc, const RECT& client) const override;

 private:
  void PointerMoved(POINT point);
  void SetPointerOver(bool over);
  void SetPressed(bool& flag, bool pressed);
  void SizeToPicture();
  bool ContainsPoint(POINT point) const;
  static void Fire(const std::function<void()>& handler) {
    if (handler) handler();
  }

  Options options_;
  std::array<PictureSlot, 4> pictures_;
  bool pointerOver_ = false;
  bool pressedByMouse_ = false;
  bool pressedByKey_ = false;
  WPARAM pressedKey_ = 0;
};

}  // namespace ui
