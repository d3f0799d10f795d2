#pragma once

// A panel showing one picture unscaled from its top-left corner; where the
// picture is smaller than the panel the rest is filled with the panel's colour.
// It draws the labels placed on it, beneath its child controls, and the content
// of the child controls it is given to draw (DrawnByPanel). Screen readers read
// those labels as static texts among its children.

#include "ui/accessibility/accessible.h"
#include "ui/control.h"
#include "ui/controls/label.h"
#include "ui/picture_slot.h"

#include <vector>

namespace ui {

// A child control of an image panel whose content the panel draws, over its
// picture and labels, in the order the controls were added (later ones above):
// so where such controls overlap, each one's content shows in full, text over
// text. The control's own window shows the panel's drawing at its place
// (PaintParentBackground) and takes the pointer where it lies on top.
class DrawnByPanel {
 public:
  // Draws the control's content into `dc`, in the panel's coordinates.
  virtual void DrawOnPanel(HDC dc) const = 0;

 protected:
  ~DrawnByPanel() = default;
};

class ImagePanel final : public Control, private AccessibleSource {
 public:
  explicit ImagePanel(Application& app) : Control(app) {}

  void Create(HWND parent, const Bounds& bounds, COLORREF fillColour);
  // A transparent panel: its parent shows through wherever the picture does
  // not cover it or has its transparent colour (the bottom-left pixel's).
  void CreateTransparent(HWND parent, const Bounds& bounds);

  PictureSlot& Slot() { return picture_; }
  void SetPicture(ui::Picture picture);
  // Shows its picture at the scale of `dpi` from now on.
  void SetDpi(int dpi);
  // While the system asks for high contrast, the panel is the system's window
  // colour without its picture.
  void SetPlainInHighContrast(bool plain) { plainInHighContrast_ = plain; }
  void AddLabel(Label& label, const Bounds& bounds, const Label::Style& style);
  // A child whose look the panel draws, beneath those added before it: added
  // as their windows are made, from the topmost down, they are drawn in their
  // windows' stacking, the topmost last.
  void AddDrawnChild(const DrawnByPanel& child) {
    drawnChildren_.insert(drawnChildren_.begin(), &child);
  }

  AccessibleSource* Accessible() override { return this; }

 protected:
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
  void Paint(HDC dc, const RECT& client) const override;

 private:
  AccessibleElement Describe() const override;
  std::vector<AccessibleElement> Parts() const override;
  bool ShowsPlain() const;
  // What the panel shows of itself (its fill and picture) in `box`, 0x00RRGGBB.
  std::vector<std::uint32_t> PixelsUnder(const RECT& box) const;
  void LabelsUnderChanged();

  COLORREF fill_ = RGB(255, 255, 255);
  bool transparent_ = false;
  bool plainInHighContrast_ = false;
  PictureSlot picture_;
  std::vector<Label*> labels_;
  std::vector<const DrawnByPanel*> drawnChildren_;
};

}  // namespace ui
