"""The one art style every picture shares: flat shapes, soft darker outlines, gentle top-lit
gradients, rounded forms and a bright, warm palette. Drawing helpers work on a cairo context."""
import math
import cairo

# Bright, warm palette (RGB 0-1). Named by what they are used for, so pictures stay consistent.
def hexc(s, a=1.0):
    s = s.lstrip('#')
    return (int(s[0:2], 16) / 255.0, int(s[2:4], 16) / 255.0, int(s[4:6], 16) / 255.0, a)

P = {
    'skin': hexc('#FFDCC4'), 'skin_shade': hexc('#F7C2A6'), 'skin_line': hexc('#E09A7E'),
    'hair': hexc('#F7C34C'), 'hair_light': hexc('#FFE38F'), 'hair_dark': hexc('#D9962A'),
    'hair_wet': hexc('#C98E2E'),
    'iris': hexc('#34A7D8'), 'iris_dark': hexc('#1E6FA8'), 'pupil': hexc('#3A2745'),
    'lips': hexc('#F2607D'), 'blush': hexc('#FF8FA3', 0.45), 'brow': hexc('#B9792A'),
    'pink': hexc('#FF8FB8'), 'rose': hexc('#F25C8B'), 'magenta': hexc('#E0559E'),
    'lavender': hexc('#B79CF0'), 'purple': hexc('#9B6FE0'), 'sky': hexc('#8FD8FF'),
    'sky_top': hexc('#5CC2F5'), 'blue': hexc('#4FA8F0'), 'turquoise': hexc('#3CCFCF'),
    'water': hexc('#6FD6F2'), 'water_deep': hexc('#3FB4E3'), 'mint': hexc('#7FE0B0'),
    'green': hexc('#6CCB5F'), 'leaf': hexc('#4DB85A'), 'leaf_dark': hexc('#2F9447'),
    'yellow': hexc('#FFD84A'), 'sun': hexc('#FFC93C'), 'orange': hexc('#FF9F43'),
    'coral': hexc('#FF7A6B'), 'red': hexc('#F0504F'), 'peach': hexc('#FFB996'),
    'cream': hexc('#FFF4DC'), 'sand': hexc('#F7DDA0'), 'sand_dark': hexc('#E8C27A'),
    'wood': hexc('#D9995A'), 'wood_dark': hexc('#B7773E'), 'white': hexc('#FFFFFF'),
    'foam': hexc('#F4FBFF'), 'grey': hexc('#B9C3D1'), 'steel': hexc('#A9B8CC'),
    'chrome': hexc('#DCE6F0'), 'ink': hexc('#4A3558'), 'gold': hexc('#FFCB45'),
    'tile': hexc('#BFEAF5'), 'tile2': hexc('#A6E0F0'), 'wall': hexc('#FFE3EC'),
    'wall2': hexc('#FFD0E0'), 'brown': hexc('#A8693A'),
}

SHADES = {  # five make-up shades per category, used by buttons and by the applied pictures
    'lips': ['#F2607D', '#E0355E', '#FF8A65', '#C2509E', '#FF5FA8'],
    'blush': ['#FF9FB0', '#FF8A80', '#F48FB1', '#FFAB91', '#E39BD8'],
    'shadow': ['#9C7FE0', '#4FB0F0', '#5CCB7A', '#F06BAE', '#F59A2E'],
    'lash': ['#3A2745', '#5A3A8A', '#1E5FA0', '#7A3A3A', '#2F6A4F'],
    'brow': ['#8A5A2B', '#6B4226', '#B07A3E', '#5A3A2A', '#C99650'],
}


def rgba(c, a=None):
    if isinstance(c, str):
        c = P[c] if c in P else hexc(c)
    if a is not None:
        c = (c[0], c[1], c[2], a)
    return c


def mix(c1, c2, t):
    c1, c2 = rgba(c1), rgba(c2)
    return tuple(c1[i] * (1 - t) + c2[i] * t for i in range(4))


def lighter(c, t=0.35):
    c = rgba(c)
    return mix(c, (1, 1, 1, c[3]), t)


def darker(c, t=0.3):
    c = rgba(c)
    return (c[0] * (1 - t), c[1] * (1 - t), c[2] * (1 - t), c[3])


def surface(w, h, opaque=False):
    fmt = cairo.FORMAT_RGB24 if opaque else cairo.FORMAT_ARGB32
    s = cairo.ImageSurface(fmt, int(w), int(h))
    ctx = cairo.Context(s)
    ctx.set_line_join(cairo.LINE_JOIN_ROUND)
    ctx.set_line_cap(cairo.LINE_CAP_ROUND)
    return s, ctx


# --- paths -------------------------------------------------------------------------------

def rrect(ctx, x, y, w, h, r):
    r = max(0.0, min(r, w / 2, h / 2))
    ctx.new_sub_path()
    ctx.arc(x + w - r, y + r, r, -math.pi / 2, 0)
    ctx.arc(x + w - r, y + h - r, r, 0, math.pi / 2)
    ctx.arc(x + r, y + h - r, r, math.pi / 2, math.pi)
    ctx.arc(x + r, y + r, r, math.pi, 1.5 * math.pi)
    ctx.close_path()


def ellipse(ctx, cx, cy, rx, ry):
    ctx.save()
    ctx.translate(cx, cy)
    ctx.scale(max(rx, 1e-3), max(ry, 1e-3))
    ctx.new_sub_path()
    ctx.arc(0, 0, 1, 0, 2 * math.pi)
    ctx.restore()


def circle(ctx, cx, cy, r):
    ctx.new_sub_path()
    ctx.arc(cx, cy, r, 0, 2 * math.pi)


def poly(ctx, pts, close=True):
    ctx.move_to(*pts[0])
    for p in pts[1:]:
        ctx.line_to(*p)
    if close:
        ctx.close_path()


def smooth(ctx, pts, close=True, tension=0.5):
    """A closed (or open) curve through the points (Catmull-Rom turned into beziers)."""
    n = len(pts)
    if n < 3:
        poly(ctx, pts, close)
        return
    ctx.move_to(*pts[0])
    rng = range(n) if close else range(n - 1)
    for i in rng:
        p0 = pts[(i - 1) % n] if (close or i > 0) else pts[i]
        p1 = pts[i]
        p2 = pts[(i + 1) % n]
        p3 = pts[(i + 2) % n] if (close or i + 2 < n) else p2
        c1 = (p1[0] + (p2[0] - p0[0]) * tension / 3, p1[1] + (p2[1] - p0[1]) * tension / 3)
        c2 = (p2[0] - (p3[0] - p1[0]) * tension / 3, p2[1] - (p3[1] - p1[1]) * tension / 3)
        ctx.curve_to(c1[0], c1[1], c2[0], c2[1], p2[0], p2[1])
    if close:
        ctx.close_path()


def star(ctx, cx, cy, r_out, r_in, n=5, rot=-math.pi / 2, round_=0.0):
    pts = []
    for i in range(2 * n):
        r = r_out if i % 2 == 0 else r_in
        a = rot + i * math.pi / n
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    if round_ > 0:
        smooth(ctx, pts, True, round_)
    else:
        poly(ctx, pts)


def heart(ctx, cx, cy, s):
    ctx.move_to(cx, cy + s * 0.9)
    ctx.curve_to(cx - s * 1.3, cy + s * 0.1, cx - s * 0.9, cy - s * 0.9, cx, cy - s * 0.35)
    ctx.curve_to(cx + s * 0.9, cy - s * 0.9, cx + s * 1.3, cy + s * 0.1, cx, cy + s * 0.9)
    ctx.close_path()


def drop(ctx, cx, cy, r):
    """A water drop, point up, its round part centred on (cx, cy)."""
    ctx.move_to(cx, cy - r * 2.1)
    ctx.curve_to(cx + r * 0.35, cy - r * 1.3, cx + r, cy - r * 0.6, cx + r, cy)
    ctx.arc(cx, cy, r, 0, math.pi)
    ctx.curve_to(cx - r, cy - r * 0.6, cx - r * 0.35, cy - r * 1.3, cx, cy - r * 2.1)
    ctx.close_path()


def cloud(ctx, x, y, w, h):
    """A puffy cloud filling the box (x, y, w, h)."""
    bumps = [(0.22, 0.66, 0.3), (0.4, 0.45, 0.4), (0.62, 0.42, 0.42), (0.8, 0.64, 0.3)]
    for bx, by, br in bumps:
        circle(ctx, x + bx * w, y + by * h, br * h)
    rrect(ctx, x + 0.06 * w, y + 0.5 * h, 0.88 * w, 0.48 * h, 0.24 * h)


def leaf(ctx, x0, y0, x1, y1, width):
    """A pointed leaf from (x0, y0) to (x1, y1)."""
    dx, dy = x1 - x0, y1 - y0
    L = math.hypot(dx, dy) or 1
    nx, ny = -dy / L * width, dx / L * width
    ctx.move_to(x0, y0)
    ctx.curve_to(x0 + dx * 0.25 + nx, y0 + dy * 0.25 + ny, x0 + dx * 0.75 + nx, y0 + dy * 0.75 + ny, x1, y1)
    ctx.curve_to(x0 + dx * 0.75 - nx, y0 + dy * 0.75 - ny, x0 + dx * 0.25 - nx, y0 + dy * 0.25 - ny, x0, y0)
    ctx.close_path()


# --- painting ----------------------------------------------------------------------------

def unit(ctx):
    """Device pixels per user unit (mean of both axes) under the current transform."""
    ux, uy = ctx.user_to_device_distance(1.0, 1.0)
    return (abs(ux) + abs(uy)) / 2


def paint(ctx, color, outline=True, grad=True, lw=3.0, line=None, light=0.28, dark=0.12,
          alpha=1.0, keep=False):
    """Fills the current path with a soft top-lit gradient and strokes a soft darker outline.
    Works in device space, so 'top' is the top of the picture and lw is in pixels whatever
    transform is current."""
    c = rgba(color)
    c = (c[0], c[1], c[2], c[3] * alpha)
    ctx.save()
    ctx.identity_matrix()
    x0, y0, x1, y1 = ctx.fill_extents()
    if grad and y1 > y0:
        g = cairo.LinearGradient(0, y0, 0, y1)
        g.add_color_stop_rgba(0, *lighter(c, light))
        g.add_color_stop_rgba(0.55, *c)
        g.add_color_stop_rgba(1, *darker(c, dark))
        ctx.set_source(g)
    else:
        ctx.set_source_rgba(*c)
    if outline and lw > 0:
        # The outline goes under the fill (twice as wide), so overlapping parts of one shape
        # get a single outer outline, soft like a felt-tip line.
        src = ctx.get_source()
        lc = rgba(line) if line is not None else darker(c, 0.28)
        ctx.set_source_rgba(lc[0], lc[1], lc[2], min(1.0, lc[3] * 0.9) * alpha)
        ctx.set_line_width(lw * 2)
        ctx.stroke_preserve()
        ctx.set_source(src)
        if keep:
            ctx.fill_preserve()
        else:
            ctx.fill()
    else:
        if keep:
            ctx.fill_preserve()
        else:
            ctx.fill()
    ctx.restore()


def flat(ctx, color, alpha=None, keep=False):
    ctx.set_source_rgba(*rgba(color, alpha))
    if keep:
        ctx.fill_preserve()
    else:
        ctx.fill()


def stroke(ctx, color, lw=3.0, alpha=None, keep=False):
    """Strokes the current path lw pixels wide, whatever transform is current."""
    ctx.save()
    ctx.identity_matrix()
    ctx.set_source_rgba(*rgba(color, alpha))
    ctx.set_line_width(lw)
    if keep:
        ctx.stroke_preserve()
    else:
        ctx.stroke()
    ctx.restore()


def radial(ctx, cx, cy, r, inner, outer):
    g = cairo.RadialGradient(cx, cy, 0, cx, cy, r)
    g.add_color_stop_rgba(0, *rgba(inner))
    g.add_color_stop_rgba(1, *rgba(outer))
    ctx.set_source(g)
    ctx.fill()


def vgrad(ctx, y0, y1, stops):
    g = cairo.LinearGradient(0, y0, 0, y1)
    for t, c in stops:
        g.add_color_stop_rgba(t, *rgba(c))
    ctx.set_source(g)
    ctx.fill()


def shine(ctx, cx, cy, rx, ry, alpha=0.55, rot=0.0):
    """A soft white highlight, the gloss of rounded things."""
    ctx.save()
    ctx.translate(cx, cy)
    ctx.rotate(rot)
    ellipse(ctx, 0, 0, rx, ry)
    g = cairo.RadialGradient(0, 0, 0, 0, 0, max(rx, ry))
    g.add_color_stop_rgba(0, 1, 1, 1, alpha)
    g.add_color_stop_rgba(1, 1, 1, 1, 0)
    ctx.set_source(g)
    ctx.fill()
    ctx.restore()


def sparkle(ctx, cx, cy, r, color='white', alpha=1.0):
    """A four-pointed twinkle."""
    ctx.move_to(cx, cy - r)
    ctx.curve_to(cx + r * 0.12, cy - r * 0.12, cx + r * 0.12, cy - r * 0.12, cx + r, cy)
    ctx.curve_to(cx + r * 0.12, cy + r * 0.12, cx + r * 0.12, cy + r * 0.12, cx, cy + r)
    ctx.curve_to(cx - r * 0.12, cy + r * 0.12, cx - r * 0.12, cy + r * 0.12, cx - r, cy)
    ctx.curve_to(cx - r * 0.12, cy - r * 0.12, cx - r * 0.12, cy - r * 0.12, cx, cy - r)
    ctx.close_path()
    flat(ctx, color, alpha)


def bubble(ctx, cx, cy, r, tint='sky'):
    """A soap bubble: nearly clear, rimmed, with a gloss."""
    circle(ctx, cx, cy, r)
    g = cairo.RadialGradient(cx - r * 0.3, cy - r * 0.3, r * 0.1, cx, cy, r)
    t = rgba(tint)
    g.add_color_stop_rgba(0, 1, 1, 1, 0.25)
    g.add_color_stop_rgba(0.8, t[0], t[1], t[2], 0.25)
    g.add_color_stop_rgba(1, t[0], t[1], t[2], 0.6)
    ctx.set_source(g)
    ctx.fill_preserve()
    ctx.set_source_rgba(1, 1, 1, 0.9)
    ctx.set_line_width(max(1.0, r * 0.08))
    ctx.stroke()
    shine(ctx, cx - r * 0.38, cy - r * 0.4, r * 0.28, r * 0.18, 0.95, -0.6)


def foam(ctx, x, y, w, h, seed=1, tint='foam'):
    """A heap of bath foam filling the box: overlapping white puffs with a soft blue shade."""
    import random
    rnd = random.Random(seed)
    puffs = []
    n = max(5, int(w / max(h, 1) * 5))
    for i in range(n):
        px = x + w * (0.08 + 0.84 * i / max(1, n - 1)) + rnd.uniform(-0.03, 0.03) * w
        r = h * rnd.uniform(0.26, 0.38)
        py = y + h - r * rnd.uniform(0.9, 1.2)
        puffs.append((px, py, r))
    for i in range(n // 2):
        px = x + w * rnd.uniform(0.2, 0.8)
        r = h * rnd.uniform(0.25, 0.35)
        puffs.append((px, y + h * 0.45 + rnd.uniform(-0.1, 0.1) * h, r))
    for px, py, r in puffs:
        circle(ctx, px, py, r)
    paint(ctx, tint, lw=2.5, line=hexc('#A9D8EE'), light=0.5, dark=0.08)
    for px, py, r in puffs[:n]:
        shine(ctx, px - r * 0.3, py - r * 0.35, r * 0.35, r * 0.22, 0.8)


def save(surf, path):
    surf.write_to_png(path)
