#!/usr/bin/env bash
# Runs the launcher on the demo installation: in a window when a display is there, else headless.
# Afterwards it shows the batch file as the launcher left it.
set -uo pipefail
cd "$(dirname "$0")/.."
demo=build/demo
options=(--config "$demo/hostdos.conf")
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display: running headless (the screenshots go to $demo/shots)."
  mkdir -p "$demo/shots"
  options+=(--headless --screenshots "$demo/shots")
  [ -f demo/demo-input.txt ] && options+=(--input demo/demo-input.txt)
fi
build/bin/hostdos run "${options[@]}" -- zantolix.bat
status=$?
echo
echo "--- the session ended with exit status $status; C:\\ZANTOLIX\\ZANTOLIX.BAT is now:"
tr -d '\r' < "$demo/c/ZANTOLIX/ZANTOLIX.BAT" | iconv -f CP437 -t UTF-8
[ -f "$demo/d/HHGAME.LOG" ] && { echo "--- the game's log (D:\\HHGAME.LOG):"; tr -d '\r' < "$demo/d/HHGAME.LOG"; }
exit 0
