#pragma once

// The launcher's fonts, made from the shared layout table.

#include "core/launcher_layout.h"
#include "win32/handles.h"

namespace ui {

// The table's font (its height is at 96 dpi) for a window at `dpi`.
OwnedFont CreateLayoutFont(const marovex::LayoutFont& layoutFont, int dpi);

}  // namespace ui
