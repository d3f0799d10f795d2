#pragma once

// The system's accessibility library (oleacc), loaded from the system folder
// the first time a screen reader asks for one of our objects. It is not one of
// the system's known DLLs, so it is never looked for elsewhere, and a program
// nobody reads with a screen reader never loads it.

#include "win32/com.h"
#include "win32/handles.h"

#include <oleacc.h>
#include <windows.h>

namespace ui {

class AccessibilityLibrary {
 public:
  AccessibilityLibrary() = default;
  AccessibilityLibrary(const AccessibilityLibrary&) = delete;
  AccessibilityLibrary& operator=(const AccessibilityLibrary&) = delete;

  // The answer to WM_GETOBJECT that hands `object` to the asking program; 0
  // (the system answers instead) when the library is not available.
  LRESULT ResultFromObject(WPARAM wParam, IAccessible* object);
  // The system's own object for a part of a window (OBJID_WINDOW, OBJID_CLIENT,
  // ...); empty when the library is not available.
  ComPtr<IAccessible> StandardObject(HWND window, LONG objectId);

  bool Loaded() const { return static_cast<bool>(module_); }

 private:
  bool Load();

  using LresultFromObjectFunction = LRESULT(WINAPI*)(REFIID, WPARAM, LPUNKNOWN);
  using CreateStdAccessibleObjectFunction = HRESULT(WINAPI*)(HWND, LONG, REFIID, void**);

  bool tried_ = false;
  OwnedModule module_;
  LresultFromObjectFunction lresultFromObject_ = nullptr;
  CreateStdAccessibleObjectFunction createStdAccessibleObject_ = nullptr;
};

}  // namespace ui
