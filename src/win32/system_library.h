#pragma once

// DLLs of the system folder loaded when first needed instead of at start:
// a process that imports a DLL pays for loading it (and all it imports) before
// its first line runs, whether or not it ever calls it.

#include "win32/handles.h"

#include <windows.h>

namespace ui {

// `fileName` ("oleacc.dll") from the system folder and nowhere else, its own
// imports looked for there too; empty when it cannot be loaded.
OwnedModule LoadSystemLibrary(const wchar_t* fileName);

// The function `name` of `module` as `Function`; nullptr when it has none.
template <typename Function>
Function ResolveFunction(HMODULE module, const char* name) {
  if (!module) return nullptr;
  // Through the generic function type: GetProcAddress's own type matches none.
  return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(::GetProcAddress(module, name)));
}

}  // namespace ui
