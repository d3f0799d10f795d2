#pragma once

// One picture of a control: the built-in one from the program's resources until
// a picture is loaded into it. The built-in one is decoded only if it is shown.
// At a display scale other than 100 % the slot shows the picture for that
// scale (PictureForDpi), made once when first shown and kept until the scale
// or the picture changes.

#include "core/display_scale.h"
#include "ui/bench_marks.h"
#include "ui/picture.h"

#include <string>

namespace ui {

class PictureSlot {
 public:
  void SetBuiltIn(HMODULE module, std::wstring resourceName) {
    module_ = module;
    resource_ = std::move(resourceName);
    scaled_ = {};
  }
  // `shownNow`: the slot's picture is on the screen from now on. At 100 % it
  // is then decoded at once, while the other pictures being loaded are not
  // held undecoded beside it; otherwise when first drawn.
  void Set(Picture picture, bool shownNow = false) {
    picture_ = std::move(picture);
    resource_.clear();
    scaled_ = {};
    if (shownNow && dpi_ == marovex::kDesignDpi) picture_.DecodeNow();
  }
  // The window's DPI: the picture is shown at its scale.
  void SetDpi(int dpi) {
    if (dpi == dpi_) return;
    dpi_ = dpi;
    scaled_ = {};
  }
  // The picture is drawn with its transparent colour: scaling keeps the key exact.
  void SetKeyed(bool keyed) { keyed_ = keyed; }
  bool Loaded() const { return !picture_.Empty(); }

  // The picture to show, or an empty one when the slot has none.
  const Picture& Get() const {
    const Picture& picture = Unscaled();
    if (dpi_ == marovex::kDesignDpi || picture.Empty()) return picture;
    if (scaled_.Empty()) {
      try {
        scaled_ = PictureForDpi(picture, dpi_, keyed_);
      } catch (...) {
        // Without memory for the scaled picture the unscaled one is shown.
      }
      // The launcher's first from a file is its background's, in its first paint.
      if (!picture.SourceFile().empty()) BenchMark("first skin picture scaled");
    }
    return scaled_.Empty() ? picture : scaled_;
  }

 private:
  const Picture& Unscaled() const {
    if (picture_.Empty() && !resource_.empty()) {
      try {
        picture_ = LoadPictureResource(module_, resource_.c_str());
      } catch (...) {
        // A built-in picture that cannot be read is shown as nothing.
      }
      resource_.clear();
    }
    return picture_;
  }

  mutable Picture picture_;
  mutable Picture scaled_;
  HMODULE module_ = nullptr;
  mutable std::wstring resource_;
  int dpi_ = marovex::kDesignDpi;
  bool keyed_ = false;
};

}  // namespace ui
