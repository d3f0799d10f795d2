#pragma once

// Checks a skin folder ("ui/marovex/") against what the launcher loads from it:
// the pictures of kSkinPictures, decoded by the launcher's own strict decoder and
// measured against the boxes they are drawn into, the background measured for
// the contrast of the texts drawn on it (skin_contrast.h), and the larger
// pictures for the display scales beside them ("MAIN.scale-200.bmp"), each of
// which must decode and be exactly its 100 % picture's size at its scale.

#include "core/file_contents.h"
#include "core/finding.h"
#include "core/launcher_layout.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace marovex {

// `folder` names the folder in findings and ends with a separator.
std::vector<Finding> CheckSkinFolder(const std::string& folder, const FileSource& read);

// One picture's bytes, as far as they alone tell (not the loading order).
std::vector<Finding> CheckSkinPicture(const std::string& path, const SkinPicture& picture,
                                      std::span<const std::uint8_t> bytes);

}  // namespace marovex
