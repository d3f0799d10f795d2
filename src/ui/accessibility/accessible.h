#pragma once

// What screen readers (Microsoft Active Accessibility, and UI Automation
// through it) are told about our windows: each window that describes itself
// answers WM_GETOBJECT with one IAccessible object of ours, made on the first
// request and disconnected when the window goes. Child windows of ours are its
// children, and so are the parts a window draws itself (labels on a panel),
// numbered from 1.

#include "win32/com.h"

#include <oleacc.h>
#include <windows.h>

#include <string>
#include <vector>

namespace ui {

class AccessibilityLibrary;

// One element as a screen reader sees it.
struct AccessibleElement {
  long role = ROLE_SYSTEM_CLIENT;
  std::wstring name = {};
  std::wstring description = {};
  std::wstring value = {};          // empty: the element has none
  std::wstring defaultAction = {};  // empty: the element has none
  long state = 0;
  RECT screen{};  // where it is on the screen
};

// Implemented by windows that describe themselves.
class AccessibleSource {
 public:
  virtual AccessibleElement Describe() const = 0;
  // The parts the window draws itself, numbered from 1 in this order.
  virtual std::vector<AccessibleElement> Parts() const { return {}; }
  // Starts the default action and returns at once (a screen reader's call must
  // not wait for what the action does); false when there is none now.
  virtual bool StartDefaultAction() { return false; }

 protected:
  ~AccessibleSource() = default;
};

// A window of ours as its accessible object reads it: the window framework's
// windows implement it, and the object knows them by nothing else.
class AccessibleWindow {
 public:
  virtual HWND WindowHandle() const = 0;
  // How the window describes itself; nullptr: it does not.
  virtual AccessibleSource* Accessible() = 0;
  // The window's accessible object (a new reference), made on first use;
  // nullptr when the window does not describe itself.
  virtual IAccessible* AccessibleObject() = 0;
  // The window of ours behind `window` (one of this process), or nullptr.
  virtual AccessibleWindow* WindowOfOurs(HWND window) const = 0;

 protected:
  ~AccessibleWindow() = default;
};

// The IAccessible object of `window` (whose Accessible() is not null): a new
// object holding the caller's reference. It asks the window for everything
// while the window lives and fails every call once Disconnect has been called.
IAccessible* NewAccessibleObject(AccessibleWindow& window, AccessibilityLibrary& library);
// Tells the object its window is gone and drops every reference other
// programs hold to it.
void DisconnectAccessibleObject(IAccessible* object);

// The client area of `window` on the screen.
RECT ScreenClientRect(HWND window);
// The states every window has: invisible, unavailable, focusable (a tab stop),
// focused.
long WindowStates(HWND window);
// Tells screen readers listening for `event` about the window's client object
// or one of its parts.
void NotifyAccessibleEvent(DWORD event, HWND window, LONG part = CHILDID_SELF);

}  // namespace ui
