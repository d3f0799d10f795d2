#pragma once

#include <string>

namespace marovex {

// The default error report ends a sentence the way the user expects it: a full
// stop is appended when the message's last character sorts after the full stop,
// so "Boom" becomes "Boom." while "Done.", "(x)" and a quoted ending stay as they are.
std::wstring WithClosingFullStop(std::wstring message);

}  // namespace marovex
