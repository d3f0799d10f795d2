#include "MAIN.h"

#include "ui/application.h"
#include "ui/error.h"

TForm1* Form1 = nullptr;

namespace {

// A fixed dialog frame with only the system close button; not resizable.
constexpr DWORD kStyle = WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
constexpr DWORD kExStyle = WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT;

// Tahoma 8 pt at 96 dots per inch: the window does not scale with the system setting.
ui::OwnedFont CreateWindowFont() {
  LOGFONTW font{};
  font.lfHeight = -11;
  font.lfWeight = FW_NORMAL;
  font.lfCharSet = DEFAULT_CHARSET;
  font.lfQuality = DEFAULT_QUALITY;
  wcscpy_s(font.lfFaceName, L"Tahoma");
  return ui::OwnedFont(::CreateFontIndirectW(&font));
}

}  // namespace

TForm1::TForm1(ui::Application& app) : ui::Form(app), font_(CreateWindowFont()) {
  const HICON icon = ::LoadIconW(app.Instance(), L"MAINICON");
  const ui::WindowClass windowClass{
      .name = L"TForm1",
      .background = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1),
      .icon = icon,
      .smallIcon = icon,
  };
  const SIZE outer = ui::OuterSizeForClient(kClientWidth, kClientHeight, kStyle, kExStyle);
  const POINT topLeft = ui::ScreenCentre(outer);
  CreateHandle(windowClass, {.style = kStyle,
                             .exStyle = kExStyle,
                             .left = topLeft.x,
                             .top = topLeft.y,
                             .width = outer.cx,
                             .height = outer.cy,
                             .text = app.Title().c_str()});
}

void TForm1::FormShow() {}

LRESULT TForm1::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  return ui::Form::HandleMessage(message, wParam, lParam);
}
