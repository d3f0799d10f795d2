#include "win32/program_icon.h"

namespace ui {
namespace {

HICON LoadProgramIcon(HINSTANCE module, int widthMetric, int heightMetric) {
  return static_cast<HICON>(::LoadImageW(module, L"MAINICON", IMAGE_ICON,
                                         ::GetSystemMetrics(widthMetric),
                                         ::GetSystemMetrics(heightMetric), LR_SHARED));
}

}  // namespace

ProgramIcons LoadProgramIcons(HINSTANCE module) {
  return {LoadProgramIcon(module, SM_CXICON, SM_CYICON),
          LoadProgramIcon(module, SM_CXSMICON, SM_CYSMICON)};
}

}  // namespace ui
