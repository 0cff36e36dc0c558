"""The monkey: a seeded random play for the runner, written as a script.

A child does not follow a path: it taps and drags anywhere, rubs, presses back, leaves the game and
comes back. The script mixes plain touches at random points with the runner's node commands
(`tap-node`, `drag-node`, `rub-node`), which the runner resolves against the running scene's node
tree, so the play leans towards tools, buttons and targets of whatever scene shows, however the
scenes grow. Every `memory` line samples the resident memory into the events stream.

The script is the whole play: the same script and seed give the same run, so a failing seed's
script reproduces it.
"""

import math
import random

FRAME = 1.0 / 60
# The design screen (origin bottom-left).
WIDTH, HEIGHT = 1024, 768
# Seconds of game time between two memory samples.
MEMORY_EVERY = 10.0

# What the monkey does, and how often (relative weights).
ACTIONS = [
    ("tap_node", 30),
    ("rub_node", 12),
    ("drag_node", 10),
    ("tap_anywhere", 10),
    ("drag_anywhere", 5),
    ("rub_anywhere", 4),
    ("hold", 4),
    ("wait_short", 12),
    ("wait_long", 3),
    ("back", 4),
    ("leave_and_return", 1.5),
    ("squeeze", 1.5),
    ("ad_notice", 1),
]

# Squeezes the host sends: the banner's usual values and the full height back, now and then an odd
# one (the game ignores those with a log line and keeps the squeeze it had).
SQUEEZES = ["89", "-71", "99", "99", "99", "79", "0"]
ODD_SQUEEZES = ["-1", "250", "abc", "", "-51", "-769", "2147483647"]


class Script:
    """Lines and the game time they take (one frame per touch event, as the runner plays them)."""

    def __init__(self):
        self.lines = []
        self.seconds = 0.0

    def add(self, line, frames=0):
        self.lines.append(line)
        self.seconds += frames * FRAME


def _point(rng):
    return rng.randint(0, WIDTH - 1), rng.randint(0, HEIGHT - 1)


def _node(rng):
    # Any whole number picks a node; the runner reduces it by the scene's node count.
    return rng.randrange(1 << 24)


def _wait(rng, lo, hi):
    return round(rng.uniform(lo, hi), 2)


def _frames(seconds):
    # The runner steps a wait as its nearest whole number of frames.
    return int(math.floor(seconds / FRAME + 0.5))


def _act(rng, s, what):
    if what == "tap_node":
        s.add("tap-node %d" % _node(rng), frames=2)
    elif what == "rub_node":
        radius, moves = rng.randint(15, 70), rng.randint(16, 120)
        s.add("rub-node %d %d %d %d" % (_node(rng), _node(rng), radius, moves), frames=moves + 10)
    elif what == "drag_node":
        moves = rng.randint(5, 40)
        s.add("drag-node %d %d %d" % (_node(rng), _node(rng), moves), frames=moves + 2)
    elif what == "tap_anywhere":
        s.add("tap %d %d" % _point(rng), frames=2)
    elif what == "drag_anywhere":
        moves = rng.randint(3, 40)
        s.add("drag %d %d %d %d %d" % (_point(rng) + _point(rng) + (moves,)), frames=moves + 2)
    elif what == "rub_anywhere":
        x, y = _point(rng)
        radius, moves = rng.randint(10, 80), rng.randint(8, 80)
        s.add("rub %d %d %d %d" % (x, y, radius, moves), frames=moves + 1)
        s.add("up %d %d" % (x + radius, y), frames=1)
    elif what == "hold":
        # The finger stays down a while, wanders, and lifts.
        x, y = _point(rng)
        s.add("down %d %d" % (x, y), frames=1)
        if rng.random() < 0.2:  # the game goes away under the finger and comes back
            s.add("background")
            s.add("wait %s" % _wait(rng, 0.1, 2.0))
            s.add("foreground", frames=1)
        for _ in range(rng.randint(1, 3)):
            wait = _wait(rng, 0.1, 1.5)
            s.add("wait %s" % wait, frames=_frames(wait))
            moves = rng.randint(2, 20)
            x, y = _point(rng)
            s.add("moveto %d %d %d" % (x, y, moves), frames=moves)
        s.add("up %d %d" % (x, y), frames=1)
    elif what == "wait_short":
        wait = _wait(rng, 0.05, 1.0)
        s.add("wait %s" % wait, frames=_frames(wait))
    elif what == "wait_long":
        wait = _wait(rng, 2.0, 8.0)
        s.add("wait %s" % wait, frames=_frames(wait))
    elif what == "back":
        s.add("back", frames=1)
        if rng.random() < 0.3:  # a second press before the first one's scene has settled
            s.add("back", frames=1)
    elif what == "leave_and_return":
        wait = _wait(rng, 0.1, 4.0)
        # Game time stands still in the background: only the frame coming back counts.
        s.add("background")
        s.add("wait %s" % wait)
        s.add("foreground", frames=1)
    elif what == "squeeze":
        squeeze = rng.choice(ODD_SQUEEZES if rng.random() < 0.1 else SQUEEZES)
        s.add(("host ScaleMyView %s" % squeeze).rstrip(), frames=1)
    elif what == "ad_notice":
        s.add("host %s" % rng.choice(["isAdColonyAdAvailable", "AdColonyVideoShown"]), frames=1)
    else:
        raise ValueError(what)


def make_script(seed, seconds):
    """The monkey's script for `seed`: about `seconds` of game time, memory sampled throughout."""
    rng = random.Random(seed)
    names = [a for a, _ in ACTIONS]
    weights = [w for _, w in ACTIONS]
    s = Script()
    s.add("# monkey play: seed %d, %g s of game time" % (seed, seconds))
    s.add("left-lines")  # what a scene still does while it fades out, for the checks
    s.add("memory")
    next_sample = MEMORY_EVERY
    while s.seconds < seconds:
        _act(rng, s, rng.choices(names, weights)[0])
        if rng.random() < 0.5:
            wait = _wait(rng, 0.0, 0.6)
            s.add("wait %s" % wait, frames=_frames(wait))
        while s.seconds >= next_sample:
            s.add("memory")
            next_sample += MEMORY_EVERY
    # Let the last scene settle so its timers run out in the open, then the last sample.
    s.add("wait 2", frames=_frames(2))
    s.add("memory")
    return "\n".join(s.lines) + "\n", s.seconds
