#!/usr/bin/env bash
# The Simplified Chinese language set (code page 936 bytes, no byte-order mark)
# shown by the launcher running in a Chinese locale, whose ANSI code page is 936.
# The code page of a Wine process comes from its Unix locale, so the launcher is
# started from here rather than from a Windows test program.
#   chinese_code_page.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
source_dir=$1
build=$2
session_env=$("$source_dir/cmake/wine-session.sh" start "$build")

install=$(mktemp -d "$build/chinese-XXXXXX")
launcher=
cleanup() {
  [ -n "$launcher" ] && kill "$launcher" 2>/dev/null || true
  rm -rf "$install"
  # A Chinese-locale process makes Wine rewrite the system's font links for
  # its code page: give the shared session back its own, for the tests after.
  env $session_env "$source_dir/cmake/wine-session.sh" link-fonts "$build" \
    </dev/null >/dev/null 2>&1 || true
}
trap cleanup EXIT
cp -r "$build/stage/." "$install/"
cp "$source_dir/data/lang.zh-CN/"* "$install/lang/"

(cd "$install" && exec env $session_env LANG=zh_CN.UTF-8 LC_ALL=zh_CN.UTF-8 \
   wine "$install/Marovex.exe" </dev/null >/dev/null 2>&1) &
launcher=$!

shown=$(env $session_env wine "$build/tests/support/window_texts.exe" TForm1 MarovexLinkLabel 2>/dev/null | tr -d '\r')
# The title: the set's own title and version.
version=$(sed -n 's/^lbProductVersion=//p' "$install/lang/version.txt" | tr -d '\r')
expected="Marovex 光盘套件 $version"'
关于
帮助
检查更新
https://www.example.com/'
if [ "$shown" != "$expected" ]; then
  echo "expected:"; echo "$expected"; echo "shown:"; echo "$shown"
  exit 1
fi
echo "the Chinese language set is shown right under code page 936"
# End the launcher through Wine, by its window.
env $session_env wine "$build/tests/support/window_texts.exe" TForm1 >/dev/null 2>&1 || true
