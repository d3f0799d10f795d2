#include "skin_budget.h"

#include "core/display_scale.h"
#include "core/launcher_layout.h"
#include "skin_files.h"

#include <algorithm>
#include <vector>

SkinBudget SkinBudgetAt(const std::wstring& folder, int dpi) {
  constexpr double kMegabyte = 1024.0 * 1024.0;
  SkinBudget budget;
  std::vector<char> bytes;
  for (const marovex::SkinPicture& picture : marovex::kSkinPictures) {
    if (!skin_files::ReadWhole(folder + std::wstring(picture.file.begin(), picture.file.end()),
                               bytes)) {
      continue;
    }
    budget.largestFileMegabytes =
        std::max(budget.largestFileMegabytes, static_cast<double>(bytes.size()) / kMegabyte);
    const auto size = skin_files::BitmapSize(bytes);
    if (!size) continue;
    budget.decodedMegabytes += 4.0 * marovex::ScaleLength(size->width, dpi) *
                               marovex::ScaleLength(size->height, dpi) / kMegabyte;
    skin_files::ReadScaledFile(folder, picture.file, *size, dpi, bytes);
    budget.largestFileMegabytes =
        std::max(budget.largestFileMegabytes, static_cast<double>(bytes.size()) / kMegabyte);
  }
  return budget;
}
