#!/usr/bin/env bash
# Runs the installer tests in a Wine prefix of their own, made fresh each run:
# a private display and server, a private HOME (Wine links the user's desktop
# and menus into it) and Wine's menu builder off, so that the shortcuts the
# installer makes stay inside the prefix.
#   install_tests.sh SOURCE_DIR WORK_DIR PACKAGE_TESTS_EXE
set -euo pipefail
source_dir=$1
work=$2
tests=$3
session=$source_dir/cmake/wine-session.sh

mkdir -p "$work"
"$session" stop "$work"
rm -rf "$work/wine-session/prefix" "$work/home"
mkdir -p "$work/home"
export HOME=$work/home
trap '"$session" stop "$work"' EXIT
session_env=$("$session" start "$work")
overrides=$(echo "$session_env" | sed -n 's/^WINEDLLOVERRIDES=//p')
screenshots=$(dirname "$tests")/screenshots
rm -rf "$screenshots"
# shellcheck disable=SC2046
env $session_env WINEDLLOVERRIDES="$overrides;winemenubuilder.exe=d" wine "$tests" </dev/null

# The wizard's pages the tests captured, in English and Chinese, for the
# README (PNG without time chunks: the same pages give the same files).
if [ -d "$screenshots" ]; then
  for picture in "$screenshots"/*.bmp; do
    /usr/bin/convert "$picture" -define png:exclude-chunks=date,time \
      "$source_dir/docs/images/$(basename "${picture%.bmp}").png"
  done
fi
