#include "win32/shell.h"

#include "core/web_address.h"
#include "win32/desktop_shell.h"
#include "win32/system_calls.h"

#include <windows.h>
#include <shellapi.h>

namespace ui {

void Shell::Open(const std::wstring& address) {
  if (!Elevated()) {
    OpenHere(address);
    return;
  }
  if (OpenThroughDesktop(address)) return;
  if (marovex::IsWebAddress(address)) OpenHere(address);
}

namespace {

class SystemShellOpen final : public Shell {
 protected:
  bool Elevated() override { return ProcessIsElevated(); }
  bool OpenThroughDesktop(const std::wstring& address) override {
    return OpenWithTheDesktopShell(address);
  }
  void OpenHere(const std::wstring& address) override {
    sys::ShellExecuteW(nullptr, L"open", address.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
  }
};

}  // namespace

Shell& SystemShell() {
  static SystemShellOpen shell;  // stateless
  return shell;
}

}  // namespace ui
