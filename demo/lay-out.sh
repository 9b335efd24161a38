#!/usr/bin/env bash
# Lays out the demo installation: lay-out.sh SOURCE DEST ZANTOLIX.EXE H&H.EXE
# Copies the tree in SOURCE to DEST (replacing an earlier one, so every build starts the demo fresh),
# installs the program file and the stand-in game, and packs the stores that the demo keeps zipped.
set -euo pipefail
src=$1 dest=$2 exe=$3 game=$4
rm -rf "$dest"
mkdir -p "$dest"
cp -r "$src"/. "$dest"/
install -m 755 "$exe" "$dest/c/ZANTOLIX/ZANTOLIX.EXE"
install -m 755 "$game" "$dest/d/HH/HHCD/H&H.EXE"
install -m 755 "$game" "$dest/d/HH/HHHD/H&H.EXE"
# Files named *.pack/ become ZIP archives of their contents (NAME.pack/ -> NAME.ZIP).
find "$dest" -depth -type d -name '*.pack' | while read -r dir; do
  zipname="${dir%.pack}.ZIP"
  (cd "$dir" && zip -q -X -D "$zipname" ./*)
  rm -rf "$dir"
done
# The batch file as installed: the same lines the launcher writes when it regenerates a missing one.
bullet=$'\xfe'
printf '%s\r\n' "@echo off" "if not exist zantolix.exe goto error" "REM Re-generated ZANTOLIX.BAT" \
  "zantolix.exe %1 %2 %3 %4 %5" "goto end" ":error" "cls" \
  "echo  ZANTOLIX - HARROW & HOLD Launchingprogram by Kestavar - Version 3.02" "echo." "echo ERROR:" "echo." \
  "echo  $bullet ZANTOLIX.EXE missing." "echo." ":end" > "$dest/c/ZANTOLIX/ZANTOLIX.BAT"
