#!/usr/bin/env bash
# Runs every benchmark executable and the asset generator's timing.
set -euo pipefail
cd "$(dirname "$0")/.."
for b in build/bin/bench_*; do
  [ -x "$b" ] || continue
  echo "== $(basename "$b")"
  "$b" --benchmark_counters_tabular=true
done
if [ -x tools/assetgen/bench.sh ]; then
  echo "== asset generation"
  bash tools/assetgen/bench.sh
fi
