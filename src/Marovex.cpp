// The program entry. Command-line arguments are not read.

#include "Program.h"
#include "ui/bench_marks.h"
#include "win32/dll_search.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int showCommand) {
  // Before anything else loads a DLL.
  ui::KeepDllSearchInTheSystemFolder();
  ui::BenchMark("entry");
  return RunProgram(instance, showCommand);
}
