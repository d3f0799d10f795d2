#pragma once

// A language file's text as windows show it.

#include "core/profile_reader.h"

#include <optional>
#include <string>

namespace ui {

// Converts a value from the system's ANSI code page (kAnsi) or from UTF-8;
// nothing when the conversion fails.
std::optional<std::wstring> WindowTextOf(const marovex::ProfileText& value);

}  // namespace ui
