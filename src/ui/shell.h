#pragma once

// The shell's "open" action (the default browser for web addresses), behind an
// interface so that tests can see what would have been opened.

#include <string>

namespace ui {

class Shell {
 public:
  virtual ~Shell() = default;
  // Opens `address` exactly as given: no owner window, no parameters, no working
  // folder, the plain show command. The result is not reported.
  virtual void Open(const std::wstring& address) = 0;
};

Shell& SystemShell();

}  // namespace ui
