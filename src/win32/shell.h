#pragma once

// The shell's "open" action (the default browser for web addresses), behind an
// interface so that tests can see what would have been opened and which way.

#include <string>

namespace ui {

class Shell {
 public:
  virtual ~Shell() = default;

  // Opens `address` exactly as given: no owner window, no parameters, no working
  // folder, the plain show command. The result is not reported.
  //
  // A process with administrator rights would pass them on to whatever opens
  // the address (the browser, or the program the address names). So when this
  // one has them, the address goes to the desktop's own shell, which opens it
  // with the rights of the user's session. If that cannot be done, only web and
  // mail addresses are opened here; anything else (a program, a file) is not
  // opened at all.
  void Open(const std::wstring& address);

 protected:
  // Whether this process runs with administrator rights (an elevated token).
  virtual bool Elevated() = 0;
  // Hands `address` to the shell of the user's desktop to open; false when there
  // is no such shell or it did not take the address.
  virtual bool OpenThroughDesktop(const std::wstring& address) = 0;
  // Opens `address` from this process, with its rights.
  virtual void OpenHere(const std::wstring& address) = 0;
};

Shell& SystemShell();

}  // namespace ui
