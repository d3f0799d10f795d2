#!/usr/bin/env bash
# Draws the guides' pictures into docs/images/ from the staged build, under the
# build tree's Wine session:
#   long-caption.png  the launcher with an about-link caption too long for its room
#   hover.png         the launcher with the pointer on the DVD-9 to DVD-5 tool
#   layout.png        the sample background with every control's box on it
#   scale-200.png     the launcher at 200 % (192 dots per inch), with the
#                     sample skin's 200 % pictures
# Run after `cmake --build --preset win32`; needs xdotool and ImageMagick.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build/win32
out=$root/docs/images
session_env=$("$root/cmake/wine-session.sh" start "$build")
display=$(echo "$session_env" | sed -n 's/^DISPLAY=//p')

work=$(mktemp -d)
launcher=
cleanup() {
  if [ -n "$launcher" ]; then kill "$launcher" 2>/dev/null || true; wait "$launcher" 2>/dev/null || true; fi
  rm -rf "$work"
  "$root/cmake/wine-session.sh" stop "$build"
}
trap cleanup EXIT

# shoot NAME [hover]: the launcher from $work/install, captured as NAME.png.
shoot() {
  DISPLAY=$display xdotool mousemove 1 1
  (cd "$work/install" && exec env $session_env wine "$work/install/Marovex.exe" </dev/null >/dev/null 2>&1) &
  launcher=$!
  if [ "${2:-}" = hover ]; then
    # Once the window is up and idle (a first capture waits for that), the
    # pointer moves onto the button.
    env $session_env wine "$build/tests/support/capture_window.exe" TForm1 "$work/$1.bmp" >/dev/null
    local window X Y WIDTH HEIGHT SCREEN WINDOW
    window=$(DISPLAY=$display xdotool search --sync --onlyvisible --name 'Marovex' | head -1)
    eval "$(DISPLAY=$display xdotool getwindowgeometry --shell "$window")"
    # The client area's origin inside the frame; the DVD-9 to DVD-5 button's
    # centre, relative to the window (its reported screen position is not to be
    # trusted without a window manager).
    local border=$(((WIDTH - 681) / 2))
    local top=$((HEIGHT - 520 - border))
    DISPLAY=$display xdotool mousemove --window "$window" $((border + 90 + 77)) $((top + 305 - 2 + 69))
  fi
  env $session_env wine "$build/tests/support/capture_window.exe" TForm1 "$work/$1.bmp" >/dev/null
  kill "$launcher"; wait "$launcher" 2>/dev/null || true
  launcher=
  /usr/bin/convert "$work/$1.bmp" "$out/$1.png"
}

fresh_install() {
  rm -rf "$work/install"
  cp -r "$build/stage/." "$work/install/"
}

fresh_install
sed -i 's/^lb_about=About\r$/lb_about=About Marovex and its makers\r/' "$work/install/lang/MAIN-marovex.txt"
shoot long-caption

fresh_install
shoot hover hover

# At 200 %: a Wine session of its own set to 192 dots per inch (each program
# reads the setting when it starts), so the build's own session stays at 96.
scaled_session="$build/docs-scale-200"
mkdir -p "$scaled_session"
scaled_env=$("$root/cmake/wine-session.sh" start "$scaled_session")
env $scaled_env wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 192 /f \
  </dev/null >/dev/null 2>&1
fresh_install
(cd "$work/install" && exec env $scaled_env wine "$work/install/Marovex.exe" </dev/null >/dev/null 2>&1) &
launcher=$!
env $scaled_env wine "$build/tests/support/capture_window.exe" TForm1 "$work/scale-200.bmp" >/dev/null
kill "$launcher"; wait "$launcher" 2>/dev/null || true
launcher=
"$root/cmake/wine-session.sh" stop "$scaled_session"
/usr/bin/convert "$work/scale-200.bmp" "$out/scale-200.png"

# Each control's box from the launcher's layout table, on the sample background.
boxes=$(sed -n 's/^ *{"\([A-Za-z0-9_]*\)", ControlKind::k[A-Za-z]*, {\(-\?[0-9]*\), \(-\?[0-9]*\), \([0-9]*\), \([0-9]*\)}.*/\1 \2 \3 \4 \5/p' \
          "$root/src/core/launcher_layout.h" | grep -v '^suiImagePanel1 ')
draw=()
while read -r name left top width height; do
  draw+=(-stroke red -fill none -draw "rectangle $left,$top $((left + width - 1)),$((top + height - 1))")
  case $name in
    icon_main) draw+=(-stroke none -fill red -draw "text $((left + 2)),$((top + 10)) 'icons'") ;;
    icon_*) ;;
    lb_*|suiImageButton2) ;;
    *) draw+=(-stroke none -fill red -draw "text $((left + 3)),$((top + 12)) '$name'") ;;
  esac
done <<<"$boxes"
/usr/bin/convert "$root/data/ui/marovex/MAIN.bmp" -font DejaVu-Sans -pointsize 10 "${draw[@]}" \
  -stroke none -fill red -draw "text 195,84 'lb_Header'" -draw "text 196,129 'lb_Info'" \
  -draw "text 260,492 'lb_about  lb_Help  lb_checknew  (globe)  lb_www'" "$out/layout.png"
echo "pictures written to $out"
