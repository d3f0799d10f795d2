#include "win32/message_boxes.h"

namespace ui {
namespace {

class SystemBoxes final : public MessageBoxes {
 public:
  int Show(HWND owner, const std::wstring& text, const std::wstring& caption, UINT type) override {
    return ::MessageBoxW(owner, text.c_str(), caption.c_str(), type);
  }
};

}  // namespace

MessageBoxes& SystemMessageBoxes() {
  static SystemBoxes boxes;  // stateless
  return boxes;
}

}  // namespace ui
