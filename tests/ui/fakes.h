#pragma once

#include "ui/message_boxes.h"
#include "ui/shell.h"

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

// Records what would have been opened through the shell.
class RecordingShell final : public ui::Shell {
 public:
  void Open(const std::wstring& address) override { opened.push_back(address); }
  std::vector<std::wstring> opened;
};

}  // namespace test
