"""The beach spa and the dance party: the tub on the beach, the tap and its water, the
treatments (hair pack, face mask, clock, shower, towel), decorations and snacks, the sprite-built
girl and boy, the party buttons, balloons, pop-ups and dancing lights."""
import math
import random
import cairo
from . import style as S
from . import princess as PR
from . import boy as BOY
from . import icons as I
from . import bathroom as B
from . import scenery as SC
from . import cast as C
from . import place
from .place import HeadFrame
from .registry import picture, family
from . import pics_menu as M
from . import pics_bath as PB

PACK = ['#9FE07F', '#FFB3D1', '#B39DDB']      # hair pack colours (avocado, strawberry, lavender)
# Face mask colours (cucumber, peach, rose). Each stands well apart from her skin: the peach is a
# deep apricot rather than the pale peach of her cheeks, so a child sees the mask go on.
MASK = ['#7FE0B0', '#FF9A52', '#FF9EC8']
FOOD = ['#FF9EC8', '#FF7A6B', '#FFD84A']


# The tub stands at design (510, 80), 560 x 260: its front rim's top edge runs at design y 171
# (picture y 39). The girl's body ends there, so she sits in the tub behind its front.
TUB_RIM_Y = 0.22
TUB_RIM_TOP = 80 + 260 / 2 - 260 * (TUB_RIM_Y - 0.07)


def spa_tub(ctx, w, h):
    """The spa's tub seen a little from above: the inside's back wall and back rim show over the
    front rim, behind where she sits; then the front as the clawfoot tub has it."""
    color = S.hexc('#7FD8F5')
    rim = h * TUB_RIM_Y
    S.ellipse(ctx, w / 2, rim, w * 0.475, rim - 4)
    S.paint(ctx, 'white', lw=3, line=S.darker(color, 0.3), light=0.0)
    S.ellipse(ctx, w / 2, rim + 3, w * 0.445, rim - 12)
    S.vgrad(ctx, 8, rim, [(0, S.darker(color, 0.12)), (1, S.lighter(color, 0.25))])
    M.tub(ctx, w, h, color=color)


# Both water pictures stand on design (509, 163), anchor (0.5, 0), 800 x 140: picture x 0 is design
# x 109, picture y 140 design y 163. The water fills the tub to its front rim (its lower edge lies
# along the rim's top, design y 167) and spans the tub's opening; the foam heaps over it in the
# middle, where she sits, and hides her body to the waist.
WATER_AT = (509, 163)


def spa_water(ctx, w, h, fill=False):
    x0 = w / 2 + (510 - WATER_AT[0]) - 560 * 0.46
    x1 = w / 2 + (510 - WATER_AT[0]) + 560 * 0.46
    bottom = h - 4
    crest = h - (200 - WATER_AT[1])
    ctx.move_to(x0, bottom)
    ctx.curve_to(x0 - 6, crest + 6, x0 + (x1 - x0) * 0.2, crest, w / 2, crest)
    ctx.curve_to(x0 + (x1 - x0) * 0.8, crest, x1 + 6, crest + 6, x1, bottom)
    ctx.close_path()
    if fill:
        S.paint(ctx, 'white', lw=2, line=S.hexc('#B8E0F0'), light=0.0, alpha=0.85)
        for i in range(8):
            S.bubble(ctx, x0 + (x1 - x0) * (0.08 + 0.12 * i), crest - h * 0.12 * (1 - abs(i - 3.5) / 4), h * 0.14)
    else:
        S.paint(ctx, 'water', lw=3, light=0.35)
        S.foam(ctx, x0 + (x1 - x0) * 0.08, h * 0.06, (x1 - x0) * 0.84, crest - h * 0.02, seed=6)


# The stream hangs from the spout at design (746, 232): it pours down to the front rim and on into
# the tub behind it, so the picture shows it only down to the rim (picture y 61 of 130).
STREAM_TOP = 232


def stream(ctx, w, h):
    ctx.rectangle(0, 0, w, STREAM_TOP - TUB_RIM_TOP)
    ctx.clip()
    S.rrect(ctx, w * 0.3, 0, w * 0.4, h, w * 0.2)
    S.vgrad(ctx, 0, h, [(0, S.hexc('#BFEFFF', 0.9)), (1, S.hexc('#6FD6F2', 0.9))])
    for i in range(4):
        ctx.move_to(w * 0.45, h * (0.15 + 0.2 * i))
        ctx.line_to(w * 0.45, h * (0.25 + 0.2 * i))
        S.stroke(ctx, 'white', 3, 0.8)


# The tap stands at design (790, 235), 150 x 130 (picture x 0 is design x 715, picture y 0 design
# y 300). It stands on the tub's front rim at its right end and bends its spout back over the
# tub, to where the stream hangs; it keeps left of design x 805, where the shelves' buttons begin.
TAP_AT = (790, 235)
SPOUT_X = 746 - (TAP_AT[0] - 150 / 2)
SPOUT_Y = 300 - STREAM_TOP


def tap_pic(ctx, w, h, on=False):
    """A swan-neck tap: a base on the rim, a pillar with the lever on its front (turned and green
    while the water runs), and a neck curving over to the spout that points down into the tub."""
    edge = S.darker('steel', 0.3)
    px, top, foot = 54.0, 44.0, 300 - TUB_RIM_TOP - 3
    S.rrect(ctx, px - 13, foot - 9, 26, 10, 4)
    S.paint(ctx, 'chrome', lw=2, line=edge, light=0.4)
    S.rrect(ctx, px - 9, top, 18, foot - 8 - top, 6)
    S.paint(ctx, 'chrome', lw=2, line=edge, light=0.4)
    ctx.move_to(px, top + 8)
    ctx.curve_to(px, top - 34, SPOUT_X, top - 34, SPOUT_X, SPOUT_Y - 14)
    S.stroke(ctx, edge, 17)
    ctx.move_to(px, top + 8)
    ctx.curve_to(px, top - 34, SPOUT_X, top - 34, SPOUT_X, SPOUT_Y - 14)
    S.stroke(ctx, 'chrome', 12)
    S.rrect(ctx, SPOUT_X - 8, SPOUT_Y - 16, 16, 16, 4)
    S.paint(ctx, 'steel', lw=2, line=edge, light=0.3)
    ctx.save()
    ctx.translate(px, foot - 34)
    ctx.rotate(0.6 if on else 0.0)
    S.rrect(ctx, -19, -5, 38, 10, 5)
    S.paint(ctx, 'mint' if on else 'rose', lw=2, light=0.4)
    ctx.restore()
    S.circle(ctx, px, foot - 34, 7)
    S.paint(ctx, 'white', lw=2, line=edge)


def deco_bottom(ctx, w, h, n):
    """A tub design: garlands along the tub's front."""
    if n == 1:
        for i in range(9):
            S.heart(ctx, w * (0.1 + 0.1 * i), h * 0.5, h * 0.14)
            S.paint(ctx, 'rose', lw=2, light=0.4)
    elif n == 2:
        for i in range(9):
            S.star(ctx, w * (0.1 + 0.1 * i), h * 0.5, h * 0.18, h * 0.08, 5, round_=0.3)
            S.paint(ctx, 'yellow', lw=2, light=0.4)
    else:
        for i in range(9):
            SC.flower(ctx, w * (0.1 + 0.1 * i), h * 0.5, h * 0.13, ['pink', 'lavender', 'yellow'][i % 3])
    ctx.move_to(w * 0.05, h * 0.5)
    ctx.curve_to(w * 0.35, h * 0.75, w * 0.65, h * 0.75, w * 0.95, h * 0.5)
    S.stroke(ctx, 'white', 3, 0.6)


# The lights hang at design (508, 690) in the spa and (508, 705) at the party, 760 wide: the sun's
# face stands over picture x 330..590, so they hang in two swags, one on each side of it.
LIGHT_SWAGS = ((0.0, 0.42, 7), (0.8, 1.0, 4))


def deco_lights(ctx, w, h, n):
    """Strings of dangling lights across the sky over the tub, in two swags either side of the sun."""
    cols = [['yellow', 'pink', 'sky'], ['rose', 'yellow', 'mint'], ['lavender', 'sky', 'pink']][n - 1]
    k = 0
    for a, b, count in LIGHT_SWAGS:
        x0, x1 = w * a, w * b
        ctx.move_to(x0, h * 0.15)
        ctx.curve_to(x0 + (x1 - x0) * 0.3, h * 0.7, x0 + (x1 - x0) * 0.7, h * 0.7, x1, h * 0.15)
        S.stroke(ctx, 'ink', 2.5, 0.7)
        for i in range(count):
            t = (i + 0.5) / count
            x = x0 + (x1 - x0) * t
            y = h * 0.15 + h * 0.55 * 4 * t * (1 - t) * 0.85
            c = cols[k % 3]
            k += 1
            if n == 2:
                S.star(ctx, x, y + 18, 14, 6, 5, round_=0.3)
            elif n == 3:
                S.heart(ctx, x, y + 16, 11)
            else:
                S.drop(ctx, x, y + 20, 10)
            S.paint(ctx, c, lw=2, light=0.5)
            S.shine(ctx, x - 3, y + 16, 4, 6, 0.9)


def figure(ctx, w, h, pos, frame, part):
    """The sprite-built girl of the beach spa (and the dance party), lined up with her frame."""
    place.into_picture(ctx, w, h, frame, pos)
    if part == 'body':
        # She sits in the tub: her body goes on down and stops at the front rim's top edge, so
        # the rim hides the rest of her.
        seat = (TUB_RIM_TOP + 1 - frame.y) / frame.uy
        ctx.save()
        ctx.rectangle(-3, seat, 6, 3 - seat)
        ctx.clip()
        S.smooth(ctx, [(-0.3, -0.9), (0.3, -0.9), (1.05, -1.35), (1.02, -3.6), (1.0, -5.2), (-1.0, -5.2),
                       (-1.02, -3.6), (-1.05, -1.35)], True, 0.35)
        S.paint(ctx, 'skin', lw=PR.lw(ctx, 0.05), line='skin_line', light=0.1)
        S.smooth(ctx, [(-0.8, -1.7), (0, -1.85), (0.8, -1.7), (0.97, -3.6), (0.95, -5.2), (-0.95, -5.2),
                       (-0.97, -3.6)], True, 0.3)
        S.paint(ctx, 'pink', lw=PR.lw(ctx, 0.05), light=0.3)
        ctx.restore()
        PR.neck(ctx, 0.45)
    elif part == 'eyeback_L':
        PR.eye_whites(ctx, only=-1)
    elif part == 'eyeback_R':
        PR.eye_whites(ctx, only=1)
    elif part == 'eyeball_L':
        PR.iris(ctx, -PR.EYE_X, 0)
    elif part == 'eyeball_R':
        PR.iris(ctx, PR.EYE_X, 0)
    elif part == 'face':
        PR.ears(ctx)
        PR.face(ctx, holes=True)
        PR.blush(ctx)
    elif part == 'lips':
        PR.mouth(ctx, 'smile')
    elif part.startswith('lid'):
        k = int(part[3])
        if k == 1:
            PR.lash_line(ctx)
        elif k == 4:
            PR.lids(ctx, 'closed')
        else:
            PR.lids(ctx, 'half' if k == 2 else 'sad')
    elif part == 'hair':
        PR.hair_back(ctx)
        PR.hair_side(ctx, -1)
        PR.hair_side(ctx, 1)
        PR.bangs(ctx)
    elif part.startswith('hand'):
        side, pose = part[4], part[5:]
        arm_pose(ctx, side, pose)


# The party's right-arm poses, in head units: (elbow, hand) from the shoulder. The dance frames
# swing a bent arm up, out and back over the head, with swishes behind the hand and a note.
GIRL_ARMS = {
    '01': ((1.25, -2.45), (1.3, -3.3)), '02': ((1.65, -2.0), (1.7, -1.15)),
    '03-01': ((1.75, -1.85), (1.45, -0.55)), '03-02': ((1.85, -1.65), (1.75, -0.3)),
    '04': ((1.8, -1.9), (1.95, -0.85)), '05': ((1.9, -1.45), (2.25, -0.1)), '06': ((1.7, -1.35), (1.75, 0.35)),
    '07-01': ((1.85, -1.9), (2.05, -0.75)), '07-02': ((1.95, -1.45), (2.2, 0.05)),
    '07-03': ((1.8, -1.2), (1.95, 0.6)),
    '08-01': ((1.75, -1.05), (1.45, 0.55)), '08-02': ((2.05, -1.2), (2.45, 0.25)),
    '08-03': ((2.0, -1.75), (2.7, -0.75)),
}
# The boy stands left of the princess: his right arm rises over his own shoulder, never behind her.
BOY_ARMS = {
    '-01': ((1.35, -2.6), (1.4, -3.5)), '02-01': ((1.8, -2.1), (1.45, -1.1)),
    '02-02': ((1.85, -1.8), (1.45, -0.45)), '03': ((1.9, -1.7), (1.5, -0.5)),
    '04-01': ((1.95, -1.1), (1.5, 0.6)), '04-02': ((1.8, -0.9), (1.3, 1.0)),
    '05-01': ((1.9, -1.6), (1.55, -0.4)), '05-02': ((1.85, -0.9), (1.45, 0.8)),
    '06-01': ((1.75, -0.75), (1.25, 1.3)), '06-02': ((1.95, -0.55), (1.7, 1.5)),
    '06-03': ((1.9, -1.05), (1.6, 0.95)),
}
DANCE_SWISH = {'08-01': -1, '08-02': 0, '08-03': 1, '06-01': -1, '06-02': 0, '06-03': 1}


def party_arm(ctx, shoulder, elbow, hand, w, color='skin'):
    """A bent arm: upper arm and forearm as rounded capsules, the hand at the end."""
    PR.arm(ctx, shoulder[0], shoulder[1], elbow[0], elbow[1], w, color=color, hand=False)
    PR.arm(ctx, elbow[0], elbow[1], hand[0], hand[1], w * 0.92)


def dance_cue(ctx, pose, hx, hy):
    """Motion swishes trailing the dancing hand (the way it came from) and a note beside it."""
    way = DANCE_SWISH.get(pose)
    if way is None:
        return
    for i, r in enumerate((0.45, 0.62)):
        a0 = math.pi * (0.15 + 0.25 * way)
        ctx.new_sub_path()
        ctx.arc(hx, hy, r, a0 - 0.55, a0 + 0.55)
        S.stroke(ctx, 'white' if i == 0 else 'yellow', PR.lw(ctx, 0.06), 0.9)
    I.note(ctx, hx + 0.1 - 0.45 * way, hy + 0.7, 0.38)


def arm_pose(ctx, side, pose):
    s = -1 if side == 'L' else 1
    sh = (s * 0.95, -1.5)
    (ex, ey), (hx, hy) = GIRL_ARMS.get(pose, GIRL_ARMS['01'])
    if s < 0 or pose == '01':
        PR.arm(ctx, sh[0], sh[1], s * 1.3, -3.3, 0.34)  # the resting arm, as the spa's figure has it
        return
    party_arm(ctx, sh, (ex, ey), (hx, hy), 0.34)
    # In the balloon show her hand reaches up empty: each balloon carries its own string.
    held = {'03-01': 'glass', '03-02': 'glass', '04': 'popper', '05': 'popper', '06': 'popper'}.get(pose)
    holding(ctx, held, hx, hy)
    dance_cue(ctx, pose, hx, hy)


def holding(ctx, held, hx, hy):
    if held == 'glass':
        S.poly(ctx, [(hx - 0.2, hy + 0.55), (hx + 0.2, hy + 0.55), (hx + 0.1, hy + 0.05), (hx - 0.1, hy + 0.05)])
        S.paint(ctx, S.hexc('#FFB347', 0.9), lw=PR.lw(ctx, 0.04), line='white', light=0.4)
    elif held == 'popper':
        S.poly(ctx, [(hx, hy), (hx + 0.25, hy + 0.7), (hx - 0.25, hy + 0.7)])
        S.paint(ctx, 'gold', lw=PR.lw(ctx, 0.04), light=0.4)
        for i in range(5):
            S.star(ctx, hx + (i - 2) * 0.2, hy + 0.95 + (i % 2) * 0.15, 0.09, 0.04, 5)
            S.flat(ctx, ['rose', 'sky', 'yellow', 'mint', 'lavender'][i])


def boy_part(ctx, w, h, pos, part):
    place.into_picture(ctx, w, h, C.PARTY_BOY, pos)
    if part == 'body':
        S.smooth(ctx, [(-0.3, -0.9), (0.3, -0.9), (1.15, -1.4), (1.05, -3.7), (-1.05, -3.7), (-1.15, -1.4)], True, 0.35)
        S.paint(ctx, S.hexc('#4FA8F0'), lw=PR.lw(ctx, 0.05), light=0.3)
        S.rrect(ctx, -1.05, -4.6, 2.1, 1.0, 0.3)
        S.paint(ctx, 'yellow', lw=PR.lw(ctx, 0.05), light=0.3)
        PR.arm(ctx, -1.1, -1.6, -1.4, -3.5, 0.36)
        PR.neck(ctx, 0.45)
    elif part == 'eyeback_L':
        PR.eye_whites(ctx, only=-1)
    elif part == 'eyeback_R':
        PR.eye_whites(ctx, only=1)
    elif part == 'eyeball_L':
        PR.iris(ctx, -PR.EYE_X, 0)
    elif part == 'eyeball_R':
        PR.iris(ctx, PR.EYE_X, 0)
    elif part == 'face':
        BOY.hair_back(ctx)
        BOY.face(ctx)
        ctx.save()
        ctx.set_operator(cairo.OPERATOR_CLEAR)
        for s in (-1, 1):
            S.ellipse(ctx, s * PR.EYE_X, 0, PR.EYE_RX, PR.EYE_RY)
        ctx.fill()
        ctx.restore()
        BOY.hair_front(ctx)
    elif part == 'nose':
        BOY.nose(ctx)
    elif part == 'lips':
        PR.mouth(ctx, 'smile', S.hexc('#E0705A'))
    elif part.startswith('lid'):
        k = int(part[3])
        PR.lids(ctx, 'closed' if k == 3 else 'half')
    elif part.startswith('hand'):
        pose = part[4:]
        sh = (1.1, -1.6)
        (ex, ey), (hx, hy) = BOY_ARMS[pose]
        party_arm(ctx, sh, (ex, ey), (hx, hy), 0.36)
        held = {'02-01': 'glass', '02-02': 'glass', '03': 'popper', '04-01': 'popper', '04-02': 'popper'}.get(pose)
        dance_cue(ctx, pose, hx, hy)
        holding(ctx, held, hx, hy)


def shelf(ctx, w, h, rows=1, left=6):
    """Boards on two posts; `left` is where the boards begin (the picture left of it stays clear)."""
    for r in range(rows):
        y = h * (0.85 if rows == 1 else 0.3 + 0.3 * r)
        S.rrect(ctx, left, y, w - 6 - left, 16, 7)
        S.paint(ctx, 'wood', lw=3, line='wood_dark', light=0.4)
    for x in (left + 14, w - 30):
        S.rrect(ctx, x, 10, 12, h - 10, 5)
        S.paint(ctx, 'wood_dark', lw=2)


def pot(ctx, w, h, color, kind='jar'):
    if kind == 'jar':
        B.jar(ctx, w / 2, h * 0.55, w * 0.7, h * 0.8, S.hexc(color), cream=S.hexc(color))
    else:
        S.ellipse(ctx, w / 2, h * 0.6, w * 0.42, h * 0.3)
        S.paint(ctx, 'white', lw=3, line=S.hexc('#B0C0D0'), light=0.0)
        S.ellipse(ctx, w / 2, h * 0.52, w * 0.34, h * 0.14)
        S.paint(ctx, S.hexc(color), lw=2, light=0.4)


def spa_brush(ctx, w, h, color):
    B.brush(ctx, w * 0.85, h * 0.85, w * 0.15, h * 0.2, h * 0.32, 'sky', 'cream', S.hexc(color))


def hair_pack(ctx, w, h, n):
    """The hair pack on her hair, a child of the face sprite at (w/1.35, -45), scale 1.72 x 1.70."""
    pos = face_child(200 / 1.35, -45)
    place.into_picture(ctx, w, h, C.SWIM_SKEL_WORLD, pos, scale=(1.72, 1.70))
    c = S.hexc(PACK[n - 1])
    pts = [(0, 1.5), (0.85, 1.3), (1.28, 0.6), (1.36, -0.4), (1.4, -1.3), (1.2, -1.9), (0.75, -1.9),
           (0.7, -0.9), (-0.7, -0.9), (-0.75, -1.9), (-1.2, -1.9), (-1.4, -1.3), (-1.36, -0.4), (-1.28, 0.6), (-0.85, 1.3)]
    S.smooth(ctx, pts, True, 0.6)
    S.paint(ctx, c, lw=max(2, PR.lw(ctx, 0.04)), light=0.35, alpha=0.92)
    ctx.save()
    ctx.set_operator(cairo.OPERATOR_CLEAR)
    ctx.translate(0, -0.12)
    ctx.scale(0.98, 0.86)
    PR.face_path(ctx)
    ctx.fill()
    ctx.restore()
    rnd = random.Random(n)
    for i in range(12):
        x, y = rnd.uniform(-1.2, 1.2), rnd.uniform(-1.7, 1.3)
        if abs(x) < 0.95 and -1.0 < y < 0.9:
            continue
        S.circle(ctx, x, y, 0.07)
        S.flat(ctx, 'white', 0.6)


def face_child(x, y):
    """Face-sprite-local point -> skeleton space of "swimming view"."""
    bx, by = C.SWIM_FACE_BONE
    return bx - 0.55 * 200 + x, by - 0.01 * 200 + y


def face_mask(ctx, w, h, n):
    """The face mask on her face: the cream in its colour, with a clear darker edge and a texture
    of darker flecks and pale swirls (cucumber seeds, fruit bits, rose petals), so it reads as a
    mask laid over her skin and not as a change of her skin's tone."""
    pos = face_child(200 / 1.14, 200 / 22.6)
    c = S.hexc(MASK[n - 1])
    PB.face_mask(ctx, w, h, C.SWIM_SKEL_WORLD, pos, 0.0, scale=2.0, color=MASK[n - 1])
    ctx.save()
    # Only on the cream already laid: the eye and mouth holes stay clear.
    ctx.set_operator(cairo.OPERATOR_ATOP)
    rnd = random.Random(40 + n)
    for i in range(26):
        x, y = rnd.uniform(-0.85, 0.85), rnd.uniform(-0.95, 0.8)
        S.ellipse(ctx, x, y, 0.045, 0.032)
        S.flat(ctx, S.darker(c, 0.25), 0.75)
    for x, y in ((-0.45, 0.45), (0.42, 0.5), (-0.5, -0.5), (0.5, -0.45), (0.0, -0.75)):
        ctx.new_sub_path()
        ctx.arc(x, y, 0.13, 0.3, 4.2)
        S.stroke(ctx, S.lighter(c, 0.6), max(2, PR.lw(ctx, 0.035)), 0.9)
    # Its edge, drawn inside the cream so the picture's own edge does not cut it.
    ctx.save()
    ctx.scale(0.9, 0.92)
    ctx.translate(0, -0.05)
    PR.face_path(ctx)
    ctx.restore()
    S.stroke(ctx, S.darker(c, 0.35), max(5, PR.lw(ctx, 0.1)))
    ctx.restore()


def drop_pic(ctx, w, h):
    S.drop(ctx, w / 2, h * 0.64, w * 0.34)
    S.paint(ctx, 'water', lw=2, line=S.hexc('#3FA8D0'), light=0.5)
    S.shine(ctx, w * 0.42, h * 0.6, w * 0.08, h * 0.08, 0.9)


def clock_pic(ctx, w, h):
    B.clock(ctx, w / 2, h / 2 + 6, min(w, h) * 0.42)


def clock_hand(ctx, w, h):
    S.rrect(ctx, w * 0.3, 0, w * 0.4, h * 0.9, w * 0.2)
    S.paint(ctx, 'rose', lw=2)
    S.circle(ctx, w / 2, h * 0.85, w * 0.4)
    S.paint(ctx, 'ink', lw=1.5)


def food(ctx, w, h, k, piece=None):
    """Snack plates (k: 1 cupcakes, 2 fruit, 3 lemon tarts) and their pieces."""
    c = S.hexc(FOOD[k - 1])
    if piece is None:
        S.ellipse(ctx, w / 2, h * 0.65, w * 0.46, h * 0.28)
        S.paint(ctx, 'white', lw=3, line=S.hexc('#B0C0D0'), light=0.0)
        for i in range(3):
            food_piece(ctx, w * (0.3 + 0.2 * i), h * 0.45, h * 0.22, k, i % 2 + 1)
    else:
        food_piece(ctx, w / 2, h / 2, min(w, h) * 0.42, k, piece)


def food_piece(ctx, x, y, r, k, v):
    c = S.hexc(FOOD[k - 1])
    if k == 1:   # cupcake / ice cream
        S.poly(ctx, [(x - r * 0.6, y), (x + r * 0.6, y), (x + r * 0.45, y + r * 0.8), (x - r * 0.45, y + r * 0.8)])
        S.paint(ctx, 'wood', lw=2)
        S.circle(ctx, x, y - r * 0.1, r * 0.65)
        S.paint(ctx, c if v == 1 else S.hexc('#FFF0C0'), lw=2, light=0.4)
        S.circle(ctx, x, y - r * 0.75, r * 0.16)
        S.paint(ctx, 'red', lw=1.5)
    elif k == 2:  # fruit
        col = ['#FF5F5F', '#FFB347', '#8FD65F'][(v - 1) % 3]
        S.circle(ctx, x, y, r * 0.7)
        S.paint(ctx, S.hexc(col), lw=2, light=0.45)
        SC.frond(ctx, x, y - r * 0.6, x + r * 0.5, y - r * 0.9, r * 0.12, 'leaf')
    else:         # lemon tart
        S.ellipse(ctx, x, y + r * 0.1, r * 0.75, r * 0.45)
        S.paint(ctx, 'wood', lw=2, light=0.3)
        S.ellipse(ctx, x, y, r * 0.6, r * 0.3)
        S.paint(ctx, c if v == 1 else S.hexc('#FFF3A0'), lw=2, light=0.4)


# The shower and the towel rest on the left deck chair's seat, at design (121, 361) and (179, 348),
# shown at half size. The seat's back edge runs at design y 283 (x 34) to 297 (x 226), its front at
# y 256..265, so each picture is taller than its drawing needs: its bottom edge (where the hose's
# coil and the folded towel sit) comes down onto the seat.
SHOWER_SIZE, TOWEL_SIZE = (200, 300), (200, 240)   # bottoms at design y 286 and 288
SHOWER_BODY, SHOWER_EDGE = 'purple', S.darker('purple', 0.45)


def shower_pic(ctx, w, h):
    """The hand shower, violet with a dark edge so it shows against the sea and the striped chair
    even while dimmed: its head up, the handle and its hose coiled on the seat under it."""
    edge = SHOWER_EDGE
    top = h - 200
    hx, hy, r = w * 0.6, top + 62, 40.0
    a = math.radians(40)
    ax, ay = math.cos(a), math.sin(a)
    ex, ey = hx - ax * r * 2.3, hy - ay * r * 2.3
    # The hose: from the handle's end down to its coil on the seat.
    cx, cy = w * 0.5, h - 24
    hose = [(ex, ey), (ex + 4, ey + 60), (cx - 42, cy - 60), (cx - 38, cy - 6)]

    def hose_path():
        ctx.move_to(*hose[0])
        ctx.curve_to(*hose[1], *hose[2], *hose[3])
        for k in range(2):
            S.ellipse(ctx, cx + 4 * k, cy - 4 * k, 46 - 6 * k, 12)
    for width, color in ((17, edge), (11, SHOWER_BODY)):
        hose_path()
        S.stroke(ctx, color, width)
    hose_path()
    S.stroke(ctx, S.lighter(SHOWER_BODY, 0.5), 3, 0.8)
    # The handle.
    for width, color in ((r * 0.72, edge), (r * 0.56, SHOWER_BODY)):
        ctx.move_to(hx - ax * r * 0.4, hy - ay * r * 0.4)
        ctx.line_to(ex, ey)
        S.stroke(ctx, color, width)
    # The head, its nozzle face turned down towards the spray.
    ctx.save()
    ctx.translate(hx, hy)
    ctx.rotate(a)
    S.ellipse(ctx, 0, 0, r * 0.58, r)
    S.paint(ctx, SHOWER_BODY, lw=5, line=edge, light=0.45)
    S.ellipse(ctx, r * 0.2, 0, r * 0.34, r * 0.8)
    S.paint(ctx, 'white', lw=3, line=edge, light=0.0)
    for i in range(-2, 3):
        for j in range(-1, 2):
            S.circle(ctx, r * 0.22 + j * r * 0.1, i * r * 0.27, r * 0.065)
            S.flat(ctx, 'blue')
    ctx.restore()


def towel_pic(ctx, w, h):
    """A folded towel sitting on the seat: its folded edge towards us, stripes and a heart, a
    shaded underside along the bottom of the picture where it rests."""
    x0, x1, top, bottom = w * 0.12, w * 0.88, h - 186, h - 4
    S.rrect(ctx, x0, top, x1 - x0, bottom - top, 24)
    S.paint(ctx, 'pink', lw=4, line=S.darker('pink', 0.35), light=0.35)
    # The fold: the upper layer over the lower one, its rounded edge towards us.
    S.rrect(ctx, x0 + 6, top + (bottom - top) * 0.52, x1 - x0 - 12, 12, 6)
    S.flat(ctx, S.darker('pink', 0.18), 0.8)
    for i in range(3):
        y = top + (bottom - top) * (0.2 + 0.12 * i)
        ctx.move_to(x0 + 3, y)
        ctx.line_to(x1 - 3, y)
        S.stroke(ctx, 'white', 6, 0.8)
    for i in range(2):
        y = top + (bottom - top) * (0.72 + 0.12 * i)
        ctx.move_to(x0 + 3, y)
        ctx.line_to(x1 - 3, y)
        S.stroke(ctx, 'white', 5, 0.7)
    S.heart(ctx, w / 2, top + (bottom - top) * 0.38, w * 0.08)
    S.flat(ctx, 'rose')
    S.rrect(ctx, x0 + 8, bottom - 14, x1 - x0 - 16, 10, 5)
    S.flat(ctx, S.darker('pink', 0.3), 0.5)


def indication_hand(ctx, w, h):
    I.hand(ctx, w * 0.5, h * 0.55, min(w, h) * 0.42, 0.0)


def indication2(ctx, w, h):
    B.marker_ring(ctx, w / 2, h / 2, min(w, h) * 0.48, 'pink')


def deco_button(ctx, w, h, line, k):
    I.round_button(ctx, w / 2, h / 2, min(w, h) * 0.44, S.hexc(['#FFE08A', '#B8E0FF', '#FFD0E4'][line - 1]))
    ctx.save()
    ctx.translate(w * 0.12, h * 0.12)
    s = w * 0.76
    if line == 1:
        deco_lights(ctx, s, s * 0.6, k)
    elif line == 2:
        deco_bottom(ctx, s, s * 0.8, k)
    else:
        food(ctx, s, s, k)
    ctx.restore()


# --- party --------------------------------------------------------------------------------------

def party_button(ctx, w, h, kind):
    col = {'drinks': '#FFB347', 'pow': '#FF7AA8', 'balloons': '#B58CF0', 'radio': '#4FC3F0'}[kind]
    if kind == 'radio':
        S.rrect(ctx, w * 0.08, h * 0.25, w * 0.84, h * 0.65, 20)
        S.paint(ctx, S.hexc(col), lw=4, light=0.35)
        ctx.move_to(w * 0.25, h * 0.25)
        ctx.line_to(w * 0.4, h * 0.05)
        S.stroke(ctx, 'steel', 5)
        for x in (0.3, 0.7):
            S.circle(ctx, w * x, h * 0.58, h * 0.18)
            S.paint(ctx, 'white', lw=3, line=S.darker(S.hexc(col), 0.3), light=0.0)
            S.circle(ctx, w * x, h * 0.58, h * 0.09)
            S.flat(ctx, 'ink', 0.8)
        I.note(ctx, w * 0.5, h * 0.35, h * 0.15)
        return
    I.round_button(ctx, w / 2, h / 2, min(w, h) * 0.44, S.hexc(col))
    s = min(w, h)
    if kind == 'drinks':
        for dx, rot in ((-0.12, -0.3), (0.12, 0.3)):
            ctx.save()
            ctx.translate(w / 2 + dx * s, h * 0.52)
            ctx.rotate(rot)
            S.poly(ctx, [(-s * 0.09, -s * 0.2), (s * 0.09, -s * 0.2), (s * 0.05, s * 0.05), (-s * 0.05, s * 0.05)])
            S.paint(ctx, 'white', lw=2.5, line=S.hexc('#C08030'), light=0.0)
            ctx.rectangle(-s * 0.015, s * 0.05, s * 0.03, s * 0.13)
            S.flat(ctx, 'white')
            ctx.restore()
        S.sparkle(ctx, w / 2, h * 0.26, s * 0.08, 'yellow')
    elif kind == 'pow':
        S.poly(ctx, [(w * 0.38, h * 0.72), (w * 0.62, h * 0.62), (w * 0.5, h * 0.35)])
        S.paint(ctx, 'gold', lw=3, light=0.4)
        for i in range(6):
            a = -math.pi / 2 + (i - 2.5) * 0.35
            S.star(ctx, w / 2 + math.cos(a) * s * 0.26, h * 0.42 + math.sin(a) * s * 0.22, s * 0.05, s * 0.02, 5)
            S.flat(ctx, ['yellow', 'white', 'mint', 'sky', 'white', 'yellow'][i])
    else:
        for dx, c in ((-0.12, 'rose'), (0.12, 'yellow'), (0, 'sky')):
            S.ellipse(ctx, w / 2 + dx * s, h * 0.42 - (0.05 if dx == 0 else 0) * s, s * 0.1, s * 0.13)
            S.paint(ctx, c, lw=2.5, light=0.45)


def request_popup(ctx, w, h, kind):
    S.rrect(ctx, 8, 8, w - 16, h * 0.72, 30)
    S.paint(ctx, 'white', lw=4, line=S.hexc('#E0559E'), light=0.0)
    S.poly(ctx, [(w * 0.2, h * 0.7), (w * 0.12, h * 0.95), (w * 0.38, h * 0.7)])
    S.paint(ctx, 'white', lw=4, line=S.hexc('#E0559E'), light=0.0)
    ctx.rectangle(w * 0.2, h * 0.64, w * 0.2, 10)
    S.flat(ctx, 'white')
    ctx.save()
    ctx.translate(w * 0.28, h * 0.04)
    party_button(ctx, w * 0.44, w * 0.44 * 0.9, kind)
    ctx.restore()
    S.sparkle(ctx, w * 0.16, h * 0.2, 10, 'yellow')
    S.sparkle(ctx, w * 0.84, h * 0.25, 12, 'pink')


def rope(ctx, w, h):
    """The balloon's carrier: the game shows it for the whole show, longer than its balloon lives,
    so it draws nothing. Each balloon draws its own string and takes it along when it bursts."""


# How the party turns each balloon on the screen: its carrier's turn plus its own (degrees,
# clockwise), and how it should hang there: `lean` tips it (its knot swings the other way) and
# `ribbon` is its string below the knot, in screen units across and down from the knot. The strings
# are short and hang away from her: the lavender one out to her left, the pink and orange ones
# between her hair and her raised hand.
BALLOONS = {
    'P4_orange': dict(color='#FF9F43', turn=-25 + 20, lean=-5, ribbon=[(0, 0), (-4, 16), (-2, 30), (-8, 44), (-9, 56)]),
    'P4_pink': dict(color='#FF7AB8', turn=-32 + 40, lean=-38, ribbon=[(0, 0), (6, 12), (5, 26), (11, 38), (11, 50)]),
    'P4_lovender': dict(color='#B79CF0', turn=-62 + 55, lean=32, ribbon=[(0, 0), (-8, 12), (-9, 26), (-17, 38), (-20, 50)]),
}
BALLOON_SIZE = (240, 240)
BALLOON_BODY = (45, 46.2, 37.8, 44.0)  # middle and radii of the body, as first drawn in 90 x 110


def balloon(ctx, w, h, color, blast=False, turn=0, lean=0, ribbon=()):
    """A balloon in the middle of a picture big enough for its string. Its body sits where it sat in
    the first 90 x 110 drawing, about the picture's middle, so the layout places it as before."""
    ctx.save()
    ctx.translate(w / 2 - 45, h / 2 - 55)
    bw, bh = 90, 110
    if blast:
        for i in range(10):
            a = i * math.pi / 5
            S.star(ctx, bw / 2 + math.cos(a) * bw * 0.32, bh / 2 + math.sin(a) * bh * 0.32, bw * 0.08, bw * 0.035, 5)
            S.flat(ctx, S.hexc(color))
        S.star(ctx, bw / 2, bh / 2, bw * 0.3, bw * 0.14, 8, round_=0.2)
        S.paint(ctx, S.hexc(color), lw=3, light=0.5)
        ctx.restore()
        return
    cx, cy, rx, ry = BALLOON_BODY
    # Into the screen's frame about the body's middle: the game turns the picture by `turn`.
    ctx.translate(cx, cy)
    ctx.rotate(math.radians(-turn))
    knot = (-math.sin(math.radians(lean)) * (ry + 6), math.cos(math.radians(lean)) * (ry + 6))
    if ribbon:
        S.smooth(ctx, [(knot[0] + x, knot[1] + y) for x, y in ribbon], close=False)
        S.stroke(ctx, S.darker(S.hexc(color), 0.35), 2.5)
    ctx.rotate(math.radians(lean))
    ctx.translate(-cx, -cy)
    S.ellipse(ctx, cx, cy, rx, ry)
    S.paint(ctx, S.hexc(color), lw=3, light=0.45)
    S.poly(ctx, [(bw / 2, bh * 0.82), (bw * 0.44, bh * 0.92), (bw * 0.56, bh * 0.92)])
    S.paint(ctx, S.hexc(color), lw=2)
    S.shine(ctx, bw * 0.36, bh * 0.26, bw * 0.08, bh * 0.12, 0.8, -0.4)
    ctx.restore()


def dance_lights(ctx, w, h, frame):
    """Coloured spotlight beams sweeping from the top, and sparkles."""
    cols = ['#FF7AB8', '#FFD84A', '#4FC3F0', '#9FE07F', '#B58CF0']
    for i in range(5):
        a = math.radians(-60 + i * 30 + (frame - 1) * 9 * (1 if i % 2 else -1))
        x0 = w * (0.1 + 0.2 * i)
        x1 = x0 + math.sin(a) * h
        g = cairo.LinearGradient(x0, 0, x1, h)
        c = S.hexc(cols[(i + frame) % 5])
        g.add_color_stop_rgba(0, c[0], c[1], c[2], 0.55)
        g.add_color_stop_rgba(1, c[0], c[1], c[2], 0.0)
        S.poly(ctx, [(x0 - 10, 0), (x0 + 10, 0), (x1 + 90, h), (x1 - 90, h)])
        ctx.set_source(g)
        ctx.fill()
    rnd = random.Random(frame)
    for i in range(24):
        S.sparkle(ctx, rnd.uniform(0, w), rnd.uniform(0, h), rnd.uniform(5, 12), rnd.choice(['white', 'yellow', 'pink']), 0.85)


# --- catalogue -----------------------------------------------------------------------------------
G = C.BEACH
PG = C.PARTY_GIRL
picture('Phase3_bath.png', 560, 260, spa_tub)
picture('Phase3_water.png', 800, 140, spa_water, note='grows up from its bottom edge at 0.6 across')
picture('water-fill.png', 800, 140, spa_water, fill=True)
picture('water-tap-ani.png', 40, 130, stream, note='hangs from the tap spout, anchor (0.5, 1)')
picture('tap-on.png', 150, 130, tap_pic, on=False)
picture('tap-off.png', 150, 130, tap_pic, on=True, note='shown while the water runs: the handle is turned')
for _n in family('usedBottomDeco%d.png', (1, 2, 3)):
    picture(_n, 560, 120, deco_bottom, n=int(_n[-5]))
for _n in family('usedTopDecoLight%d.png', (1, 2, 3)):
    picture(_n, 760, 150, deco_lights, n=int(_n[-5]))
FIG = [('girl_body.png', 220, 320, (580, 325), 'body'), ('girl_eyeback_L_03.png', 34, 40, (557, 448), 'eyeback_L'),
       ('girl_eyeback_R_03.png', 34, 40, (600, 448), 'eyeback_R'), ('girl_eyeball_L_03.png', 24, 24, (602, 448), 'eyeball_R'),
       ('girl_eyeball_R_03.png', 24, 24, (557, 448), 'eyeball_L'), ('face_0f_girl_03.png', 140, 130, (580, 290), 'face'),
       ('girl_lips_3_01.png', 40, 26, (579, 410), 'lips'), ('hair_of_girl_03.png', 200, 280, (580, 290), 'hair'),
       ('girl_L-hand01.png', 220, 260, (580, 330), 'handL01'), ('girl_R-hand01.png', 220, 260, (580, 330), 'handR01')]
for _n, _w, _h, _pos, _part in FIG:
    _anchor_bottom = _part in ('face', 'hair')
    _p = (_pos[0], _pos[1] + (_h / 2 if _anchor_bottom else 0))
    picture(_n, _w, _h, figure, pos=_p, frame=G, part=_part)
for _k in range(1, 5):
    picture('girl_eye_ani_%d_03.png' % _k, 100, 44, figure, pos=(580, 450), frame=G, part='lid%d' % _k)
PFIG = [('P4G_girl_eyeback_L_03.png', 40, 48, (557, 453), 'eyeback_L'), ('P4G_girl_eyeback_R_03.png', 40, 48, (600, 453), 'eyeback_R'),
        ('P4G_girl_eyeball_L_03.png', 24, 24, (602, 453), 'eyeball_R'), ('P4G_girl_eyeball_R_03.png', 24, 24, (557, 453), 'eyeball_L'),
        ('P4G_face_0f_girl_03.png', 140, 130, (580, 295), 'face'), ('P4G_char1_lips_1.png', 40, 26, (579, 415), 'lips'),
        ('P4G_hair_of_girl_03.png', 200, 280, (580, 295), 'hair'), ('P4G_L-hand01.png', 240, 280, (580, 330), 'handL01')]
for _n, _w, _h, _pos, _part in PFIG:
    _p = (_pos[0], _pos[1] + (_h / 2 if _part in ('face', 'hair') else 0))
    picture(_n, _w, _h, figure, pos=_p, frame=PG if _part not in ('handL01',) else G, part=_part)
for _k in range(1, 5):
    picture('P4G_girl_eye_ani_%d_03.png' % _k, 100, 44, figure, pos=(580, 455), frame=PG, part='lid%d' % _k)
for _pose in ('01', '02', '03-01', '03-02', '04', '05', '06', '07-01', '07-02', '07-03', '08-01', '08-02', '08-03'):
    picture('P4G_R-hand%s.png' % _pose, 340, 420, figure, pos=(580, 330), frame=G, part='handR' + _pose,
            note='the party right arm: bent, the dance frames swing it over her head')
BOYP = [('P4B_body.png', 240, 320, (340, 300), 'body'), ('P4B_boy_eyeback_L_03.png', 40, 48, (364, 499), 'eyeback_L'),
        ('P4B_boy_eyeback_R_03.png', 40, 48, (411, 499), 'eyeback_R'), ('P4B_boy_eyeball_L_03.png', 26, 26, (364, 499), 'eyeball_L'),
        ('P4B_boy_eyeball_R_03.png', 26, 26, (411, 499), 'eyeball_R'), ('P4B_face_of_boy.png', 160, 180, (385, 425 + 90), 'face'),
        ('P4B_boy_nose_03.png', 24, 20, (390, 485), 'nose'), ('P4B_char1_lips_3.png', 40, 26, (390, 455), 'lips')]
for _n, _w, _h, _pos, _part in BOYP:
    picture(_n, _w, _h, boy_part, pos=_pos, part=_part)
for _k in range(1, 4):
    picture('P4B_boy_eye_ani_%d_03.png' % _k, 110, 44, boy_part, pos=(388, 500), part='lid%d' % _k)
for _pose in ('-01', '02-01', '02-02', '03', '04-01', '04-02', '05-01', '05-02', '06-01', '06-02', '06-03'):
    picture('P4B_R-hand%s.png' % _pose, 420, 760, boy_part, pos=(340, 300), part='hand' + _pose,
            note='the party right arm: bent, the dance frames swing it over his head')
# Treatments
picture('hairMaskPhase3_self.png', 270, 110, shelf)
for _k in (1, 2, 3):
    picture('hairMaskPhase3_button0%d.png' % _k, 84, 84, pot, color=PACK[_k - 1], kind='jar')
    picture('faceMaskPhase3_button0%d.png' % _k, 84, 84, pot, color=MASK[_k - 1], kind='bowl')
for _n in family('hairMaskPhase3_mask0%d.png', (1, 2, 3)):
    picture(_n, 200, 260, hair_pack, n=int(_n[-5]), note='on the face sprite at (w/1.35, -45), x1.72 x1.70')
for _n in family('faceMaskPhase3_mask0%d.png', (1, 2, 3)):
    picture(_n, 120, 120, face_mask, n=int(_n[-5]), note='on the face sprite at (w/1.14, h/22.6), x2')
picture('hair-mask-brush.png', 130, 100, spa_brush, color=PACK[1])
picture('face-mask-brush.png', 110, 90, spa_brush, color=MASK[0])
picture('clock.png', 130, 140, clock_pic)
picture('clockMinuteHand.png', 14, 62, clock_hand, note='anchor (0.5, 0.15) is the pivot')
picture('sower.png', *SHOWER_SIZE, shower_pic, note='shown at half size, mirrored; its hose coils on the chair seat')
picture('towel.png', *TOWEL_SIZE, towel_pic, note='shown at half size, mirrored; it sits on the chair seat')
picture('BeachView_water_drop.png', 20, 28, drop_pic)
picture('DummyMask1.png', 200, 200, PB.dummy, note='the face-bone carrier, never shown')
picture('Indication_Hand.png', 120, 120, indication_hand)
picture('Indication2.png', 240, 240, indication2, note='shown at 0.3 to 0.5')
# The decoration shelf stands at design (890, 202), 270 wide: its boards begin at picture x 52
# (design 807), right of the tap, so the tap shows whole beside it.
picture('decorationPhase3_self.png', 270, 250, shelf, rows=3, left=52)
for _n in family('decorationPhase3_Line%dbutton0%d.png', [(l, b) for l in (1, 2, 3) for b in (1, 2, 3)]):
    picture(_n, 66, 66, deco_button, line=int(_n[21]), k=int(_n[-5]))
for _n in family('phase3_foodNw_M-side_0%d.png', (1, 2, 3)):
    picture(_n, 190, 110, food, k=int(_n[-5]))
for _n in family('phase3_foodNw_M-side_0%d_0%d.png', [(1, 1), (1, 2), (2, 1), (2, 2), (2, 3), (3, 1), (3, 2)]):
    picture(_n, 64, 64, food, k=int(_n[-9]), piece=int(_n[-5]))
# Party
for _k, _kind in enumerate(('drinks', 'pow', 'balloons', 'radio'), 1):
    picture('P4_button0%d.png' % _k, 130 if _kind != 'radio' else 170, 130, party_button, kind=_kind)
for _k, _kind in enumerate(('drinks', 'pow', 'balloons', 'radio'), 3):
    picture('popup0%d.png' % _k, 220, 170, request_popup, kind=_kind)
picture('P4_balloon-rope.png', 30, 430, rope,
        note='an empty carrier; its 30 width puts the balloon (at 10, 400..425) 5 left of its foot')
for _n, _b in BALLOONS.items():
    picture(_n + '.png', *BALLOON_SIZE, balloon, **_b, note='draws its own string')
    picture(_n + '-blast.png', *BALLOON_SIZE, balloon, color=_b['color'], blast=True)
for _k in range(1, 5):
    picture('P4_DL_ani0%d.png' % _k, 1024, 520, dance_lights, frame=_k)
