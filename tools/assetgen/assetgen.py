#!/usr/bin/python3
"""Generates every asset file the game names into one folder, with manifest.json.

    /usr/bin/python3 tools/assetgen/assetgen.py --out build/assets [--jobs N] [--force]

Incremental: a file whose recipe (drawing code, parameters) is unchanged is left alone, and
repeatable: the same recipe makes the same bytes again (sounds included).
Runs without network; needs only Debian packages (tools/deps/assets.txt)."""
import sys  # noqa: E402
sys.dont_write_bytecode = True  # keep the source tree clean of __pycache__
import argparse
import fnmatch
import json
import multiprocessing
import os
import sys
import time
import traceback

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

from agen import registry  # noqa: E402
from agen import catalogue  # noqa: E402,F401  (registers every job)

MANIFEST = 'manifest.json'
SHEET = 'review/contact-sheet.png'
MANIFEST_VERSION = 1

_OUT = None


def _init(out):
    global _OUT
    _OUT = out
    # Keep the children single-threaded: the pool already fills the cores.
    os.environ.setdefault('OMP_NUM_THREADS', '1')


def _run(name):
    job = registry.JOBS[name]
    t0 = time.time()
    try:
        if job.kind == 'picture':
            from agen import style
            p = dict(job.params)
            w, h, opaque = p.pop('w'), p.pop('h'), p.pop('opaque')
            surf, ctx = style.surface(w, h, opaque)
            if opaque:
                ctx.set_source_rgb(1, 1, 1)
                ctx.paint()
            job.func(ctx, w, h, **p)
            surf.flush()
            path = os.path.join(_OUT, name)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            tmp = path + '.tmp'
            surf.write_to_png(tmp)
            os.replace(tmp, path)
            extra = {name: {'width': w, 'height': h}}
        else:
            extra = job.func(_OUT, **job.params) or {}
        return name, extra, None, time.time() - t0
    except Exception:
        return name, None, traceback.format_exc(), time.time() - t0


def load_manifest(out):
    try:
        with open(os.path.join(out, MANIFEST)) as f:
            m = json.load(f)
        if m.get('version') != MANIFEST_VERSION:
            return {}
        return m.get('files', {})
    except (OSError, ValueError):
        return {}


def main(argv=None):
    ap = argparse.ArgumentParser(description=__doc__.split('\n')[0])
    ap.add_argument('--out', required=True, help='asset folder to fill')
    ap.add_argument('--jobs', type=int, default=os.cpu_count() or 2)
    ap.add_argument('--force', action='store_true', help='redo every job')
    ap.add_argument('--only', action='append', default=[], help='glob of job names to (re)do')
    ap.add_argument('--select', action='append', default=[],
                    help='glob of job names: make only these (into a scratch folder)')
    ap.add_argument('--quiet', action='store_true')
    ap.add_argument('--no-sheet', action='store_true', help='skip the contact sheet')
    ap.add_argument('--list', action='store_true', help='print the catalogue and exit')
    args = ap.parse_args(argv)

    jobs = registry.JOBS
    if args.select:
        jobs = {n: j for n, j in jobs.items() if any(fnmatch.fnmatch(n, g) for g in args.select)}
    if args.list:
        for j in jobs.values():
            print('%-10s %-50s %s' % (j.kind, j.name, j.recipe()))
        return 0

    out = os.path.abspath(args.out)
    os.makedirs(out, exist_ok=True)
    os.makedirs(os.path.join(out, 'review'), exist_ok=True)
    old = load_manifest(out)
    t_start = time.time()

    todo = []
    digests = {}
    for j in jobs.values():
        d = j.digest()
        digests[j.name] = d
        fresh = not args.force
        if args.only:
            fresh = fresh and not any(fnmatch.fnmatch(j.name, g) for g in args.only)
        for o in j.outputs:
            e = old.get(o)
            p = os.path.join(out, o)
            if (not e or e.get('digest') != d or not os.path.exists(p)
                    or os.path.getsize(p) != e.get('size')):
                fresh = False
        if not fresh:
            todo.append(j.name)

    # Slow jobs first so the pool stays busy to the end.
    weight = {'music': 0, 'skeleton': 1, 'sound': 2, 'picture': 3}
    todo.sort(key=lambda n: weight.get(jobs[n].kind, 2))

    results = {}
    failed = []
    if todo:
        n = len(todo)
        if not args.quiet:
            print('assetgen: %d of %d jobs to do, %d workers' % (n, len(jobs), args.jobs), flush=True)
        ctx = multiprocessing.get_context('fork')
        with ctx.Pool(max(1, args.jobs), initializer=_init, initargs=(out,)) as pool:
            for i, (name, extra, err, dt) in enumerate(pool.imap_unordered(_run, todo), 1):
                if err:
                    failed.append(name)
                    print('assetgen: FAILED %s\n%s' % (name, err), file=sys.stderr, flush=True)
                    continue
                results[name] = extra
                if not args.quiet and (i % 25 == 0 or i == n or dt > 2):
                    print('assetgen: [%d/%d] %s (%.1fs)' % (i, n, name, dt), flush=True)

    files = {}
    for j in jobs.values():
        for o in j.outputs:
            p = os.path.join(out, o)
            if j.name in results:
                extra = results[j.name].get(o, {})
            elif o in old and j.name not in failed:
                extra = {k: v for k, v in old[o].items() if k not in ('size', 'recipe', 'digest')}
            else:
                continue
            if not os.path.exists(p):
                continue
            entry = {'kind': extra.pop('kind', j.kind if j.kind != 'multi' else 'file'),
                     'size': os.path.getsize(p), 'recipe': j.recipe(), 'digest': digests[j.name]}
            entry.update(extra)
            files[o] = entry

    # Files an older catalogue made that this one no longer names.
    for o in old:
        if o not in files and o != SHEET:
            try:
                os.remove(os.path.join(out, o))
            except OSError:
                pass

    sheet_path = os.path.join(out, SHEET)
    if not args.no_sheet and (results or not os.path.exists(sheet_path)):
        from agen import sheet
        sheet.contact_sheet(out, sorted(o for o, e in files.items() if e['kind'] == 'picture'), sheet_path)
    if os.path.exists(sheet_path):
        files[SHEET] = {'kind': 'review', 'size': os.path.getsize(sheet_path),
                        'recipe': 'sheet.contact_sheet(every picture)', 'digest': ''}

    manifest = {
        'version': MANIFEST_VERSION,
        'generator': 'tools/assetgen',
        'files': dict(sorted(files.items())),
        'families': {k: [list(v) for v in vals] for k, vals in sorted(registry.FAMILIES.items())},
    }
    tmp = os.path.join(out, MANIFEST + '.tmp')
    with open(tmp, 'w') as f:
        json.dump(manifest, f, indent=1, ensure_ascii=False)
    os.replace(tmp, os.path.join(out, MANIFEST))

    total = sum(e['size'] for o, e in files.items() if e['kind'] != 'review')
    if not args.quiet:
        print('assetgen: %d files, %.1f MB, %d redone, %.1f s' % (
            len(files), total / 1e6, len(results), time.time() - t_start), flush=True)
    if failed:
        print('assetgen: %d jobs failed: %s' % (len(failed), ', '.join(failed)), file=sys.stderr)
        return 1
    return 0


if __name__ == '__main__':
    sys.exit(main())
