#pragma once

// One picture of a control: the built-in one from the program's resources until
// a picture is loaded into it. The built-in one is decoded only if it is shown.

#include "ui/picture.h"

#include <string>

namespace ui {

class PictureSlot {
 public:
  void SetBuiltIn(HMODULE module, std::wstring resourceName) {
    module_ = module;
    resource_ = std::move(resourceName);
  }
  void Set(Picture picture) {
    picture_ = std::move(picture);
    resource_.clear();
  }
  bool Loaded() const { return !picture_.Empty(); }
  // The picture to show, or an empty one when the slot has none.
  const Picture& Get() const {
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

 private:
  mutable Picture picture_;
  HMODULE module_ = nullptr;
  mutable std::wstring resource_;
};

}  // namespace ui
