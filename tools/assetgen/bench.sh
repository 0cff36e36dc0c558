#!/usr/bin/env bash
# Asset generation benchmark: time from scratch (into a fresh folder) and the total size of the
# generated assets, then a second, incremental run that should redo nothing.
#   tools/assetgen/bench.sh [--jobs N]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
jobs="$(nproc)"
if [ "${1:-}" = "--jobs" ]; then jobs="$2"; fi
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
start=$(date +%s.%N)
/usr/bin/python3 "$here/assetgen.py" --out "$out" --jobs "$jobs" --quiet
end=$(date +%s.%N)
again_start=$(date +%s.%N)
/usr/bin/python3 "$here/assetgen.py" --out "$out" --jobs "$jobs" --quiet
again_end=$(date +%s.%N)
/usr/bin/python3 - "$out" "$start" "$end" "$again_start" "$again_end" "$jobs" <<'PY'
import json, sys
out, s, e, s2, e2, jobs = sys.argv[1], *map(float, sys.argv[2:6]), sys.argv[6]
m = json.load(open(out + '/manifest.json'))
files = {k: v for k, v in m['files'].items() if v['kind'] != 'review'}
total = sum(v['size'] for v in files.values())
by_kind = {}
for v in files.values():
    by_kind[v['kind']] = by_kind.get(v['kind'], 0) + v['size']
print('assetgen_from_scratch_seconds %.1f (jobs %s)' % (e - s, jobs))
print('assetgen_incremental_seconds %.1f' % (e2 - s2))
print('assets_files %d' % len(files))
print('assets_total_bytes %d (%.1f MB, budget 40 MB)' % (total, total / 1e6))
for k in sorted(by_kind):
    print('  %-12s %8.2f MB' % (k, by_kind[k] / 1e6))
PY
