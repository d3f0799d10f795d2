#pragma once

#include "ui/application.h"
#include "ui/error.h"
#include "ui/form.h"

#include <functional>
#include <stdexcept>

namespace test {

// A plain form whose show handler and message handlers a test can script.
class TestForm : public ui::Form {
 public:
  static constexpr UINT kThrowStd = WM_APP + 1;
  static constexpr UINT kThrowOwn = WM_APP + 2;
  static constexpr UINT kThrowOther = WM_APP + 3;
  static constexpr UINT kAnswer = WM_APP + 4;  // answers 42
  static constexpr UINT kProbe = WM_APP + 5;   // records the window's state

  explicit TestForm(ui::Application& app) : ui::Form(app) {
    CreateHandle(
        {.name = L"MarovexTestForm", .background = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1)},
        {.style = WS_OVERLAPPEDWINDOW, .left = 10, .top = 10, .width = 300, .height = 200});
  }

  int showCount = 0;
  bool visibleDuringShow = false;
  std::function<void()> onShow;
  struct {
    bool visible = false;
    bool minimised = false;
    bool maximised = false;
  } probed;

 protected:
  void FormShow() override {
    ++showCount;
    visibleDuringShow = ::IsWindowVisible(Handle()) != FALSE;
    if (onShow) onShow();
  }

  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override {
    switch (message) {
      case kThrowStd:
        throw std::runtime_error("Boom");
      case kThrowOwn:
        throw ui::Error(L"Cannot open file \"C:\\skin\\MAIN.bmp\". Access is denied");
      case kThrowOther:
        throw 7;
      case kAnswer:
        return 42;
      case kProbe:
        probed = {::IsWindowVisible(Handle()) != FALSE, ::IsIconic(Handle()) != FALSE,
                  ::IsZoomed(Handle()) != FALSE};
        return 0;
      default:
        return ui::Form::HandleMessage(message, wParam, lParam);
    }
  }
};

}  // namespace test
