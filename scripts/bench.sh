#!/usr/bin/env bash
# Builds the launcher and runs the benchmarks under Wine on a private display.
#   scripts/bench.sh [RUNS] [warm|fresh|both|starts] [DPIS] [--dpi DPIS]
# RUNS (at least 15) starts each of the launcher, its benchmark build (which notes
# where its start-up time goes), a bare Win32 window and the floor (the bare
# window doing only the work the launcher's start may not leave out), alternating:
#   warm   in one warmed-up Wine session; then the hover latency and the
#          tool-start figures;
#   fresh  each start in a new Wine server, warmed up first (closer to the first
#          start after logging on; the file cache stays warm);
#   starts the warm start-up figures alone.
# DPIS is the screen's DPI, 96 unless given, or several separated by commas
# (--dpi 96,192): the same tables for each, run with the session set to that
# DPI before any program starts, then the launcher's painted time over the
# floor's and the peak working sets against their budget, DPI by DPI.
# Last, the breakdown tables as one picture, build/win32/bench/startup-breakdown.svg:
# a stacked bar per program (launcher, floor, bare window), a segment per stage
# with its median, for each mode and DPI that ran.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build/win32

positional=()
dpis=""
while [ $# -gt 0 ]; do
  case $1 in
    --dpi) dpis=${2:?--dpi takes a DPI or a list such as 96,192}; shift 2 ;;
    --dpi=*) dpis=${1#--dpi=}; shift ;;
    *) positional+=("$1"); shift ;;
  esac
done
runs=${positional[0]:-15}
runs=$(( runs < 15 ? 15 : runs ))
mode=${positional[1]:-both}
dpis=${dpis:-${positional[2]:-96}}
case $mode in warm | fresh | both | starts) ;; *) echo "unknown mode $mode" >&2; exit 2 ;; esac
IFS=, read -r -a dpi_list <<<"$dpis"
for dpi in "${dpi_list[@]}"; do
  if ! [[ $dpi =~ ^[0-9]+$ ]] || [ "$dpi" -lt 48 ] || [ "$dpi" -gt 480 ]; then
    echo "not a DPI: $dpi" >&2
    exit 2
  fi
done

bash "$root/scripts/setup.sh"
cmake --preset win32 >/dev/null
cmake --build --preset win32 >/dev/null
cmake --build --preset win32 --target Marovex_bench >/dev/null

# A Wine session of the benchmark's own (its prefix, display and server): its
# DPI setting is changed for the runs and must not reach the tests' session.
session=$build/bench
trap '"$root/cmake/wine-session.sh" stop "$session"' EXIT

launcher=$build/stage/Marovex.exe
bare=$build/bench/bare_window.exe
marked=$build/bench/marked/Marovex_bench.exe
floor=$build/bench/marked/floor_window.exe
skin=$build/bench/marked/ui/marovex/
bench() { "$root/cmake/wine-run.sh" "$session" "$build/bench/startup_bench.exe" "$@"; }

# Wine reads the setting when each process starts: set before the programs.
set_dpi() {
  local session_env
  session_env=$("$root/cmake/wine-session.sh" env "$session")
  # shellcheck disable=SC2086
  env $session_env wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD \
    /d "$1" /f </dev/null >/dev/null 2>&1
}

# Ends the session's Wine server; the next start of the session makes a new
# one and warms it up, its output sent nowhere; then the DPI is set in it.
fresh_server() {
  local session_env
  # Before the first start there is no display yet: the prefix is all it needs.
  session_env=$("$root/cmake/wine-session.sh" env "$session" 2>/dev/null)
  # shellcheck disable=SC2086
  env $session_env wineserver -k </dev/null >/dev/null 2>&1 || true
  # shellcheck disable=SC2086
  env $session_env wineserver -w </dev/null >/dev/null 2>&1 || true
  "$root/cmake/wine-session.sh" start "$session" >/dev/null
  set_dpi "$1"
}

# A session at this DPI from its start: Wine's own processes too.
session_at() {
  "$root/cmake/wine-session.sh" start "$session" >/dev/null
  set_dpi "$1"
  fresh_server "$1"
}

compare_warm=()
compare_fresh=()
pictured=()
if [ "$mode" != fresh ]; then
  for dpi in "${dpi_list[@]}"; do
    session_at "$dpi"
    samples=$build/bench/warm-samples-$dpi.txt
    [ "$mode" = starts ] && what=starts || what=warm
    bench "$what" "$launcher" "$bare" "$marked" "$floor" "$runs" "$dpi" "$samples"
    compare_warm+=("$dpi=$samples")
    pictured+=("warm:$dpi=$samples")
    echo
  done
fi
if [ "$mode" = fresh ] || [ "$mode" = both ]; then
  for dpi in "${dpi_list[@]}"; do
    samples=$build/bench/fresh-samples-$dpi.txt
    : >"$samples"
    kinds=(launcher bare marked floor)
    for run in $(seq 0 $((runs - 1))); do
      # Each round starts with the next program: none always comes first or
      # always follows the same one.
      for i in 0 1 2 3; do
        kind=${kinds[$(((run + i) % 4))]}
        case $kind in
          launcher) exe=$launcher ;;
          bare) exe=$bare ;;
          marked) exe=$marked ;;
          floor) exe=$floor ;;
        esac
        fresh_server "$dpi"
        bench sample "$kind" "$exe" "$dpi" >>"$samples"
      done
    done
    bench summary "$samples" "$dpi"
    compare_fresh+=("$dpi=$samples")
    pictured+=("fresh:$dpi=$samples")
    echo
  done
fi
if [ ${#compare_warm[@]} -gt 0 ]; then
  bench compare "warm Wine session" "$skin" "${compare_warm[@]}"
fi
if [ ${#compare_fresh[@]} -gt 0 ]; then
  bench compare "a fresh Wine server for every start" "$skin" "${compare_fresh[@]}"
fi
echo
bench svg "$build/bench/startup-breakdown.svg" "${pictured[@]}"
