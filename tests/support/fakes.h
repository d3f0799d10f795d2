#pragma once

#include "win32/handles.h"
#include "win32/message_boxes.h"
#include "win32/processes.h"
#include "win32/shell.h"
#include "win32/system_colours.h"
#include "win32/window_animation.h"

#include <windows.h>
#include <winternl.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace test {

// Records every message box instead of showing it; answers OK.
class RecordingMessageBoxes final : public ui::MessageBoxes {
 public:
  struct Box {
    HWND owner;
    std::wstring text;
    std::wstring caption;
    UINT type;
  };

  int Show(HWND owner, const std::wstring& text, const std::wstring& caption, UINT type) override {
    shown.push_back({owner, text, caption, type});
    if (onShow) onShow(shown.back());
    return IDOK;
  }

  std::vector<Box> shown;
  std::function<void(const Box&)> onShow;  // runs while the box would be on the screen
};

// Answers for the system when addresses are opened through the shell: the
// process is elevated or not as told, the desktop's shell takes addresses or
// not as told; records which way each address went.
class RecordingShell final : public ui::Shell {
 public:
  bool elevated = false;
  bool desktopTakesAddresses = true;

  std::vector<std::wstring> opened;  // by either way, in order
  std::vector<std::wstring> offeredToDesktop;
  std::vector<std::wstring> openedThroughDesktop;
  std::vector<std::wstring> openedHere;

 protected:
  bool Elevated() override { return elevated; }
  bool OpenThroughDesktop(const std::wstring& address) override {
    offeredToDesktop.push_back(address);
    if (!desktopTakesAddresses) return false;
    openedThroughDesktop.push_back(address);
    opened.push_back(address);
    return true;
  }
  void OpenHere(const std::wstring& address) override {
    openedHere.push_back(address);
    opened.push_back(address);
  }
};

// How many handles are open to the kernel object of `handle`, in all processes.
inline ULONG OpenHandleCount(HANDLE handle) {
  PUBLIC_OBJECT_BASIC_INFORMATION info{};
  ULONG length = 0;
  if (::NtQueryObject(handle, ObjectBasicInformation, &info, sizeof info, &length) != 0) return 0;
  return info.HandleCount;
}

// Answers for the system when programs are started: finds every program in
// kProgramFolder unless told it is nowhere; records every request and, unless
// told to fail, hands out handles to kernel objects of its own as the new
// process and thread. It keeps a handle to each object, so a test can see
// whether the caller has closed its handles (OpenHandleCount falls to 1). The
// wait runs `onWait` (what happens while the program runs), then one round of
// the caller's after-serving work, and returns.
class ScriptedProcesses final : public ui::Processes {
 public:
  static constexpr const wchar_t* kProgramFolder = L"C:\\Program Files\\Marovex\\";

  struct Request {
    std::wstring applicationName;  // empty when none was given
    wchar_t* commandLineBuffer;
    std::wstring commandLine;
    SECURITY_ATTRIBUTES* processAttributes;
    SECURITY_ATTRIBUTES* threadAttributes;
    bool inheritHandles;
    DWORD creationFlags;
    void* environment;
    const wchar_t* currentDirectory;
    STARTUPINFOW* startupInfoPointer;
    STARTUPINFOW startupInfo;  // a copy; all zero when none was given
  };

  std::wstring Find(const std::wstring& name) override {
    searchedFor.push_back(name);
    return found ? kProgramFolder + name : std::wstring();
  }

  bool Create(const ui::ProcessCreation& creation, PROCESS_INFORMATION& created) override {
    Request request{creation.applicationName ? creation.applicationName : L"",
                    creation.commandLine,
                    creation.commandLine ? creation.commandLine : L"",
                    creation.processAttributes,
                    creation.threadAttributes,
                    creation.inheritHandles,
                    creation.creationFlags,
                    creation.environment,
                    creation.currentDirectory,
                    creation.startupInfo,
                    {}};
    if (creation.startupInfo) request.startupInfo = *creation.startupInfo;
    requests.push_back(request);
    if (onCreate) onCreate();
    if (!succeed) {
      ::SetLastError(ERROR_FILE_NOT_FOUND);
      return false;
    }
    processObject.Reset(::CreateEventW(nullptr, TRUE, FALSE, nullptr));
    threadObject.Reset(::CreateEventW(nullptr, TRUE, FALSE, nullptr));
    created = {};
    if (handOutProcess) created.hProcess = Duplicate(processObject.Get());
    created.hThread = Duplicate(threadObject.Get());
    created.dwProcessId = 4242;
    created.dwThreadId = 4243;
    givenProcess = created.hProcess;
    givenThread = created.hThread;
    return true;
  }

  void WaitForEnd(HANDLE process, const std::function<void()>& afterServing) override {
    waitedFor.push_back(process);
    if (onWait) onWait();
    if (afterServing) afterServing();
  }

  bool found = true;  // false: no program of any name is found
  bool succeed = true;
  bool handOutProcess = true;      // false: success with no process handle
  std::function<void()> onCreate;  // runs inside the request, before it is answered
  std::function<void()> onWait;    // runs inside the wait

  std::vector<std::wstring> searchedFor;
  std::vector<Request> requests;
  std::vector<HANDLE> waitedFor;
  HANDLE givenProcess = nullptr;
  HANDLE givenThread = nullptr;
  ui::OwnedHandle processObject;  // this fake's own handles to what it handed out
  ui::OwnedHandle threadObject;

 private:
  static HANDLE Duplicate(HANDLE own) {
    HANDLE copy = nullptr;
    ::DuplicateHandle(::GetCurrentProcess(), own, ::GetCurrentProcess(), &copy, 0, FALSE,
                      DUPLICATE_SAME_ACCESS);
    return copy;
  }
};

// Records what windows were asked to animate instead of animating them.
class RecordingAnimation final : public ui::WindowAnimation {
 public:
  struct Request {
    HWND window;
    DWORD milliseconds;
    DWORD flags;
  };

  void Animate(HWND window, DWORD milliseconds, DWORD flags) override {
    requests.push_back({window, milliseconds, flags});
    if (onAnimate) onAnimate(requests.back());
  }

  std::vector<std::wstring> searchedFor;
  std::vector<Request> requests;
  std::function<void(const Request&)> onAnimate;
};

// The system's colours and high-contrast setting as a test sets them: the
// system's own colours until a test gives others.
class ScriptedColours final : public ui::SystemColours {
 public:
  bool HighContrast() const override { return highContrast; }
  COLORREF Colour(int index) const override {
    const auto given = colours.find(index);
    return given != colours.end() ? given->second : ::GetSysColor(index);
  }

  bool highContrast = false;
  std::map<int, COLORREF> colours;
};

}  // namespace test
