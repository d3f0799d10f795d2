#pragma once

// A horizontal track bar without ticks, drawn from two pictures: the bar from
// the control's top-left corner and the slider from the control's top, moved
// along the bar by the position. A transparent track bar shows its parent's
// picture wherever its pictures have their transparent colour (each picture's
// bottom-left pixel's); an opaque one shows button face there.
//
// The position always lies in the range. The pointer drags the slider; a press
// on the bar beside it moves the position one page towards the pointer. When
// focused, the arrow keys move it by a line, Page Up and Page Down by a page,
// Home and End to the ends. Other programs read it with TBM_GETPOS,
// TBM_GETRANGEMIN and TBM_GETRANGEMAX, as they read the system's track bars.

#include "ui/control.h"
#include "ui/picture.h"

#include <functional>

namespace ui {

class TrackBar final : public Control {
 public:
  struct Options {
    int min = 0;
    int max = 10;
    int position = 0;
    int pageSize = 2;
    int lineSize = 1;
    bool transparent = false;
  };

  explicit TrackBar(Application& app) : Control(app) {}

  void Create(HWND parent, const Bounds& bounds, const Options& options);
  void SetPictures(Picture bar, Picture slider);

  int Min() const { return options_.min; }
  int Max() const { return options_.max; }
  int Position() const { return options_.position; }
  // Both clamp the position into the range.
  void SetPosition(int position);
  void SetRange(int min, int max);

  // Whenever the position changes, by the user or by the program; not when it
  // is set to the value it has.
  std::function<void()> onChange;
  // The left button pressed on the track bar (before the press moves anything),
  // the press ended (released, or the mouse taken away from the track bar), and
  // every pointer move over the track bar or while it is pressed.
  std::function<void()> onMouseDown;
  std::function<void()> onMouseUp;
  std::function<void()> onMouseMove;

  // Where the slider's left edge is drawn now, in client coordinates.
  int SliderLeft() const;

 protected:
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
  void Paint(HDC dc, const RECT& client) const override;

 private:
  int SliderWidth() const;
  int Travel() const;
  void PointerPressed(int x);
  void EndPress();
  static void Fire(const std::function<void()>& handler) {
    if (handler) handler();
  }

  Options options_;
  Picture bar_;
  Picture slider_;
  bool pressed_ = false;
  bool dragging_ = false;
  int grab_ = 0;  // the pointer's distance from the slider's left edge while dragging
};

}  // namespace ui
