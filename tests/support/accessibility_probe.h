#pragma once

// Reading windows as a screen reader does (Microsoft Active Accessibility),
// from this process or another one, and catching the events it listens to.

#include "win32/com.h"

#include <oleacc.h>
#include <windows.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace test {

// What a reader learns about one element.
struct AccessibleView {
  long role = 0;
  std::wstring name;
  std::wstring description;
  std::wstring value;
  std::wstring defaultAction;
  std::wstring keyboardShortcut;
  long state = 0;
  RECT location{};  // on the screen
  long childCount = 0;
};

// The client-area object of a window (OBJID_CLIENT), as AccessibleObjectFromWindow gives it.
ui::ComPtr<IAccessible> ClientObject(HWND window);
// One element of an object: itself (CHILDID_SELF) or a child by number.
AccessibleView Read(IAccessible* object, long child = CHILDID_SELF);
// The children of an object: simple ones by number, the others as objects.
struct AccessibleChild {
  long id = 0;                     // when it has no object of its own
  ui::ComPtr<IAccessible> object;  // otherwise
};
std::vector<AccessibleChild> Children(IAccessible* object);
// accDoDefaultAction on an element.
HRESULT DoDefaultAction(IAccessible* object, long child = CHILDID_SELF);

std::string RoleName(long role);

// The system's keyboard-cue setting ("show them always") for one scope, for
// this session of the system only. Wine's own default is "always", Windows' is not.
class KeyboardCuesSetting {
 public:
  explicit KeyboardCuesSetting(bool always);
  ~KeyboardCuesSetting();
  KeyboardCuesSetting(const KeyboardCuesSetting&) = delete;
  KeyboardCuesSetting& operator=(const KeyboardCuesSetting&) = delete;

 private:
  BOOL saved_ = FALSE;
};

// Window events of one process while the object lives (out of context: they
// arrive as messages, so the thread must pump while waiting).
class WinEventRecorder {
 public:
  struct Event {
    DWORD event;
    HWND window;
    LONG object;
    LONG child;
  };
  WinEventRecorder(DWORD processId, DWORD firstEvent, DWORD lastEvent);
  ~WinEventRecorder();
  WinEventRecorder(const WinEventRecorder&) = delete;
  WinEventRecorder& operator=(const WinEventRecorder&) = delete;

  const std::vector<Event>& Events() const { return events_; }
  void Clear() { events_.clear(); }
  // Pumps this thread's messages until an event like `wanted` has come.
  bool WaitFor(const Event& wanted, std::chrono::milliseconds timeout);
  // Pumps what is waiting now.
  static void Pump();

 private:
  static void CALLBACK Callback(HWINEVENTHOOK hook, DWORD event, HWND window, LONG object,
                                LONG child, DWORD thread, DWORD time);
  HWINEVENTHOOK hook_ = nullptr;
  std::vector<Event> events_;
};

}  // namespace test
