"""The bath: a pink bathroom with a big tub the princess sits in, her tools around her, and
the pictures that ride on her face bone (mask, shampoo, foam, dirty hair). Design y is up;
pictures are drawn in pixels (y down) unless lined up through agen.place."""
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
from . import skeletons as SK
from .registry import picture, family

H = 768


def Y(y):
    return H - y


def tiles(ctx, x0, y0, x1, y1, size, c1, c2, line):
    ctx.rectangle(x0, y0, x1 - x0, y1 - y0)
    S.flat(ctx, c1)
    i = 0
    y = y0
    while y < y1:
        x = x0 + (size / 2 if i % 2 else 0)
        while x < x1:
            if (int((x - x0) / size) + i) % 3 == 0:
                S.rrect(ctx, x + 3, y + 3, size - 6, size - 6, size * 0.18)
                S.flat(ctx, c2)
            x += size
        ctx.move_to(x0, y)
        ctx.line_to(x1, y)
        S.stroke(ctx, line, 2, 0.5)
        y += size
        i += 1


def back(ctx, w, h):
    """The bathroom wall (pink tiles with hearts) and a blue tiled floor on the right."""
    tiles(ctx, 0, 0, w, Y(250), 64, S.hexc('#FFE1EC'), S.hexc('#FFD2E2'), S.hexc('#F5B8CE'))
    rnd = random.Random(2)
    for i in range(14):
        S.heart(ctx, rnd.uniform(20, w - 20), rnd.uniform(20, Y(330)), 9)
        S.flat(ctx, S.hexc('#FFB3CC'), 0.7)
    ctx.rectangle(0, Y(262), w, 16)
    S.paint(ctx, 'white', lw=2, line=S.hexc('#F0A8C2'), light=0.0)
    tiles(ctx, 0, Y(250), w, h, 72, S.hexc('#C5ECF7'), S.hexc('#B2E3F2'), S.hexc('#93CFE3'))
    # bath mat on the floor at the right, under the tools
    S.rrect(ctx, 760, Y(250) + 60, 250, 170, 40)
    S.paint(ctx, S.hexc('#B9A2F0'), lw=3, light=0.25)
    for i in range(5):
        S.circle(ctx, 800 + i * 45, Y(250) + 145, 9)
        S.flat(ctx, 'white', 0.6)


def tub_front(ctx, w, h):
    """The big tub: a thick pink enamel rim around the water, its right end curving to the
    front. Only the tub itself is drawn; the water is a picture of its own."""
    x0, x1, top = -60, 750, Y(335)
    ctx.move_to(x0, top)
    ctx.line_to(x1 - 120, top)
    ctx.curve_to(x1 + 10, top, x1 + 10, top + 90, x1, top + 200)
    ctx.line_to(x1 - 20, h + 20)
    ctx.line_to(x0, h + 20)
    ctx.close_path()
    S.paint(ctx, S.hexc('#FF9FC6'), lw=4, light=0.3, dark=0.1)
    # inner enamel
    ctx.move_to(x0, top + 40)
    ctx.line_to(x1 - 140, top + 40)
    ctx.curve_to(x1 - 25, top + 40, x1 - 25, top + 110, x1 - 32, top + 210)
    ctx.line_to(x1 - 45, h + 20)
    ctx.line_to(x0, h + 20)
    ctx.close_path()
    S.paint(ctx, S.hexc('#FFF4FA'), lw=3, line=S.hexc('#F08DB5'), light=0.0, dark=0.06)
    # rim highlight and gold trim
    ctx.move_to(x0, top + 14)
    ctx.line_to(x1 - 125, top + 14)
    ctx.curve_to(x1 - 10, top + 14, x1 - 8, top + 80, x1 - 14, top + 180)
    S.stroke(ctx, 'white', 7, 0.7)
    for y in (top + 260, top + 330):
        ctx.move_to(x1 - 10, y)
        ctx.line_to(x1 + 2, y - 6)
        S.stroke(ctx, 'gold', 5)


def window(ctx, w, h):
    S.rrect(ctx, 8, 8, w - 16, h - 16, 40)
    S.paint(ctx, 'white', lw=4, line=S.hexc('#E48FB4'), light=0.0)
    S.rrect(ctx, 24, 24, w - 48, h - 48, 28)
    S.vgrad(ctx, 24, h - 24, [(0, S.hexc('#7ED3F7')), (1, S.hexc('#D5F3FF'))])
    ctx.save()
    S.rrect(ctx, 24, 24, w - 48, h - 48, 28)
    ctx.clip()
    S.cloud(ctx, 40, 50, 110, 55)
    S.paint(ctx, 'white', outline=False, light=0.0)
    S.circle(ctx, w - 70, 62, 26)
    S.paint(ctx, 'sun', lw=2, light=0.4)
    S.ellipse(ctx, w * 0.5, h - 10, w * 0.7, 55)
    S.paint(ctx, 'green', lw=2)
    ctx.restore()
    for x in (w / 2,):
        ctx.move_to(x, 24)
        ctx.line_to(x, h - 24)
    ctx.move_to(24, h / 2)
    ctx.line_to(w - 24, h / 2)
    S.stroke(ctx, 'white', 8)
    S.rrect(ctx, 0, h - 30, w, 26, 10)
    S.paint(ctx, S.hexc('#FFB3D1'), lw=3, light=0.3)


def curtain(ctx, w, h, side=1):
    """A frilly curtain hanging from its top edge, gathered towards side."""
    ctx.move_to(0, 0)
    ctx.line_to(w, 0)
    pts = []
    n = 6
    for i in range(n + 1):
        x = w - i * w / n
        pts.append((x, h - (18 if i % 2 else 0)))
    ctx.line_to(w * (0.95 if side < 0 else 1.0), h * 0.5)
    for x, y in pts:
        ctx.line_to(x, y)
    ctx.close_path()
    S.paint(ctx, S.hexc('#C8B4FA'), lw=3, light=0.35)
    for i in range(1, 5):
        x = i * w / 5
        ctx.move_to(x, 10)
        ctx.curve_to(x + 8, h * 0.4, x - 8, h * 0.7, x, h - 20)
        S.stroke(ctx, S.hexc('#A58FE8'), 3, 0.7)
    S.rrect(ctx, 0, h * 0.55, w, 26, 12)
    S.paint(ctx, 'pink', lw=2.5, light=0.4)
    S.circle(ctx, w / 2, h * 0.55 + 13, 14)
    S.paint(ctx, 'rose', lw=2)


def shelf(ctx, w, h):
    """Two little wall shelves with a round window between their brackets."""
    for y in (40, 128):
        S.rrect(ctx, 6, y, w - 12, 18, 8)
        S.paint(ctx, 'wood', lw=3, line='wood_dark', light=0.4)
        for x in (30, w - 40):
            S.poly(ctx, [(x, y + 18), (x + 12, y + 18), (x + 6, y + 42)])
            S.paint(ctx, 'wood_dark', lw=2)
    S.circle(ctx, w * 0.5, h - 50, 40)
    S.paint(ctx, 'white', lw=3, line=S.hexc('#E48FB4'), light=0.0)
    S.circle(ctx, w * 0.5, h - 50, 30)
    S.vgrad(ctx, h - 80, h - 20, [(0, 'sky_top'), (1, 'sky')])
    jars = [(50, 128, 'mint'), (90, 128, 'yellow'), (w - 60, 40, 'lavender')]
    for x, y, c in jars:
        B.jar(ctx, x, y - 20, 30, 40, c)


def bubbles_cluster(ctx, w, h, seed=1, n=7):
    rnd = random.Random(seed)
    for i in range(n):
        r = rnd.uniform(0.1, 0.22) * min(w, h)
        S.bubble(ctx, rnd.uniform(r, w - r), rnd.uniform(r, h - r), r, rnd.choice(['sky', 'pink', 'lavender']))


def back_bubbles(ctx, w, h):
    rnd = random.Random(5)
    for i in range(16):
        r = rnd.uniform(18, 50)
        S.bubble(ctx, rnd.uniform(r, w - r), rnd.uniform(r, h - r), r, rnd.choice(['sky', 'pink', 'lavender']))


def water(ctx, w, h, color='water', alpha=0.92, plug=None):
    """Bath water filling the tub up to its top edge, with soft ripples; plug: the plug hole the
    water drains through, (x, y) in the picture, seen through the water."""
    ctx.rectangle(0, 2, w, h - 2)
    S.vgrad(ctx, 2, h, [(0, S.rgba(S.lighter(color, 0.25), alpha)), (1, S.rgba(S.darker(color, 0.1), alpha))])
    if plug:
        px, py = plug
        S.ellipse(ctx, px, py, 26, 10)
        S.paint(ctx, 'chrome', lw=2.5, line=S.darker('steel', 0.3), light=0.4)
        S.ellipse(ctx, px, py, 17, 6)
        S.flat(ctx, S.darker('steel', 0.45), 0.9)
        for i in range(3):
            ctx.move_to(px - 12 + i * 12, py - 5)
            ctx.line_to(px - 12 + i * 12, py + 5)
        S.stroke(ctx, 'chrome', 2)
    rnd = random.Random(9)
    for i in range(int(w / 30)):
        x, y = rnd.uniform(0, w), rnd.uniform(40, h - 10)
        L = rnd.uniform(20, 60)
        ctx.move_to(x - L / 2, y)
        ctx.curve_to(x - L / 4, y - 5, x + L / 4, y - 5, x + L / 2, y)
        S.stroke(ctx, 'white', 2.5, 0.45)
    ctx.rectangle(0, 14, w, 10)
    S.flat(ctx, 'white', 0.5)


def pink_water(ctx, w, h):
    ctx.rectangle(0, 6, w, h - 6)
    S.vgrad(ctx, 0, h, [(0, S.hexc('#FFB3D9', 0.85)), (1, S.hexc('#FF7AB8', 0.85))])
    for i in range(8):
        S.heart(ctx, w * (0.08 + i * 0.12), h * (0.35 + 0.3 * (i % 2)), 6)
        S.flat(ctx, 'white', 0.5)


def foam_heap(ctx, w, h, seed=1, heap=None):
    """A heap of foam heap pixels high (the whole picture if not given) resting on the picture's
    bottom edge; above it the picture stays clear."""
    heap = heap or h
    top = h - heap
    S.foam(ctx, 4, top + 4, w - 8, heap - 8, seed=seed)
    for i in range(3):
        S.bubble(ctx, w * (0.25 + 0.25 * i), top + heap * 0.25, heap * 0.1)


HAND_AT = (132.0, 302.0)          # where the game puts BV_charhand.png (its centre)


def char_hand(ctx, w, h):
    """Her other arm, the one the skeleton lacks: from her shoulder (behind her, she is drawn over
    it) down to her hand resting on the tub's rim at her side, mirroring the skeleton's arm. The
    game puts the picture's centre far to the left, so the arm is drawn in its top-right part."""
    place.world_into_picture(ctx, w, h, HAND_AT)
    f = C.BATH_WORLD
    ctx.save()
    ctx.transform(f.matrix())
    PR.arm(ctx, 0.75, -1.5, 1.25, -2.7, 0.3)
    for i in range(3):
        S.ellipse(ctx, 1.12 + 0.12 * i, -2.86 + 0.02 * i, 0.07, 0.11)
        S.paint(ctx, 'skin', lw=PR.lw(ctx, 0.03), line='skin_line')
    ctx.restore()


def char_leg(ctx, w, h):
    """A bent knee poking out of the foam: the shin runs from the knee (at the top right, where the
    kick pivots) down to her foot, toes up; the thigh goes from the knee down into a heap of foam."""
    def limb(x0, y0, x1, y1, width):
        ctx.move_to(x0, y0)
        ctx.line_to(x1, y1)
        ctx.set_line_cap(cairo.LINE_CAP_ROUND)
        S.stroke(ctx, 'skin_line', width + 4)
        ctx.move_to(x0, y0)
        ctx.line_to(x1, y1)
        ctx.set_line_cap(cairo.LINE_CAP_ROUND)
        S.stroke(ctx, 'skin', width)
        ctx.set_line_cap(cairo.LINE_CAP_BUTT)
    kx, ky = w - 24, 24
    limb(kx, ky, w - 40, h - 30, 34)                  # thigh, into the foam
    limb(kx, ky, w * 0.26, h * 0.52, 32)              # shin
    S.ellipse(ctx, w * 0.15, h * 0.5, w * 0.1, h * 0.2)
    S.paint(ctx, 'skin', lw=2.5, line='skin_line', light=0.1)
    for i in range(4):
        S.circle(ctx, w * 0.06 + i * w * 0.025, h * (0.31 + i * 0.02), h * 0.045)
        S.paint(ctx, S.hexc('#FF9AB5'), lw=1.5)
    S.foam(ctx, w * 0.42, h * 0.6, w * 0.58, h * 0.4, seed=12)


def water_line(ctx, w, h, frame=0, frames=19):
    """The ripple along the water's edge; one full wave cycle over the frames."""
    ph = 2 * math.pi * frame / frames
    ctx.move_to(0, h * 0.5)
    for x in range(0, w + 1, 6):
        ctx.line_to(x, h * 0.5 + math.sin(x / 38.0 + ph) * h * 0.16 + math.sin(x / 17.0 - ph * 2) * h * 0.05)
    ctx.line_to(w, h)
    ctx.line_to(0, h)
    ctx.close_path()
    S.flat(ctx, S.hexc('#FFFFFF', 0.35))
    ctx.move_to(0, h * 0.5)
    for x in range(0, w + 1, 6):
        ctx.line_to(x, h * 0.5 + math.sin(x / 38.0 + ph) * h * 0.16 + math.sin(x / 17.0 - ph * 2) * h * 0.05)
    S.stroke(ctx, 'white', 4, 0.85)
    for i in range(6):
        x = (i * w / 6 + frame * w / 6 / frames * 6) % w
        S.sparkle(ctx, x, h * 0.42, 5 + 2 * math.sin(ph + i), 'white', 0.8)


def glint_lines(ctx, w, h):
    for i, (x, y, L) in enumerate(((0.2, 0.3, 0.5), (0.35, 0.6, 0.55), (0.6, 0.45, 0.35))):
        ctx.move_to(w * x, h * y)
        ctx.line_to(w * (x + L * 0.8), h * y)
        S.stroke(ctx, 'white', 5, 0.7)
    S.sparkle(ctx, w * 0.85, h * 0.35, 10, 'white')


def small_bubble(ctx, w, h, tint='sky'):
    S.bubble(ctx, w / 2, h / 2, min(w, h) / 2 - 2, tint)


def faucet(ctx, w, h):
    """A wall tap over the end of the tub: a round wall plate, a curved spout, two handles."""
    S.ellipse(ctx, w * 0.18, h * 0.42, w * 0.14, h * 0.3)
    S.paint(ctx, 'chrome', lw=3, line=S.darker('steel', 0.3), light=0.4)
    ctx.move_to(w * 0.2, h * 0.45)
    ctx.curve_to(w * 0.55, h * 0.2, w * 0.85, h * 0.3, w * 0.85, h * 0.72)
    S.stroke(ctx, S.darker('steel', 0.35), h * 0.2)
    ctx.move_to(w * 0.2, h * 0.45)
    ctx.curve_to(w * 0.55, h * 0.2, w * 0.85, h * 0.3, w * 0.85, h * 0.72)
    S.stroke(ctx, 'chrome', h * 0.15)
    S.rrect(ctx, w * 0.76, h * 0.7, w * 0.18, h * 0.12, h * 0.04)
    S.paint(ctx, 'steel', lw=2)
    for x, c in ((0.32, 'red'), (0.6, 'blue')):
        S.rrect(ctx, w * x - 6, h * 0.06, 12, h * 0.2, 5)
        S.paint(ctx, 'chrome', lw=2, line=S.darker('steel', 0.3))
        S.circle(ctx, w * x, h * 0.08, h * 0.09)
        S.paint(ctx, c, lw=2, light=0.4)
    B_drop = S.drop
    B_drop(ctx, w * 0.85, h * 0.93, h * 0.04)
    S.paint(ctx, 'water', lw=1.5)


# --- tools -------------------------------------------------------------------------------

def tool_tray(ctx, w, h, tilt=0.0):
    B.tray(ctx, w / 2, h * 0.55, w * 0.86, h * 0.7, tilt)


def colour_bottle(ctx, w, h):
    def label(c, x, y, s):
        for i, col in enumerate(('rose', 'lavender', 'sky')):
            S.circle(c, x + (i - 1) * s * 0.9, y, s * 0.45)
            S.flat(c, col)
    B.bottle(ctx, w / 2, h / 2 + 4, w * 0.78, h * 0.9, S.hexc('#FF6FA8'), 'white', label)


def mask_brush(ctx, w, h):
    B.brush(ctx, w * 0.2, h * 0.92, w * 0.8, h * 0.08, w * 0.4, 'lavender', 'cream', S.hexc('#FF8FB8'))


SHOWER_AT = (161.0, 472.0)        # where the game puts the shower icon (its centre)


def shower_icon(ctx, w, h):
    """The hand shower hanging on the wall beside the tap, its hose running into the tap: the
    game puts the icon's centre behind the tap, so the shower is drawn to the right of it, out in
    view (at (335, 525), where the hand pointer points)."""
    def px(x, y):
        return x - (SHOWER_AT[0] - w / 2), (SHOWER_AT[1] + h / 2) - y
    hx, hy = px(335, 525)
    B.shower_head(ctx, hx, hy, 34, math.radians(40), hose_to=px(196, 462))


def shampoo(ctx, w, h, tilt=0.0):
    def label(c, x, y, s):
        S.bubble(c, x - s * 0.5, y, s * 0.5)
        S.bubble(c, x + s * 0.55, y - s * 0.2, s * 0.38)
    B.bottle(ctx, w / 2, h / 2 + 4, w * 0.8, h * 0.92, S.hexc('#59C9F0'), S.hexc('#FFB3D1'), label, tilt)


def dryer_icon(ctx, w, h):
    B.dryer(ctx, w * 0.45, h * 0.38, min(w, h) * 0.78, 'pink', facing=1)


def drain_switch(ctx, w, h, on=False):
    I.pill_button(ctx, 4, 6, w - 8, h - 14, S.hexc('#5CCB5F') if on else S.hexc('#F0504F'))
    from . import text as T
    T.draw(ctx, 'ON' if on else 'OFF', w / 2, h / 2 - 3, 'Noto Sans', h * 0.36, 'white', outline=2.5,
           outline_color=S.hexc('#8A2030') if not on else S.hexc('#1E6A2A'), bold='heavy')
    # a little plug chain so it reads as the tub's drain
    for i in range(4):
        S.circle(ctx, w * 0.12 + i * 7, 8 + i * 3, 3.5)
        S.stroke(ctx, 'steel', 2)


def cream_jar(ctx, w, h):
    B.jar(ctx, w / 2, h * 0.55, w * 0.78, h * 0.85, S.hexc('#FFB3D1'), cream=S.hexc('#FF8FB8'))


def shower_move(ctx, w, h):
    """The shower in the hand: its head at the top right (the spray leaves there, 325 right and
    225 above the picture's centre), the hose trailing off to the bottom left."""
    nx, ny = w / 2 + 325, h / 2 - 225
    B.shower_head(ctx, nx - 30, ny + 30, 42, math.radians(40), hose_to=(20, h - 10))


def jet(ctx, w, h, color='water'):
    """A water jet: only its box matters to the game, but it is drawn as soft water anyway."""
    S.rrect(ctx, 0, 0, w, h, h / 2)
    g = cairo.LinearGradient(0, 0, w, 0)
    c = S.rgba(color)
    g.add_color_stop_rgba(0, c[0], c[1], c[2], 0.7)
    g.add_color_stop_rgba(1, c[0], c[1], c[2], 0.0)
    ctx.set_source(g)
    ctx.fill()


def dryer_move(ctx, w, h):
    """The dryer in the hand: the finger holds the handle 300 above the picture's centre and
    the air leaves the nozzle 85 right and 475 above it; the cord hangs down."""
    cx, cy = w / 2, h / 2
    hx, hy = cx, cy - 300
    B.dryer(ctx, hx - 20, hy - 150, 230, 'pink', facing=1)
    ctx.move_to(hx - 20, hy - 150 + 230 * 0.85)
    ctx.curve_to(hx + 40, hy + 200, cx - 80, cy + 200, cx - 40, h)
    S.stroke(ctx, S.darker('pink', 0.4), 9)
    ctx.move_to(hx - 20, hy - 150 + 230 * 0.85)
    ctx.curve_to(hx + 40, hy + 200, cx - 80, cy + 200, cx - 40, h)
    S.stroke(ctx, 'pink', 6)


def shampoo_drop(ctx, w, h, color='#FF8FC0'):
    S.drop(ctx, w / 2, h * 0.66, w * 0.36)
    S.paint(ctx, S.hexc(color), lw=2.5, light=0.4)
    S.shine(ctx, w * 0.4, h * 0.6, w * 0.08, h * 0.1, 0.8)


BLOB = (96, 64, -42, -18)          # the blob's size and its offset from the picture's centre


def blob(ctx, w, h):
    """A blob of pink shampoo foam (also the colour splash on the water). The face carrier puts
    the picture's centre at her hair's top-right edge, so the blob is drawn 42 left and 18 below
    the centre: on her crown, where the shampoo drop lands."""
    bw, bh, dx, dy = BLOB
    cx, cy = w / 2 + dx, h / 2 - dy
    lather(ctx, cx, cy, bw - 4, bh - 4, seed=8, tint=S.hexc('#FFC2DE'))
    for i in range(3):
        S.bubble(ctx, cx + bw * (0.25 * i - 0.25), cy - bh * 0.2, bh * 0.12, 'pink')


def pink_swirl(ctx, w, h):
    for i in range(5):
        r = h * (0.2 + 0.06 * i)
        S.circle(ctx, w * (0.85 - 0.15 * i), h * 0.5 + (i % 2) * 10, r)
    g = cairo.RadialGradient(w * 0.7, h * 0.5, 5, w * 0.6, h * 0.5, w * 0.6)
    g.add_color_stop_rgba(0, 1, 0.55, 0.8, 0.9)
    g.add_color_stop_rgba(1, 1, 0.7, 0.88, 0.2)
    ctx.set_source(g)
    ctx.fill()
    for i in range(4):
        S.heart(ctx, w * (0.2 + 0.2 * i), h * (0.4 + 0.15 * (i % 2)), 7)
        S.flat(ctx, 'white', 0.7)


def petals(ctx, w, h):
    rnd = random.Random(4)
    for i in range(26):
        B.petal(ctx, rnd.uniform(15, w - 15), rnd.uniform(15, h - 15), rnd.uniform(9, 14), rnd.uniform(0, 6.3),
                rnd.choice(['rose', 'pink', S.hexc('#FF6F91')]))


def bath_flower(ctx, w, h, kind=1):
    if kind == 1:
        B.rose(ctx, w / 2, h / 2, min(w, h) * 0.4, 'rose')
    else:
        SC.flower(ctx, w / 2, h / 2, min(w, h) * 0.3, 'pink')


def icon_pic(ctx, w, h):
    """The app icon (also used, unseen, as the game's drop-target box): a crown on pink."""
    S.rrect(ctx, 1, 1, w - 2, h - 2, w * 0.22)
    S.paint(ctx, 'pink', lw=max(1, w * 0.03), light=0.35)
    ctx.save()
    PR.head_space(ctx, w / 2, h * 0.56, w * 0.9)
    PR.tiara_draw(ctx, 0, 0)
    ctx.restore()


def tindel_hand(ctx, w, h, flip=False):
    if flip:
        ctx.translate(0, h)
        ctx.scale(1, -1)
    I.hand(ctx, w * 0.55, h * 0.55, min(w, h) * 0.42, -0.6)


def indication(ctx, w, h):
    B.marker_ring(ctx, w / 2, h / 2, min(w, h) * 0.48, 'yellow')


def rub_indication(ctx, w, h):
    B.rub_arrows(ctx, w / 2, h / 2, min(w, h) * 0.45)


# --- pictures on the face bone ---------------------------------------------------------------
CARRIER = 200                     # DummyMask.png is CARRIER x CARRIER
BONE_WORLD = (C.BATH_ORIGIN[0] + C.BATH_FACE_BONE[0], C.BATH_ORIGIN[1] + C.BATH_FACE_BONE[1])


def carrier_to_world(x, y):
    """Carrier-local point -> world: the carrier's anchor (0.55, 0.01) sits on the face bone."""
    return BONE_WORLD[0] - 0.55 * CARRIER + x, BONE_WORLD[1] - 0.01 * CARRIER + y


def dummy(ctx, w, h):
    S.ellipse(ctx, w / 2, h / 2, w * 0.45, h * 0.48)
    S.flat(ctx, S.hexc('#FFD0E0', 0.5))


def face_mask(ctx, w, h, frame, pos, rot, scale=1.0, color='#FF9EC8'):
    """A face mask of pink cream covering her face, with holes for eyes and mouth."""
    place.into_picture(ctx, w, h, frame, pos, scale=scale, rot=rot)
    ctx.save()
    ctx.scale(0.9, 0.92)
    ctx.translate(0, -0.05)
    PR.face_path(ctx)
    ctx.restore()
    S.paint(ctx, S.hexc(color), lw=max(2, PR.lw(ctx, 0.035)), light=0.35)
    ctx.save()
    ctx.set_operator(cairo.OPERATOR_CLEAR)
    for s in (-1, 1):
        S.ellipse(ctx, s * PR.EYE_X, 0.0, PR.EYE_RX * 1.1, PR.EYE_RY * 1.05)
    S.ellipse(ctx, 0, PR.MOUTH_Y, 0.24, 0.12)
    ctx.fill()
    ctx.restore()
    for x, y in ((-0.55, 0.55), (0.5, 0.6), (0.0, -0.3), (-0.6, -0.45), (0.6, -0.4)):
        S.circle(ctx, x, y, 0.06)
        S.flat(ctx, 'white', 0.7)
    for s in (-1, 1):
        S.ellipse(ctx, s * PR.EYE_X, 0.0, PR.EYE_RX * 1.1, PR.EYE_RY * 1.05)
        S.stroke(ctx, S.darker(S.hexc(color), 0.2), max(1.5, PR.lw(ctx, 0.03)))


def dirty_hair(ctx, w, h, frame, pos, rot, scale):
    """Wet, tangled hair after the shampoo is rinsed: the hair outline with the face cut out,
    dull and stringy, lined up with her head."""
    place.into_picture(ctx, w, h, frame, pos, scale=scale, rot=rot)
    PR.hair_back(ctx, wet=True)
    ctx.save()
    ctx.set_operator(cairo.OPERATOR_CLEAR)
    ctx.save()
    ctx.scale(1.02, 1.02)
    PR.face_path(ctx)
    ctx.restore()
    ctx.fill()
    ctx.restore()
    PR.hair_side(ctx, -1, wet=True)
    PR.hair_side(ctx, 1, wet=True)
    PR.bangs(ctx, wet=True, tiara=False)
    rnd = random.Random(3)
    for i in range(14):
        x = rnd.uniform(-1.2, 1.2)
        y = rnd.uniform(0.8, 1.4) if i % 2 else rnd.uniform(-1.6, -0.6)
        if abs(x) < 0.8 and y < 0:
            x = 0.9 * (1 if x > 0 else -1)
        ctx.move_to(x, y)
        ctx.curve_to(x + 0.2, y + 0.15, x - 0.1, y + 0.3, x + 0.15, y + 0.45)
        S.stroke(ctx, S.darker('hair_wet', 0.3), max(1.5, PR.lw(ctx, 0.03)), 0.8)


def lather(ctx, cx, cy, w, h, seed=1, tint='foam'):
    """A round puff of lather filling the oval w x h around (cx, cy): overlapping soft balls
    with a few glossy bubbles, no flat side (it sits on her hair, not in water)."""
    rnd = random.Random(seed)
    r = min(w, h) * 0.3
    puffs = [(cx, cy, r * 1.15)]
    for i in range(7):
        a = i * 2 * math.pi / 7 + rnd.uniform(-0.2, 0.2)
        puffs.append((cx + math.cos(a) * (w / 2 - r), cy + math.sin(a) * (h / 2 - r), r * rnd.uniform(0.85, 1.0)))
    for px, py, pr in puffs:
        S.circle(ctx, px, py, pr)
    S.paint(ctx, tint, lw=2, line=S.hexc('#A9D8EE'), light=0.5, dark=0.08)
    for px, py, pr in puffs[1:4]:
        S.shine(ctx, px - pr * 0.3, py - pr * 0.35, pr * 0.35, pr * 0.22, 0.8)
    S.bubble(ctx, cx + w * 0.18, cy - h * 0.12, r * 0.4)


def head_bubble(ctx, w, h):
    lather(ctx, w / 2, h / 2, w - 4, h - 4, seed=w)


# --- the catalogue -------------------------------------------------------------------------
picture('BV_back_backgrounds_ipad.png', 1024, 768, back, opaque=True)
picture('BV_TABbackgrounds_ipad.png', 1024, 768, tub_front, note='the tub over the wall, under the water')
picture('BV_wondow.png', 260, 200, window)
picture('BV_leftcurtain.png', 170, 520, curtain, side=1, note='hangs from y 956 down to 436')
picture('BV_rightcurtain.png', 150, 440, curtain, side=-1, note='hangs from y 796 down to 356')
picture('BV_shalf_window.png', 250, 230, shelf, note='the colour bottle and the dryer stand on its boards')
picture('BV_backbubbles.png', 520, 300, back_bubbles)
for _i, _n in enumerate(family('BV_wallbubbles%d.png', range(1, 4))):
    picture(_n, 150, 120, bubbles_cluster, seed=_i + 1)
# Water: 960 x 346 around (238, 102) fills the tub from off-screen left to x 718 and up to
# y 275, under the water line's wave (at 273); the coloured water is the same area at 2.5 x 2.4.
# The plug hole at (470, 28) is where the flowers go down when the tub drains.
picture('bath_water.png', 960, 346, water, plug=(470 - (238 - 480), 275 - 28), note='fills the tub up to y 275')
picture('bath_water1.png', 384, 144, pink_water, note='scaled 2.5 x 2.4 it covers bath_water.png')
picture('BV_bubble_bath1.png', 260, 120, foam_heap, seed=1)
# The smaller heap stands in the tub twice, centred at (66, 374) and (377, 426), both above the
# rim (y 335): its foam, 80 high at the bottom of a 352-high picture, floats on the water from
# y 198 and from y 250, its top (at most 330) below the rim even when it breathes to 1.05.
picture('BV_bubble_bath.png', 220, 352, foam_heap, seed=2, heap=80, note='the foam in the bottom 80 pixels')
# Her other arm reaches from her shoulder (616, 442) to the rim at (664, 328): the picture spreads
# that far either side of its place (132, 302), transparent but for the arm.
picture('BV_charhand.png', 1112, 320, char_hand, note='her other arm, down to the rim at her side')
picture('BV_charleg.png', 180, 130, char_leg, note='anchor (1, 1): the kick pivots at the knee, the thigh goes into the foam')
for _i in family('water_line_%d.png', range(0, 19)):
    picture(_i, 720, 50, water_line, frame=int(_i[11:-4]), note='19 frames, one wave cycle')
for _n in family('BV_line%d.png', (2, 3)):
    picture(_n, 130, 60, glint_lines)
picture('BV_Bubbles1.png', 44, 44, small_bubble, tint='sky')
picture('BV_Bubbles2.png', 32, 32, small_bubble, tint='pink')
picture('BV_faucet.png', 180, 150, faucet)
# Tools: every one at least 80 units across so small fingers find them.
picture('BV_Tool_flower--tray.png', 140, 100, tool_tray)
picture('BV_movecommonTray1.png', 140, 100, tool_tray, tilt=-0.25, note='the tray in the hand, tipped')
picture('BV_Tool_colors_bottel.png', 90, 130, colour_bottle)
picture('BV_Tool_brush_icone.png', 90, 130, mask_brush)
picture('BV_Tool_shower_icone.png', 450, 240, shower_icon, note='the shower itself right of the tap, at (335, 525)')
picture('BV_Tool_Shampoo_icone.png', 90, 140, shampoo)
picture('BV_moveShampoo.png', 90, 140, shampoo, note='the bottle in the hand')
picture('BV_Tool_hairdryer_icone.png', 130, 110, dryer_icon)
picture('BV_OFF.png', 104, 80, drain_switch, on=False)
picture('BV_ON.png', 104, 80, drain_switch, on=True)
picture('BV_Tool_face_mask_cream.png', 90, 80, cream_jar)
picture('BV_showermove.png', 720, 500, shower_move, note='nozzle at (+325, +225) from the centre')
picture('ShaworStrip.png', 490, 60, jet, note='rotated 40 deg its box reaches from the nozzle to the head')
picture('hairdryer.png', 380, 1060, dryer_move, note='handle 300 above the centre, nozzle at (+85, +475)')
picture('drayerStrip.png', 420, 80, jet, color='white', note='from the nozzle 205 to the right')
picture('Shampoo_drop.png', 40, 56, shampoo_drop)
picture('BV_Shampoo1.png', 184, 104, blob, note='the blob 42 left of and 18 below the centre')
picture('Pink_Wateranimtion.png', 200, 150, pink_swirl)
picture('BV_waterroses_flower.png', 480, 200, petals)
picture('flower1.png', 70, 70, bath_flower, kind=1)
picture('BV_flower1.png', 64, 64, bath_flower, kind=2)
picture('Icon-57.png', 57, 57, icon_pic)
picture('Icon.png', 57, 57, icon_pic)
picture('Icon-114.png', 114, 114, icon_pic)
picture('Icon@2x.png', 114, 114, icon_pic)
picture('Tindel Hand.png', 150, 150, tindel_hand)
picture('Indication.png', 180, 180, indication)
picture('rub_indication.png', 130, 130, rub_indication)
picture('DummyMask.png', CARRIER, CARRIER, dummy, note='the face-bone carrier, never shown')
picture('BV_face_mask_new.png', 240, 240, face_mask, frame=C.BATH_WORLD,
        pos=carrier_to_world(CARRIER / 1.38, CARRIER / 3), rot=12.0,
        note='child of the carrier at (w/1.38, h/3), turned 12 deg: lands on her face')
picture('dirty-hair.png', 500, 520, dirty_hair, frame=C.BATH_WORLD,
        pos=carrier_to_world(CARRIER / 1.3, CARRIER * 0.125), rot=20.0, scale=0.8,
        note='child of the carrier at (w/1.3, h*0.125), scale 0.8, 20 deg: lines up with her hair')
picture('bubble_bath.png', 46, 42, head_bubble, note='25 of them make the cap of lather on her hair')

# Hair pictures for the bath's three hair slots: the same boxes as the skeleton's own, so a
# swapped picture lands where the slot's picture was. Wet after the shower, fluffier as it dries.
_WET = {'hair3.png': 1, 'hair2.png': 2, 'hair1.png': 3}
for _n, _which in _WET.items():
    _w, _h = SK.hair_size(_which, C.BATH_U)
    picture(_n, _w, _h, SK.hair_picture, which=_which, frame=C.BATH, face_bone=C.BATH_FACE_BONE, wet=True)
for _slot_pic, _which in (('_1', 3), ('_2', 2), ('_3', 1)):
    for _n in family('newhair%d' + _slot_pic + '.png', (3, 4, 5)):
        _step = int(_n[7])
        _w, _h = SK.hair_size(_which, C.BATH_U)
        picture(_n, _w, _h, SK.hair_picture, which=_which, frame=C.BATH, face_bone=C.BATH_FACE_BONE,
                fluff=(_step - 2) * 0.33)
