#pragma once

// A web link: its caption underlined, blue, red while the pointer is over it
// (in high contrast: the system's hot-light colour, its highlight colour while
// pointed at), with the hand pointer; transparent over its panel's picture. It sizes itself
// to its caption (one line; its left and top stay put) and may run over its
// neighbours: its panel draws the captions (DrawnByPanel), so where links
// overlap each caption shows in full, and the pointer belongs to the link
// whose window lies on top. A click opens its address through the shell
// unless the address is blank. It is a tab stop: Enter or Space open it as a
// click does. Screen readers read it as a link named by its caption, its value
// the address.

#include "core/launcher_layout.h"
#include "ui/accessibility/accessible.h"
#include "ui/control.h"
#include "ui/controls/image_panel.h"
#include "ui/paint.h"
#include "win32/shell.h"

#include <string>

namespace ui {

class LinkLabel final : public Control, public DrawnByPanel, private AccessibleSource {
 public:
  // From the layout table, which marovex-check measures skins against.
  static constexpr COLORREF kLinkColour = ColourRefOf(marovex::kLinkRgb);
  static constexpr COLORREF kHoverColour = ColourRefOf(marovex::kPointedLinkRgb);

  LinkLabel(Application& app, Shell& shell) : Control(app), shell_(shell) {}

  // Places the link on `panel`, above the panel's children created before it.
  void Create(ImagePanel& panel, const Bounds& bounds, HFONT font);

  void SetCaption(const std::wstring& caption);
  // Moves the link's left and top to `left`, `top` and sizes it to its caption
  // in `font` (the window's scale changed).
  void Place(int left, int top, HFONT font);
  std::wstring Caption() const;
  void SetAddress(std::wstring address) { address_ = std::move(address); }
  const std::wstring& Address() const { return address_; }
  bool PointerOver() const { return pointerOver_; }
  COLORREF TextColour() const;

  void Click();

  AccessibleSource* Accessible() override { return this; }

  void DrawOnPanel(HDC dc) const override;

 protected:
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
  void Paint(HDC dc, const RECT& client) const override;

 private:
  void SetPointerOver(bool over);
  SIZE CaptionSize(const std::wstring& caption) const;
  AccessibleElement Describe() const override;
  bool StartDefaultAction() override;
  // Repaints `area` of the panel, with every child there (the captions drawn there).
  void RepaintPanel(const Bounds& area) const;

  Shell& shell_;
  HFONT font_ = nullptr;
  std::wstring address_;
  bool pointerOver_ = false;
  bool pressed_ = false;
};

// The size a link label takes for `caption` in `font`: the caption's width on
// one line and the font's line height.
SIZE LinkCaptionSize(HDC dc, HFONT font, const std::wstring& caption);

// True when `address` holds more than blanks and control characters.
bool HasAddress(const std::wstring& address);

}  // namespace ui
