"""The swimming pool, seen from above: pool floor and water frames, the deck, the deck chair
with the princess lying on it, her swim frames, the floats, the drink and the wish bubbles."""
import math
import random
import cairo
from . import style as S
from . import princess as PR
from . import icons as I
from . import bathroom as B
from . import scenery as SC
from . import cast as C
from . import place
from .place import HeadFrame
from .registry import picture, family

H = 768
POOL_TOP = 768 - 340      # the pool's water reaches up to design y 340


def pool_floor(ctx, w, h, frame=1):
    """The whole poolside from above: the wooden deck, and in the pool the tiled floor seen
    through the water with wobbling light (frame 1..5 moves the light)."""
    ph = (frame - 1) / 4.0
    ctx.rectangle(0, 0, w, h)
    S.vgrad(ctx, 0, POOL_TOP, [(0, S.hexc('#F4D9A8')), (1, S.hexc('#EBC98E'))])
    for x in range(0, w, 80):
        ctx.move_to(x, 0)
        ctx.line_to(x, POOL_TOP)
    S.stroke(ctx, S.hexc('#D9B374'), 2.5, 0.7)
    ctx.save()
    S.rrect(ctx, 30, POOL_TOP, w - 60, h - POOL_TOP + 60, 60)
    ctx.clip()
    ctx.rectangle(0, POOL_TOP, w, h - POOL_TOP)
    S.vgrad(ctx, POOL_TOP, h, [(0, S.hexc('#7FDDF2')), (1, S.hexc('#45C0E6'))])
    for y in range(POOL_TOP, h, 64):
        ctx.move_to(0, y)
        ctx.line_to(w, y)
    for x in range(0, w, 64):
        ctx.move_to(x, POOL_TOP)
        ctx.line_to(x, h)
    S.stroke(ctx, 'white', 2, 0.25)
    rnd = random.Random(4)
    for i in range(34):
        x, y = rnd.uniform(0, w), rnd.uniform(POOL_TOP, h)
        r = rnd.uniform(14, 30)
        dx = 10 * math.sin(ph * math.pi + i)
        S.smooth(ctx, [(x - r + dx, y), (x + dx, y - r * 0.6), (x + r + dx, y), (x + dx, y + r * 0.6)], True, 0.9)
        S.stroke(ctx, 'white', 2.5, 0.35 + 0.25 * math.sin(ph * math.pi * 2 + i))
    ctx.restore()


def deck(ctx, w, h):
    """Laid over the deck's things: the pool's white coping and a light sheen on the water, so
    the chair and plants by the edge tuck behind the rim."""
    S.rrect(ctx, 30, POOL_TOP, w - 60, h - POOL_TOP + 60, 60)
    S.flat(ctx, S.hexc('#BFF0FF', 0.18), keep=True)
    S.stroke(ctx, 'white', 16)
    S.rrect(ctx, 30, POOL_TOP, w - 60, h - POOL_TOP + 60, 60)
    S.stroke(ctx, S.hexc('#9FD8E8'), 4)


def surface(ctx, w, h, frame=1):
    ph = (frame - 1) / 11.0 * 2 * math.pi
    rnd = random.Random(8)
    for i in range(30):
        x, y = rnd.uniform(0, w), rnd.uniform(10, h - 10)
        L = rnd.uniform(30, 70)
        dx = 8 * math.sin(ph + i)
        ctx.move_to(x - L / 2 + dx, y)
        ctx.curve_to(x - L / 4 + dx, y - 6, x + L / 4 + dx, y - 6, x + L / 2 + dx, y)
        S.stroke(ctx, 'white', 3, 0.3 + 0.25 * (1 + math.sin(ph + i * 0.7)))
    for i in range(10):
        a = 0.5 + 0.5 * math.sin(ph + i * 2)
        S.sparkle(ctx, rnd.uniform(20, w - 20), rnd.uniform(20, h - 20), 4 + 6 * a, 'white', 0.3 + 0.6 * a)


def umbrella(ctx, w, h):
    ctx.move_to(w / 2, h)
    ctx.line_to(w / 2, h * 0.3)
    S.stroke(ctx, 'wood_dark', 8)
    n = 8
    cx, cy, r = w / 2, h * 0.32, w * 0.48
    for i in range(n):
        a0 = math.pi + i * math.pi / n
        a1 = a0 + math.pi / n
        ctx.move_to(cx, cy - r * 0.45)
        ctx.line_to(cx + math.cos(a0) * r, cy + math.sin(a0) * r * 0.45 + r * 0.1)
        ctx.line_to(cx + math.cos(a1) * r, cy + math.sin(a1) * r * 0.45 + r * 0.1)
        ctx.close_path()
        S.paint(ctx, 'coral' if i % 2 else 'white', lw=2.5, line=S.darker('coral', 0.3), light=0.2)
    S.circle(ctx, cx, cy - r * 0.45, 8)
    S.paint(ctx, 'gold', lw=2)


def lounger(ctx, w, h):
    """A deck chair from above: frame, slats and a striped towel."""
    S.rrect(ctx, 8, 8, w - 16, h - 16, 30)
    S.paint(ctx, 'white', lw=4, line=S.hexc('#A0B4C8'), light=0.0)
    S.rrect(ctx, 26, 26, w - 52, h - 52, 22)
    S.paint(ctx, 'turquoise', lw=3, light=0.25)
    for y in range(40, h - 40, 36):
        ctx.move_to(30, y)
        ctx.line_to(w - 30, y)
        S.stroke(ctx, 'white', 6, 0.6)
    S.rrect(ctx, 40, 30, w - 80, 110, 30)
    S.paint(ctx, 'white', lw=3, line=S.hexc('#C0D0DC'), light=0.0)


def side_object(ctx, w, h, kind, seed):
    rnd = random.Random(seed)
    if kind == 'plant':
        S.circle(ctx, w / 2, h * 0.6, min(w, h) * 0.3)
        S.paint(ctx, 'coral', lw=3, light=0.3)
        SC.palm_leaves(ctx, w, h * 0.75, 'up', seed, 'leaf', n=6)
    elif kind == 'flowers':
        SC.bush(ctx, w, h, seed, rnd.choice(['pink', 'lavender', 'yellow']))
    elif kind == 'towel':
        S.rrect(ctx, w * 0.1, h * 0.2, w * 0.8, h * 0.6, 14)
        S.paint(ctx, rnd.choice(['pink', 'sky', 'yellow']), lw=3, light=0.3)
        for i in range(3):
            ctx.move_to(w * 0.12, h * (0.35 + 0.15 * i))
            ctx.line_to(w * 0.88, h * (0.35 + 0.15 * i))
            S.stroke(ctx, 'white', 5, 0.8)
    elif kind == 'palm':
        SC.palm_tree(ctx, w, h, seed)


def duck(ctx, w, h):
    S.ellipse(ctx, w * 0.45, h * 0.62, w * 0.38, h * 0.28)
    S.paint(ctx, 'yellow', lw=3, light=0.4)
    S.circle(ctx, w * 0.7, h * 0.35, h * 0.22)
    S.paint(ctx, 'yellow', lw=3, light=0.4)
    S.ellipse(ctx, w * 0.9, h * 0.4, w * 0.1, h * 0.07)
    S.paint(ctx, 'orange', lw=2)
    S.circle(ctx, w * 0.74, h * 0.3, h * 0.045)
    S.flat(ctx, 'ink')
    ctx.move_to(w * 0.2, h * 0.55)
    ctx.curve_to(w * 0.35, h * 0.45, w * 0.5, h * 0.5, w * 0.55, h * 0.62)
    S.stroke(ctx, S.hexc('#E8B020'), 3)


def beach_ball(ctx, w, h, shadow=False):
    if shadow:
        S.ellipse(ctx, w / 2, h / 2, w * 0.45, h * 0.35)
        S.flat(ctx, S.hexc('#1E7FA8', 0.35))
        return
    from .pics_level import ball
    ball(ctx, w, h)


def tube(ctx, w, h):
    from .pics_level import swim_ring
    swim_ring(ctx, w, h, 'rose')


def drink(ctx, w, h, table=True):
    if table:
        S.circle(ctx, w / 2, h / 2, min(w, h) * 0.46)
        S.paint(ctx, 'white', lw=3, line=S.hexc('#B0C0D0'), light=0.0)
    cx, cy = w / 2, h / 2
    r = min(w, h) * (0.3 if table else 0.4)
    S.circle(ctx, cx, cy, r)
    S.paint(ctx, S.hexc('#FFB347'), lw=3, line=S.hexc('#E08A1E'), light=0.4)
    S.circle(ctx, cx, cy, r * 0.75)
    S.flat(ctx, S.hexc('#FFE08A', 0.7))
    ctx.move_to(cx, cy)
    ctx.line_to(cx + r * 1.1, cy - r * 1.1)
    S.stroke(ctx, 'rose', r * 0.16)
    S.circle(ctx, cx - r * 0.55, cy - r * 0.5, r * 0.3)
    S.paint(ctx, S.hexc('#9FE07F'), lw=2)
    for i in range(2):
        S.rrect(ctx, cx - r * 0.3 + i * r * 0.35, cy + r * 0.05 - i * r * 0.3, r * 0.3, r * 0.3, 3)
        S.flat(ctx, 'white', 0.7)


def hand_tab(ctx, w, h):
    I.hand(ctx, w * 0.5, h * 0.55, min(w, h) * 0.42, 0.0)


def thought(ctx, w, h, wish):
    """A thought bubble growing from its lower-left corner, showing the wish."""
    for x, y, r in ((0.08, 0.9, 0.05), (0.17, 0.78, 0.08)):
        S.circle(ctx, w * x, h * y, h * r)
        S.paint(ctx, 'white', lw=2.5, line=S.hexc('#A8C0D8'), light=0.0)
    S.cloud(ctx, w * 0.2, h * 0.04, w * 0.78, h * 0.7)
    S.paint(ctx, 'white', lw=3, line=S.hexc('#A8C0D8'), light=0.0)
    cx, cy, s = w * 0.59, h * 0.42, h * 0.48
    ctx.save()
    ctx.translate(cx - s / 2, cy - s / 2)
    if wish == 1:
        drink(ctx, s, s, table=False)
    elif wish == 2:
        tube(ctx, s, s * 0.85)
    else:
        beach_ball(ctx, s, s)
    ctx.restore()


# --- her body, lying and swimming ---------------------------------------------------------------
# chair-body.png is 230 x 466: the head skeleton sits on it with its eyes at (159.5, 401).
BODY_FRAME = HeadFrame((159.5, 401.0), 58.0)


# The chair poses are laid over the body: pose B (her arms at rest) at (731, 471) and scale 0.9,
# pose A (her arms with the drink) at (729, 461) and scale (0.95, 1), the body at (727, 508) and 0.9.
# Each pose picture is drawn so that, placed there, its arms land on the body's shoulders:
# (offset from the picture's centre in pixels, y up; scale against the body picture's).
POSE_B = ((727 - 731) / 0.9, (508 - 471) / 0.9, 1.0, 1.0)
POSE_A = ((727 - 729) / 0.95, (508 - 461) / 1.0, 0.9 / 0.95, 0.9)


def lying(ctx, w, h, arms='rest', drink_in_hand=False, pose=None):
    """Her body lying on the chair, seen from above; arms: 'rest', 'none' (the body alone), 'only'
    (the arms alone), 'lift1', 'lift2' (the arms alone, raising the drink). `pose` lays a picture
    shown as one of the chair poses over the body (POSE_A, POSE_B)."""
    ctx.set_matrix(cairo.Matrix(1, 0, 0, -1, 0, h))
    if pose:
        dx, dy, kx, ky = pose
        ctx.translate(w / 2 + dx, h / 2 + dy)
        ctx.scale(kx, ky)
        ctx.translate(-w / 2, -h / 2)
    ctx.transform(BODY_FRAME.matrix())
    if arms in ('rest', 'none'):
        for s in (-1, 1):
            S.rrect(ctx, s * 0.45 - 0.27, -6.6, 0.54, 3.2, 0.27)
            S.paint(ctx, 'skin', lw=PR.lw(ctx, 0.05), line='skin_line', light=0.1)
            S.ellipse(ctx, s * 0.5, -6.6, 0.3, 0.35)
            S.paint(ctx, 'skin', lw=PR.lw(ctx, 0.05), line='skin_line', light=0.1)
        S.smooth(ctx, [(-0.3, -0.9), (0.3, -0.9), (1.05, -1.35), (1.0, -3.2), (1.1, -3.8), (-1.1, -3.8), (-1.0, -3.2), (-1.05, -1.35)], True, 0.35)
        S.paint(ctx, 'skin', lw=PR.lw(ctx, 0.05), line='skin_line', light=0.1)
        S.smooth(ctx, [(-0.8, -1.7), (0, -1.85), (0.8, -1.7), (0.95, -3.2), (1.1, -3.85), (-1.1, -3.85), (-0.95, -3.2)], True, 0.3)
        S.paint(ctx, 'pink', lw=PR.lw(ctx, 0.05), light=0.3)
    if arms in ('rest', 'only'):
        PR.arm(ctx, -0.95, -1.5, -1.25, -3.6, 0.34)
        PR.arm(ctx, 0.95, -1.5, 1.25, -3.6, 0.34)
    elif arms in ('lift1', 'lift2'):
        PR.arm(ctx, -0.95, -1.5, -1.25, -3.6, 0.34)
        hx, hy = (1.1, -1.6) if arms == 'lift1' else (0.35, -0.9)
        PR.arm(ctx, 0.95, -1.5, hx, hy, 0.34)
        ctx.save()
        ctx.translate(hx, hy)
        ctx.scale(0.013, -0.013)
        drink(ctx, 70, 70, table=False)
        ctx.restore()


# body_ball_02.png and body_tube_02.png are 240 x 300, shown at scale (1, 0.8) with the head
# skeleton above them: her eyes then sit at these points of the picture (y up), one head unit
# 52.2 design units across and 65.25 picture pixels high (0.8 squashes it back).
FLOAT_FRAMES = {'ball': HeadFrame((128.0, 320.0), (52.2, 65.25)),
                'tube': HeadFrame((140.0, 337.5), (52.2, 65.25))}


def water_over(ctx, w, h, line, alpha):
    """The see-through water over her, up to `line` (pixels from the bottom, y up): strongest round
    her and fading out towards the picture's sides and bottom, so the picture shows no edge on the
    pool's own water."""
    ctx.save()
    ctx.set_matrix(cairo.Matrix(1, 0, 0, -1, 0, h))
    ctx.rectangle(0, 0, w, line)
    ctx.clip()
    ctx.translate(w / 2.0, line)
    ctx.scale(w / 2.0, max(line, 1.0))
    r, g, b, _ = S.hexc('#7FD3F2')
    fade = cairo.RadialGradient(0, 0, 0, 0, 0, 1)
    fade.add_color_stop_rgba(0, r, g, b, alpha)
    fade.add_color_stop_rgba(0.55, r, g, b, alpha)
    fade.add_color_stop_rgba(1, r, g, b, 0)
    ctx.set_source(fade)
    ctx.paint()
    ctx.restore()


def floating(ctx, w, h, holding):
    """Her body floating upright in the water, holding the ball or the tube in front of her; the
    head is the skeleton's, so the picture stops at her shoulders."""
    ctx.set_matrix(cairo.Matrix(1, 0, 0, -1, 0, h))
    ctx.transform(FLOAT_FRAMES[holding].matrix())
    S.ellipse(ctx, 0, -3.4, 2.6, 1.0)
    S.flat(ctx, S.hexc('#FFFFFF', 0.3))
    for s in (-1, 1):
        S.rrect(ctx, s * 0.45 - 0.25, -5.6, 0.5, 2.4, 0.25)
        S.paint(ctx, 'skin', lw=PR.lw(ctx, 0.05), line='skin_line', light=0.1)
    S.smooth(ctx, [(-0.3, -0.9), (0.3, -0.9), (1.0, -1.35), (0.95, -3.4), (-0.95, -3.4), (-1.0, -1.35)], True, 0.35)
    S.paint(ctx, 'skin', lw=PR.lw(ctx, 0.05), line='skin_line', light=0.1)
    S.smooth(ctx, [(-0.8, -1.7), (0, -1.85), (0.8, -1.7), (0.95, -3.45), (-0.95, -3.45)], True, 0.3)
    S.paint(ctx, 'pink', lw=PR.lw(ctx, 0.05), light=0.3)
    ctx.save()
    if holding == 'ball':
        ctx.translate(0, -2.5)
        ctx.scale(0.026, -0.026)
        ctx.translate(-55, -55)
        beach_ball(ctx, 110, 110)
    else:
        # She sits in the tube: it rings her waist.
        ctx.translate(0, -3.0)
        ctx.scale(0.03, -0.024)
        ctx.translate(-65, -55)
        tube(ctx, 130, 110)
    ctx.restore()
    PR.arm(ctx, -0.95, -1.5, -0.9, -2.6, 0.32)
    PR.arm(ctx, 0.95, -1.5, 0.9, -2.6, 0.32)
    # The water up to her chest, with a ripple round her.
    ctx.set_matrix(cairo.Matrix(1, 0, 0, -1, 0, h))
    line = h * 0.42
    water_over(ctx, w, h, line, 0.5)
    S.ellipse(ctx, w * 0.55, line, w * 0.38, 10)
    S.stroke(ctx, 'white', 3.0, 0.7)


def swimmer(ctx, w, h, frame=1, holding=None):
    """Her swimming, seen from the side: lying forward in the water with her head to the right
    (the way she swims), arms stroking and legs kicking behind her (frames 1..5), the water up to
    her shoulders; holding 'ball' or 'tube' for the two arrival pictures, where she floats upright."""
    ph = (frame - 1) / 5.0 * 2 * math.pi
    ctx.set_matrix(cairo.Matrix(1, 0, 0, -1, 0, h))
    if holding:
        u = 40.0
        ctx.translate(w / 2, h * 0.7)
        ctx.scale(u, u)
    else:
        # Lying forward: the figure's "up" points right, the head just above the water line.
        u = 34.0
        ctx.translate(w - 62, h * 0.52)
        ctx.rotate(-math.pi / 2 + 0.12)
        ctx.scale(u, u)
    S.ellipse(ctx, 0, -2.6, 2.3, 2.0)
    S.flat(ctx, S.hexc('#FFFFFF', 0.25))
    for s in (-1, 1):
        # The legs kick in turn, more in the swim than when she floats.
        k = math.sin(ph + (0 if s > 0 else math.pi)) * (0.35 if holding else 0.9)
        S.rrect(ctx, s * 0.45 - 0.25 + k * 0.2, -6.0, 0.5, 2.6, 0.25)
        S.paint(ctx, 'skin', lw=PR.lw(ctx, 0.05), line='skin_line', light=0.1)
    S.smooth(ctx, [(-0.3, -0.9), (0.3, -0.9), (1.0, -1.35), (0.95, -3.4), (-0.95, -3.4), (-1.0, -1.35)], True, 0.35)
    S.paint(ctx, 'skin', lw=PR.lw(ctx, 0.05), line='skin_line', light=0.1)
    S.smooth(ctx, [(-0.8, -1.7), (0, -1.85), (0.8, -1.7), (0.95, -3.45), (-0.95, -3.45)], True, 0.3)
    S.paint(ctx, 'pink', lw=PR.lw(ctx, 0.05), light=0.3)
    if holding:
        ctx.save()
        ctx.translate(0, -2.2)
        ctx.scale(0.028, -0.028)
        if holding == 'ball':
            beach_ball(ctx, 110, 110)
        else:
            tube(ctx, 130, 110)
        ctx.restore()
        PR.arm(ctx, -0.95, -1.5, -0.8, -2.6, 0.32)
        PR.arm(ctx, 0.95, -1.5, 0.8, -2.6, 0.32)
    else:
        # A crawl: one arm reaches forward past her head while the other pulls back to her hip.
        a = math.sin(ph)
        PR.arm(ctx, -0.95, -1.5, -0.7 - 0.3 * a, 0.4 + 1.9 * a, 0.32)
        PR.arm(ctx, 0.95, -1.5, 0.7 + 0.3 * a, 0.4 - 1.9 * a, 0.32)
        # Her head stays up out of the water, looking ahead: drawn upright above her shoulders.
        ctx.set_matrix(cairo.Matrix(1, 0, 0, -1, 0, h))
        ctx.translate(w - 78, h * 0.52 + 0.55 * u + 2 * math.sin(ph))
        ctx.rotate(-0.18)
        ctx.scale(u * 0.95, u * 0.95)
        PR.head(ctx, mouth_state='beam')
    if holding:
        for i in range(3):
            S.ellipse(ctx, 0, -2.0, 1.5 + i * 0.5, 1.0 + i * 0.3)
            S.stroke(ctx, 'white', 2.5, 0.45 - 0.12 * i)
        return
    # The water over her: a see-through band up to her shoulders, ripples on its line and the
    # splash of the kick behind her.
    ctx.set_matrix(cairo.Matrix(1, 0, 0, -1, 0, h))
    line = h * 0.47 + 4 * math.sin(ph)
    water_over(ctx, w, h, line, 0.55)
    for i in range(4):
        x0 = 12 + i * (w - 24) / 4.0
        ctx.move_to(x0, line)
        ctx.curve_to(x0 + 12, line + 6, x0 + 30, line + 6, x0 + 42, line)
        S.stroke(ctx, 'white', 3.0, 0.8)
    for i in range(3):
        S.circle(ctx, 18 + 10 * i + 6 * math.cos(ph + i), line + 8 + 10 * abs(math.sin(ph + i)), 5 - i)
        S.flat(ctx, S.hexc('#FFFFFF', 0.85))


def pool_object(ctx, w, h, kind, seed):
    side_object(ctx, w, h, kind, seed)


def corner_leaves(ctx, w, h, seed, hang):
    SC.palm_leaves(ctx, w, h, hang, seed, 'leaf', n=5)


# --- catalogue -----------------------------------------------------------------------------
BG_DOWN = family('bg-down0%d_02.png', range(1, 6))
for _i, _n in enumerate(BG_DOWN, 1):
    picture(_n, 1024, 768, pool_floor, opaque=True, frame=_i)
picture('bg-up_02.png', 1024, 768, deck, note='the pool rim over the deck things; the water reaches y 340')
for _n in family('water_%d.png', range(1, 12)):
    picture(_n, 1024, 320, surface, frame=int(_n[6:-4]))
picture('umbrella.png', 240, 300, umbrella, note='stands on its bottom centre')
picture('chair_on_down_02_new.png', 250, 500, lounger)
_OBJ = ['plant', 'flowers', 'towel', 'flowers', 'plant', 'towel', 'flowers', 'plant', 'palm', 'palm', 'palm']
for _i, _n in enumerate(family('obj0%d_on_down_o2.png', range(1, 12)), 1):
    _w, _h = (110, 110) if _i <= 8 else (130, 200)
    picture(_n, _w, _h, pool_object, kind=_OBJ[_i - 1], seed=_i)
for _n, _seed, _hang in (('L01_02.png', 1, 'down'), ('R01_02.png', 2, 'down'), ('L03_02.png', 3, 'up'),
                         ('L02_02.png', 4, 'up'), ('R03_02.png', 5, 'up'), ('R02_02.png', 6, 'up')):
    picture(_n, 260, 200, corner_leaves, seed=_seed, hang=_hang)
picture('duck_02.png', 90, 80, duck)
picture('ball_02.png', 84, 84, beach_ball)
picture('ball-down_02.png', 84, 44, beach_ball, shadow=True, note='the ball\'s shadow in the water')
picture('bath-tub_02.png', 130, 110, tube)
picture('on-table_02.png', 96, 96, drink)
picture('on-use.png', 84, 84, drink, table=False)
picture('Hand_Tab.png', 120, 120, hand_tab)
for _k, _n in enumerate(family('popup_popup0%d.png', (1, 2, 3)), 1):
    picture(_n, 140, 110, thought, wish=_k, note='grows from its lower-left corner above her head')
picture('chair-body.png', 230, 466, lying, arms='none', note='her head (the skeleton) lies at the top, eyes at (159, 401)')
picture('chair-body01.png', 230, 466, lying, arms='only', pose=POSE_B, note='her arms, over the body as pose B; pose A shows it too')
picture('chair-body02.png', 230, 466, lying, arms='lift1', pose=POSE_A, note='her arms raising the drink, over the body as pose A')
picture('chair-body03.png', 230, 466, lying, arms='lift2', pose=POSE_A, note='the drink at her mouth, over the body as pose A')
for _n in ['swimming0%d.png' % i for i in range(1, 6)]:
    picture(_n, 320, 200, swimmer, frame=int(_n[-5]), note='lying forward, head to the right')
picture('body_ball_02.png', 240, 300, floating, holding='ball', note='her eyes (the head skeleton) at (128, 320), y up')
picture('body_tube_02.png', 240, 300, floating, holding='tube', note='her eyes (the head skeleton) at (140, 337), y up')
