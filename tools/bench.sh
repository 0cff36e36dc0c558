#!/usr/bin/env bash
# Runs every benchmark executable and the asset generator's timing. A failing benchmark does not stop
# the others: the failures are listed at the end and the script exits non-zero.
set -uo pipefail
cd "$(dirname "$0")/.."
failed=()
for b in build/bin/bench_*; do
  [ -x "$b" ] || continue
  echo "== $(basename "$b")"
  "$b" --benchmark_counters_tabular=true
  rc=$?
  [ $rc -eq 0 ] || failed+=("$(basename "$b") (exit $rc)")
done
if [ -x tools/assetgen/bench.sh ]; then
  echo "== asset generation"
  bash tools/assetgen/bench.sh
  rc=$?
  [ $rc -eq 0 ] || failed+=("asset generation (exit $rc)")
fi
if [ ${#failed[@]} -gt 0 ]; then
  echo "== failed: ${failed[*]}" >&2
  exit 1
fi
