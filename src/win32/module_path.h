#pragma once

// Where the running program lies on disk.

#include <windows.h>

#include <string>

namespace ui {

// The full path of a module (nullptr: the exe), however long; empty on failure.
std::wstring ModuleFileName(HMODULE module);
// The exe's folder with its trailing separator; empty on failure.
std::wstring ExeFolder();

}  // namespace ui
