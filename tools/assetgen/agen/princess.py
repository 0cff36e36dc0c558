"""The princess, drawn once: every skeleton and every sprite-built face of the game draws her
with these functions, so she is the same girl everywhere (golden hair, turquoise eyes, peach
skin, pink tiara).

Head units: the origin is midway between her eyes, x to her left on the picture (viewer's right),
y up; the eyes sit at x = +-EYE_X, the mouth at MOUTH_Y. A caller maps head units onto its
picture with `head_space` and then calls the part functions it needs."""
import math
import cairo
from . import style as S

EYE_X = 0.36
EYE_RX, EYE_RY = 0.2, 0.25
IRIS_R = 0.155
MOUTH_Y = -0.72
BROW_Y = 0.4
FACE_PTS = [(0, 0.98), (0.62, 0.86), (0.93, 0.4), (0.93, -0.2), (0.72, -0.7), (0.36, -0.98),
            (0, -1.06), (-0.36, -0.98), (-0.72, -0.7), (-0.93, -0.2), (-0.93, 0.4), (-0.62, 0.86)]


def head_space(ctx, cx, cy, unit_x, unit_y=None, rot_deg=0.0):
    """Maps head units onto the picture: (cx, cy) in pixels (y down) is the eye midpoint,
    one head unit is unit_x by unit_y pixels; rot_deg turns the head clockwise on the picture."""
    ctx.translate(cx, cy)
    ctx.rotate(math.radians(rot_deg))
    ctx.scale(unit_x, -(unit_y if unit_y is not None else unit_x))


def lw(ctx, k):
    return max(1.0, S.unit(ctx) * k)


# --- hair ------------------------------------------------------------------------------

HAIR_BACK = [(0, 1.42), (0.78, 1.22), (1.18, 0.6), (1.26, -0.3), (1.3, -1.1), (1.2, -1.75),
             (0.8, -1.95), (0.55, -1.5), (0.5, -0.9), (-0.5, -0.9), (-0.55, -1.5), (-0.8, -1.95),
             (-1.2, -1.75), (-1.3, -1.1), (-1.26, -0.3), (-1.18, 0.6), (-0.78, 1.22)]


def hair_colors(wet=False):
    if wet:
        return S.P['hair_wet'], S.darker(S.P['hair_wet'], 0.25), S.lighter(S.P['hair_wet'], 0.2)
    return S.P['hair'], S.P['hair_dark'], S.P['hair_light']


def hair_back(ctx, wet=False, fluff=0.0, length=1.0):
    """The long hair behind her face. fluff > 0 puffs it out (freshly blow-dried)."""
    base, dark, light = hair_colors(wet)
    pts = []
    for x, y in HAIR_BACK:
        if y < 0:
            y = y * length
        k = 1.0 + fluff * (0.18 if abs(x) > 0.9 else 0.08)
        if wet:
            k *= 0.9
        pts.append((x * k, y))
    S.smooth(ctx, pts, True, 0.6)
    S.paint(ctx, base, lw=lw(ctx, 0.05), line=dark, light=0.2)
    # strands
    for sx in (-1, 1):
        for i, x in enumerate((0.75, 0.98, 1.12)):
            ctx.move_to(sx * x * (1 + fluff * 0.1), 0.5 - i * 0.1)
            ctx.curve_to(sx * (x + 0.1) * (1 + fluff * 0.12), -0.4, sx * (x - 0.05), -1.0,
                         sx * (x - 0.1) * (1 + fluff * 0.1), -1.55 * length + i * 0.12)
            S.stroke(ctx, dark, lw(ctx, 0.03), 0.6)
    if wet:
        for sx, y in ((-1, -1.0), (1, -1.3), (-1, -1.6), (1, -0.6)):
            ctx.save()
            ctx.translate(sx * 1.15, y)
            ctx.scale(1, -1)
            S.drop(ctx, 0, 0, 0.05)
            S.paint(ctx, 'water', lw=lw(ctx, 0.015))
            ctx.restore()
    if fluff > 0:
        for sx in (-1, 1):
            for j in range(int(2 + fluff * 4)):
                S.sparkle(ctx, sx * (1.05 + 0.1 * (j % 2)), 0.6 - j * 0.45, 0.09, 'white', 0.9)


def hair_side(ctx, side, wet=False, fluff=0.0):
    """One lock that falls over her shoulder in front of the face (side = +1 or -1)."""
    base, dark, light = hair_colors(wet)
    s = side
    k = 1 + fluff * 0.15
    pts = [(s * 0.62, 0.85), (s * 1.02 * k, 0.45), (s * 1.12 * k, -0.35), (s * 1.02 * k, -1.2),
           (s * 0.8 * k, -1.62), (s * 0.72, -1.1), (s * 0.86, -0.3), (s * 0.8, 0.35)]
    S.smooth(ctx, pts, True, 0.6)
    S.paint(ctx, base, lw=lw(ctx, 0.045), line=dark, light=0.25)
    ctx.move_to(s * 0.85, 0.4)
    ctx.curve_to(s * 1.0, -0.2, s * 0.95, -0.8, s * 0.86, -1.4)
    S.stroke(ctx, dark, lw(ctx, 0.028), 0.55)
    S.shine(ctx, s * 0.95, 0.1, 0.06, 0.3, 0.5)


def bangs(ctx, wet=False, fluff=0.0, tiara=True):
    """The fringe over her forehead, with the tiara on top."""
    base, dark, light = hair_colors(wet)
    k = 1 + fluff * 0.08
    top = 1.32 * k
    ctx.move_to(-0.95 * k, 0.35)
    ctx.curve_to(-1.0 * k, 1.0, -0.5, top, 0, top)
    ctx.curve_to(0.5, top, 1.0 * k, 1.0, 0.95 * k, 0.35)
    # scalloped fringe edge, right to left
    scallops = [(0.95, 0.35), (0.7, 0.62), (0.42, 0.55), (0.15, 0.66), (-0.12, 0.55),
                (-0.4, 0.68), (-0.7, 0.55), (-0.95, 0.35)]
    for i in range(len(scallops) - 1):
        x0, y0 = scallops[i]
        x1, y1 = scallops[i + 1]
        ctx.curve_to(x0 - 0.05, y0 + 0.18, x1 + 0.08, y1 + 0.2, x1, y1)
    ctx.close_path()
    S.paint(ctx, base, lw=lw(ctx, 0.045), line=dark, light=0.3)
    ctx.move_to(-0.5, 1.15)
    ctx.curve_to(-0.2, 1.28, 0.2, 1.28, 0.5, 1.15)
    S.stroke(ctx, light, lw(ctx, 0.06), 0.8)
    if wet:
        for x in (-0.55, 0.1, 0.6):
            S.drop(ctx, x, 0.5, 0.045)
            S.flat(ctx, 'water', 0.8)
    if tiara:
        tiara_draw(ctx, 0, 1.27 * k)


def tiara_draw(ctx, cx, cy):
    pts = [(cx - 0.42, cy - 0.02), (cx - 0.36, cy + 0.2), (cx - 0.2, cy + 0.08), (cx, cy + 0.32),
           (cx + 0.2, cy + 0.08), (cx + 0.36, cy + 0.2), (cx + 0.42, cy - 0.02)]
    S.smooth(ctx, pts, True, 0.25)
    S.paint(ctx, 'gold', lw=lw(ctx, 0.03), line=S.hexc('#D49A1E'), light=0.4)
    S.circle(ctx, cx, cy + 0.1, 0.075)
    S.paint(ctx, 'rose', lw=lw(ctx, 0.02), light=0.5)
    for x in (-0.36, 0.36):
        S.circle(ctx, cx + x, cy + 0.2, 0.04)
        S.paint(ctx, 'pink', lw=lw(ctx, 0.015), light=0.5)
    S.shine(ctx, cx - 0.02, cy + 0.13, 0.03, 0.02, 0.9)


# --- face ------------------------------------------------------------------------------

def face_path(ctx):
    S.smooth(ctx, FACE_PTS, True, 0.55)


def neck(ctx, length=0.6):
    S.rrect(ctx, -0.22, -1.0 - length, 0.44, length + 0.2, 0.1)
    S.paint(ctx, 'skin', outline=False, light=0.0, dark=0.12)
    for s in (-1, 1):
        ctx.move_to(s * 0.22, -0.9)
        ctx.line_to(s * 0.22, -0.95 - length * 0.8)
        S.stroke(ctx, 'skin_line', lw(ctx, 0.035), 0.8)
    ctx.move_to(-0.22, -1.0)
    ctx.curve_to(-0.1, -1.14, 0.1, -1.14, 0.22, -1.0)
    S.stroke(ctx, 'skin_shade', lw(ctx, 0.06), 0.8)


def ears(ctx):
    for s in (-1, 1):
        S.ellipse(ctx, s * 0.92, -0.02, 0.14, 0.2)
        S.paint(ctx, 'skin', lw=lw(ctx, 0.04), line='skin_line', light=0.1)


def face(ctx, holes=False, nose=True):
    """Her face: the oval, a little nose. holes=True cuts the eyes out, for layered faces whose
    eyes are separate pictures behind the face."""
    face_path(ctx)
    S.paint(ctx, 'skin', lw=lw(ctx, 0.045), line='skin_line', light=0.12, dark=0.06)
    if nose:
        ctx.move_to(-0.05, -0.36)
        ctx.curve_to(-0.02, -0.41, 0.02, -0.41, 0.05, -0.36)
        S.stroke(ctx, 'skin_line', lw(ctx, 0.035), 0.8)
    if holes:
        ctx.save()
        ctx.set_operator(cairo.OPERATOR_CLEAR)
        for s in (-1, 1):
            S.ellipse(ctx, s * EYE_X, 0, EYE_RX, EYE_RY)
        ctx.fill()
        ctx.restore()
        for s in (-1, 1):
            S.ellipse(ctx, s * EYE_X, 0, EYE_RX, EYE_RY)
            S.stroke(ctx, 'skin_line', lw(ctx, 0.03), 0.8)


def blush(ctx, color=None, alpha=0.5):
    c = S.rgba(color) if color else S.P['blush']
    for s in (-1, 1):
        S.ellipse(ctx, s * 0.6, -0.4, 0.2, 0.12)
        g = cairo.RadialGradient(s * 0.6, -0.4, 0, s * 0.6, -0.4, 0.2)
        g.add_color_stop_rgba(0, c[0], c[1], c[2], alpha)
        g.add_color_stop_rgba(1, c[0], c[1], c[2], 0)
        ctx.save(); ctx.translate(0, 0); ctx.set_source(g); ctx.fill(); ctx.restore()


def eye_whites(ctx, only=None):
    for s in (-1, 1):
        if only and s != only:
            continue
        S.ellipse(ctx, s * EYE_X, 0, EYE_RX, EYE_RY)
        S.paint(ctx, 'white', lw=lw(ctx, 0.025), line=S.hexc('#C9B7C9'), light=0.0, dark=0.08)


def iris(ctx, cx, cy, r=IRIS_R):
    S.circle(ctx, cx, cy, r)
    g = cairo.RadialGradient(cx, cy - r * 0.3, r * 0.1, cx, cy, r)
    g.add_color_stop_rgba(0, *S.lighter('iris', 0.3))
    g.add_color_stop_rgba(0.7, *S.P['iris'])
    g.add_color_stop_rgba(1, *S.P['iris_dark'])
    ctx.set_source(g)
    ctx.fill_preserve()
    S.stroke(ctx, 'iris_dark', lw(ctx, 0.02))
    S.circle(ctx, cx, cy, r * 0.52)
    S.flat(ctx, 'pupil')
    S.circle(ctx, cx - r * 0.35, cy + r * 0.38, r * 0.3)
    S.flat(ctx, 'white', 0.95)
    S.circle(ctx, cx + r * 0.35, cy - r * 0.3, r * 0.14)
    S.flat(ctx, 'white', 0.8)


def pupils(ctx, look=(0.0, 0.0), only=None, clip=True):
    """Irises and pupils, shifted by look (-1..1 on each axis), clipped to the eye whites."""
    for s in (-1, 1):
        if only and s != only:
            continue
        ctx.save()
        if clip:
            S.ellipse(ctx, s * EYE_X, 0, EYE_RX * 0.98, EYE_RY * 0.98)
            ctx.clip()
        iris(ctx, s * EYE_X + look[0] * 0.07, look[1] * 0.07)
        ctx.restore()


def _lid_arc(ex, s):
    """The upper lid's curve over one eye, inner corner to outer, as four bezier points."""
    return ((ex - s * EYE_RX * 1.05, 0.02), (ex - s * EYE_RX * 0.7, EYE_RY * 1.35),
            (ex + s * EYE_RX * 0.7, EYE_RY * 1.35), (ex + s * EYE_RX * 1.1, 0.08))


def _bezier(pts, t):
    (x0, y0), (x1, y1), (x2, y2), (x3, y3) = pts
    u = 1 - t
    p = (u ** 3 * x0 + 3 * u * u * t * x1 + 3 * u * t * t * x2 + t ** 3 * x3,
         u ** 3 * y0 + 3 * u * u * t * y1 + 3 * u * t * t * y2 + t ** 3 * y3)
    d = (3 * u * u * (x1 - x0) + 6 * u * t * (x2 - x1) + 3 * t * t * (x3 - x2),
         3 * u * u * (y1 - y0) + 6 * u * t * (y2 - y1) + 3 * t * t * (y3 - y2))
    n = math.hypot(*d) or 1.0
    return p, (d[0] / n, d[1] / n)


def _lash(ctx, base, ang, length, width, curl, c):
    """One lash: a tapered stroke from its base on the lid, bending by `curl` (radians) as it goes."""
    bx, by = base
    dx, dy = math.cos(ang), math.sin(ang)
    tx, ty = math.cos(ang + curl), math.sin(ang + curl)
    mx, my = bx + dx * length * 0.55, by + dy * length * 0.55
    ex_, ey_ = mx + tx * length * 0.5, my + ty * length * 0.5
    nx, ny = -dy * width / 2, dx * width / 2
    ctx.move_to(bx - nx, by - ny)
    ctx.curve_to(mx - nx * 0.6, my - ny * 0.6, mx - nx * 0.3, my - ny * 0.3, ex_, ey_)
    ctx.curve_to(mx + nx * 0.3, my + ny * 0.3, mx + nx * 0.6, my + ny * 0.6, bx + nx, by + ny)
    ctx.close_path()
    S.flat(ctx, c)


# The make-up's lash looks, from the lightest to the fullest: how many lashes stand on the outer
# part of the lid (from `start`, 0 the inner corner, to 1 the outer), how long the longest is (head
# units), whether the lid line ends in a small wing and how many short lashes sit under the eye.
# Each stays below her brows: the lashes over the eye are short and sweep outwards; only those past
# the brow's end are long.
LASH_LOOKS = {
    1: dict(n=3, start=0.62, length=0.14, wing=False, lower=0),
    2: dict(n=4, start=0.5, length=0.16, wing=False, lower=0),
    3: dict(n=5, start=0.4, length=0.17, wing=False, lower=0),
    4: dict(n=6, start=0.3, length=0.19, wing=True, lower=0),
    5: dict(n=7, start=0.22, length=0.2, wing=True, lower=3),
}
LASH_CLEAR_Y = 0.31   # the highest a lash under her brow may reach (her brows begin about 0.35)


def lash_line(ctx, color=None, style=0, only=None, width=1.0):
    """The dark upper lid line with lashes at the outer corner. style 1..5 are the make-up's
    lash looks (LASH_LOOKS): fine curled lashes, more and longer with each."""
    c = color or S.P['pupil']
    for s in (-1, 1):
        if only and s != only:
            continue
        ex = s * EYE_X
        arc = _lid_arc(ex, s)
        ctx.move_to(*arc[0])
        ctx.curve_to(*arc[1], *arc[2], *arc[3])
        if not style:
            S.stroke(ctx, c, lw(ctx, 0.05 * width))
            n, L = 2, 0.09
            for i in range(n):
                t = 0.55 + 0.45 * i / max(1, n - 1)
                ax = ex - s * EYE_RX + s * 2.1 * EYE_RX * t
                ay = EYE_RY * (1.0 - (2 * t - 1.0) ** 2) * 0.95 + 0.04
                ang = math.radians(70 - 55 * t) if s > 0 else math.radians(110 + 55 * t)
                ctx.move_to(ax, ay)
                ctx.line_to(ax + math.cos(ang) * L, ay + math.sin(ang) * L)
                S.stroke(ctx, c, lw(ctx, 0.035))
            continue
        look = LASH_LOOKS[style]
        S.stroke(ctx, c, lw(ctx, (0.05 + 0.005 * style) * width))
        if look['wing']:
            # the lid line flicks up past the outer corner
            ox, oy = arc[3]
            ctx.move_to(ox - s * 0.05, oy + 0.03)
            ctx.curve_to(ox + s * 0.03, oy + 0.02, ox + s * 0.07, oy + 0.05, ox + s * 0.11, oy + 0.1)
            ctx.curve_to(ox + s * 0.05, oy + 0.02, ox, oy - 0.01, ox - s * 0.05, oy - 0.01)
            ctx.close_path()
            S.flat(ctx, c)
        base_w = 0.042 * width
        for i in range(look['n']):
            k = i / max(1, look['n'] - 1)
            t = look['start'] + (0.98 - look['start']) * k
            (bx, by), (tx, ty) = _bezier(arc, t)
            # the lid's normal (upwards), turned outwards more towards the outer corner
            nx, ny = -ty * s, tx * s
            ang = math.atan2(ny, nx) - s * math.radians(12 + 30 * k)
            L = look['length'] * (0.6 + 0.4 * k)
            # over the eye a lash may not reach her brow: shorten it until its tip is clear
            while abs(bx + math.cos(ang) * L - ex) < 0.2 and by + math.sin(ang) * L > LASH_CLEAR_Y and L > 0.03:
                L *= 0.9
            _lash(ctx, (bx, by), ang, L, base_w, -s * 0.5, c)
        for i in range(look['lower']):
            k = i / max(1, look['lower'] - 1)
            t = 0.3 + 0.2 * k
            ang = -t * math.pi / 2
            bx, by = ex + s * EYE_RX * math.cos(ang) * 1.02, EYE_RY * math.sin(ang) * 1.02
            a = math.atan2(by, (bx - ex) * 1.0) if s > 0 else math.atan2(by, bx - ex)
            _lash(ctx, (bx, by), a, 0.07 + 0.02 * k, base_w * 0.8, s * 0.3, c)


def lids(ctx, state, only=None):
    """Eyelids over the eyes: 'closed' (a blink), 'happy' (smiling arcs), 'sad' (drooping),
    'half' (sleepy, contented)."""
    for s in (-1, 1):
        if only and s != only:
            continue
        ex = s * EYE_X
        if state in ('closed', 'happy'):
            S.ellipse(ctx, ex, 0, EYE_RX * 1.12, EYE_RY * 1.12)
            S.paint(ctx, 'skin', outline=False, grad=False)
            if state == 'closed':
                ctx.move_to(ex - EYE_RX * 1.0, 0.0)
                ctx.curve_to(ex - EYE_RX * 0.5, -EYE_RY * 0.45, ex + EYE_RX * 0.5, -EYE_RY * 0.45,
                             ex + EYE_RX * 1.0, 0.0)
            else:
                ctx.move_to(ex - EYE_RX * 1.0, -0.04)
                ctx.curve_to(ex - EYE_RX * 0.5, EYE_RY * 0.6, ex + EYE_RX * 0.5, EYE_RY * 0.6,
                             ex + EYE_RX * 1.0, -0.04)
            S.stroke(ctx, 'pupil', lw(ctx, 0.05))
            for i in range(2):
                ax = ex + s * EYE_RX * (0.7 + 0.3 * i)
                ay = -0.02 if state == 'closed' else 0.08 - 0.08 * i
                ctx.move_to(ax, ay)
                ctx.line_to(ax + s * 0.07, ay - 0.05)
                S.stroke(ctx, 'pupil', lw(ctx, 0.035))
        elif state in ('sad', 'half'):
            ctx.save()
            S.ellipse(ctx, ex, 0, EYE_RX * 1.08, EYE_RY * 1.08)
            ctx.clip()
            lid_y = EYE_RY * (0.2 if state == 'sad' else 0.05)
            if state == 'sad':
                # the inner corner droops lower: a worried look
                ctx.move_to(ex - EYE_RX * 1.2, EYE_RY * 1.3)
                ctx.line_to(ex + EYE_RX * 1.2, EYE_RY * 1.3)
                ctx.line_to(ex + EYE_RX * 1.2, lid_y + s * 0.06 * (1 if s > 0 else 1))
                ctx.line_to(ex - EYE_RX * 1.2, lid_y - 0.0)
                ctx.close_path()
            else:
                ctx.rectangle(ex - EYE_RX * 1.2, lid_y, EYE_RX * 2.4, EYE_RY * 1.4)
            S.paint(ctx, 'skin', outline=False, light=0.0, dark=0.1)
            ctx.restore()
            ctx.move_to(ex - EYE_RX * 1.0, lid_y + (0.0 if state == 'half' else 0.01))
            ctx.line_to(ex + EYE_RX * 1.0, lid_y + (0.0 if state == 'half' else 0.05 * s * 0))
            S.stroke(ctx, 'pupil', lw(ctx, 0.045))


def brows(ctx, state='normal', color=None, only=None, thick=1.0):
    c = color or S.P['brow']
    for s in (-1, 1):
        if only and s != only:
            continue
        ex = s * EYE_X
        y = BROW_Y
        if state == 'sad':       # inner ends raised
            p0, p1, p2 = (ex - s * 0.17, y - 0.02), (ex, y + 0.02), (ex + s * 0.17, y + 0.1)
            p0, p2 = (ex + s * 0.17, y - 0.04), (ex - s * 0.15, y + 0.1)
            ctx.move_to(*p0)
            ctx.curve_to(ex + s * 0.05, y + 0.04, ex - s * 0.05, y + 0.08, *p2)
        elif state == 'happy':   # raised arcs
            ctx.move_to(ex - 0.17, y + 0.02)
            ctx.curve_to(ex - 0.08, y + 0.14, ex + 0.08, y + 0.14, ex + 0.17, y + 0.02)
        else:
            ctx.move_to(ex - 0.16, y - 0.02)
            ctx.curve_to(ex - 0.08, y + 0.07, ex + 0.08, y + 0.07, ex + 0.16, y - 0.01)
        S.stroke(ctx, c, lw(ctx, 0.045 * thick))


def mouth(ctx, state='smile', color=None, scale=1.0):
    """'smile', 'beam' (open laugh), 'sad', 'o' (sipping), 'chew', 'flat', 'open' (talking)."""
    c = color or S.P['lips']
    y = MOUTH_Y
    w = 0.2 * scale
    if state == 'smile':
        ctx.move_to(-w, y + 0.05)
        ctx.curve_to(-w * 0.5, y - 0.1, w * 0.5, y - 0.1, w, y + 0.05)
        ctx.curve_to(w * 0.5, y - 0.02, -w * 0.5, y - 0.02, -w, y + 0.05)
        ctx.close_path()
        S.paint(ctx, c, lw=lw(ctx, 0.03), light=0.3)
    elif state in ('beam', 'open'):
        h = 0.2 if state == 'beam' else 0.12
        ctx.move_to(-w * 1.1, y + 0.06)
        ctx.curve_to(-w * 0.6, y + 0.02, w * 0.6, y + 0.02, w * 1.1, y + 0.06)
        ctx.curve_to(w * 0.9, y - h, -w * 0.9, y - h, -w * 1.1, y + 0.06)
        ctx.close_path()
        S.paint(ctx, S.hexc('#C2344F'), lw=lw(ctx, 0.03), line=S.darker(c, 0.3), light=0.1)
        S.ellipse(ctx, 0, y - h * 0.55, w * 0.5, h * 0.25)
        S.flat(ctx, S.hexc('#FF8FA0'))
        ctx.rectangle(-w * 0.7, y + 0.0, w * 1.4, 0.045)
        S.flat(ctx, 'white', 0.95)
    elif state == 'sad':
        ctx.move_to(-w * 0.8, y - 0.06)
        ctx.curve_to(-w * 0.4, y + 0.05, w * 0.4, y + 0.05, w * 0.8, y - 0.06)
        S.stroke(ctx, S.darker(c, 0.1), lw(ctx, 0.05))
    elif state == 'o':
        S.ellipse(ctx, 0, y - 0.02, w * 0.45, 0.08)
        S.paint(ctx, S.hexc('#C2344F'), lw=lw(ctx, 0.04), line=c)
    elif state == 'chew':
        S.ellipse(ctx, 0, y - 0.01, w * 0.7, 0.05)
        S.paint(ctx, c, lw=lw(ctx, 0.03))
        for s in (-1, 1):
            S.circle(ctx, s * 0.5, -0.48, 0.09)
            S.flat(ctx, S.P['blush'], 0.5)
    else:
        ctx.move_to(-w * 0.7, y)
        ctx.line_to(w * 0.7, y)
        S.stroke(ctx, c, lw(ctx, 0.05))


def lips_shaded(ctx, color, scale=1.0, gloss=True):
    """Painted lips (the make-up's lipstick looks)."""
    w = 0.22 * scale
    y = MOUTH_Y
    ctx.move_to(-w, y + 0.02)
    ctx.curve_to(-w * 0.6, y + 0.1, -w * 0.2, y + 0.12, 0, y + 0.07)
    ctx.curve_to(w * 0.2, y + 0.12, w * 0.6, y + 0.1, w, y + 0.02)
    ctx.curve_to(w * 0.55, y - 0.13, -w * 0.55, y - 0.13, -w, y + 0.02)
    ctx.close_path()
    S.paint(ctx, color, lw=lw(ctx, 0.025), light=0.3)
    ctx.move_to(-w * 0.9, y + 0.02)
    ctx.curve_to(-w * 0.3, y - 0.02, w * 0.3, y - 0.02, w * 0.9, y + 0.02)
    S.stroke(ctx, S.darker(color, 0.35), lw(ctx, 0.02))
    if gloss:
        S.shine(ctx, w * 0.35, y - 0.06, w * 0.22, 0.025, 0.8)


def eye_shadow(ctx, color, only=None):
    """A lid shadow: it fills her lid from the lash line up to just under the brow, deepest along
    the lashes, and sweeps out a little past the outer corner."""
    c = S.rgba(color)
    for s in (-1, 1):
        if only and s != only:
            continue
        ex = s * EYE_X
        arc = _lid_arc(ex, s)
        ctx.save()
        ctx.move_to(*arc[0])
        ctx.curve_to(*arc[1], *arc[2], *arc[3])
        ctx.line_to(ex + s * EYE_RX * 1.55, 0.19)
        ctx.curve_to(ex + s * EYE_RX * 1.1, 0.56, ex - s * EYE_RX * 1.0, 0.52, ex - s * EYE_RX * 1.2, 0.04)
        ctx.close_path()
        g = cairo.LinearGradient(0, 0.12, 0, 0.4)
        g.add_color_stop_rgba(0, c[0], c[1], c[2], 0.95)
        g.add_color_stop_rgba(0.5, c[0], c[1], c[2], 0.8)
        g.add_color_stop_rgba(1, c[0], c[1], c[2], 0.2)
        ctx.set_source(g)
        ctx.fill()
        ctx.restore()


def head(ctx, eyes='open', look=(0, 0), brow='normal', mouth_state='smile', wet=False,
         fluff=0.0, blush_on=True, tiara=True, neck_len=0.0, makeup=None):
    """The whole head in one go (for pictures that show her small: map, swim frames, icons)."""
    hair_back(ctx, wet=wet, fluff=fluff)
    if neck_len:
        neck(ctx, neck_len)
    face(ctx)
    if blush_on:
        blush(ctx, (makeup or {}).get('blush'))
    if makeup and makeup.get('shadow'):
        eye_shadow(ctx, makeup['shadow'])
    if eyes in ('open', 'sad', 'half'):
        eye_whites(ctx)
        pupils(ctx, look)
        lash_line(ctx)
        if eyes != 'open':
            lids(ctx, eyes)
    else:
        lids(ctx, eyes)
    brows(ctx, brow)
    if makeup and makeup.get('lips'):
        lips_shaded(ctx, makeup['lips'])
    else:
        mouth(ctx, mouth_state)
    hair_side(ctx, -1, wet, fluff)
    hair_side(ctx, 1, wet, fluff)
    bangs(ctx, wet, fluff, tiara)


# --- body ------------------------------------------------------------------------------

def arm(ctx, x0, y0, x1, y1, w, color='skin', hand=True):
    """A rounded arm from shoulder (x0, y0) to hand (x1, y1), in the caller's units."""
    ctx.move_to(x0, y0)
    ctx.line_to(x1, y1)
    ctx.save()
    ctx.set_line_cap(cairo.LINE_CAP_ROUND)
    ctx.set_line_width(w)
    ctx.stroke_preserve()
    ctx.restore()
    ctx.new_path()
    # draw as a filled capsule so it gets the outline
    ang = math.atan2(y1 - y0, x1 - x0)
    L = math.hypot(x1 - x0, y1 - y0)
    ctx.save()
    ctx.translate(x0, y0)
    ctx.rotate(ang)
    S.rrect(ctx, -w / 2, -w / 2, L + w, w, w / 2)
    ctx.restore()
    S.paint(ctx, color, lw=max(1.0, S.unit(ctx) * w * 0.12), line='skin_line' if color == 'skin' else None,
            light=0.12)
    if hand:
        S.circle(ctx, x1, y1, w * 0.62)
        S.paint(ctx, 'skin', lw=max(1.0, S.unit(ctx) * w * 0.12), line='skin_line', light=0.12)
