#pragma once

// What the launcher may hold for its skin at a DPI beyond a bare window: every
// picture of the skin decoded at that scale (32 bits a pixel), and the largest
// file it reads for them (its 100 % files and the scaled files chosen for that
// DPI, skin_files.h), held while it is decoded.

#include <string>

struct SkinBudget {
  double decodedMegabytes = 0;
  double largestFileMegabytes = 0;
};

// The budget of the skin in `folder` (ending in a separator) at `dpi`.
SkinBudget SkinBudgetAt(const std::wstring& folder, int dpi);
