"""Drawings of bathroom things shared by the bath, the beach spa and the pool: bottles, a
shower, a hair dryer, a tap, brushes, a clock, flowers, petals, drops and markers."""
import math
import random
import cairo
from . import style as S


def bottle(ctx, cx, cy, w, h, color, cap='white', label=None, tilt=0.0):
    """A rounded bottle, bottom at cy + h/2."""
    ctx.save()
    ctx.translate(cx, cy)
    ctx.rotate(tilt)
    neck_w = w * 0.36
    S.rrect(ctx, -w / 2, -h * 0.22, w, h * 0.72, w * 0.32)
    ctx.move_to(-w * 0.42, -h * 0.12)
    ctx.curve_to(-w * 0.42, -h * 0.3, -neck_w / 2, -h * 0.3, -neck_w / 2, -h * 0.36)
    ctx.line_to(neck_w / 2, -h * 0.36)
    ctx.curve_to(neck_w / 2, -h * 0.3, w * 0.42, -h * 0.3, w * 0.42, -h * 0.12)
    ctx.close_path()
    S.paint(ctx, color, lw=max(2, w * 0.04), light=0.35)
    S.rrect(ctx, -neck_w * 0.62, -h * 0.5, neck_w * 1.24, h * 0.16, neck_w * 0.25)
    S.paint(ctx, cap, lw=max(2, w * 0.04), line=S.darker(color, 0.35), light=0.3)
    if label:
        S.rrect(ctx, -w * 0.34, h * 0.0, w * 0.68, h * 0.3, w * 0.12)
        S.paint(ctx, 'white', lw=max(1.5, w * 0.025), line=S.darker(color, 0.25), light=0.0)
        label(ctx, 0, h * 0.15, w * 0.2)
    S.shine(ctx, -w * 0.24, -h * 0.02, w * 0.08, h * 0.2, 0.6)
    ctx.restore()


def shower_head(ctx, hx, hy, r, angle, hose_to=None, color='chrome'):
    """A hand shower: round head of radius r at (hx, hy), nozzle face turned towards angle
    (radians, picture space), handle behind it and an optional hose to hose_to."""
    ax, ay = math.cos(angle), math.sin(angle)
    # handle runs away from the nozzle direction
    hx2, hy2 = hx - ax * r * 2.4 + ay * r * 0.2, hy - ay * r * 2.4 - ax * r * 0.2
    if hose_to:
        ctx.move_to(hx2, hy2)
        ctx.curve_to(hx2 - ax * r * 2, hy2 - ay * r * 2 + r * 3, hose_to[0] + r * 2, hose_to[1] - r * 2, *hose_to)
        S.stroke(ctx, S.darker('steel', 0.25), r * 0.42)
        ctx.move_to(hx2, hy2)
        ctx.curve_to(hx2 - ax * r * 2, hy2 - ay * r * 2 + r * 3, hose_to[0] + r * 2, hose_to[1] - r * 2, *hose_to)
        S.stroke(ctx, 'steel', r * 0.3)
    ctx.move_to(hx - ax * r * 0.5, hy - ay * r * 0.5)
    ctx.line_to(hx2, hy2)
    S.stroke(ctx, S.darker(color, 0.3), r * 0.62)
    ctx.move_to(hx - ax * r * 0.5, hy - ay * r * 0.5)
    ctx.line_to(hx2, hy2)
    S.stroke(ctx, color, r * 0.5)
    ctx.save()
    ctx.translate(hx, hy)
    ctx.rotate(angle)
    S.ellipse(ctx, 0, 0, r * 0.55, r)
    S.paint(ctx, color, lw=max(2, r * 0.1), line=S.darker(color, 0.35), light=0.4)
    S.ellipse(ctx, r * 0.2, 0, r * 0.32, r * 0.8)
    S.paint(ctx, S.hexc('#8FD8FF'), lw=max(1.5, r * 0.06), light=0.3)
    for i in range(-2, 3):
        for j in range(-1, 2):
            S.circle(ctx, r * 0.22 + j * r * 0.08, i * r * 0.25, r * 0.05)
            S.flat(ctx, S.hexc('#3F8FC0'))
    ctx.restore()


def dryer(ctx, cx, cy, s, color='pink', facing=1):
    """A hair dryer: body centred on (cx, cy), nozzle towards facing (+1 right), handle down."""
    f = facing
    ctx.save()
    ctx.translate(cx, cy)
    ctx.scale(f, 1)
    S.rrect(ctx, -s * 0.12, s * 0.1, s * 0.3, s * 0.75, s * 0.12)
    S.paint(ctx, S.darker(color, 0.1), lw=max(2, s * 0.03), light=0.3)
    S.rrect(ctx, s * 0.35, -s * 0.2, s * 0.3, s * 0.4, s * 0.08)
    S.paint(ctx, 'steel', lw=max(2, s * 0.03), light=0.4)
    S.ellipse(ctx, 0, 0, s * 0.42, s * 0.32)
    S.paint(ctx, color, lw=max(2, s * 0.03), light=0.4)
    S.circle(ctx, -s * 0.12, 0, s * 0.17)
    S.paint(ctx, 'white', lw=max(1.5, s * 0.02), line=S.darker(color, 0.3), light=0.1)
    for i in range(3):
        S.circle(ctx, -s * 0.12, 0, s * (0.04 + 0.045 * i))
        S.stroke(ctx, S.lighter(color, 0.1), max(1, s * 0.015))
    S.shine(ctx, s * 0.05, -s * 0.17, s * 0.2, s * 0.06, 0.6)
    ctx.restore()


def tap(ctx, cx, cy, s, color='chrome', on=False):
    """A bath tap: spout pointing right, cross handle on top."""
    S.rrect(ctx, cx - s * 0.5, cy - s * 0.15, s * 0.35, s * 0.5, s * 0.08)
    S.paint(ctx, color, lw=max(2, s * 0.03), line=S.darker('steel', 0.3), light=0.4)
    ctx.move_to(cx - s * 0.3, cy - s * 0.05)
    ctx.curve_to(cx + s * 0.2, cy - s * 0.35, cx + s * 0.55, cy - s * 0.2, cx + s * 0.55, cy + s * 0.15)
    S.stroke(ctx, S.darker('steel', 0.3), s * 0.2)
    ctx.move_to(cx - s * 0.3, cy - s * 0.05)
    ctx.curve_to(cx + s * 0.2, cy - s * 0.35, cx + s * 0.55, cy - s * 0.2, cx + s * 0.55, cy + s * 0.15)
    S.stroke(ctx, color, s * 0.15)
    S.rrect(ctx, cx + s * 0.47, cy + s * 0.12, s * 0.16, s * 0.1, s * 0.03)
    S.paint(ctx, 'steel', lw=2)
    # handle
    S.rrect(ctx, cx - s * 0.36, cy - s * 0.34, s * 0.08, s * 0.2, s * 0.03)
    S.paint(ctx, color, lw=2, line=S.darker('steel', 0.3))
    ang = 0.6 if on else 0.0
    ctx.save()
    ctx.translate(cx - s * 0.32, cy - s * 0.36)
    ctx.rotate(ang)
    S.rrect(ctx, -s * 0.25, -s * 0.06, s * 0.5, s * 0.12, s * 0.06)
    S.paint(ctx, 'rose' if not on else 'mint', lw=2, light=0.4)
    S.circle(ctx, 0, 0, s * 0.09)
    S.paint(ctx, 'white', lw=2, line=S.darker('steel', 0.3))
    ctx.restore()


def brush(ctx, x0, y0, x1, y1, w, handle='pink', bristle='cream', tip=None):
    """A brush from the end of its handle (x0, y0) to its bristles' tip (x1, y1)."""
    ang = math.atan2(y1 - y0, x1 - x0)
    L = math.hypot(x1 - x0, y1 - y0)
    ctx.save()
    ctx.translate(x0, y0)
    ctx.rotate(ang)
    S.rrect(ctx, 0, -w * 0.22, L * 0.62, w * 0.44, w * 0.22)
    S.paint(ctx, handle, lw=max(2, w * 0.08), light=0.4)
    S.rrect(ctx, L * 0.58, -w * 0.3, L * 0.12, w * 0.6, w * 0.08)
    S.paint(ctx, 'gold', lw=max(2, w * 0.06))
    ctx.move_to(L * 0.69, -w * 0.3)
    ctx.curve_to(L * 0.85, -w * 0.45, L * 0.95, -w * 0.15, L, 0)
    ctx.curve_to(L * 0.95, w * 0.15, L * 0.85, w * 0.45, L * 0.69, w * 0.3)
    ctx.close_path()
    S.paint(ctx, bristle, lw=max(2, w * 0.06), light=0.2)
    if tip:
        ctx.move_to(L * 0.84, -w * 0.25)
        ctx.curve_to(L * 0.93, -w * 0.12, L * 0.98, 0, L, 0)
        ctx.curve_to(L * 0.96, w * 0.12, L * 0.9, w * 0.22, L * 0.82, w * 0.26)
        ctx.close_path()
        S.flat(ctx, tip)
    ctx.restore()


def jar(ctx, cx, cy, w, h, color, lid='white', cream=None):
    S.rrect(ctx, cx - w / 2, cy - h * 0.2, w, h * 0.7, w * 0.18)
    S.paint(ctx, color, lw=max(2, w * 0.04), light=0.35)
    if cream:
        S.ellipse(ctx, cx, cy - h * 0.22, w * 0.44, h * 0.12)
        S.paint(ctx, cream, lw=2, light=0.4)
        ctx.move_to(cx - w * 0.1, cy - h * 0.3)
        ctx.curve_to(cx, cy - h * 0.5, cx + w * 0.1, cy - h * 0.38, cx + w * 0.02, cy - h * 0.28)
        S.stroke(ctx, cream, w * 0.12)
    else:
        S.rrect(ctx, cx - w * 0.54, cy - h * 0.42, w * 1.08, h * 0.26, w * 0.1)
        S.paint(ctx, lid, lw=max(2, w * 0.04), line=S.darker(color, 0.35), light=0.3)
    S.rrect(ctx, cx - w * 0.3, cy + h * 0.0, w * 0.6, h * 0.26, w * 0.1)
    S.paint(ctx, 'white', lw=1.5, line=S.darker(color, 0.2), light=0.0)
    S.heart(ctx, cx, cy + h * 0.13, w * 0.1)
    S.flat(ctx, 'rose')
    S.shine(ctx, cx - w * 0.3, cy + h * 0.05, w * 0.06, h * 0.15, 0.6)


def rose(ctx, cx, cy, r, color='rose'):
    """A rose seen from above: spiralling petals."""
    for i in range(5):
        a = i * 2 * math.pi / 5 + 0.3
        S.ellipse(ctx, cx + math.cos(a) * r * 0.55, cy + math.sin(a) * r * 0.55, r * 0.55, r * 0.48)
    S.paint(ctx, color, lw=max(1.5, r * 0.08), light=0.3)
    for i in range(3):
        a = i * 2 * math.pi / 3
        S.ellipse(ctx, cx + math.cos(a) * r * 0.22, cy + math.sin(a) * r * 0.22, r * 0.32, r * 0.28)
    S.paint(ctx, S.lighter(color, 0.15), lw=max(1.5, r * 0.06), light=0.3)
    ctx.new_sub_path()
    ctx.arc(cx, cy, r * 0.16, 0, 4.5)
    S.stroke(ctx, S.darker(color, 0.3), max(1.2, r * 0.06))


def petal(ctx, cx, cy, r, ang, color='rose'):
    ctx.save()
    ctx.translate(cx, cy)
    ctx.rotate(ang)
    ctx.move_to(0, -r)
    ctx.curve_to(r * 0.9, -r * 0.8, r * 0.7, r * 0.6, 0, r)
    ctx.curve_to(-r * 0.7, r * 0.6, -r * 0.9, -r * 0.8, 0, -r)
    ctx.close_path()
    S.paint(ctx, color, lw=max(1.2, r * 0.1), light=0.4)
    ctx.restore()


def marker_ring(ctx, cx, cy, r, color='yellow'):
    """The pulsing 'here!' marker: a glowing ring with a star."""
    S.circle(ctx, cx, cy, r)
    g = cairo.RadialGradient(cx, cy, r * 0.5, cx, cy, r)
    c = S.rgba(color)
    g.add_color_stop_rgba(0, c[0], c[1], c[2], 0.0)
    g.add_color_stop_rgba(0.75, c[0], c[1], c[2], 0.55)
    g.add_color_stop_rgba(1, c[0], c[1], c[2], 0.0)
    ctx.set_source(g)
    ctx.fill()
    S.circle(ctx, cx, cy, r * 0.72)
    S.stroke(ctx, 'white', r * 0.09)
    S.circle(ctx, cx, cy, r * 0.72)
    S.stroke(ctx, color, r * 0.05)
    S.star(ctx, cx, cy, r * 0.32, r * 0.14, 5, round_=0.3)
    S.paint(ctx, color, lw=max(2, r * 0.04), line='white', light=0.4)


def rub_arrows(ctx, cx, cy, r, color='rose'):
    """Two curved arrows chasing each other: 'rub here'."""
    for k in range(2):
        a0 = k * math.pi + 0.3
        a1 = a0 + math.pi - 0.7
        ctx.new_sub_path()
        ctx.arc(cx, cy, r * 0.7, a0, a1)
        S.stroke(ctx, 'white', r * 0.26)
        ctx.new_sub_path()
        ctx.arc(cx, cy, r * 0.7, a0, a1)
        S.stroke(ctx, color, r * 0.16)
        hx, hy = cx + math.cos(a1) * r * 0.7, cy + math.sin(a1) * r * 0.7
        tx, ty = -math.sin(a1), math.cos(a1)
        nx, ny = math.cos(a1), math.sin(a1)
        S.poly(ctx, [(hx + tx * r * 0.32, hy + ty * r * 0.32), (hx + nx * r * 0.25, hy + ny * r * 0.25),
                     (hx - nx * r * 0.25, hy - ny * r * 0.25)])
        S.paint(ctx, color, lw=max(2, r * 0.06), line='white')
    S.sparkle(ctx, cx, cy, r * 0.25, 'yellow')


def tray(ctx, cx, cy, w, h, tilt=0.0, flowers=True):
    """A little basket tray heaped with flowers."""
    ctx.save()
    ctx.translate(cx, cy)
    ctx.rotate(tilt)
    if flowers:
        from .scenery import flower
        for i, (fx, fy, fc) in enumerate(((-0.28, -0.18, 'pink'), (0.0, -0.26, 'rose'), (0.28, -0.16, 'yellow'),
                                          (-0.12, -0.06, 'lavender'), (0.16, -0.04, 'pink'))):
            flower(ctx, fx * w, fy * h, h * 0.2, fc)
    ctx.move_to(-w / 2, -h * 0.05)
    ctx.line_to(w / 2, -h * 0.05)
    ctx.line_to(w * 0.4, h * 0.42)
    ctx.line_to(-w * 0.4, h * 0.42)
    ctx.close_path()
    S.paint(ctx, 'wood', lw=max(2, w * 0.02), line='wood_dark', light=0.35)
    for i in range(1, 6):
        x = -w * 0.45 + i * w * 0.15
        ctx.move_to(x, -h * 0.03)
        ctx.line_to(x * 0.88, h * 0.4)
        S.stroke(ctx, 'wood_dark', max(1.5, w * 0.012), 0.6)
    S.rrect(ctx, -w * 0.52, -h * 0.12, w * 1.04, h * 0.14, h * 0.07)
    S.paint(ctx, 'wood', lw=max(2, w * 0.02), line='wood_dark', light=0.4)
    ctx.restore()


def clock(ctx, cx, cy, r):
    S.circle(ctx, cx, cy, r)
    S.paint(ctx, 'sky', lw=max(2, r * 0.06), light=0.4)
    S.circle(ctx, cx, cy, r * 0.82)
    S.paint(ctx, 'white', lw=max(1.5, r * 0.03), line=S.hexc('#8FB8D8'), light=0.0)
    for i in range(12):
        a = i * math.pi / 6
        r0 = r * (0.62 if i % 3 == 0 else 0.68)
        ctx.move_to(cx + math.cos(a) * r0, cy + math.sin(a) * r0)
        ctx.line_to(cx + math.cos(a) * r * 0.74, cy + math.sin(a) * r * 0.74)
        S.stroke(ctx, 'ink', max(1.5, r * (0.05 if i % 3 == 0 else 0.03)))
    for s in (-1, 1):
        S.circle(ctx, cx + s * r * 0.62, cy - r * 0.9, r * 0.22)
        S.paint(ctx, 'rose', lw=2)
