#!/usr/bin/env bash
# Fails when a C++ source of the tree is not in the layout of .clang-format, and names the files.
# `scripts/check-format.sh --fix` puts them in that layout.
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t sources < <(git ls-files '*.cpp' '*.h')
if [ "${1:-}" = "--fix" ]; then
  clang-format -i --style=file "${sources[@]}"
  exit 0
fi
unformatted=()
for f in "${sources[@]}"; do
  clang-format --style=file --dry-run -Werror "$f" >/dev/null 2>&1 || unformatted+=("$f")
done
[ ${#unformatted[@]} -eq 0 ] && exit 0
printf 'not in the layout of .clang-format (scripts/check-format.sh --fix):\n' >&2
printf '  %s\n' "${unformatted[@]}" >&2
exit 1
