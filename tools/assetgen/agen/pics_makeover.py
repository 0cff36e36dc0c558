"""The makeover: her face shown large, built from layered pictures that all come from the same
head (agen.princess) lined up through the face layer (scaled 0.8 across about the window
centre), plus the make-up tools, the shade panel and its shade buttons."""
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
from .registry import picture, family

F = C.MAKEOVER
L = C.MAKEOVER_LAYER
SH = S.SHADES


def face_part(ctx, w, h, pos, part, n=0):
    """One layer of the face, lined up with the head frame through the face layer."""
    place.into_picture(ctx, w, h, F, pos, layer=L)
    if part == 'back_eye':
        PR.eye_whites(ctx)
    elif part == 'eye_left':
        PR.iris(ctx, -PR.EYE_X, 0)
    elif part == 'eye_right':
        PR.iris(ctx, PR.EYE_X, 0)
    elif part == 'face':
        PR.hair_back(ctx)
        PR.neck(ctx, 0.9)
        bust(ctx)
        PR.ears(ctx)
        PR.face(ctx, holes=True)
        PR.blush(ctx, alpha=0.35)
        PR.mouth(ctx, 'smile')
    elif part == 'hair':
        PR.hair_side(ctx, -1)
        PR.hair_side(ctx, 1)
        PR.bangs(ctx)
    elif part == 'shadow':
        PR.eye_shadow(ctx, SH['shadow'][n - 1])
    elif part == 'lashes':
        PR.lash_line(ctx, S.hexc(SH['lash'][n - 1]) if n else None, style=n)
    elif part == 'brows':
        PR.brows(ctx, 'normal', S.hexc(SH['brow'][n - 1]) if n else None, thick=1.0 + 0.25 * (n > 0))
    elif part == 'lips':
        PR.lips_shaded(ctx, S.hexc(SH['lips'][n - 1]) if n else S.P['lips'])
    elif part == 'blush':
        PR.blush(ctx, SH['blush'][n - 1], alpha=0.75)
    elif part == 'glow':
        fresh_glow(ctx)


def fresh_glow(ctx):
    """What the petal wipe leaves: a clean sheen on her face, dewy shines on her cheekbones, nose
    and chin, and twinkles about her face. Kept off her eyes, blush and lips so the make-up still
    reads."""
    ctx.save()
    PR.face_path(ctx)
    ctx.clip()
    g = cairo.RadialGradient(0, -0.2, 0.1, 0, -0.2, 1.0)
    g.add_color_stop_rgba(0, 1, 1, 1, 0.12)
    g.add_color_stop_rgba(1, 1, 0.95, 0.9, 0.0)
    ctx.set_source(g)
    ctx.paint()
    ctx.restore()
    for x, y, rx, ry, a, rot in ((-0.62, -0.14, 0.13, 0.06, 0.85, 0.5), (0.62, -0.14, 0.13, 0.06, 0.85, -0.5),
                                 (0.03, -0.3, 0.04, 0.03, 0.8, 0.0), (0.0, -0.95, 0.1, 0.035, 0.7, 0.0),
                                 (-0.3, 0.62, 0.14, 0.05, 0.6, -0.2), (0.3, 0.62, 0.14, 0.05, 0.6, 0.2)):
        S.shine(ctx, x, y, rx, ry, a, rot)
    for x, y, r, col in ((-0.8, -0.3, 0.14, 'white'), (0.78, -0.52, 0.12, 'white'), (0.3, -0.56, 0.07, 'white'),
                         (1.1, 0.36, 0.22, 'yellow'), (-1.12, 0.56, 0.18, 'white'), (1.0, -0.86, 0.15, 'pink'),
                         (-1.0, -0.7, 0.14, 'yellow'), (0.66, 1.02, 0.12, 'white'), (-0.55, 1.08, 0.1, 'pink')):
        S.sparkle(ctx, x, y, r * 1.3, 'white', 0.85)
        S.sparkle(ctx, x, y, r, col, 1.0)


def bust(ctx):
    """Shoulders and the top of a pink dress, below her neck."""
    S.smooth(ctx, [(-0.3, -1.55), (0.3, -1.55), (1.4, -2.0), (1.75, -3.0), (-1.75, -3.0), (-1.4, -2.0)], True, 0.35)
    S.paint(ctx, 'skin', lw=PR.lw(ctx, 0.035), line='skin_line', light=0.1)
    S.smooth(ctx, [(-1.5, -2.2), (-0.6, -2.35), (0, -2.2), (0.6, -2.35), (1.5, -2.2), (1.75, -3.05), (-1.75, -3.05)], True, 0.3)
    S.paint(ctx, 'pink', lw=PR.lw(ctx, 0.035), light=0.3)
    for x in (-0.6, 0.0, 0.6):
        S.circle(ctx, x, -2.5, 0.07)
        S.flat(ctx, 'white', 0.8)


def background(ctx, w, h):
    """A dressing room: striped pink wallpaper, a round mirror light behind her, a vanity table."""
    for i in range(0, w, 64):
        ctx.rectangle(i, 0, 32, h)
        S.flat(ctx, S.hexc('#FFE6F0'))
        ctx.rectangle(i + 32, 0, 32, h)
        S.flat(ctx, S.hexc('#FFD6E7'))
    cx, cy = 712, 768 - 480
    S.circle(ctx, cx, cy, 300)
    g = cairo.RadialGradient(cx, cy, 40, cx, cy, 300)
    g.add_color_stop_rgba(0, 1, 1, 0.95, 0.95)
    g.add_color_stop_rgba(1, 1, 0.9, 0.95, 0.0)
    ctx.set_source(g)
    ctx.fill()
    for i in range(10):
        a = math.pi * (1.05 + 0.9 * i / 9)
        S.circle(ctx, cx + math.cos(a) * 280, cy + math.sin(a) * 280, 14)
        S.paint(ctx, 'yellow', lw=2.5, light=0.5)
    S.rrect(ctx, -20, 768 - 215, 520, 60, 20)
    S.paint(ctx, 'wood', lw=3, line='wood_dark', light=0.35)
    S.rrect(ctx, 10, 768 - 160, 460, 180, 10)
    S.paint(ctx, S.hexc('#F2C6A0'), lw=3, line='wood_dark', light=0.2)
    for x in (60, 250):
        S.rrect(ctx, x, 768 - 130, 170, 90, 10)
        S.paint(ctx, S.hexc('#F8D8B8'), lw=2.5, line='wood_dark', light=0.2)
        S.circle(ctx, x + 85, 768 - 85, 9)
        S.paint(ctx, 'gold', lw=2)
    rnd = random.Random(2)
    for i in range(12):
        S.sparkle(ctx, rnd.uniform(500, w - 20), rnd.uniform(20, 300), rnd.uniform(6, 12), 'white', 0.8)


def tool(ctx, w, h, kind):
    if kind == 'foundation':
        S.ellipse(ctx, w / 2, h * 0.62, w * 0.44, h * 0.3)
        S.paint(ctx, 'gold', lw=3, light=0.4)
        S.ellipse(ctx, w / 2, h * 0.58, w * 0.34, h * 0.2)
        S.paint(ctx, SH['blush'][0], lw=2, light=0.3)
        S.ellipse(ctx, w * 0.5, h * 0.28, w * 0.42, h * 0.22)
        S.paint(ctx, 'pink', lw=3, light=0.4)
        S.heart(ctx, w * 0.5, h * 0.28, w * 0.1)
        S.flat(ctx, 'white', 0.8)
    elif kind == 'shadow':
        B.brush(ctx, w * 0.25, h * 0.95, w * 0.7, h * 0.08, w * 0.32, 'lavender', S.hexc('#C8A8F0'), S.hexc('#9B6FE0'))
    elif kind == 'lash':
        # the wand stands in the left part of the picture, where its hit rectangle is
        x = w * 0.3
        S.rrect(ctx, x - 14, h * 0.45, 28, h * 0.5, 10)
        S.paint(ctx, 'purple', lw=3, light=0.4)
        ctx.move_to(x, h * 0.46)
        ctx.line_to(x, h * 0.12)
        S.stroke(ctx, 'steel', 5)
        S.rrect(ctx, x - 9, h * 0.04, 18, h * 0.2, 8)
        S.paint(ctx, 'pupil', lw=2)
        for i in range(8):
            y = h * (0.06 + i * 0.022)
            ctx.move_to(x - 14, y)
            ctx.line_to(x + 14, y)
            S.stroke(ctx, 'pupil', 2)
        S.rrect(ctx, x - 16, h * 0.6, 32, 26, 8)
        S.paint(ctx, 'white', lw=2, line='purple')
    elif kind == 'pencil':
        ctx.move_to(w * 0.5, h * 0.04)
        ctx.line_to(w * 0.66, h * 0.2)
        ctx.line_to(w * 0.66, h * 0.96)
        ctx.line_to(w * 0.34, h * 0.96)
        ctx.line_to(w * 0.34, h * 0.2)
        ctx.close_path()
        S.paint(ctx, S.hexc('#C9965A'), lw=3, light=0.3)
        ctx.rectangle(w * 0.34, h * 0.24, w * 0.32, h * 0.72)
        S.paint(ctx, 'rose', lw=2.5, light=0.35)
        ctx.move_to(w * 0.5, h * 0.04)
        ctx.line_to(w * 0.56, h * 0.1)
        ctx.line_to(w * 0.44, h * 0.1)
        ctx.close_path()
        S.flat(ctx, S.hexc('#6B4226'))
    elif kind == 'lipstick':
        from .pics_level import lipstick
        lipstick(ctx, w, h, SH['lips'][0])
    elif kind == 'rose':
        B.rose(ctx, w / 2, h / 2, min(w, h) * 0.38, 'rose')
        SC.frond(ctx, w * 0.5, h * 0.55, w * 0.9, h * 0.9, w * 0.08, 'leaf')


def leaf(ctx, w, h):
    """A big rose petal for wiping her face fresh."""
    B.petal(ctx, w / 2, h / 2, min(w, h) * 0.45, 0.4, S.hexc('#FF7FA6'))
    S.shine(ctx, w * 0.42, h * 0.38, w * 0.12, h * 0.06, 0.6, 0.4)
    for i in range(3):
        S.circle(ctx, w * (0.35 + 0.15 * i), h * (0.62 - 0.05 * i), 4)
        S.flat(ctx, 'white', 0.8)


def panel(ctx, w, h):
    """The shade tray: its five wells sit 65 pixels below its top edge, where the shade buttons
    land (the rest hangs below the screen)."""
    S.rrect(ctx, 4, 10, w - 8, h - 14, 40)
    S.paint(ctx, S.hexc('#FFC7DD'), lw=4, line=S.hexc('#E0559E'), light=0.3)
    S.rrect(ctx, 18, 22, w - 36, 90, 30)
    S.paint(ctx, S.hexc('#FFEAF3'), lw=3, line=S.hexc('#F08DB5'), light=0.0)
    for x in (103, 224, 349, 470, 591):
        S.circle(ctx, x, 65, 40)
        S.paint(ctx, 'white', lw=2.5, line=S.hexc('#F5B8CE'), light=0.0, dark=0.1)
    for x in (30, w - 30):
        S.circle(ctx, x, 40, 8)
        S.paint(ctx, 'gold', lw=2)


def shade_button(ctx, w, h, kind, n):
    col = S.hexc(SH[{'foundation': 'blush', 'shadow': 'shadow', 'lash': 'lash', 'lips': 'lips'}[kind]][n - 1])
    cx, cy = w / 2, h / 2
    if kind == 'foundation':
        S.circle(ctx, cx, cy, w * 0.44)
        S.paint(ctx, 'gold', lw=3, light=0.45)
        S.circle(ctx, cx, cy, w * 0.34)
        S.paint(ctx, col, lw=2, light=0.35)
        S.shine(ctx, cx - w * 0.1, cy - w * 0.12, w * 0.12, w * 0.06, 0.7)
    elif kind == 'shadow':
        S.rrect(ctx, w * 0.08, h * 0.08, w * 0.84, h * 0.84, w * 0.2)
        S.paint(ctx, 'white', lw=3, line=S.hexc('#C9A8E0'), light=0.0)
        S.circle(ctx, cx, cy, w * 0.3)
        S.paint(ctx, col, lw=2, light=0.35)
        for i in range(5):
            S.sparkle(ctx, cx + math.cos(i * 1.3) * w * 0.15, cy + math.sin(i * 1.3) * w * 0.15, 4, 'white', 0.8)
    elif kind == 'lash':
        S.circle(ctx, cx, cy, w * 0.44)
        S.paint(ctx, 'white', lw=3, line=S.hexc('#C9A8E0'), light=0.0)
        ctx.save()
        PR.head_space(ctx, cx + w * 0.2, cy + h * 0.02, w * 1.05)
        PR.eye_whites(ctx, only=-1)
        PR.pupils(ctx, only=-1)
        PR.lash_line(ctx, col, style=n, only=-1)
        ctx.restore()
    elif kind == 'lips':
        from .pics_level import lipstick
        S.circle(ctx, cx, cy, w * 0.44)
        S.paint(ctx, 'white', lw=3, line=S.darker(col, 0.2), light=0.0)
        ctx.save()
        ctx.translate(w * 0.2, h * 0.12)
        lipstick(ctx, w * 0.6, h * 0.76, col)
        ctx.restore()


# --- catalogue -------------------------------------------------------------------------------
picture('backgrounds_ipad.png', 1024, 768, background, opaque=True)
# Face layers (positions in the face layer). Pictures that replace each other keep one size.
FACE = [
    ('MV_character_back_eye.png', 240, 110, (762, 492), 'back_eye', 0),
    ('MV_eye_left.png', 50, 50, (706, 497), 'eye_left', 0),
    ('MV_eye_right.png', 50, 50, (817, 486), 'eye_right', 0),
    ('MV_New_Character.png', 700, 674, (689, 337), 'face', 0),
    ('MV_char_hair.png', 500, 620, (836, 401), 'hair', 0),
    ('MK_eyelashdefault.png', 260, 110, (763, 506), 'lashes', 0),
    ('Mk_eye_browdefault.png', 190, 70, (767, 524), 'brows', 0),
    ('MV_ch_lips02.png', 110, 60, (753, 396), 'lips', 0),
    ('MV_fresh_glow.png', 400, 420, (712, 440), 'glow', 0),
]
for _n, _w, _h, _pos, _part, _k in FACE:
    picture(_n, _w, _h, face_part, pos=_pos, part=_part, n=_k)
LASH_Y = {1: 503, 2: 505, 3: 504, 4: 505, 5: 505}
for _n in family('MK_useeyelash0%d.png', range(1, 6)):
    _k = int(_n[-5])
    picture(_n, 260, 110, face_part, pos=(764, LASH_Y[_k]), part='lashes', n=_k)
for _n in family('MK_useeyeshadowBrush0%d.png', range(1, 6)):
    picture(_n, 240, 110, face_part, pos=(765, 501), part='shadow', n=int(_n[-5]))
for _n in family('MK_usefoundation0%d.png', range(1, 6)):
    picture(_n, 300, 110, face_part, pos=(765, 425), part='blush', n=int(_n[-5]))
for _n in family('MK_uselips0%d.png', range(1, 6)):
    picture(_n, 110, 60, face_part, pos=(753, 396), part='lips', n=int(_n[-5]))
# The brow pictures are both the eyebrow row's buttons and the brows on her face; the buttons draw
# them at 0.55 about the brows' middle (at 0.76 of the picture's height from its bottom), so keep
# the brows in the top part of the picture.
for _n in family('MK_eye_brow0%d.png', range(1, 6)):
    picture(_n, 190, 70, face_part, pos=(767, 524), part='brows', n=int(_n[-5]),
            note='also the eyebrow shade button')
for _kind, _pat in (('foundation', 'MK_foundation0%d.png'), ('shadow', 'MK_eyeshadowBrush0%d.png'),
                    ('lash', 'MK_eyelash0%d.png'), ('lips', 'MK_lips0%d.png')):
    for _n in family(_pat, range(1, 6)):
        picture(_n, 100, 100, shade_button, kind=_kind, n=int(_n[-5]), note='a shade button, 121 apart in the panel')
picture('Mv_panel.png', 700, 256, panel, note='slots 65 below its top, the top 135 above the screen bottom')
# Tools: hit rectangles are 80 x 100 (foundation, brush), 80 x 140 (lipstick), 40 x 140
# (pencil) and w/2.5 x 200 (eyelash: 200 wide so its rectangle is 80 across).
picture('MV_Tool_foundation.png', 110, 110, tool, kind='foundation')
picture('MV_Tool_eyeshadowBrush.png', 90, 130, tool, kind='shadow')
picture('MV_Tool_eyelash.png', 200, 230, tool, kind='lash')
picture('MV_Tool_eyebrow.png', 60, 170, tool, kind='pencil')
picture('MV_Tool_lipstick.png', 80, 150, tool, kind='lipstick')
picture('MV_Tool_roses_flower.png', 130, 130, tool, kind='rose')
picture('MV_roses_leaf.png', 200, 180, leaf)
