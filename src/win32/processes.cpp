#include "win32/processes.h"

#include "win32/program_search.h"
#include "win32/serving_wait.h"

namespace ui {
namespace {

class SystemProcessControl final : public Processes {
 public:
  std::wstring Find(const std::wstring& name) override { return FindProgram(name); }

  bool Create(const ProcessCreation& creation, PROCESS_INFORMATION& created) override {
    return ::CreateProcessW(creation.applicationName, creation.commandLine,
                            creation.processAttributes, creation.threadAttributes,
                            creation.inheritHandles, creation.creationFlags, creation.environment,
                            creation.currentDirectory, creation.startupInfo, &created) != FALSE;
  }

  void WaitForEnd(HANDLE process, const std::function<void()>& afterServing) override {
    WaitServingOthers(process, afterServing);
  }
};

}  // namespace

Processes& SystemProcesses() {
  static SystemProcessControl processes;  // stateless
  return processes;
}

}  // namespace ui
