#!/usr/bin/env bash
# Builds the launcher and runs the benchmarks under Wine on a private display.
#   scripts/bench.sh [RUNS] [warm|fresh|both|starts]
# RUNS (at least 15) starts each of the launcher, its benchmark build (which notes
# where its start-up time goes), a bare Win32 window and the floor (the bare
# window doing only the work the launcher's start may not leave out), alternating:
#   warm   in one warmed-up Wine session; then the hover latency and the
#          tool-start figures;
#   fresh  each start in a new Wine server, warmed up first (closer to the first
#          start after logging on; the file cache stays warm);
#   starts the warm start-up figures alone.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build/win32
runs=$(( ${1:-15} < 15 ? 15 : ${1:-15} ))
mode=${2:-both}
bash "$root/scripts/setup.sh"
cmake --preset win32 >/dev/null
cmake --build --preset win32 >/dev/null
cmake --build --preset win32 --target Marovex_bench >/dev/null
trap '"$root/cmake/wine-session.sh" stop "$build"' EXIT

launcher=$build/stage/Marovex.exe
bare=$build/bench/bare_window.exe
marked=$build/bench/marked/Marovex_bench.exe
floor=$build/bench/marked/floor_window.exe
bench() { "$root/cmake/wine-run.sh" "$build" "$build/bench/startup_bench.exe" "$@"; }

# Ends this build tree's Wine server; the next start of the session makes a new
# one and warms it up, its output sent nowhere.
fresh_server() {
  local session_env
  # Before the first start there is no display yet: the prefix is all it needs.
  session_env=$("$root/cmake/wine-session.sh" env "$build" 2>/dev/null)
  # shellcheck disable=SC2086
  env $session_env wineserver -k </dev/null >/dev/null 2>&1 || true
  # shellcheck disable=SC2086
  env $session_env wineserver -w </dev/null >/dev/null 2>&1 || true
  "$root/cmake/wine-session.sh" start "$build" >/dev/null
}

if [ "$mode" = warm ] || [ "$mode" = both ]; then
  bench warm "$launcher" "$bare" "$marked" "$floor" "$runs"
elif [ "$mode" = starts ]; then
  bench starts "$launcher" "$bare" "$marked" "$floor" "$runs"
fi
if [ "$mode" = fresh ] || [ "$mode" = both ]; then
  samples=$build/bench/fresh-samples.txt
  : >"$samples"
  for _ in $(seq 1 "$runs"); do
    for kind in launcher bare marked floor; do
      case $kind in
        launcher) exe=$launcher ;;
        bare) exe=$bare ;;
        marked) exe=$marked ;;
        floor) exe=$floor ;;
      esac
      fresh_server
      bench sample "$kind" "$exe" >>"$samples"
    done
  done
  bench summary "$samples"
fi
