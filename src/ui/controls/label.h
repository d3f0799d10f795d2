#pragma once

// A text label drawn by its parent (an image panel), not a window of its own:
// transparent over the parent's picture, or opaque on a colour of its own (its
// whole box, also while it has no text); fixed in size, wrapped at word breaks;
// lines that do not fit are cut, the label never grows.

#include <windows.h>

#include "ui/control.h"

#include <optional>
#include <string>

namespace ui {

class Label {
 public:
  struct Style {
    HFONT font = nullptr;
    COLORREF colour = 0;  // a COLORREF, or a system colour via GetSysColor
    bool wordWrap = true;
    std::optional<COLORREF> background = std::nullopt;  // none: transparent
  };

  // `host` is the window that draws the label (it calls Draw when it paints);
  // `part` its number among the host's parts that screen readers see (0: none),
  // told when the text changes.
  void Attach(HWND host, const Bounds& bounds, const Style& style, LONG part = 0);

  void SetText(std::wstring text);
  // A new place and font (the window's scale changed).
  void Place(const Bounds& bounds, HFONT font);
  const std::wstring& Text() const { return text_; }
  const Bounds& GetBounds() const { return bounds_; }

  void Draw(HDC dc) const;

  // The DrawText format a label draws with ('&' is shown as it is: translated
  // texts are not menu captions).
  static constexpr UINT DrawFormat(bool wordWrap) {
    return DT_NOPREFIX | DT_LEFT | DT_TOP | (wordWrap ? DT_WORDBREAK : 0);
  }

 private:
  void Invalidate() const;

  HWND host_ = nullptr;
  LONG part_ = 0;
  Bounds bounds_;
  Style style_;
  std::wstring text_;
};

}  // namespace ui
