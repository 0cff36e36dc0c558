"""The resort map: grass, paths, the sea at the top right, and the five places (boutique,
beach, salon, bathtub, pool) with their little animated companions."""
import math
import random
import cairo
from . import style as S
from . import princess as PR
from . import boy as BOY
from . import bathroom as B
from . import scenery as SC
from . import icons as I
from . import cast as C
from . import place
from .place import HeadFrame
from .registry import picture, family

H = 768


def Y(y):
    return H - y


def map_bg(ctx, w, h):
    ctx.rectangle(0, 0, w, h)
    S.vgrad(ctx, 0, h, [(0, S.hexc('#A7E27E')), (1, S.hexc('#8AD46A'))])
    rnd = random.Random(1)
    for i in range(140):
        x, y = rnd.uniform(0, w), rnd.uniform(0, h)
        ctx.move_to(x, y)
        ctx.line_to(x + 3, y - 8)
        ctx.move_to(x + 5, y)
        ctx.line_to(x + 7, y - 6)
        S.stroke(ctx, S.hexc('#6CC056'), 2, 0.7)
    # the sea in the top right, behind a sandy shore
    def shore(x):
        return 60 + 230 * (1 - math.exp(-max(0, x - 560) / 140.0)) * 0 + (x - 560) * 0.0
    ctx.move_to(560, 0)
    ctx.curve_to(600, 120, 640, 200, 760, 250)
    ctx.curve_to(860, 290, 950, 290, w, 300)
    ctx.line_to(w, 0)
    ctx.close_path()
    S.paint(ctx, S.hexc('#F8DFA2'), lw=3, line=S.hexc('#E3B766'), light=0.1)
    ctx.move_to(610, 0)
    ctx.curve_to(640, 90, 690, 150, 780, 190)
    ctx.curve_to(870, 225, 960, 230, w, 236)
    ctx.line_to(w, 0)
    ctx.close_path()
    S.vgrad(ctx, 0, 240, [(0, S.hexc('#39B8E0')), (1, S.hexc('#6FD8F0'))])
    ctx.move_to(610, 0)
    ctx.curve_to(640, 90, 690, 150, 780, 190)
    ctx.curve_to(870, 225, 960, 230, w, 236)
    S.stroke(ctx, 'white', 7, 0.8)
    # sandy paths between the places
    paths = [[(183, Y(227)), (330, Y(330)), (538, Y(439))], [(538, Y(439)), (400, Y(560)), (155, Y(612))],
             [(538, Y(439)), (650, Y(330)), (816, Y(189))], [(538, Y(439)), (640, Y(540)), (698, Y(605))],
             [(183, Y(227)), (500, Y(120)), (816, Y(189))]]
    for pts in paths:
        for width, col in ((44, S.hexc('#E3C27E')), (36, S.hexc('#F6DFA6'))):
            ctx.move_to(*pts[0])
            ctx.curve_to(pts[1][0], pts[1][1], pts[1][0], pts[1][1], *pts[2])
            S.stroke(ctx, col, width)
        for i in range(8):
            t = (i + 0.5) / 8
            x = (1 - t) ** 2 * pts[0][0] + 2 * (1 - t) * t * pts[1][0] + t ** 2 * pts[2][0]
            y = (1 - t) ** 2 * pts[0][1] + 2 * (1 - t) * t * pts[1][1] + t ** 2 * pts[2][1]
            S.ellipse(ctx, x, y, 7, 4)
            S.flat(ctx, S.hexc('#E8C98A'))
    rnd = random.Random(5)
    for i in range(40):
        x, y = rnd.uniform(10, w - 10), rnd.uniform(250, h - 10)
        SC.flower(ctx, x, y, 6, rnd.choice(['pink', 'yellow', 'white', 'lavender']))


def sea_shimmer(ctx, w, h, frame=1):
    ph = (frame - 1) / 5.0 * 2 * math.pi
    rnd = random.Random(3)
    for i in range(18):
        x, y = rnd.uniform(20, w - 20), rnd.uniform(20, h - 20)
        L = rnd.uniform(20, 46)
        dx = 6 * math.sin(ph + i)
        ctx.move_to(x - L / 2 + dx, y)
        ctx.curve_to(x - L / 4 + dx, y - 5, x + L / 4 + dx, y - 5, x + L / 2 + dx, y)
        S.stroke(ctx, 'white', 3, 0.35 + 0.35 * (0.5 + 0.5 * math.sin(ph + i * 1.3)))
    for i in range(8):
        x, y = rnd.uniform(20, w - 20), rnd.uniform(20, h - 20)
        a = 0.5 + 0.5 * math.sin(ph + i * 2.1)
        S.sparkle(ctx, x, y, 4 + 6 * a, 'white', 0.3 + 0.7 * a)


def building(ctx, w, h, wall, roof, sign):
    """A little shop: rounded walls, a scalloped awning, a door and a sign picture."""
    S.rrect(ctx, w * 0.1, h * 0.38, w * 0.8, h * 0.58, 18)
    S.paint(ctx, wall, lw=3.5, light=0.25)
    S.poly(ctx, [(w * 0.04, h * 0.42), (w * 0.5, h * 0.08), (w * 0.96, h * 0.42)])
    S.paint(ctx, roof, lw=3.5, light=0.3)
    # awning
    n = 6
    x0, x1, y = w * 0.12, w * 0.88, h * 0.5
    ctx.move_to(x0, y - 18)
    ctx.line_to(x1, y - 18)
    ctx.line_to(x1, y)
    for i in range(n):
        xa = x1 - i * (x1 - x0) / n
        xb = x1 - (i + 1) * (x1 - x0) / n
        ctx.curve_to(xa, y + 18, xb, y + 18, xb, y)
    ctx.close_path()
    S.paint(ctx, 'white', lw=3, line=S.darker(roof, 0.3), light=0.0)
    ctx.save()
    ctx.rectangle(x0, y - 18, x1 - x0, 40)
    ctx.clip()
    for i in range(n):
        if i % 2 == 0:
            ctx.rectangle(x0 + i * (x1 - x0) / n, y - 20, (x1 - x0) / n, 44)
            S.flat(ctx, roof, 0.85)
    ctx.restore()
    S.rrect(ctx, w * 0.42, h * 0.66, w * 0.16, h * 0.3, 14)
    S.paint(ctx, 'wood', lw=3, line='wood_dark', light=0.3)
    for x in (0.2, 0.68):
        S.rrect(ctx, w * x, h * 0.62, w * 0.14, h * 0.16, 8)
        S.paint(ctx, 'sky', lw=3, line='white', light=0.4)
    sign(ctx, w * 0.5, h * 0.28, h * 0.12)


def dress_sign(ctx, x, y, s):
    S.poly(ctx, [(x - s * 0.35, y - s * 0.8), (x + s * 0.35, y - s * 0.8), (x + s * 0.25, y - s * 0.3),
                 (x + s * 0.75, y + s * 0.8), (x - s * 0.75, y + s * 0.8), (x - s * 0.25, y - s * 0.3)])
    S.paint(ctx, 'rose', lw=3, light=0.4)
    S.sparkle(ctx, x, y + s * 0.2, s * 0.3, 'white')


def makeup_sign(ctx, x, y, s):
    S.circle(ctx, x, y, s * 0.8)
    S.paint(ctx, 'white', lw=3, line='rose', light=0.0)
    S.heart(ctx, x, y, s * 0.45)
    S.flat(ctx, 'rose')


def cap(ctx, w, h):
    S.ellipse(ctx, w / 2, h * 0.72, w * 0.46, h * 0.16)
    S.paint(ctx, 'yellow', lw=2.5, light=0.3)
    S.ellipse(ctx, w / 2, h * 0.55, w * 0.28, h * 0.3)
    S.paint(ctx, 'yellow', lw=2.5, light=0.4)
    S.rrect(ctx, w * 0.22, h * 0.6, w * 0.56, h * 0.1, 4)
    S.flat(ctx, 'rose')
    SC.flower(ctx, w * 0.68, h * 0.6, h * 0.1, 'pink')


def shoe(ctx, w, h, color='rose'):
    ctx.move_to(w * 0.1, h * 0.75)
    ctx.curve_to(w * 0.1, h * 0.35, w * 0.35, h * 0.35, w * 0.5, h * 0.5)
    ctx.curve_to(w * 0.65, h * 0.62, w * 0.9, h * 0.55, w * 0.92, h * 0.75)
    ctx.close_path()
    S.paint(ctx, color, lw=2.5, light=0.35)
    S.rrect(ctx, w * 0.78, h * 0.72, w * 0.1, h * 0.22, 3)
    S.paint(ctx, S.darker(color, 0.2), lw=2)
    S.circle(ctx, w * 0.3, h * 0.5, h * 0.08)
    S.flat(ctx, 'white')


def makeup_box(ctx, w, h):
    S.rrect(ctx, w * 0.1, h * 0.35, w * 0.8, h * 0.55, 8)
    S.paint(ctx, 'lavender', lw=2.5, light=0.3)
    S.rrect(ctx, w * 0.06, h * 0.12, w * 0.88, h * 0.28, 8)
    S.paint(ctx, 'purple', lw=2.5, light=0.35)
    for i, c in enumerate(('rose', 'sky', 'yellow')):
        S.circle(ctx, w * (0.3 + 0.2 * i), h * 0.62, h * 0.1)
        S.paint(ctx, c, lw=1.5)


def lipstick(ctx, w, h, color='rose', cap_on=False):
    S.rrect(ctx, w * 0.3, h * 0.55, w * 0.4, h * 0.4, 4)
    S.paint(ctx, 'gold', lw=2.5, light=0.4)
    S.rrect(ctx, w * 0.34, h * 0.38, w * 0.32, h * 0.2, 3)
    S.paint(ctx, 'steel', lw=2)
    ctx.move_to(w * 0.36, h * 0.4)
    ctx.line_to(w * 0.36, h * 0.16)
    ctx.line_to(w * 0.64, h * 0.06)
    ctx.line_to(w * 0.64, h * 0.4)
    ctx.close_path()
    S.paint(ctx, color, lw=2.5, light=0.4)


def salon_brush(ctx, w, h):
    B.brush(ctx, w * 0.15, h * 0.9, w * 0.85, h * 0.1, w * 0.35, 'pink', 'cream', S.hexc('#FF8FB8'))


def beach_patch(ctx, w, h):
    """A sandy beach with a parasol; a deck chair (with the princess) is laid on it."""
    S.ellipse(ctx, w / 2, h * 0.58, w * 0.48, h * 0.4)
    S.paint(ctx, 'sand', lw=3.5, line='sand_dark', light=0.2)
    for i in range(6):
        S.star(ctx, w * (0.15 + 0.13 * i), h * (0.8 - 0.1 * (i % 2)), 7, 3, 5, round_=0.3)
        S.paint(ctx, 'coral', lw=1.5)
    # parasol
    ctx.move_to(w * 0.78, h * 0.72)
    ctx.line_to(w * 0.72, h * 0.22)
    S.stroke(ctx, 'wood_dark', 5)
    ctx.move_to(w * 0.52, h * 0.3)
    ctx.curve_to(w * 0.55, h * 0.05, w * 0.9, h * 0.02, w * 0.95, h * 0.22)
    ctx.curve_to(w * 0.85, h * 0.2, w * 0.8, h * 0.28, w * 0.74, h * 0.24)
    ctx.curve_to(w * 0.68, h * 0.3, w * 0.6, h * 0.26, w * 0.52, h * 0.3)
    ctx.close_path()
    S.paint(ctx, 'coral', lw=3, light=0.35)
    ctx.move_to(w * 0.62, h * 0.27)
    ctx.curve_to(w * 0.64, h * 0.1, w * 0.72, h * 0.05, w * 0.73, h * 0.05)
    S.stroke(ctx, 'white', 5, 0.8)


def bathtub_spot(ctx, w, h):
    """A bathtub on the grass (the princess's skeleton sits in it, mirrored)."""
    S.ellipse(ctx, w / 2, h * 0.9, w * 0.46, h * 0.08)
    S.flat(ctx, (0.2, 0.4, 0.1, 0.2))
    S.rrect(ctx, w * 0.1, h * 0.38, w * 0.8, h * 0.5, h * 0.2)
    S.paint(ctx, S.hexc('#FF9FC6'), lw=3.5, light=0.3)
    S.ellipse(ctx, w / 2, h * 0.4, w * 0.4, h * 0.08)
    S.paint(ctx, 'water', lw=2.5, light=0.3)
    S.foam(ctx, w * 0.06, h * 0.26, w * 0.36, h * 0.2, seed=3)
    S.foam(ctx, w * 0.6, h * 0.28, w * 0.32, h * 0.18, seed=4)
    for x in (0.2, 0.8):
        S.ellipse(ctx, w * x, h * 0.88, w * 0.05, h * 0.06)
        S.paint(ctx, 'gold', lw=2)
    for i in range(4):
        S.bubble(ctx, w * (0.3 + 0.15 * i), h * (0.18 + 0.08 * (i % 2)), h * 0.045)


def pool(ctx, w, h, frame=1):
    ph = (frame - 1) / 5.0 * 2 * math.pi
    S.rrect(ctx, 6, 6, w - 12, h - 12, 50)
    S.paint(ctx, 'white', lw=3, line=S.hexc('#9FC9DA'), light=0.0)
    S.rrect(ctx, 22, 22, w - 44, h - 44, 38)
    S.vgrad(ctx, 22, h - 22, [(0, S.hexc('#7FE0F5')), (1, S.hexc('#3FBCE6'))])
    ctx.save()
    S.rrect(ctx, 22, 22, w - 44, h - 44, 38)
    ctx.clip()
    rnd = random.Random(2)
    for i in range(16):
        x, y = rnd.uniform(30, w - 30), rnd.uniform(30, h - 30)
        L = rnd.uniform(18, 40)
        dx = 5 * math.sin(ph + i)
        ctx.move_to(x - L / 2 + dx, y)
        ctx.curve_to(x - L / 4 + dx, y - 4, x + L / 4 + dx, y - 4, x + L / 2 + dx, y)
        S.stroke(ctx, 'white', 2.5, 0.5 + 0.3 * math.sin(ph + i))
    ctx.restore()
    # ladder
    for x in (w - 70, w - 50):
        ctx.move_to(x, 10)
        ctx.line_to(x, 50)
        S.stroke(ctx, 'steel', 5)


def bird(ctx, w, h, frame=1):
    up = math.sin((frame - 1) / 5.0 * 2 * math.pi)
    S.ellipse(ctx, w * 0.5, h * 0.55, w * 0.22, h * 0.17)
    S.paint(ctx, 'white', lw=2.5, line=S.hexc('#8FB3C8'), light=0.0)
    S.circle(ctx, w * 0.72, h * 0.45, h * 0.13)
    S.paint(ctx, 'white', lw=2.5, line=S.hexc('#8FB3C8'), light=0.0)
    S.poly(ctx, [(w * 0.82, h * 0.43), (w * 0.95, h * 0.47), (w * 0.82, h * 0.5)])
    S.paint(ctx, 'orange', lw=1.5)
    S.circle(ctx, w * 0.74, h * 0.42, h * 0.03)
    S.flat(ctx, 'ink')
    for s in (-1,):
        ctx.move_to(w * 0.42, h * 0.5)
        ctx.curve_to(w * 0.35, h * (0.5 - 0.45 * up), w * 0.15, h * (0.5 - 0.5 * up), w * 0.05, h * (0.5 - 0.4 * up))
        ctx.curve_to(w * 0.2, h * 0.55, w * 0.35, h * 0.6, w * 0.55, h * 0.55)
        ctx.close_path()
        S.paint(ctx, S.hexc('#EAF6FF'), lw=2.5, line=S.hexc('#8FB3C8'), light=0.0)


def shark_fin(ctx, w, h):
    ctx.move_to(w * 0.2, h * 0.8)
    ctx.curve_to(w * 0.4, h * 0.5, w * 0.5, h * 0.1, w * 0.55, h * 0.08)
    ctx.curve_to(w * 0.6, h * 0.4, w * 0.7, h * 0.7, w * 0.8, h * 0.8)
    ctx.close_path()
    S.paint(ctx, S.hexc('#8FA7C0'), lw=2.5, light=0.3)
    ctx.move_to(w * 0.05, h * 0.82)
    ctx.curve_to(w * 0.3, h * 0.7, w * 0.7, h * 0.95, w * 0.95, h * 0.82)
    S.stroke(ctx, 'white', 3.5, 0.8)


def water_bike(ctx, w, h):
    ctx.move_to(w * 0.05, h * 0.65)
    ctx.line_to(w * 0.95, h * 0.55)
    ctx.curve_to(w * 0.9, h * 0.85, w * 0.2, h * 0.9, w * 0.05, h * 0.65)
    ctx.close_path()
    S.paint(ctx, 'yellow', lw=2.5, light=0.35)
    S.rrect(ctx, w * 0.3, h * 0.35, w * 0.3, h * 0.22, 6)
    S.paint(ctx, 'red', lw=2)
    ctx.move_to(w * 0.7, h * 0.55)
    ctx.line_to(w * 0.72, h * 0.2)
    S.stroke(ctx, 'ink', 3)
    ctx.move_to(w * 0.0, h * 0.8)
    ctx.curve_to(w * 0.3, h * 0.95, w * 0.7, h * 0.95, w * 1.0, h * 0.8)
    S.stroke(ctx, 'white', 3, 0.8)


def swim_ring(ctx, w, h, color='rose'):
    S.ellipse(ctx, w / 2, h / 2, w * 0.45, h * 0.4)
    S.ellipse(ctx, w / 2, h / 2, w * 0.2, h * 0.16)
    ctx.set_fill_rule(cairo.FILL_RULE_EVEN_ODD)
    S.paint(ctx, color, lw=2.5, light=0.35)
    ctx.set_fill_rule(cairo.FILL_RULE_WINDING)
    ctx.save()
    S.ellipse(ctx, w / 2, h / 2, w * 0.45, h * 0.4)
    ctx.clip()
    for a in (0.5, 2.6, 4.7):
        ctx.move_to(w / 2, h / 2)
        ctx.line_to(w / 2 + math.cos(a) * w, h / 2 + math.sin(a) * h)
        ctx.line_to(w / 2 + math.cos(a + 0.6) * w, h / 2 + math.sin(a + 0.6) * h)
        ctx.close_path()
        S.flat(ctx, 'white', 0.9)
    ctx.restore()
    S.ellipse(ctx, w / 2, h / 2, w * 0.2, h * 0.16)
    S.flat(ctx, 'water', 0.9)


def girl_float(ctx, w, h):
    """The princess lying on a float in the sea, waving (tiny)."""
    swim_ring(ctx, w, h * 0.7, 'yellow')
    ctx.save()
    PR.head_space(ctx, w * 0.5, h * 0.42, h * 0.17)
    PR.head(ctx, mouth_state='beam')
    ctx.restore()


def ball(ctx, w, h):
    r = min(w, h) / 2 - 2
    S.circle(ctx, w / 2, h / 2, r)
    S.paint(ctx, 'white', lw=2.5, line=S.hexc('#B0B8C8'), light=0.0)
    ctx.save()
    S.circle(ctx, w / 2, h / 2, r)
    ctx.clip()
    for i, c in enumerate(('red', 'blue', 'yellow')):
        a = i * 2 * math.pi / 3
        ctx.move_to(w / 2, h / 2)
        ctx.arc(w / 2, h / 2, r, a, a + 1.1)
        ctx.close_path()
        S.flat(ctx, c)
    ctx.restore()
    S.shine(ctx, w * 0.38, h * 0.35, r * 0.3, r * 0.18, 0.7)


def balloons(ctx, w, h):
    for i, (x, y, c) in enumerate(((0.32, 0.3, 'rose'), (0.68, 0.26, 'sky'), (0.5, 0.18, 'yellow'))):
        ctx.move_to(w * x, h * y + w * 0.2)
        ctx.curve_to(w * x, h * 0.7, w * 0.5, h * 0.8, w * 0.5, h * 0.98)
        S.stroke(ctx, 'ink', 2, 0.7)
    for i, (x, y, c) in enumerate(((0.32, 0.3, 'rose'), (0.68, 0.26, 'sky'), (0.5, 0.18, 'yellow'))):
        S.ellipse(ctx, w * x, h * y, w * 0.2, w * 0.24)
        S.paint(ctx, c, lw=2.5, light=0.4)
        S.shine(ctx, w * (x - 0.06), h * y - w * 0.08, w * 0.05, w * 0.08, 0.8)


def tree(ctx, w, h, kind=1):
    """Round map trees of six kinds; each stands on the bottom centre of its picture."""
    tr = {1: 'green', 2: 'leaf', 3: 'mint', 4: 'green', 5: 'leaf', 6: 'green'}[kind]
    if kind in (3, 6):
        SC.palm_tree(ctx, w, h, kind)
        return
    ctx.move_to(w * 0.5, h)
    ctx.line_to(w * 0.5, h * 0.55)
    S.stroke(ctx, 'wood_dark', w * 0.16)
    ctx.move_to(w * 0.5, h)
    ctx.line_to(w * 0.5, h * 0.55)
    S.stroke(ctx, 'wood', w * 0.11)
    blobs = [(0.5, 0.32, 0.34), (0.3, 0.45, 0.24), (0.7, 0.45, 0.24)]
    if kind == 4:
        blobs = [(0.5, 0.38, 0.4)]
    for bx, by, br in blobs:
        S.circle(ctx, w * bx, h * by, w * br)
    S.paint(ctx, tr, lw=3, line=S.P['leaf_dark'], light=0.35)
    if kind in (2, 5):
        rnd = random.Random(kind)
        for i in range(5):
            S.circle(ctx, w * rnd.uniform(0.25, 0.75), h * rnd.uniform(0.2, 0.5), w * 0.05)
            S.paint(ctx, 'red' if kind == 2 else 'orange', lw=1.5)


def pool_girl_body(ctx, w, h):
    """Her shoulders and arms above the pool water; her head (the skeleton) sits at (70, 7) at
    scale 0.2, so her neck is near the top middle."""
    frame = HeadFrame((70 + C.SWIM_EYES[0] * 0.2, 7 + C.SWIM_EYES[1] * 0.2), C.SWIM_U * 0.2)
    place.world_into_picture(ctx, w, h, (w / 2, h / 2))
    ctx.translate(-w / 2 + w / 2, 0)
    # local coordinates (origin bottom-left, y up) = world here
    ctx.set_matrix(cairo.Matrix(1, 0, 0, -1, 0, h))
    ctx.save()
    ctx.transform(frame.matrix())
    S.ellipse(ctx, 0, -2.3, 2.4, 0.7)
    S.paint(ctx, S.hexc('#A8ECFA', 0.8), lw=2, line='white')
    S.smooth(ctx, [(-0.3, -0.9), (0.3, -0.9), (1.0, -1.3), (0.95, -2.3), (-0.95, -2.3), (-1.0, -1.3)], True, 0.35)
    S.paint(ctx, 'skin', lw=2, line='skin_line', light=0.1)
    S.smooth(ctx, [(-0.75, -1.55), (0, -1.7), (0.75, -1.55), (0.85, -2.3), (-0.85, -2.3)], True, 0.3)
    S.paint(ctx, 'pink', lw=2, light=0.3)
    PR.arm(ctx, -0.85, -1.45, -1.8, -1.1, 0.32)
    PR.arm(ctx, 0.85, -1.45, 1.8, -1.1, 0.32)
    S.ellipse(ctx, 0, -2.4, 2.2, 0.35)
    S.stroke(ctx, 'white', 2.5, 0.8)
    ctx.restore()


def pool_boy_body(ctx, w, h):
    """The boy in the pool: shoulders, arms and a ring of water; his head sits at (38, 66) at
    scale 0.6."""
    frame = HeadFrame((38 + C.BOY_EYES[0] * 0.6, 66 + C.BOY_EYES[1] * 0.6), C.BOY_U * 0.6)
    ctx.set_matrix(cairo.Matrix(1, 0, 0, -1, 0, h))
    ctx.save()
    ctx.transform(frame.matrix())
    S.ellipse(ctx, 0, -2.4, 2.3, 0.6)
    S.paint(ctx, S.hexc('#A8ECFA', 0.8), lw=2, line='white')
    S.smooth(ctx, [(-0.3, -0.9), (0.3, -0.9), (1.05, -1.3), (1.0, -2.4), (-1.0, -2.4), (-1.05, -1.3)], True, 0.35)
    S.paint(ctx, 'skin', lw=2, line='skin_line', light=0.1)
    PR.arm(ctx, -0.9, -1.4, -1.75, -0.7, 0.34)
    PR.arm(ctx, 0.9, -1.4, 1.7, -2.0, 0.34)
    ctx.restore()


# --- catalogue -----------------------------------------------------------------------------
picture('LevelScreen_Ipad_Bg.png', 1024, 768, map_bg, opaque=True)
for _n in family('LevelScreen_Water-animation%d.png', range(1, 6)):
    picture(_n, 460, 270, sea_shimmer, frame=int(_n[-5]))
# Hot spots: every place is at least 200 units across so a small finger can't miss it.
picture('LevelScreen_Dressup_Building.png', 300, 260, building, wall=S.hexc('#FFD0E4'), roof=S.hexc('#FF7AA8'),
        sign=dress_sign, note='the cap (189, 208) and shoe (269, 176) hang on it')
picture('LevelScreen_Dressup_Cap.png', 70, 50, cap)
picture('LevelScreen_Dressup_Shoe.png', 60, 40, shoe)
picture('LevelScreen_Makeover_Makover_Building.png', 320, 360, building, wall=S.hexc('#E6DAFF'),
        roof=S.hexc('#9B6FE0'), sign=makeup_sign, note='its make-up box, lipstick and brush sit on the roof')
picture('LevelScreen_Makeover_Makeup_BOx.png', 70, 56, makeup_box)
picture('LevelScreen_Makeover_Lipsstick.png', 34, 60, lipstick)
picture('LevelScreen_Makeover_Brusk.png', 60, 60, salon_brush)
picture('LevelScreen_Beach_Beach.png', 360, 260, beach_patch, note='the deck chair lies at (176, 118) at 0.3')
picture('LevelScreen_Bathtub.png', 300, 240, bathtub_spot, note='the mirrored bath skeleton sits at (185, 117)')
for _n in family('LevelScreen_Swimming_Pool%d.png', range(1, 6)):
    picture(_n, 320, 210, pool, frame=int(_n[-5]))
for _n in family('LevelScreen_Bird (%d).png', range(1, 6)):
    picture(_n, 96, 64, bird, frame=int(_n[-6]))
picture('LevelScreen_Shark.png', 90, 56, shark_fin)
picture('LevelScreen_Beach_Bike_Movable.png', 80, 54, water_bike)
picture('LevelScreen_Beach_Tube_Float.png', 64, 44, swim_ring, color='rose')
picture('LevelScreen_Beach_GirlFloat.png', 80, 70, girl_float)
picture('LevelScreen_Beach_Palm_Tree.png', 130, 180, SC.palm_tree)
picture('LevelScreen_Swimming_Girl_Body.png', 160, 110, pool_girl_body)
picture('LevelScreen_Swimming_Boy_Body.png', 130, 150, pool_boy_body)
picture('LevelScreen_Swimming_Ball.png', 40, 40, ball)
picture('LevelScreen_Swimming_Tube.png', 60, 42, swim_ring, color='yellow')
picture('LevelScreen_Balloons.png', 90, 150, balloons)
for _k, (_w, _h) in enumerate(((90, 120), (80, 110), (100, 150), (110, 130), (80, 110), (90, 140)), 1):
    picture('LevelScreen_Tree%d.png' % _k, _w, _h, tree, kind=_k)
