#include "win32/program_windows.h"

namespace ui {
namespace {

struct FrontWindowSearch {
  DWORD processId;
  HWND found = nullptr;
};

BOOL CALLBACK TakeFirstOfProcess(HWND window, LPARAM parameter) {
  auto& search = *reinterpret_cast<FrontWindowSearch*>(parameter);
  DWORD owner = 0;
  ::GetWindowThreadProcessId(window, &owner);
  if (owner != search.processId || !::IsWindowVisible(window) ||
      ::GetWindow(window, GW_OWNER) != nullptr) {
    return TRUE;
  }
  search.found = window;
  return FALSE;
}

}  // namespace

HWND FrontWindowOfProcess(DWORD processId) {
  if (processId == 0) return nullptr;
  // EnumWindows goes through the top-level windows from the top of the z-order down.
  FrontWindowSearch search{processId};
  ::EnumWindows(&TakeFirstOfProcess, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

void BringToFront(HWND window) {
  // Asynchronous: a program that does not answer cannot hold this one up.
  if (::IsIconic(window)) ::ShowWindowAsync(window, SW_RESTORE);
  if (::SetForegroundWindow(window)) return;
  FLASHWINFO flash{};
  flash.cbSize = sizeof flash;
  flash.hwnd = window;
  flash.dwFlags = FLASHW_TRAY | FLASHW_TIMERNOFG;
  ::FlashWindowEx(&flash);
}

}  // namespace ui
