#include "win32/system_colours.h"

namespace ui {
namespace {

class SystemSettingColours final : public SystemColours {
 public:
  bool HighContrast() const override {
    HIGHCONTRASTW setting{};
    setting.cbSize = sizeof setting;
    return ::SystemParametersInfoW(SPI_GETHIGHCONTRAST, sizeof setting, &setting, 0) &&
           (setting.dwFlags & HCF_HIGHCONTRASTON);
  }
  COLORREF Colour(int index) const override { return ::GetSysColor(index); }
};

}  // namespace

SystemColours& TheSystemColours() {
  static SystemSettingColours colours;  // stateless
  return colours;
}

}  // namespace ui
