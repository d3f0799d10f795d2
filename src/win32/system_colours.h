#pragma once

// The colours the system asks programs to draw with, and whether it asks for
// its high-contrast presentation: behind an interface, because a test cannot
// switch high contrast on (Wine refuses to) nor change a running program's
// system colours.

#include <windows.h>

namespace ui {

class SystemColours {
 public:
  virtual ~SystemColours() = default;
  // The user's high-contrast setting is on (SPI_GETHIGHCONTRAST, HCF_HIGHCONTRASTON).
  virtual bool HighContrast() const = 0;
  // A system colour (COLOR_WINDOW, COLOR_WINDOWTEXT, ...) as GetSysColor gives it.
  virtual COLORREF Colour(int index) const = 0;
};

// The system's own.
SystemColours& TheSystemColours();

}  // namespace ui
