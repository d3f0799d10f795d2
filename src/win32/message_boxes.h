#pragma once

// Modal message boxes, behind an interface so that tests can answer them.

#include <windows.h>

#include <string>

namespace ui {

class MessageBoxes {
 public:
  virtual ~MessageBoxes() = default;
  // As MessageBoxW: shows `text` under `caption` with the buttons and icon of
  // `type`, returns the button the user chose.
  virtual int Show(HWND owner, const std::wstring& text, const std::wstring& caption,
                   UINT type) = 0;
};

// The system's own message boxes.
MessageBoxes& SystemMessageBoxes();

}  // namespace ui
