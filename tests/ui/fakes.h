#pragma once

#include "ui/message_boxes.h"

#include <string>
#include <vector>

namespace test {

// Records every message box instead of showing it; answers OK.
class RecordingMessageBoxes final : public ui::MessageBoxes {
 public:
  struct Box {
    HWND owner;
    std::wstring text;
    std::wstring caption;
    UINT type;
  };

  int Show(HWND owner, const std::wstring& text, const std::wstring& caption, UINT type) override {
    shown.push_back({owner, text, caption, type});
    return IDOK;
  }

  std::vector<Box> shown;
};

}  // namespace test
