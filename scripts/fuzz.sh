#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, sanitizers on) and runs each for FUZZ_SECONDS (default 30) on a
# scratch copy of its corpus in tests/fuzz/corpus. A crash stops the run with the target's report and
# leaves the input as build-fuzz/crash-*. The long run: FUZZ_SECONDS=3600 scripts/fuzz.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${FUZZ_SECONDS:-30}
targets=(command_line archiver_words zip_reader settings_files)
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$(nproc)" --target "${targets[@]/#/fuzz_}"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
for target in "${targets[@]}"; do
  mkdir -p "$scratch/$target"
  log="$scratch/$target.log"
  if ! (cd build-fuzz && "./bin/fuzz_$target" -max_total_time="$seconds" -rss_limit_mb=2048 -max_len=4096 \
          "$scratch/$target" "../tests/fuzz/corpus/$target" >"$log" 2>&1); then
    tail -n 60 "$log"
    echo "fuzz_$target: CRASH" >&2
    exit 1
  fi
  echo "fuzz_$target: $(grep -o 'Done [0-9]* runs' "$log" | tail -1 | tr -dc 0-9) executions, no crash"
done
