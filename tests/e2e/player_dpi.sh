#!/usr/bin/env bash
# The media-player window at 144 dots per inch: designed at 96, it is made 1.5
# times as large, controls and pictures alike; the launcher is not scaled. Runs
# in a Wine session of its own (its own prefix, display and server), whose
# screen is set to 144 dots per inch: the shared session is never changed.
#   player_dpi.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
source_dir=$1
build=$2
session="$build/tests/e2e/dpi144"
mkdir -p "$session"
cleanup() { "$source_dir/cmake/wine-session.sh" stop "$session" >/dev/null 2>&1 || true; }
trap cleanup EXIT

session_env=$("$source_dir/cmake/wine-session.sh" start "$session")
# shellcheck disable=SC2086
env $session_env wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 144 /f \
  </dev/null >/dev/null 2>&1
# shellcheck disable=SC2086
run() { env $session_env MAROVEX_EXPECT_DPI=144 wine "$@" </dev/null 2>&1 | tr -d '\r'; }

status=0
run "$build/tests/e2e/player_e2e_tests.exe" \
  --gtest_filter='RealPlayer.IsMadeAtTheFirstShowWithVolume50AndTheWindowIsLaidOutForTheScreen' \
  | grep -E '^\[  (PASSED|FAILED) |Failure|Expected|Which is|actual' || true
run "$build/tests/e2e/player_e2e_tests.exe" \
  --gtest_filter='RealPlayer.IsMadeAtTheFirstShowWithVolume50AndTheWindowIsLaidOutForTheScreen' \
  | grep -q '^\[  PASSED  \] 1 test' || status=1
run "$build/tests/e2e/e2e_tests.exe" \
  --gtest_filter='Arguments/Startup.ShowsTheLauncherCentredWithA681By520ClientAreaWhateverTheArguments/0' \
  | grep -q '^\[  PASSED  \] 1 test' || { echo "the launcher is scaled at 144 dots per inch"; status=1; }
[ "$status" = 0 ] && echo "the media player is 1.5 times its designed size at 144 dots per inch; the launcher is not"
exit "$status"
