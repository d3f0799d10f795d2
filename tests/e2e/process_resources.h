#pragma once

// What another process holds of the system's objects, read from outside it: its
// kernel handles, GDI objects and USER objects. Windows counts each of these per
// process (GetProcessHandleCount, GetGuiResources); Wine answers those with 0,
// so under Wine each is measured another way, as described with each function.

#include <windows.h>

#include <optional>
#include <string>

namespace test {

struct ResourceCount {
  long count = 0;
  // How it was measured, for messages.
  std::string measure;
};

// Kernel handles the process has open. Under Wine: its entries in the system's
// handle list (NtQuerySystemInformation, SystemExtendedHandleInformation).
std::optional<ResourceCount> KernelHandlesOf(HANDLE process, DWORD processId);

// GDI objects of the process. Under Wine every process keeps its own GDI handle
// table, which its PEB points to (as on Windows); the in-use entries of the
// process's table are counted, read with ReadProcessMemory. The table's entry
// size is learnt from this process's own table: an entry's first field is the
// object's address while the object lives and 0 once it is deleted.
std::optional<ResourceCount> GdiObjectsOf(HANDLE process);

// USER objects (windows, menus, icons, cursors, ...). Under Wine the USER handle
// table is one for the whole session and nothing counts per process: the
// measure is how many USER handles the whole session uses, found by filling the
// table's free places with probe menus and seeing where the probes end. Growth
// of that number while only the process under test runs is its growth.
std::optional<ResourceCount> UserObjectsOf(HANDLE process);

// Windows of the process, top-level, child and message-only: a USER measure
// that is per process everywhere.
long WindowsOf(DWORD processId);

}  // namespace test
