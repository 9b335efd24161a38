#!/usr/bin/env bash
# Runs the whole cycle on the demo installation: ZANTOLIX.BAT starts the menus, the launcher rewrites
# the batch file, the stand-in game runs, and the after-game run puts the files back. In a window when
# a display is there, else headless. Afterwards it shows the batch file as the launcher left it, the
# game's log and where the savegames are. BUILD_DIR picks another build directory (default: build).
set -uo pipefail
cd "$(dirname "$0")/.."
build=${BUILD_DIR:-build}
demo=$build/demo
if [ ! -f "$demo/hostdos.conf" ]; then
  echo "No demo installation in $demo: run \`make build\` first." >&2
  exit 1
fi
options=(--config "$demo/hostdos.conf")
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display: running headless (the screenshots go to $demo/shots)."
  mkdir -p "$demo/shots"
  options+=(--headless --screenshots "$demo/shots")
  [ -f demo/demo-input.txt ] && options+=(--input demo/demo-input.txt)
fi
echo "--- hostdos run -- zantolix.bat (the session console follows)"
"$build/bin/hostdos" run "${options[@]}" -- zantolix.bat
status=$?
echo
echo "--- the session ended with exit status $status; C:\\ZANTOLIX\\ZANTOLIX.BAT is now:"
tr -d '\r' < "$demo/c/ZANTOLIX/ZANTOLIX.BAT" | iconv -f CP437 -t UTF-8
if [ -f "$demo/d/HHGAME.LOG" ]; then
  echo "--- the game's log (D:\\HHGAME.LOG), one line for every game run:"
  tr -d '\r' < "$demo/d/HHGAME.LOG"
fi
echo "--- the savegames (D:\\HH\\...):"
(cd "$demo/d/HH" && find . -iname 'savegame.*' -o -iname 'zantolix.tmp' | sed 's|^\./||; s|/|\\|g' | sort)
[ -f "$demo/c/ZANTOLIX/HHCRASH.HHX" ] && echo "--- the crash marker HHCRASH.HHX is there: the next run repairs first."
exit 0
