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
# No errors, and no warnings but the four that any skin with a light link row is
# told: the sample skin's row gives the links' pointed-at red 3.2 : 1 (pure red
# reads 4 : 1 at best, on white).
expected=""
for link in "lb_about 260-317" "lb_Help 318-381" "lb_checknew 382-474" "lb_www 496-680"; do
  read -r name columns <<<"$link"
  expected+="ui\\marovex\\MAIN.bmp: warning: the background under $name gives the link's red (while pointed at) 3.2 : 1 (x $columns, y 496-508 of the picture); links need 4.5 : 1, and keep their colours on any background [low-link-contrast]"$'\n'
done
expected+='marovex-check: 0 errors, 4 warnings'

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
  if [ "$shown" != "$expected" ]; then
    echo "$2 under $1:"; echo "$shown"
    return 1
  fi
  echo "$2 under $1: as expected"
}

check en_US.UTF-8 lang
check zh_CN.UTF-8 "$(env $session_env winepath -w "$source_dir/data/lang.zh-CN" 2>/dev/null | tr -d '\r')"
