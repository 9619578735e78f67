#!/usr/bin/env bash
# Build the fuzz targets (preset fuzz: clang, libFuzzer, ASan and UBSan) and run each for a while
# from its seeds in fuzz/corpus/<target>/. Exit non-zero when any target crashes or fails a check;
# the input that did it is kept in build/fuzz/artifacts/.
# Usage: scripts/fuzz.sh [SECONDS_PER_TARGET] (default 60)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
scripts/setup.sh
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz
mkdir -p build/fuzz/artifacts
# The file load target saves (two fsyncs) per input; its data folder in memory runs it 5x faster.
if [ -d /dev/shm ] && [ -w /dev/shm ]; then export TMPDIR=/dev/shm; fi
failed=()
for seeds in fuzz/corpus/*/; do
  target="$(basename "$seeds")"
  # New inputs go to the build folder, so the seeds in the tree stay as they are.
  corpus="build/fuzz/corpus/$target"
  mkdir -p "$corpus"
  echo "fuzz: $target for ${seconds}s"
  if ! "build/fuzz/fuzz/fuzz_$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
      -print_final_stats=1 -artifact_prefix="build/fuzz/artifacts/$target-" "$corpus" "$seeds" \
      2>"build/fuzz/$target.log"; then
    failed+=("$target")
    tail -n 60 "build/fuzz/$target.log"
  fi
  grep -E "^stat::number_of_executed_units|^stat::new_units_added" "build/fuzz/$target.log" || true
done
if [ ${#failed[@]} -ne 0 ]; then
  echo "fuzz: failed: ${failed[*]}" >&2
  exit 1
fi
