#pragma once

// Starting other programs and waiting for them to end, behind an interface so
// that tests can answer for the system.

#include <windows.h>

#include <functional>
#include <string>

namespace ui {

// The arguments of CreateProcessW, one for one; the defaults are the system's
// own: no application name, default security, no handle inheritance, no
// creation flags, this process's environment and current folder.
struct ProcessCreation {
  const wchar_t* applicationName = nullptr;
  wchar_t* commandLine = nullptr;  // writable: the system may change it in place
  SECURITY_ATTRIBUTES* processAttributes = nullptr;
  SECURITY_ATTRIBUTES* threadAttributes = nullptr;
  bool inheritHandles = false;
  DWORD creationFlags = 0;
  void* environment = nullptr;
  const wchar_t* currentDirectory = nullptr;
  STARTUPINFOW* startupInfo = nullptr;
};

class Processes {
 public:
  virtual ~Processes() = default;
  // The full path of the program `name` names (the first word of a command
  // line) as FindProgram finds it; empty when there is none.
  virtual std::wstring Find(const std::wstring& name) = 0;
  // As CreateProcessW. On success `created` holds the new process's and its
  // main thread's handles, which the caller owns and closes.
  virtual bool Create(const ProcessCreation& creation, PROCESS_INFORMATION& created) = 0;
  // Returns once `process` has ended, however long that takes. Meanwhile the
  // calling thread answers what other threads and programs send it, but handles
  // no posted message or input and repaints nothing (WaitServingOthers);
  // `afterServing` runs after each round of answers.
  virtual void WaitForEnd(HANDLE process, const std::function<void()>& afterServing) = 0;
};

// The system's own.
Processes& SystemProcesses();

}  // namespace ui
