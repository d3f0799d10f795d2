#pragma once

// Tool-start benchmark: the launcher in its own install folder, whose tools are
// the stand-ins, driven with real key input.

#include <string>

// Measures, over `runs` tool runs of one launcher process: from the Enter that
// clicks the first tool button to the tool's process existing, and from the
// tool's process ending to the launcher's window being visible again (medians);
// then the launcher's CPU time across one 5-second tool run. Prints the results;
// returns false if the launcher or a tool did not behave.
bool RunToolBenchmark(const std::wstring& launcherExe, int runs);
