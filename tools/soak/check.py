"""The soak's checks over one run: its events stream, its standard error, how it ended.

A finding is (kind, text). The kinds:

  exit               the run ended with a failure code (a crash, a failed script line)
  sanitizer          AddressSanitizer, LeakSanitizer or UBSan reported something
  hang               the run did not end inside its wall-clock limit, or stopped short of the
                     script's game time
  loop-carried       a looping sound still plays after another scene has come
  sound-after-leave  a scene that has been left started a sound after `sfx stopall`
  host-after-leave   a scene that has been left called the host
  log                a log line that a normal play does not give
  memory             resident memory (or, in an ASan build, the heap in use) grew over the run
  outside-data       the run wrote a file outside its data folder (the soak gives each run a home
                     of its own and looks into it afterwards)
  flash              a scene flashed more than three times in one second (the runner's
                     --flash-report: every frame drawn, counted by the flash meter)

Run as a program it checks one run's files and prints one line per finding; see main().
"""

import argparse
import json
import re
import sys

FRAME = 1.0 / 60

# A sound asked for within this many frames before a scene's `scene` line comes from the incoming
# scene's own start (it is built one or two frames before the director shows it).
INCOMING_FRAMES = 2.5

# The log lines of a normal play. Anything else in the `log` lines is a finding.
NORMAL_LOG_LINES = [
    # The host's answers to the game's calls.
    r"host: .*",
    r"message box: .*",
    r"picture saved to .*",
    # The analytics hit and its answer (no collector listens in a headless run).
    r".+ completed",
    r"response code: .*",
    r"response failed",
    r"error buffer: .*",
    r"Success\. Thank You",
    # The game's notes.
    r"LanguageID =? ?-?\d+ ?",
    r"String .*",
    r"whichLevel = -?\d+",
    r"gone\.\.\.\.\.\.",
    r"-?\d+ View Scale",
    r'ScaleMyView ".*" ignored: .*',
    r"Back Key Click",
    r"NEXT",
    r"PREVIOUS",
    r"multi tap\.\.\.",
    r"isMultiLanguagePopupOpen ==== \d",
    r"X==.*",
    r"STEP NO : \d+",
    r"popup=\d+",
    # Touch positions the touch callbacks note for layout work.
    r"ccp\(POSX\*.*,POSY\*.*\)",
    r"POSX\*.*,POSY\*.*",
    r"posx == .* and posy== .*",
    r"posX== .*,posy== .*",
]
_NORMAL = [re.compile(p + r"\Z") for p in NORMAL_LOG_LINES]

# What the sanitizers print when they find something.
SANITIZER_MARKS = [
    "ERROR: AddressSanitizer",
    "ERROR: LeakSanitizer",
    "runtime error:",
    "UndefinedBehaviorSanitizer",
    "SUMMARY: AddressSanitizer",
    "SUMMARY: UndefinedBehaviorSanitizer",
]

# Memory. Each sample is taken after the pictures no node uses are dropped, so it is what the game
# holds, not what the picture cache happened to keep. What a scene holds differs from scene to
# scene, and the first visit of a scene leaves decoded skeletons, particle descriptions and
# allocator pages behind for good; so the growth is fitted with a level of its own for each scene
# and each number of scenes seen so far (the slope of memory over time within those groups). Left
# out: the first seconds (under ASan the allocator's quarantine fills up) and the seconds after a
# scene change (both scenes are alive during the fade).
MEMORY_WARMUP_SECONDS = 60.0
MEMORY_SETTLE_SECONDS = 2.0
# The fit needs samples over this much game time after the warm-up; shorter runs are not judged.
MEMORY_MIN_SPAN_SECONDS = 240.0
# The growth allowed, in MiB per minute of game time: of the resident size, and of the heap in use
# (what the ASan build's allocator has handed out and not had back). Forty 10-minute seeds under
# ASan, without a leak, fitted between -3.9 and +7.9 (resident) and -1.7 and +3.4 (heap); the
# bounds are three and two and a half times the largest. A leak of one 1024 x 768 picture (3 MiB)
# every 22 s of play, or of 2.3 KiB every frame, passes the heap's bound.
MEMORY_SLOPE_MIB_PER_MINUTE = 24.0
HEAP_SLOPE_MIB_PER_MINUTE = 8.0


class Finding:
    def __init__(self, kind, text, time=None):
        self.kind = kind
        self.text = text
        self.time = time
        self.known = None  # the reason, when it is on the known list

    def line(self):
        at = "" if self.time is None else " (at %.3f s)" % self.time
        return "%s: %s%s" % (self.kind, self.text, at)

    def __repr__(self):
        return "Finding(%r, %r)" % (self.kind, self.text)


def parse_events(text):
    """(time, kind, details) per line; lines that are not events are left out."""
    out = []
    for raw in text.splitlines():
        parts = raw.split(" ", 2)
        if len(parts) < 2:
            continue
        try:
            t = float(parts[0])
        except ValueError:
            continue
        out.append((t, parts[1], parts[2] if len(parts) > 2 else ""))
    return out


_PLAY = re.compile(r'play (\d+) "(.*)"( loop)?\Z')
_STOP = re.compile(r"stop (\d+)\Z")


def check_sounds(events):
    findings = []
    scenes = []  # (time, name) of every `scene` line so far
    loops = {}  # id -> (time, file, index of the owning scene in `scenes`)
    stopalls = []
    for t, kind, details in events:
        if kind == "scene":
            # Loops asked for in the frames before this line are the incoming scene's own.
            for lid, (lt, f, owner) in loops.items():
                if owner == len(scenes) - 1 and lt > t - INCOMING_FRAMES * FRAME:
                    loops[lid] = (lt, f, len(scenes))
            scenes.append((t, details))
            for lid, (lt, f, owner) in sorted(loops.items()):
                if owner < len(scenes) - 1:
                    findings.append(Finding(
                        "loop-carried",
                        '%s started "%s" (sound %s) and it still plays in %s'
                        % (scenes[owner][1] if owner >= 0 else "the start", f, lid, details), t))
                    loops[lid] = (lt, f, len(scenes) - 1)  # said once
        elif kind == "sfx":
            m = _PLAY.match(details)
            if m and m.group(3):
                loops[m.group(1)] = (t, m.group(2), len(scenes) - 1)
            elif details == "stopall":
                loops.clear()
                stopalls.append(t)
            else:
                m = _STOP.match(details)
                if m:
                    loops.pop(m.group(1), None)
        elif kind == "left":
            name, _, rest = details.partition(" ")
            what, _, args = rest.partition(" ")
            # The scene was left when the scene after it came. In the first frame of the fade the
            # incoming scene's line is not written yet: the latest line is still the left one's.
            if scenes and scenes[-1][1] != name:
                left_at = scenes[-1][0]
            else:
                left_at = t
            if what == "sfx":
                m = _PLAY.match(args)
                if m:
                    # The scene's own sound, not a second loop of the incoming scene.
                    loops.pop(m.group(1), None)
                    since = left_at - INCOMING_FRAMES * FRAME
                    if any(s >= since for s in stopalls):
                        findings.append(Finding(
                            "sound-after-leave",
                            '%s played "%s" after it was left and sounds were stopped'
                            % (name, m.group(2)), t))
            elif what == "host":
                findings.append(Finding(
                    "host-after-leave", "%s called the host (%s) after it was left" % (name, args), t))
    return findings


def check_log(events):
    findings = []
    for t, kind, details in events:
        if kind == "log" and not any(p.match(details) for p in _NORMAL):
            findings.append(Finding("log", "unexpected log line: %s" % details, t))
    return findings


_MEMORY = re.compile(r"(\d+)(?: heap (\d+))?\Z")


def memory_samples(events):
    """(time, group, resident bytes, heap bytes or None) of every memory sample taken while a scene
    had settled; the group is the scene and how many scenes had been seen."""
    out = []
    scene, since, seen = None, 0.0, set()
    for t, kind, details in events:
        if kind == "scene":
            scene, since = details, t
            seen.add(details)
        elif kind == "memory":
            m = _MEMORY.match(details)
            if m and t >= MEMORY_WARMUP_SECONDS and t - since >= MEMORY_SETTLE_SECONDS:
                heap = int(m.group(2)) if m.group(2) else None
                out.append((t, (scene, len(seen)), int(m.group(1)), heap))
    return out


def group_slope(samples):
    """Least-squares slope of (time, group, value) with one level per group; 0 without spread."""
    by_group = {}
    for t, group, v in samples:
        by_group.setdefault(group, []).append((t, v))
    num = den = 0.0
    for points in by_group.values():
        mt = sum(t for t, _ in points) / len(points)
        mv = sum(v for _, v in points) / len(points)
        num += sum((t - mt) * (v - mv) for t, v in points)
        den += sum((t - mt) ** 2 for t, _ in points)
    return num / den if den > 0 else 0.0


def check_memory(events, slope_limit=MEMORY_SLOPE_MIB_PER_MINUTE,
                 heap_limit=HEAP_SLOPE_MIB_PER_MINUTE):
    samples = memory_samples(events)
    if len(samples) < 3 or samples[-1][0] - samples[0][0] < MEMORY_MIN_SPAN_SECONDS:
        return [], None
    mib = 1 << 20
    per_minute = 60.0 / mib
    resident = group_slope([(t, g, r) for t, g, r, _ in samples]) * per_minute
    summary = {
        "first_mib": samples[0][2] / mib,
        "peak_mib": max(s[2] for s in samples) / mib,
        "last_mib": samples[-1][2] / mib,
        "slope_mib_per_minute": resident,
        "heap_slope_mib_per_minute": None,
        "samples": len(samples),
    }
    findings = []
    if resident > slope_limit:
        findings.append(Finding(
            "memory",
            "resident memory grew %.1f MiB per minute of game time (%.0f MiB to %.0f MiB over the "
            "run; at most %.1f allowed)"
            % (resident, samples[0][2] / mib, samples[-1][2] / mib, slope_limit), samples[-1][0]))
    if all(s[3] is not None for s in samples):
        heap = group_slope([(t, g, h) for t, g, _, h in samples]) * per_minute
        summary["heap_slope_mib_per_minute"] = heap
        if heap > heap_limit:
            findings.append(Finding(
                "memory",
                "the heap in use grew %.2f MiB per minute of game time (%.0f MiB to %.0f MiB over "
                "the run; at most %.1f allowed)"
                % (heap, samples[0][3] / mib, samples[-1][3] / mib, heap_limit), samples[-1][0]))
    return findings, summary


FLASH_LIMIT = 3.0


def check_flashes(report_text):
    """The scenes of a flash report whose worst second has more than three flashes."""
    findings = []
    for line in report_text.splitlines():
        words = line.split()
        if not words or words[0].startswith("#") or len(words) < 5:
            continue
        scene, general, general_at, red, red_at = words[0], float(words[1]), float(words[2]), \
            float(words[3]), float(words[4])
        if general > FLASH_LIMIT:
            findings.append(Finding("flash", "%s flashes %.1f times in the second ending at %.3f s"
                                    % (scene, general, general_at), general_at))
        if red > FLASH_LIMIT:
            findings.append(Finding("flash", "%s flashes red %.1f times in the second ending at %.3f s"
                                    % (scene, red, red_at), red_at))
    return findings


def check_run(events_text, stderr_text, exit_code, timed_out, expect_seconds,
              memory_slope_limit=MEMORY_SLOPE_MIB_PER_MINUTE, heap_slope_limit=HEAP_SLOPE_MIB_PER_MINUTE,
              flash_text=""):
    """Every finding of one run, and a summary (scenes visited, memory)."""
    events = parse_events(events_text)
    findings = []
    if timed_out:
        findings.append(Finding("hang", "the run did not end inside its wall-clock limit"))
    marks = [line for line in stderr_text.splitlines() if any(m in line for m in SANITIZER_MARKS)]
    if marks:
        findings.append(Finding("sanitizer", marks[0].strip()))
    if not timed_out and exit_code != 0:
        tail = [line for line in stderr_text.splitlines() if line.strip()][-1:]
        findings.append(Finding("exit", "the run ended with code %s%s"
                                % (exit_code, (": " + tail[0].strip()) if tail else "")))
    last = events[-1][0] if events else 0.0
    if not timed_out and exit_code == 0 and expect_seconds and last < expect_seconds - 1.0:
        findings.append(Finding("hang", "the events stop at %.1f s of the script's %.1f s"
                                % (last, expect_seconds)))
    findings += check_sounds(events)
    findings += check_log(events)
    mem_findings, mem = check_memory(events, memory_slope_limit, heap_slope_limit)
    findings += mem_findings
    findings += check_flashes(flash_text)
    visits = {}
    for _, kind, details in events:
        if kind == "scene":
            visits[details] = visits.get(details, 0) + 1
    return findings, {"visits": visits, "memory": mem, "game_seconds": last}


def read_known(path):
    """The known findings: `KIND<TAB or spaces>REGEX  # why`; blank lines and # lines are skipped."""
    known = []
    with open(path, encoding="utf-8") as f:
        for raw in f:
            line = raw.strip()
            if not line or line.startswith("#"):
                continue
            why = ""
            if " # " in line:
                line, why = line.split(" # ", 1)
            kind, _, pattern = line.strip().partition(" ")
            known.append((kind, re.compile(pattern.strip()), why.strip()))
    return known


def mark_known(findings, known):
    for f in findings:
        for kind, pattern, why in known:
            if f.kind == kind and pattern.search(f.text):
                f.known = why or "on the known list"
                break
    return findings


def main(argv=None):
    ap = argparse.ArgumentParser(description="Checks one soak run (or any runner run).")
    ap.add_argument("events", help="the run's events file")
    ap.add_argument("--stderr", help="the run's standard error", default=None)
    ap.add_argument("--exit-code", type=int, default=0)
    ap.add_argument("--timed-out", action="store_true")
    ap.add_argument("--seconds", type=float, default=0, help="the script's game time")
    ap.add_argument("--known", help="the known findings file")
    ap.add_argument("--flash", help="the run's flash report", default=None)
    ap.add_argument("--json", action="store_true", help="print the findings as JSON")
    args = ap.parse_args(argv)
    with open(args.events, encoding="utf-8", errors="replace") as f:
        events_text = f.read()
    stderr_text = ""
    if args.stderr:
        with open(args.stderr, encoding="utf-8", errors="replace") as f:
            stderr_text = f.read()
    flash_text = ""
    if args.flash:
        with open(args.flash, encoding="utf-8", errors="replace") as f:
            flash_text = f.read()
    findings, summary = check_run(events_text, stderr_text, args.exit_code, args.timed_out,
                                  args.seconds, flash_text=flash_text)
    if args.known:
        mark_known(findings, read_known(args.known))
    if args.json:
        print(json.dumps({"findings": [{"kind": f.kind, "text": f.text, "time": f.time,
                                        "known": f.known} for f in findings],
                          "summary": summary}, indent=1))
    else:
        for f in findings:
            print(f.line() + ("  [known: %s]" % f.known if f.known else ""))
    return 1 if any(not f.known for f in findings) else 0


if __name__ == "__main__":
    sys.exit(main())
