#!/usr/bin/env bash
# Builds the launcher and runs the benchmarks under Wine on a private display.
#   scripts/bench.sh [RUNS]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build/win32
bash "$root/scripts/setup.sh"
cmake --preset win32 >/dev/null
cmake --build --preset win32 >/dev/null
trap '"$root/cmake/wine-session.sh" stop "$build"' EXIT
"$root/cmake/wine-run.sh" "$build" "$build/bench/startup_bench.exe" \
  "$build/stage/Marovex.exe" "$build/bench/bare_window.exe" "${1:-9}"
