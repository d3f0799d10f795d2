#include "ui/shell.h"

#include <windows.h>
#include <shellapi.h>

namespace ui {
namespace {

class SystemShellOpen final : public Shell {
 public:
  void Open(const std::wstring& address) override {
    ::ShellExecuteW(nullptr, L"open", address.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
  }
};

}  // namespace

Shell& SystemShell() {
  static SystemShellOpen shell;  // stateless
  return shell;
}

}  // namespace ui
