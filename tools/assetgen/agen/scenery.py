"""Shared scenery: the beach backgrounds (title screen, beach spa, dance party), clouds, palm
leaves, beach plants and deck chairs. Backgrounds are drawn in design units, 1024 x 768, origin
top-left on the picture (design y = 768 - picture y)."""
import math
import random
import cairo
from . import style as S

W, H = 1024, 768


def Y(y):
    return H - y


def sky(ctx, top, bottom, y1):
    ctx.rectangle(0, 0, W, y1)
    S.vgrad(ctx, 0, y1, [(0, top), (1, bottom)])


def shore_path(ctx, y_of_x, y_bottom=H):
    ctx.move_to(0, y_bottom)
    for x in range(0, W + 1, 16):
        ctx.line_to(x, y_of_x(x))
    ctx.line_to(W, y_bottom)
    ctx.close_path()


def beach_bg(ctx, w, h, frame=1, party=False):
    """Seaside cove: sky, a turquoise sea between two sandy banks, sand in front. frame 1..5
    moves the glints and ripples on the water a little, for a gentle shimmer loop."""
    ph = (frame - 1) / 4.0
    if party:
        sky(ctx, S.hexc('#7E6BE0'), S.hexc('#FFB38A'), 300)
    else:
        sky(ctx, S.hexc('#59C1F4'), S.hexc('#C9F0FF'), 300)
    horizon = 300
    # distant hills and islands
    for cx, rx, ry, c in ((180, 260, 60, '#8FD3A0'), (820, 300, 70, '#7CC98F'), (560, 160, 38, '#A6DDB0')):
        S.ellipse(ctx, cx, horizon, rx, ry)
        S.paint(ctx, S.hexc(c), lw=2.5, light=0.2)
    # sea
    ctx.rectangle(0, horizon, W, H - horizon)
    S.vgrad(ctx, horizon, H, [(0, S.hexc('#5FD0E8')), (0.5, S.hexc('#3DC3DF')), (1, S.hexc('#2FB1D6'))])
    # ripples that drift with the frame
    rnd = random.Random(7)
    for i in range(26):
        x = rnd.uniform(0, W) + 14 * math.sin(ph * math.pi + i)
        y = rnd.uniform(horizon + 15, 600)
        L = rnd.uniform(30, 70) * (0.6 + (y - horizon) / 400)
        ctx.move_to(x - L / 2, y)
        ctx.curve_to(x - L / 4, y - 5, x + L / 4, y - 5, x + L / 2, y)
        S.stroke(ctx, 'white', 2.2 + (y - horizon) / 150, 0.55)
    for i in range(14):
        x = rnd.uniform(40, W - 40)
        y = rnd.uniform(horizon + 10, 560)
        a = 0.5 + 0.5 * math.sin(ph * 2 * math.pi + i * 1.7)
        S.sparkle(ctx, x, y, 5 + 7 * a, 'white', 0.35 + 0.6 * a)
    # sand banks: high on the left and right, low in the middle (the cove)
    def shore(x):
        t = x / W
        left = 768 - 330 * math.exp(-((t - 0.0) / 0.22) ** 2)
        right = 768 - 300 * math.exp(-((t - 1.0) / 0.2) ** 2)
        mid = 768 - 150
        return min(left, right, mid) - 8 * math.sin(x / 60.0)
    # wet sand edge with foam
    shore_path(ctx, lambda x: shore(x) - 14)
    S.flat(ctx, S.hexc('#FFFFFF', 0.75))
    shore_path(ctx, shore)
    S.vgrad(ctx, 330, H, [(0, S.hexc('#FBE6B0')), (1, S.hexc('#F2CF86'))])
    shore_path(ctx, shore)
    S.stroke(ctx, S.hexc('#E3B766'), 3, 0.8)
    # shells and starfish on the sand
    rnd = random.Random(3)
    for i in range(9):
        x = rnd.uniform(30, W - 30)
        y = rnd.uniform(max(shore(x) + 25, 640), 755)
        if i % 3 == 0:
            S.star(ctx, x, y, 12, 5.5, 5, round_=0.35)
            S.paint(ctx, 'coral', lw=2)
        else:
            S.ellipse(ctx, x, y, 9, 6)
            S.paint(ctx, 'peach' if i % 2 else 'pink', lw=1.8)
    if party:
        # twinkling confetti in the evening sky
        rnd = random.Random(11)
        for i in range(40):
            x, y = rnd.uniform(0, W), rnd.uniform(0, 280)
            a = 0.5 + 0.5 * math.sin(ph * 2 * math.pi + i)
            S.sparkle(ctx, x, y, 3 + 5 * a, rnd.choice(['white', 'yellow', 'pink']), 0.4 + 0.6 * a)


def cloud_pic(ctx, w, h):
    S.cloud(ctx, w * 0.04, h * 0.06, w * 0.92, h * 0.86)
    S.paint(ctx, 'white', lw=3, line=S.hexc('#B8DDF2'), light=0.0, dark=0.12)
    S.shine(ctx, w * 0.4, h * 0.35, w * 0.18, h * 0.12, 0.6)


def palm_leaves(ctx, w, h, hang='down', seed=1, color='leaf', n=5):
    """A bunch of palm fronds. hang: 'down' (hanging from the top edge), 'up' (a bush growing from
    the bottom edge)."""
    rnd = random.Random(seed)
    if hang == 'down':
        bx, by = w * 0.5, 0
    else:
        bx, by = w * 0.5, h
    for i in range(n):
        t = (i + 0.5) / n
        if hang == 'down':
            ang = math.radians(20 + 140 * t)
            L = min(w, h * 2) * rnd.uniform(0.42, 0.5)
            ex, ey = bx + math.cos(ang) * L * (w / max(w, h) * 1.1), by + math.sin(ang) * L * 0.9
        else:
            ang = math.radians(-160 + 140 * t)
            L = min(w * 0.6, h) * rnd.uniform(0.8, 0.95)
            ex, ey = bx + math.cos(ang) * L * 0.9, by + math.sin(ang) * L
        frond(ctx, bx, by, ex, ey, L * 0.16, color)


def frond(ctx, x0, y0, x1, y1, width, color='leaf'):
    dx, dy = x1 - x0, y1 - y0
    L = math.hypot(dx, dy) or 1
    nx, ny = -dy / L, dx / L
    mx, my = x0 + dx * 0.5 + nx * L * 0.12, y0 + dy * 0.5 + ny * L * 0.12
    # leaflets along a curved rib
    pts_l, pts_r = [], []
    for i in range(9):
        t = i / 8
        px = (1 - t) ** 2 * x0 + 2 * (1 - t) * t * mx + t ** 2 * x1
        py = (1 - t) ** 2 * y0 + 2 * (1 - t) * t * my + t ** 2 * y1
        wd = width * math.sin(math.pi * min(1, t * 1.15)) * (1.3 if i % 2 else 1.0)
        pts_l.append((px + nx * wd, py + ny * wd))
        pts_r.append((px - nx * wd, py - ny * wd))
    S.smooth(ctx, [(x0, y0)] + pts_l[1:] + [(x1, y1)] + list(reversed(pts_r[1:])), True, 0.5)
    S.paint(ctx, color, lw=2.5, line=S.P['leaf_dark'], light=0.3)
    ctx.move_to(x0, y0)
    ctx.curve_to(mx, my, mx, my, x1, y1)
    S.stroke(ctx, S.P['leaf_dark'], 2.0, 0.7)


def bush(ctx, w, h, seed=1, flowers='pink'):
    """A round tropical bush with a few flowers, sitting on the bottom edge."""
    rnd = random.Random(seed)
    palm_leaves(ctx, w, h, 'up', seed, 'leaf', n=6)
    blobs = [(0.5, 0.78, 0.3), (0.3, 0.84, 0.22), (0.7, 0.84, 0.22)]
    for bx, by, br in blobs:
        S.circle(ctx, w * bx, h * by, min(w, h) * br)
    S.paint(ctx, 'green', lw=2.5, line=S.P['leaf_dark'], light=0.3)
    for i in range(4):
        fx, fy = w * rnd.uniform(0.25, 0.75), h * rnd.uniform(0.62, 0.88)
        flower(ctx, fx, fy, min(w, h) * 0.07, flowers if i % 2 else 'yellow')


def flower(ctx, cx, cy, r, color='pink'):
    for i in range(5):
        a = i * 2 * math.pi / 5
        S.circle(ctx, cx + math.cos(a) * r * 0.8, cy + math.sin(a) * r * 0.8, r * 0.62)
    S.paint(ctx, color, lw=max(1.0, r * 0.12), light=0.35)
    S.circle(ctx, cx, cy, r * 0.42)
    S.paint(ctx, 'yellow', lw=max(1.0, r * 0.1), light=0.4)


def palm_tree(ctx, w, h, seed=1):
    """A palm tree whose trunk stands on the bottom centre of the picture."""
    bx = w * 0.5
    top = (w * 0.55, h * 0.3)
    ctx.move_to(bx - w * 0.06, h)
    ctx.curve_to(bx - w * 0.05, h * 0.7, top[0] - w * 0.06, h * 0.45, top[0] - w * 0.03, top[1])
    ctx.line_to(top[0] + w * 0.03, top[1])
    ctx.curve_to(top[0] - w * 0.0, h * 0.45, bx + w * 0.06, h * 0.7, bx + w * 0.06, h)
    ctx.close_path()
    S.paint(ctx, 'wood', lw=2.5, line='wood_dark', light=0.3)
    for i in range(6):
        y = h * (0.4 + i * 0.1)
        ctx.move_to(bx - w * 0.05, y)
        ctx.line_to(bx + w * 0.05, y - h * 0.015)
        S.stroke(ctx, 'wood_dark', 2, 0.6)
    for i, ang in enumerate((-170, -140, -105, -70, -35, -8)):
        a = math.radians(ang)
        L = w * 0.44
        frond(ctx, top[0], top[1], top[0] + math.cos(a) * L, top[1] + math.sin(a) * L * 0.7 + L * 0.25,
              L * 0.16, 'leaf')
    for dx in (-0.04, 0.03):
        S.circle(ctx, top[0] + w * dx, top[1] + h * 0.03, w * 0.045)
        S.paint(ctx, 'brown', lw=2)


def deck_chair(ctx, w, h, color='coral', facing=1, stripes=True):
    """A beach deck chair seen from the front-side: a slanted striped back and a seat."""
    f = facing
    def X(x):
        return w * 0.5 + f * (x - w * 0.5)
    # legs
    for x0, x1 in ((0.18, 0.3), (0.78, 0.7)):
        ctx.move_to(X(w * x0), h * 0.98)
        ctx.line_to(X(w * x1), h * 0.62)
        S.stroke(ctx, 'wood_dark', max(3, w * 0.035))
    # frame
    back = [(X(w * 0.12), h * 0.66), (X(w * 0.3), h * 0.06), (X(w * 0.52), h * 0.06), (X(w * 0.44), h * 0.66)]
    seat = [(X(w * 0.12), h * 0.66), (X(w * 0.92), h * 0.6), (X(w * 0.92), h * 0.74), (X(w * 0.12), h * 0.78)]
    S.smooth(ctx, back, True, 0.1)
    S.paint(ctx, color, lw=3, light=0.3)
    if stripes:
        ctx.save()
        S.smooth(ctx, back, True, 0.1)
        ctx.clip()
        for i in range(4):
            x = w * (0.16 + i * 0.1)
            ctx.move_to(X(x), h * 0.7)
            ctx.line_to(X(x + w * 0.18), 0)
            S.stroke(ctx, 'white', w * 0.035, 0.85)
        ctx.restore()
    S.smooth(ctx, seat, True, 0.1)
    S.paint(ctx, S.lighter(color, 0.25), lw=3, line=S.darker(color, 0.3), light=0.3)
    for p in back[1:3]:
        pass
    ctx.move_to(X(w * 0.3), h * 0.06)
    ctx.line_to(X(w * 0.52), h * 0.06)
    S.stroke(ctx, 'wood', max(3, w * 0.03))
