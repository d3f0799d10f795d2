#!/usr/bin/env bash
# The launcher and the media-player window at 120, 144 and 192 dots per inch
# (125, 150 and 200 %): the end-to-end scale tests, the centred start and the
# player's layout, each run with the screen set to that DPI. Runs in a Wine
# session of its own (its own prefix, display and server), whose setting is
# changed between runs; the shared session stays at 96. Wine reads the DPI
# when a program starts, so each run's programs see their own.
#   dpi_scales.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
source_dir=$1
build=$2
session="$build/tests/e2e/dpi-scales"
mkdir -p "$session"
cleanup() { "$source_dir/cmake/wine-session.sh" stop "$session" >/dev/null 2>&1 || true; }
trap cleanup EXIT

session_env=$("$source_dir/cmake/wine-session.sh" start "$session")
# shellcheck disable=SC2086
set_dpi() {
  env $session_env wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$1" /f \
    </dev/null >/dev/null 2>&1
}
# shellcheck disable=SC2086
run() { env $session_env MAROVEX_EXPECT_DPI="$1" wine "${@:2}" </dev/null 2>&1 | tr -d '\r'; }

# Runs one test program's filter at one DPI; prints its failures.
status=0
check() {
  local dpi=$1 program=$2 filter=$3 output
  output=$(run "$dpi" "$build/tests/e2e/$program" --gtest_filter="$filter" || true)
  if ! grep -q '^\[  PASSED  \]' <<<"$output" || grep -q '^\[  FAILED  \]' <<<"$output"; then
    echo "at $dpi dpi, $filter:"
    grep -E '^\[  (PASSED|FAILED) |Failure|Expected|Which is|actual|dpi' <<<"$output" || echo "$output"
    status=1
  fi
}

for dpi in 120 144 192; do
  set_dpi "$dpi"
  check "$dpi" e2e_tests.exe 'ScaledLauncher.*:Arguments/Startup.*/0'
  if [ "$dpi" = 144 ]; then
    check "$dpi" player_e2e_tests.exe \
      'RealPlayer.IsMadeAtTheFirstShowWithVolume50AndTheWindowIsLaidOutForTheScreen'
  fi
done
[ "$status" = 0 ] && echo "the launcher is laid out for 120, 144 and 192 dpi; the media player for 144"
exit "$status"
