#!/usr/bin/python3
"""The monkey soak: many seeds of random play through the game executable, each run checked.

    tools/soak/soak.py --exe build-asan/bin/sorvella --minutes 10 --seeds 8

Each seed gets a folder under --out with its script, events, standard error and data folder. A
seed with a finding prints the script that reproduces it and the command that replays it. Findings
on the known list (tools/soak/known-findings.txt) are reported as known; with --tolerate-known they
do not fail the soak.
"""

import argparse
import concurrent.futures
import os
import shlex
import shutil
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import check  # noqa: E402
import monkey  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.dirname(os.path.dirname(HERE))

# The drawing surface: small, so that Mesa's software rasteriser spends little on each frame; the
# game still lays out and hit-tests in its 1024 x 768 design units.
SURFACE = "320x240"


def run_environment(folder):
    env = {k: v for k, v in os.environ.items() if not k.startswith("XDG_")}
    env.update({
        "SDL_VIDEODRIVER": "offscreen",
        "SDL_AUDIODRIVER": "dummy",
        # One thread for the rasteriser: the seeds run side by side instead.
        "LP_NUM_THREADS": "0",
        # A home of its own, which must stay empty: a run writes only inside its data folder.
        # (Mesa's shader cache is the graphics stack's, not the game's: it is off.)
        "HOME": os.path.join(folder, "home"),
        "MESA_SHADER_CACHE_DISABLE": "true",
        "ASAN_OPTIONS": "detect_leaks=1:" + os.environ.get("ASAN_OPTIONS", ""),
        "LSAN_OPTIONS": "suppressions=%s:print_suppressions=0"
                        % os.path.join(SOURCE, "tests", "lsan.supp"),
        "UBSAN_OPTIONS": "print_stacktrace=1",
    })
    return env


def command(exe, seed, folder):
    cmd = [exe, "--headless", "--size", SURFACE, "--seed", str(seed),
           "--script", os.path.join(folder, "script.txt"),
           "--events", os.path.join(folder, "events.txt"),
           "--data-dir", os.path.join(folder, "data"),
           "--flash-report", os.path.join(folder, "flash.txt")]
    # Only a finished beach spa leads to the dance party, which random play hardly ever does: one
    # seed in four starts there (with the spa's lights and tub design 1 to 3) and plays on from it.
    if seed % 4 == 0:
        cmd += ["--start", "party:%d" % (seed // 4 % 3 + 1)]
    return cmd


def read(path):
    try:
        with open(path, encoding="utf-8", errors="replace") as f:
            return f.read()
    except FileNotFoundError:
        return ""


def run_seed(exe, seed, seconds, out, wall_factor, known, slope_limit, heap_limit):
    folder = os.path.join(out, "seed-%d" % seed)
    shutil.rmtree(folder, ignore_errors=True)  # nothing of an earlier soak is mistaken for this one
    os.makedirs(os.path.join(folder, "data"), exist_ok=True)
    os.makedirs(os.path.join(folder, "home"), exist_ok=True)
    script, script_seconds = monkey.make_script(seed, seconds)
    with open(os.path.join(folder, "script.txt"), "w", encoding="utf-8") as f:
        f.write(script)
    limit = 60 + wall_factor * script_seconds
    cmd = command(exe, seed, folder)
    started = time.monotonic()
    timed_out = False
    with open(os.path.join(folder, "stderr.txt"), "w", encoding="utf-8") as err:
        proc = subprocess.Popen(cmd, stdout=err, stderr=subprocess.STDOUT, stdin=subprocess.DEVNULL,
                                env=run_environment(folder), cwd=folder)
        try:
            code = proc.wait(timeout=limit)
        except subprocess.TimeoutExpired:
            timed_out = True
            proc.kill()
            code = proc.wait()
    wall = time.monotonic() - started
    events, stderr = read(os.path.join(folder, "events.txt")), read(os.path.join(folder, "stderr.txt"))
    findings, summary = check.check_run(events, stderr, code, timed_out, script_seconds, slope_limit,
                                        heap_limit, read(os.path.join(folder, "flash.txt")))
    home = os.path.join(folder, "home")
    for root, _, files in os.walk(home):
        for name in files:
            findings.append(check.Finding(
                "outside-data", "the run wrote %s outside its data folder"
                % os.path.relpath(os.path.join(root, name), home).replace(os.sep, "/")))
    check.mark_known(findings, known)
    with open(os.path.join(folder, "findings.txt"), "w", encoding="utf-8") as f:
        for x in findings:
            f.write(x.line() + ("  [known: %s]" % x.known if x.known else "") + "\n")
    summary.update({"seed": seed, "wall": wall, "limit": limit, "folder": folder, "cmd": cmd})
    return findings, summary


def memory_note(mem):
    if not mem:
        return "; memory not judged (too short)"
    note = "; resident %.0f -> %.0f MiB, %+.1f MiB/min" % (
        mem["first_mib"], mem["last_mib"], mem["slope_mib_per_minute"])
    if mem["heap_slope_mib_per_minute"] is not None:
        note += ", heap %+.2f MiB/min" % mem["heap_slope_mib_per_minute"]
    return note


def replay_line(cmd):
    env = "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy LP_NUM_THREADS=0"
    return env + " " + " ".join(shlex.quote(c) for c in cmd)


def main(argv=None):
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawTextHelpFormatter)
    ap.add_argument("--exe", required=True, help="the game executable (the asan build's)")
    ap.add_argument("--minutes", type=float, default=10, help="game time per seed")
    ap.add_argument("--seeds", type=int, default=8, help="how many seeds")
    ap.add_argument("--first-seed", type=int, default=1)
    ap.add_argument("--jobs", type=int, default=0, help="runs side by side (default: --seeds)")
    ap.add_argument("--out", required=True, help="the soak's output folder")
    ap.add_argument("--wall-factor", type=float, default=1.0,
                    help="wall-clock seconds allowed per second of game time (plus 60 s)")
    ap.add_argument("--memory-slope", type=float, default=check.MEMORY_SLOPE_MIB_PER_MINUTE,
                    help="resident growth allowed, MiB per minute of game time")
    ap.add_argument("--heap-slope", type=float, default=check.HEAP_SLOPE_MIB_PER_MINUTE,
                    help="growth of the heap in use allowed (ASan builds), MiB per minute")
    ap.add_argument("--known", default=os.path.join(HERE, "known-findings.txt"))
    ap.add_argument("--tolerate-known", action="store_true",
                    help="known findings are reported but do not fail the soak")
    args = ap.parse_args(argv)

    exe = os.path.abspath(args.exe)
    if not os.access(exe, os.X_OK):
        print("soak: no executable at %s" % exe, file=sys.stderr)
        return 2
    out = os.path.abspath(args.out)
    os.makedirs(out, exist_ok=True)
    known = check.read_known(args.known) if os.path.exists(args.known) else []
    seeds = list(range(args.first_seed, args.first_seed + args.seeds))
    jobs = args.jobs or len(seeds)
    seconds = args.minutes * 60
    print("soak: %d seed(s) x %g min of game time, %d side by side, under %s; output in %s"
          % (len(seeds), args.minutes, jobs, exe, out), flush=True)

    started = time.monotonic()
    results = []
    with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
        futures = [pool.submit(run_seed, exe, s, seconds, out, args.wall_factor, known,
                               args.memory_slope, args.heap_slope) for s in seeds]
        for fut in concurrent.futures.as_completed(futures):
            findings, summary = fut.result()
            results.append((findings, summary))
            mem = summary["memory"]
            print("soak: seed %d: %.0f s of game time in %.0f s; %d finding(s)%s%s"
                  % (summary["seed"], summary["game_seconds"], summary["wall"], len(findings),
                     " (%d known)" % sum(1 for f in findings if f.known) if findings else "",
                     memory_note(mem)),
                  flush=True)
    wall = time.monotonic() - started
    results.sort(key=lambda r: r[1]["seed"])

    visits = {}
    for _, summary in results:
        for name, n in summary["visits"].items():
            visits[name] = visits.get(name, 0) + n
    game = sum(s["game_seconds"] for _, s in results)
    print("soak: %d seed(s), %.1f min of game time in all, %.1f min of wall time"
          % (len(results), game / 60, wall / 60))
    print("soak: scenes visited: " + ", ".join("%s %d" % kv for kv in
                                                 sorted(visits.items(), key=lambda kv: -kv[1])))

    failed = False
    by_kind = {}
    for findings, summary in results:
        for f in findings:
            key = (f.kind, f.text, f.known)
            by_kind.setdefault(key, []).append(summary["seed"])
        unknown = [f for f in findings if not f.known]
        # Known findings marked "intended:" are how the game is meant to behave; the others are
        # faults being fixed, tolerated only on request.
        being_fixed = [f for f in findings if f.known and not f.known.startswith("intended")]
        if unknown or (being_fixed and not args.tolerate_known):
            failed = True
            print("\nsoak: seed %d failed:" % summary["seed"])
            for f in findings:
                print("  " + f.line() + ("  [known: %s]" % f.known if f.known else ""))
            print("  the script that reproduces it: %s" % os.path.join(summary["folder"], "script.txt"))
            print("  replay: " + replay_line(summary["cmd"]))
    if by_kind:
        print("\nsoak: findings (seeds):")
        for (kind, text, known), where in sorted(by_kind.items(), key=lambda kv: (kv[0][0], kv[0][1])):
            print("  %s: %s  [seeds %s]%s" % (kind, text, " ".join(map(str, sorted(set(where)))),
                                              "  known: " + known if known else ""))
    if failed:
        print("\nsoak: FAILED")
        return 1
    print("\nsoak: passed" + (" (known findings reported)" if by_kind else ""))
    return 0


if __name__ == "__main__":
    sys.exit(main())
