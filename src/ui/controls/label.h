#pragma once

// A text label drawn by its parent (an image panel), not a window of its own:
// transparent over the parent's picture, or opaque on a colour of its own (its
// whole box, also while it has no text); fixed in size, wrapped at word breaks;
// lines that do not fit are cut, the label never grows.
//
// A transparent label may be kept readable: where what its host shows under
// its lines (the box around them, 3 pixels wider each side at 96 dpi) would
// leave its text below 4.5 : 1 against the worst tenth of those pixels, that
// box is filled with a backing colour first. It is decided again whenever the
// text, the place, the colours or what lies under it change.

#include <windows.h>

#include "ui/control.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace ui {

class Label {
 public:
  struct Style {
    HFONT font = nullptr;
    COLORREF colour = 0;  // a COLORREF, or a system colour via GetSysColor
    bool wordWrap = true;
    std::optional<COLORREF> background = std::nullopt;  // none: transparent
    // Transparent and kept readable on this colour; none: drawn as it comes.
    std::optional<COLORREF> readableBacking = std::nullopt;
    int dpi = 96;  // the host's
  };

  // `host` is the window that draws the label (it calls Draw when it paints);
  // `part` its number among the host's parts that screen readers see (0: none),
  // told when the text changes.
  void Attach(HWND host, const Bounds& bounds, const Style& style, LONG part = 0);

  void SetText(std::wstring text);
  // A new place and font (the window's scale changed to `dpi`).
  void Place(const Bounds& bounds, HFONT font, int dpi);
  // New colours for the text and, for a readable label, its backing.
  void SetColours(COLORREF text, std::optional<COLORREF> readableBacking);
  // What lies under the label changed: the backing is decided again.
  void ForgetBacking() {
    decided_ = false;
    decisions_.clear();
  }

  // For the host, before it draws a readable label: decides the backing from
  // the pixels (0x00RRGGBB) it shows in a box of its client area.
  using PixelsUnder = std::function<std::vector<std::uint32_t>(const RECT& box)>;
  void DecideBacking(const PixelsUnder& pixelsUnder) const;
  // The box filled behind the text, or nothing (decided by DecideBacking).
  const std::optional<RECT>& Backing() const { return backing_; }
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
  void Changed();
  // The box around the text's lines, widened, in the host's coordinates; empty
  // without text.
  RECT LinesBox() const;

  HWND host_ = nullptr;
  LONG part_ = 0;
  Bounds bounds_;
  Style style_;
  std::wstring text_;
  mutable bool decided_ = false;
  mutable std::optional<RECT> backing_;
  // The backings decided for the texts shown since the place, the colours or
  // what lies under the label last changed: pointing from tool to tool and
  // back decides each text once, not at every move.
  mutable std::vector<std::pair<std::wstring, std::optional<RECT>>> decisions_;
};

}  // namespace ui
