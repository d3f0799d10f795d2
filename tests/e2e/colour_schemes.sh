#!/usr/bin/env bash
# The launcher under colour schemes whose window text would vanish into the
# sample skin (white text on dark windows): its header and description must
# still read. System colours belong to the whole Wine session, so the schemes
# run in a session of their own (its own prefix, display and server); programs
# see the colours set before they start.
#   colour_schemes.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
source_dir=$1
build=$2
session="$build/tests/e2e/colour-schemes"
mkdir -p "$session"
cleanup() { "$source_dir/cmake/wine-session.sh" stop "$session" >/dev/null 2>&1 || true; }
trap cleanup EXIT

session_env=$("$source_dir/cmake/wine-session.sh" start "$session")
# shellcheck disable=SC2086
set_colour() {
  env $session_env wine reg add 'HKCU\Control Panel\Colors' /v "$1" /t REG_SZ /d "$2" /f \
    </dev/null >/dev/null 2>&1
}
# shellcheck disable=SC2086
run() { env $session_env wine "$@" </dev/null 2>&1 | tr -d '\r'; }

status=0
# "name|window text|window" for each scheme.
for scheme in "white on black|255 255 255|0 0 0" "light grey on dark blue|230 230 230|16 24 64"; do
  IFS='|' read -r name text window <<<"$scheme"
  set_colour WindowText "$text"
  set_colour Window "$window"
  output=$(run "$build/tests/e2e/e2e_tests.exe" --gtest_filter='ReadableTexts.*' || true)
  if ! grep -q '^\[  PASSED  \] 1 test' <<<"$output"; then
    echo "$name:"
    grep -E '^\[  (PASSED|FAILED) |Failure|Expected|Which is|actual|window text' <<<"$output" ||
      echo "$output"
    status=1
  fi
done
[ "$status" = 0 ] && echo "the header and description read in every colour scheme tried"
exit "$status"
