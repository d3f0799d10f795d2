// The program entry. Command-line arguments are not read.

#include "Program.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int showCommand) {
  return RunProgram(instance, showCommand);
}
