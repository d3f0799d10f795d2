#pragma once

// The launcher's fonts, made from the shared layout table.

#include "core/launcher_layout.h"
#include "win32/handles.h"

namespace ui {

OwnedFont CreateLayoutFont(const marovex::LayoutFont& layoutFont);

}  // namespace ui
