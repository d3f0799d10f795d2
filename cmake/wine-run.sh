#!/usr/bin/env bash
# Cross-compiling emulator: runs a Windows program of this build tree under Wine,
# in the build tree's own Wine session (started on first use).
#   wine-run.sh BUILD_DIR PROGRAM.exe [ARGS...]
set -euo pipefail
build=${1:?build dir}
shift
here=$(dirname "$(readlink -f "$0")")
session_env=$("$here/wine-session.sh" start "$build")
# shellcheck disable=SC2046
exec env $session_env wine "$@" </dev/null
