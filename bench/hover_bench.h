#pragma once

// Hover latency: the pointer moved onto a tool button, until the header, the
// description and the icon show the tool's (all three changed on the screen).

#include <string>

// Moves the pointer `moves` times, with real input, from one tool button onto
// another (the first and the third, alternately) of the launcher on a screen
// at `dpi`; prints the median and quartiles of the latency. Returns false if
// the launcher did not behave.
bool RunHoverBenchmark(const std::wstring& launcherExe, int dpi, int moves);
