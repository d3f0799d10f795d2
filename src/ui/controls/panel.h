#pragma once

// A plain panel in one colour, without a border. It draws the images placed on
// it and then its labels, each in the order they were placed, beneath its child
// windows.

#include "ui/control.h"
#include "ui/controls/image.h"
#include "ui/controls/label.h"

#include <vector>

namespace ui {

class Panel final : public Control {
 public:
  explicit Panel(Application& app) : Control(app) {}

  void Create(HWND parent, const Bounds& bounds, COLORREF colour);
  COLORREF Colour() const { return colour_; }

  void AddImage(Image& image, const Bounds& bounds, bool autoSize);
  void AddLabel(Label& label, const Bounds& bounds, const Label::Style& style);

 protected:
  void Paint(HDC dc, const RECT& client) const override;

 private:
  COLORREF colour_ = 0;
  std::vector<const Image*> images_;
  std::vector<const Label*> labels_;
};

}  // namespace ui
