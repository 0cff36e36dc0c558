#!/usr/bin/python3
"""Screenshots of every step of every scene's whole play (bench/full_plays.txt), and the comparison
of two such sets: a change to how frames are drawn must leave the picture as it was.

    compare_plays.py take EXE OUT [--assets DIR] [--only NAME]
        plays each whole play with EXE, headless, a screenshot after every line of its script,
        into OUT/NAME/NNN.png
    compare_plays.py compare BEFORE AFTER [--max LEVELS]
        compares the two sets picture by picture: every channel of every pixel within LEVELS
        (3) of before; prints the worst pictures and exits 1 when one is off or missing
    compare_plays.py sheet BEFORE AFTER OUT.png [--only NAME/NNN ...] [--max LEVELS]
        one contact sheet of before | after pairs, side by side with their names: the given steps,
        or every step that differs by more than LEVELS

For a change: take the shots with a build from before it (keep a copy of its executable and its
generated assets), take them again with the new build, compare.
"""
import argparse
import os
import subprocess
import sys
import tempfile

import cairo

SOURCE = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


def plays():
    out = []
    with open(os.path.join(SOURCE, "bench", "full_plays.txt")) as f:
        for line in f:
            line = line.strip()
            if not line or line.startswith("#"):
                continue
            name, script, start = line.split()[:3]
            out.append((name, os.path.join(SOURCE, script), start))
    return out


def with_a_shot_after_every_step(script, shots):
    lines, n = [], 0
    with open(script) as f:
        for line in f:
            lines.append(line.rstrip("\n"))
            command = line.split("#", 1)[0].strip()
            if not command or command.startswith("screenshot") or command.startswith("expect-scene"):
                continue
            lines.append("screenshot %s" % os.path.join(shots, "%03d.png" % n))
            n += 1
    return "\n".join(lines) + "\n"


def take(args):
    for name, script, start in plays():
        if args.only and name != args.only:
            continue
        shots = os.path.abspath(os.path.join(args.out, name))
        os.makedirs(shots, exist_ok=True)
        with tempfile.TemporaryDirectory(prefix="sorvella-shots-") as work:
            stepped = os.path.join(work, "play.txt")
            with open(stepped, "w") as f:
                f.write(with_a_shot_after_every_step(script, shots))
            cmd = [os.path.abspath(args.exe), "--headless", "--script", stepped, "--data-dir", os.path.join(work, "data"),
                   "--events", os.path.join(work, "events.txt")]
            if start != "-":
                cmd += ["--start", start]
            if args.assets:
                cmd += ["--assets", args.assets]
            rc = subprocess.call(cmd, cwd=work)
            if rc != 0:
                print("%s: the play stopped (exit %d)" % (name, rc), file=sys.stderr)
                with open(os.path.join(work, "events.txt")) as e:
                    sys.stderr.write("".join(e.readlines()[-5:]))
                return 1
        print("%s: %d screenshots" % (name, len(os.listdir(shots))))
    return 0


def pixels(path):
    s = cairo.ImageSurface.create_from_png(path)
    return s.get_width(), s.get_height(), s.get_stride(), bytes(s.get_data())


def worst_difference(a, b):
    wa, ha, stride, pa = a
    wb, hb, _, pb = b
    if (wa, ha) != (wb, hb):
        return 256
    worst = 0
    for y in range(ha):
        row_a, row_b = pa[y * stride:y * stride + wa * 4], pb[y * stride:y * stride + wa * 4]
        if row_a == row_b:
            continue
        worst = max(worst, max(abs(x - z) for x, z in zip(row_a, row_b)))
    return worst


def compare(args):
    bad, checked, worst = [], 0, []
    for name in sorted(os.listdir(args.before)):
        before_dir, after_dir = os.path.join(args.before, name), os.path.join(args.after, name)
        for shot in sorted(os.listdir(before_dir)):
            after = os.path.join(after_dir, shot)
            if not os.path.exists(after):
                bad.append("%s/%s: missing" % (name, shot))
                continue
            d = worst_difference(pixels(os.path.join(before_dir, shot)), pixels(after))
            checked += 1
            worst.append((d, "%s/%s" % (name, shot)))
            if d > args.max:
                bad.append("%s/%s: %d levels off" % (name, shot, d))
    worst.sort(reverse=True)
    print("%d screenshots compared; the most different: %s" %
          (checked, ", ".join("%s %d" % (n, d) for d, n in worst[:5])))
    for line in bad:
        print(line)
    return 1 if bad or checked == 0 else 0


SHEET_W = 480      # each picture's width on the sheet; its height keeps the picture's shape
LABEL_H = 22


def sheet(args):
    wanted = []
    if args.only:
        wanted = list(args.only)
    else:
        for name in sorted(os.listdir(args.before)):
            for shot in sorted(os.listdir(os.path.join(args.before, name))):
                after = os.path.join(args.after, name, shot)
                if os.path.exists(after) and worst_difference(
                        pixels(os.path.join(args.before, name, shot)), pixels(after)) > args.max:
                    wanted.append("%s/%s" % (name, shot.rsplit(".", 1)[0]))
    if not wanted:
        print("no step differs: no sheet written")
        return 1
    first = cairo.ImageSurface.create_from_png(os.path.join(args.before, wanted[0] + ".png"))
    scale = SHEET_W / first.get_width()
    cell_h = int(first.get_height() * scale) + LABEL_H
    W, H = 2 * SHEET_W + 30, len(wanted) * (cell_h + 10) + 10
    surf = cairo.ImageSurface(cairo.FORMAT_RGB24, W, H)
    ctx = cairo.Context(surf)
    ctx.set_source_rgb(0.93, 0.94, 0.96)
    ctx.paint()
    ctx.select_font_face("sans-serif")
    ctx.set_font_size(14)
    for row, step in enumerate(wanted):
        y = 10 + row * (cell_h + 10)
        for col, (folder, label) in enumerate(((args.before, "before"), (args.after, "after"))):
            x = 10 + col * (SHEET_W + 10)
            ctx.set_source_rgb(0.2, 0.2, 0.25)
            ctx.move_to(x, y + 15)
            ctx.show_text("%s  %s" % (step, label))
            path = os.path.join(folder, step + ".png")
            if not os.path.exists(path):
                continue
            img = cairo.ImageSurface.create_from_png(path)
            ctx.save()
            ctx.translate(x, y + LABEL_H)
            ctx.scale(SHEET_W / img.get_width(), SHEET_W / img.get_width())
            ctx.set_source_surface(img, 0, 0)
            ctx.paint()
            ctx.restore()
    surf.write_to_png(args.out)
    print("%s: %d pairs" % (args.out, len(wanted)))
    return 0


def main():
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    sub = p.add_subparsers(dest="what", required=True)
    t = sub.add_parser("take")
    t.add_argument("exe")
    t.add_argument("out")
    t.add_argument("--assets")
    t.add_argument("--only")
    c = sub.add_parser("compare")
    c.add_argument("before")
    c.add_argument("after")
    c.add_argument("--max", type=int, default=3)
    s = sub.add_parser("sheet")
    s.add_argument("before")
    s.add_argument("after")
    s.add_argument("out")
    s.add_argument("--only", nargs="*")
    s.add_argument("--max", type=int, default=3)
    args = p.parse_args()
    return {"take": take, "compare": compare, "sheet": sheet}[args.what](args)


if __name__ == "__main__":
    sys.exit(main())
