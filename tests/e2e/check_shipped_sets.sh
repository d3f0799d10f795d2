#!/usr/bin/env bash
# marovex-check.exe, as staged, on the shipped language sets and the sample
# skin, with every text measured in the launcher's fonts: the English set on the
# session's Western code page, the Simplified Chinese set (code page 936 bytes,
# no byte-order mark) under a Chinese locale, whose ANSI code page is 936.
#   check_shipped_sets.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
source_dir=$1
build=$2
session_env=$("$source_dir/cmake/wine-session.sh" start "$build")
stage=$build/stage
clean='marovex-check: 0 errors, 0 warnings'

# Wine rewrites the system's font links for the code page of each process whose
# locale differs from the last one's: a Chinese-locale process (another test's,
# or this script's) drops the session's link of Tahoma to the CJK font, and text
# is then measured in another font. Each check measures with the session's.
link_fonts() {
  env $session_env "$source_dir/cmake/wine-session.sh" link-fonts "$build" </dev/null >/dev/null 2>&1
}
trap link_fonts EXIT

check() {  # check LOCALE LANG_FOLDER
  local shown
  link_fonts
  # A report with findings ends with status 1: show it rather than stop here.
  shown=$(cd "$stage" && env $session_env LANG=$1 LC_ALL=$1 \
            wine "$stage/marovex-check.exe" --lang "$2" --skin ui/marovex </dev/null 2>&1 | tr -d '\r') \
    || true
  if [ "$shown" != "$clean" ]; then
    echo "$2 under $1:"; echo "$shown"
    return 1
  fi
  echo "$2 under $1: clean"
}

check en_US.UTF-8 lang
check zh_CN.UTF-8 "$(env $session_env winepath -w "$source_dir/data/lang.zh-CN" 2>/dev/null | tr -d '\r')"
