"""Round candy buttons and the simple pictograms on them (speaker, note, microphone, gear,
house, camera, globe, arrows, tick, cross). Shared by the menus, the settings panel and the
pop-ups."""
import math
import cairo
from . import style as S


def round_button(ctx, cx, cy, r, color, ring='white'):
    """A glossy round button of radius r: coloured disc, white rim, soft drop shadow."""
    S.circle(ctx, cx + r * 0.04, cy + r * 0.08, r)
    S.flat(ctx, (0.2, 0.1, 0.25, 0.18))
    S.circle(ctx, cx, cy, r)
    S.paint(ctx, 'white', lw=max(1.5, r * 0.05), line=S.darker(color, 0.35), light=0.0, dark=0.1)
    S.circle(ctx, cx, cy, r * 0.84)
    S.paint(ctx, color, lw=max(1.0, r * 0.03), light=0.35, dark=0.18)
    S.shine(ctx, cx - r * 0.25, cy - r * 0.45, r * 0.45, r * 0.22, 0.55)


def pill_button(ctx, x, y, w, h, color):
    S.rrect(ctx, x + h * 0.04, y + h * 0.08, w, h, h / 2)
    S.flat(ctx, (0.2, 0.1, 0.25, 0.18))
    S.rrect(ctx, x, y, w, h, h / 2)
    S.paint(ctx, 'white', lw=max(1.5, h * 0.04), line=S.darker(color, 0.35), light=0.0, dark=0.1)
    m = h * 0.09
    S.rrect(ctx, x + m, y + m, w - 2 * m, h - 2 * m, (h - 2 * m) / 2)
    S.paint(ctx, color, lw=max(1.0, h * 0.025), light=0.35, dark=0.18)
    S.shine(ctx, x + w * 0.4, y + h * 0.28, w * 0.32, h * 0.14, 0.5)


def glyph(ctx, c='white', lw=None, shadow=True):
    """Fills the current path as a white pictogram with a soft shadow."""
    if shadow:
        path = ctx.copy_path()
        ctx.save()
        ctx.translate(0, lw * 0.4 if lw else 2)
        ctx.new_path()
        ctx.append_path(path)
        S.flat(ctx, (0.15, 0.05, 0.2, 0.22))
        ctx.restore()
        ctx.new_path()
        ctx.append_path(path)
    S.flat(ctx, c)


def speaker(ctx, cx, cy, s, waves=True):
    ctx.move_to(cx - s * 0.55, cy - s * 0.22)
    ctx.line_to(cx - s * 0.3, cy - s * 0.22)
    ctx.line_to(cx + s * 0.05, cy - s * 0.52)
    ctx.line_to(cx + s * 0.05, cy + s * 0.52)
    ctx.line_to(cx - s * 0.3, cy + s * 0.22)
    ctx.line_to(cx - s * 0.55, cy + s * 0.22)
    ctx.close_path()
    glyph(ctx, lw=s * 0.1)
    if waves:
        for i, rr in enumerate((0.3, 0.52)):
            ctx.new_sub_path()
            ctx.arc(cx + s * 0.08, cy, s * rr, -0.8, 0.8)
            S.stroke(ctx, 'white', s * 0.1)


def strike(ctx, cx, cy, s):
    """The red slash of a switched-off sound."""
    ctx.move_to(cx - s * 0.6, cy - s * 0.6)
    ctx.line_to(cx + s * 0.6, cy + s * 0.6)
    S.stroke(ctx, 'white', s * 0.26)
    ctx.move_to(cx - s * 0.6, cy - s * 0.6)
    ctx.line_to(cx + s * 0.6, cy + s * 0.6)
    S.stroke(ctx, S.hexc('#E53950'), s * 0.15)


def note(ctx, cx, cy, s):
    ctx.save()
    S.ellipse(ctx, cx - s * 0.28, cy + s * 0.32, s * 0.2, s * 0.15)
    S.ellipse(ctx, cx + s * 0.3, cy + s * 0.22, s * 0.2, s * 0.15)
    glyph(ctx, lw=s * 0.1)
    ctx.move_to(cx - s * 0.1, cy + s * 0.3)
    ctx.line_to(cx - s * 0.1, cy - s * 0.45)
    ctx.line_to(cx + s * 0.48, cy - s * 0.55)
    ctx.line_to(cx + s * 0.48, cy + s * 0.2)
    S.stroke(ctx, 'white', s * 0.11)
    ctx.restore()


def mic(ctx, cx, cy, s):
    S.rrect(ctx, cx - s * 0.18, cy - s * 0.58, s * 0.36, s * 0.66, s * 0.18)
    glyph(ctx, lw=s * 0.1)
    ctx.new_sub_path()
    ctx.arc(cx, cy - s * 0.08, s * 0.32, 0.1, math.pi - 0.1)
    S.stroke(ctx, 'white', s * 0.09)
    ctx.move_to(cx, cy + s * 0.25)
    ctx.line_to(cx, cy + s * 0.45)
    ctx.move_to(cx - s * 0.2, cy + s * 0.47)
    ctx.line_to(cx + s * 0.2, cy + s * 0.47)
    S.stroke(ctx, 'white', s * 0.09)


def gear(ctx, cx, cy, s):
    n = 8
    pts = []
    for i in range(n * 4):
        a = i * 2 * math.pi / (n * 4)
        r = s * (0.55 if (i // 2) % 2 == 0 else 0.42)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    S.poly(ctx, pts)
    S.circle(ctx, cx, cy, s * 0.18)
    ctx.set_fill_rule(cairo.FILL_RULE_EVEN_ODD)
    glyph(ctx, lw=s * 0.1)
    ctx.set_fill_rule(cairo.FILL_RULE_WINDING)


def house(ctx, cx, cy, s):
    S.poly(ctx, [(cx - s * 0.6, cy - s * 0.02), (cx, cy - s * 0.58), (cx + s * 0.6, cy - s * 0.02)])
    S.rrect(ctx, cx - s * 0.4, cy - s * 0.1, s * 0.8, s * 0.6, s * 0.06)
    glyph(ctx, lw=s * 0.1)
    S.rrect(ctx, cx - s * 0.12, cy + s * 0.12, s * 0.24, s * 0.38, s * 0.1)
    S.flat(ctx, S.hexc('#FF9AC0'))


def camera(ctx, cx, cy, s):
    S.rrect(ctx, cx - s * 0.6, cy - s * 0.3, s * 1.2, s * 0.78, s * 0.14)
    S.rrect(ctx, cx - s * 0.22, cy - s * 0.46, s * 0.44, s * 0.24, s * 0.06)
    glyph(ctx, lw=s * 0.1)
    S.circle(ctx, cx, cy + s * 0.08, s * 0.25)
    S.flat(ctx, S.hexc('#5A8FE0'))
    S.circle(ctx, cx - s * 0.06, cy + s * 0.02, s * 0.08)
    S.flat(ctx, 'white', 0.8)


def globe(ctx, cx, cy, s):
    S.circle(ctx, cx, cy, s * 0.55)
    glyph(ctx, lw=s * 0.1)
    ctx.save()
    S.circle(ctx, cx, cy, s * 0.55)
    ctx.clip()
    for dx, dy, rx, ry in ((-0.2, -0.15, 0.22, 0.16), (0.2, 0.1, 0.25, 0.2), (-0.25, 0.3, 0.15, 0.12)):
        S.ellipse(ctx, cx + dx * s, cy + dy * s, rx * s, ry * s)
        S.flat(ctx, S.P['green'])
    ctx.restore()
    S.circle(ctx, cx, cy, s * 0.55)
    S.stroke(ctx, S.hexc('#2E7BC4'), s * 0.05)
    S.ellipse(ctx, cx, cy, s * 0.25, s * 0.55)
    S.stroke(ctx, S.hexc('#2E7BC4', 0.5), s * 0.035)


def arrow(ctx, cx, cy, s, direction=-1):
    d = direction
    pts = [(cx + d * s * 0.55, cy), (cx - d * s * 0.05, cy - s * 0.5), (cx - d * s * 0.05, cy - s * 0.2),
           (cx - d * s * 0.5, cy - s * 0.2), (cx - d * s * 0.5, cy + s * 0.2), (cx - d * s * 0.05, cy + s * 0.2),
           (cx - d * s * 0.05, cy + s * 0.5)]
    S.smooth(ctx, pts, True, 0.12)
    glyph(ctx, lw=s * 0.1)


def tick(ctx, cx, cy, s):
    ctx.move_to(cx - s * 0.45, cy + s * 0.02)
    ctx.line_to(cx - s * 0.12, cy + s * 0.35)
    ctx.line_to(cx + s * 0.5, cy - s * 0.35)
    S.stroke(ctx, (0.15, 0.05, 0.2, 0.22), s * 0.24)
    ctx.move_to(cx - s * 0.45, cy - s * 0.02)
    ctx.line_to(cx - s * 0.12, cy + s * 0.31)
    ctx.line_to(cx + s * 0.5, cy - s * 0.39)
    S.stroke(ctx, 'white', s * 0.22)


def cross(ctx, cx, cy, s):
    for a, b in (((-1, -1), (1, 1)), ((-1, 1), (1, -1))):
        ctx.move_to(cx + a[0] * s * 0.35, cy + a[1] * s * 0.35)
        ctx.line_to(cx + b[0] * s * 0.35, cy + b[1] * s * 0.35)
    S.stroke(ctx, 'white', s * 0.2)


def play(ctx, cx, cy, s):
    S.smooth(ctx, [(cx - s * 0.3, cy - s * 0.5), (cx + s * 0.55, cy), (cx - s * 0.3, cy + s * 0.5)], True, 0.15)
    glyph(ctx, lw=s * 0.1)


def hand(ctx, cx, cy, s, angle=0.0, sleeve='pink'):
    """A cartoon pointing hand, index finger up-left at angle 0 (radians, clockwise)."""
    ctx.save()
    ctx.translate(cx, cy)
    ctx.rotate(angle)
    # sleeve cuff
    S.rrect(ctx, -s * 0.28, s * 0.5, s * 0.56, s * 0.32, s * 0.1)
    S.paint(ctx, sleeve, lw=max(1.0, s * 0.04))
    # palm with fist
    S.rrect(ctx, -s * 0.3, -s * 0.05, s * 0.62, s * 0.62, s * 0.22)
    # index finger
    S.rrect(ctx, -s * 0.27, -s * 0.78, s * 0.2, s * 0.85, s * 0.1)
    S.paint(ctx, 'skin', lw=max(1.0, s * 0.04), line='skin_line', light=0.2)
    for i in range(3):
        ctx.move_to(-s * 0.02 + i * s * 0.1, s * 0.05)
        ctx.line_to(-s * 0.02 + i * s * 0.1, s * 0.22)
        S.stroke(ctx, 'skin_line', max(1.0, s * 0.03), 0.8)
    S.ellipse(ctx, -s * 0.17, -s * 0.66, s * 0.06, s * 0.07)
    S.flat(ctx, 'white', 0.7)
    ctx.restore()
