#!/usr/bin/env bash
# Takes the user guide's screenshots (docs/guide/*.png) from headless sessions on copies of the demo
# installation, so that they always show the screens as they are built. Each screen gets a session
# of its own whose ZANTOLIX.INI makes that screen come first or one key away; a screen the launcher
# does not have yet simply yields no picture (the session launches past it), and a picture that
# equals another screen's is dropped, since the screen asked for was not the one shown.
# BUILD_DIR picks another build directory (default: build). Run `make build` first.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD_DIR:-build}
pristine=$build/demo-pristine
out=docs/guide
if [ ! -x "$build/bin/hostdos" ] || [ ! -f "$pristine/hostdos.conf" ]; then
  echo "No build in $build: run \`make build\` first." >&2
  exit 1
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$out"
rm -f "$out"/*.png

# set_ini DEMO KEY VALUE: the value of a settings line of the copy's ZANTOLIX.INI (CR LF kept).
set_ini() {
  sed -i "s|^#$2=.*\r\$|#$2=$3\r|" "$1/c/ZANTOLIX/ZANTOLIX.INI"
}

# shoot NAME SETUP KEYS...: a fresh copy of the demo, SETUP run on it (a function, or :), then a
# session whose script waits for the screen, presses KEYS, waits, and saves NAME.png.
# With command=shot.bat the launcher runs from a batch file that waits for a key after it, so that
# the screen a program leaves when it ends (an error screen) can be taken too.
command=zantolix.bat
shoot() {
  local name=$1 setup=$2
  shift 2
  local demo=$work/$name
  cp -a "$pristine" "$demo"
  printf '@zantolix.exe\r\n@pause > nul\r\n' > "$demo/c/ZANTOLIX/SHOT.BAT"
  "$setup" "$demo"
  {
    echo "wait 40"
    for key in "$@"; do printf 'key %s\nwait 20\n' "$key"; done
    echo "shot $name"
    echo "key Alt+X"
  } > "$demo/input.txt"
  "$build/bin/hostdos" run --config "$demo/hostdos.conf" --headless --idle-limit 2 --input "$demo/input.txt" \
    --screenshots "$out" -- "$command" > "$demo/console.txt" 2>&1 || true
  if [ -f "$out/$name.png" ]; then echo "shot $name"; else echo "no $name screen (not shown)"; fi
}

# The CD-ROM version without the version screen; the movie offer only where it is wanted.
cd_version() { set_ini "$1" autostart cd; }
no_movies() { cd_version "$1"; rm -f "$1/d/HH/HHCD/HHMOVIES.ZIP"; }
side_first() { no_movies "$1"; set_ini "$1" autouse_game.dat normal; }
fixed_maps() { side_first "$1"; set_ini "$1" autouse_multiplayermap_collection normal; }
# Single-player missions left in the version directory: start-up asks before it deletes them.
leftover_missions() { printf 'x' > "$1/d/HH/HHCD/SCG01EA.INI"; }
# A settings line with a value the launcher refuses.
bad_ini_line() { set_ini "$1" autostart maybe; }

shoot version-screen :
shoot movie-offer cd_version
shoot gamedat-picker no_movies
shoot side-screen side_first
shoot singleplayer-picker side_first c
shoot multiplayer-picker side_first m
shoot multiplayer-setup fixed_maps m
shoot error-question leftover_missions
command=shot.bat shoot error-screen bad_ini_line

# A picture equal to one taken earlier shows another screen than its name says.
declare -A seen=()
for shot in version-screen side-screen gamedat-picker movie-offer singleplayer-picker multiplayer-picker \
            multiplayer-setup error-question error-screen; do
  file=$out/$shot.png
  [ -f "$file" ] || continue
  sum=$(sha256sum < "$file")
  if [ -n "${seen[$sum]:-}" ]; then
    echo "dropped $shot: it shows the ${seen[$sum]}"
    rm -f "$file"
  else
    seen[$sum]=$shot
  fi
done
