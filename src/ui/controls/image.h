#pragma once

// A picture drawn by its host window (a panel or a form), not a window of its
// own: unscaled from its top-left corner, cut at its bounds, beneath the host's
// child windows. One that sizes itself takes its picture's size whenever a
// picture is set; without a picture it shows nothing.

#include "ui/control.h"
#include "ui/picture.h"

namespace ui {

class Image {
 public:
  // `host` is the window that draws the image (it calls Draw when it paints).
  void Attach(HWND host, const Bounds& bounds, bool autoSize);

  void SetPicture(Picture picture);
  // A new place (the host's scale changed); one that sizes itself keeps its
  // picture's size.
  void Place(const Bounds& bounds);
  const Picture& GetPicture() const { return picture_; }
  void SetVisible(bool visible);
  bool Visible() const { return visible_; }
  const Bounds& GetBounds() const { return bounds_; }

  void Draw(HDC dc) const;

 private:
  void Invalidate() const;

  HWND host_ = nullptr;
  Bounds bounds_;
  bool autoSize_ = false;
  bool visible_ = true;
  Picture picture_;
};

}  // namespace ui
