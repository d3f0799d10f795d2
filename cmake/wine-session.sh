#!/usr/bin/env bash
# One Wine session per build tree: a private Wine prefix, a private Xvfb display
# and one persistent, warmed-up wineserver. Started on first use, shared by every
# test of a run, ended with `wine-session.sh stop BUILD_DIR`.
#
#   wine-session.sh start BUILD_DIR   start what is not running; print the env to use
#   wine-session.sh stop BUILD_DIR    end the server and the display
#   wine-session.sh env BUILD_DIR     print the env of a running session
set -euo pipefail

session_dir() { echo "$1/wine-session"; }

session_env() {
  local dir; dir=$(session_dir "$1")
  echo "WINEPREFIX=$dir/prefix"
  echo "WINEDEBUG=-all"
  echo "WINEDLLOVERRIDES=mscoree,mshtml="
  echo "DISPLAY=:$(cat "$dir/display")"
}

display_alive() {
  local dir=$1
  [ -f "$dir/display" ] && [ -f "$dir/xvfb.pid" ] && kill -0 "$(cat "$dir/xvfb.pid")" 2>/dev/null
}

start_display() {
  local dir=$1
  rm -f "$dir/display" "$dir/xvfb.pid"
  # -displayfd lets the server pick a free display number and report it when ready.
  setsid Xvfb -displayfd 3 -screen 0 1600x1200x24 -nolisten tcp -noreset \
    3>"$dir/display.new" 9>&- </dev/null >/dev/null 2>&1 &
  echo $! >"$dir/xvfb.pid"
  for _ in $(seq 1 200); do
    if [ -s "$dir/display.new" ]; then
      tr -d '\n' <"$dir/display.new" >"$dir/display"
      rm -f "$dir/display.new"
      # The pointer starts in the screen's middle, where the windows under
      # test appear centred: in a corner, no test finds a hover it did not make.
      DISPLAY=":$(cat "$dir/display")" xdotool mousemove 0 0 </dev/null >/dev/null 2>&1
      return 0
    fi
    sleep 0.05
  done
  echo "wine-session: Xvfb did not start" >&2
  return 1
}

# Started servers must not inherit the lock (fd 9), or it is held as long as they run.
wine_quiet() { env $(session_env "$build") "$@" 9>&- </dev/null >/dev/null 2>&1; }

# As on Windows, where Tahoma links to the system's CJK fonts: text in any script
# shows in the launcher's fonts whatever the code page.
link_fonts() {
  "$@" wine reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontLink\SystemLink' \
    /v Tahoma /t REG_MULTI_SZ /d 'wqy-microhei.ttc,WenQuanYi Micro Hei' /f
}

# As on Windows by default: keyboard cues (focus marks, access-key underlines)
# appear once the keyboard is used, not always (Wine's own default). Byte 0 of
# the preference mask without 0x20; the other bytes are Wine's.
keyboard_cues_on_demand() {
  "$@" wine reg add 'HKCU\Control Panel\Desktop' /v UserPreferencesMask /t REG_BINARY \
    /d 1000028012000000 /f
}

# What the launcher's windows depend on, set as a Windows installation has it.
windows_settings() {
  link_fonts "$@"
  keyboard_cues_on_demand "$@"
}

start_session() {
  local dir; dir=$(session_dir "$build")
  display_alive "$dir" || start_display "$dir"
  if [ ! -f "$dir/prefix/.complete" ]; then
    rm -rf "$dir/prefix"
    wine_quiet wineboot -i
    # Wine's own desktop window: windows behave as on Windows (activation,
    # minimised windows really leave the screen) without an X window manager.
    wine_quiet wine reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d Default /f
    wine_quiet wine reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Default /d 1600x1200 /f
    wine_quiet wineserver -w
    touch "$dir/prefix/.complete"
  fi
  # A persistent server whose output goes nowhere: otherwise Wine's background
  # services hold the caller's pipes open for seconds after every test.
  # It refuses to start while one is running: then the session is warm already.
  if wine_quiet wineserver -p; then
    wine_quiet wine cmd /c exit
    # Each time: a server that was ended may not have saved the registry.
    windows_settings wine_quiet
    start_keeper "$dir"
  fi
}

start_keeper() {
  local dir=$1 here
  here=$(dirname "$(readlink -f "$0")")
  if [ ! -f "$dir/keeper.exe" ]; then
    i686-w64-mingw32-gcc -mwindows -Os -s -o "$dir/keeper.exe" "$here/wine-session-keeper.c" || return 0
  fi
  env $(session_env "$build") setsid wine "$dir/keeper.exe" 9>&- </dev/null >/dev/null 2>&1 &
}

# Waits (at most about 10 s) until process $1 has ended.
wait_gone() {
  for _ in $(seq 1 200); do
    kill -0 "$1" 2>/dev/null || return 0
    sleep 0.05
  done
  return 1
}

stop_session() {
  local dir; dir=$(session_dir "$build")
  if [ -d "$dir/prefix" ] && [ -f "$dir/display" ]; then
    # Ends every Wine process of the session (the keeper included), then waits
    # for the server itself to go, so that nothing of the session outlives this.
    env $(session_env "$build") wineserver -k </dev/null >/dev/null 2>&1 || true
    env $(session_env "$build") wineserver -w </dev/null >/dev/null 2>&1 || true
  fi
  if [ -f "$dir/xvfb.pid" ]; then
    local xvfb; xvfb=$(cat "$dir/xvfb.pid")
    kill "$xvfb" 2>/dev/null || true
    wait_gone "$xvfb" || kill -9 "$xvfb" 2>/dev/null || true
    rm -f "$dir/xvfb.pid" "$dir/display"
  fi
}

cmd=${1:?usage: wine-session.sh start|stop|env|link-fonts|windows-settings BUILD_DIR}
build=$(cd "${2:?build dir}" && pwd)
mkdir -p "$(session_dir "$build")"
exec 9>"$(session_dir "$build")/lock"
flock 9
case "$cmd" in
  start) start_session; session_env "$build" ;;
  stop) stop_session ;;
  env) session_env "$build" ;;
  link-fonts) link_fonts ;;  # in the prefix of the caller's environment
  windows-settings) windows_settings ;;  # likewise
  *) echo "wine-session: unknown command $cmd" >&2; exit 2 ;;
esac
