"""The dress-up: the princess standing in the face layer (scaled 0.8 across), built from
layered pictures drawn from the same head and body, and the wardrobe of dresses, hair styles,
earrings, necklaces and shoes."""
import math
import random
import cairo
from . import style as S
from . import princess as PR
from . import bathroom as B
from . import scenery as SC
from . import cast as C
from . import place
from .registry import picture, family

F = C.DRESSUP
L = C.MAKEOVER_LAYER
SH = S.SHADES
DRESS_COLORS = ['#FF7AB8', '#9B6FE0', '#4FC3F0', '#FFB43C', '#5CCB8F', '#F0504F']
HAIR_COLORS = [None, S.hexc('#F7C34C'), S.hexc('#F7C34C'), S.hexc('#F7C34C'), S.hexc('#F7C34C'), S.hexc('#F7C34C'), S.hexc('#F7C34C')]
GEM = ['#FF5FA8', '#4FC3F0', '#9B6FE0', '#5CCB8F', '#FFB43C']

# Body heights in head units (the head is small here: her eyes are only 39 apart).
SHOULDER, WAIST, HIPS, KNEE, FEET = -1.55, -4.1, -5.4, -9.0, -13.0


def body(ctx):
    """Skin: neck, arms (behind the dress), legs and feet."""
    PR.neck(ctx, 0.7)
    for s in (-1, 1):
        S.rrect(ctx, s * 0.5 - 0.28, FEET + 0.3, 0.56, HIPS - FEET, 0.28)
        S.paint(ctx, 'skin', lw=PR.lw(ctx, 0.05), line='skin_line', light=0.1)
        S.ellipse(ctx, s * 0.55, FEET + 0.2, 0.42, 0.22)
        S.paint(ctx, 'skin', lw=PR.lw(ctx, 0.05), line='skin_line', light=0.1)
    S.smooth(ctx, [(-0.35, -1.3), (0.35, -1.3), (1.3, SHOULDER - 0.3), (1.0, WAIST), (1.2, HIPS),
                   (-1.2, HIPS), (-1.0, WAIST), (-1.3, SHOULDER - 0.3)], True, 0.35)
    S.paint(ctx, 'skin', lw=PR.lw(ctx, 0.05), line='skin_line', light=0.1)


def hands(ctx):
    for s in (-1, 1):
        PR.arm(ctx, s * 1.25, SHOULDER - 0.35, s * 1.65, HIPS + 0.2, 0.42)


def simple_outfit(ctx):
    S.smooth(ctx, [(-1.25, SHOULDER - 0.4), (-0.5, SHOULDER - 0.55), (0, SHOULDER - 0.7), (0.5, SHOULDER - 0.55),
                   (1.25, SHOULDER - 0.4), (1.05, WAIST), (1.9, KNEE + 0.8), (-1.9, KNEE + 0.8), (-1.05, WAIST)], True, 0.3)
    S.paint(ctx, 'mint', lw=PR.lw(ctx, 0.05), light=0.3)
    ctx.rectangle(-1.1, WAIST - 0.1, 2.2, 0.3)
    S.flat(ctx, 'white', 0.8)


def gown(ctx, n, scale=1.0):
    """Dress n (1..6): princess gowns with different skirts and trims."""
    c = S.hexc(DRESS_COLORS[n - 1])
    flare = [2.6, 3.2, 2.2, 3.6, 2.8, 3.0][n - 1]
    hem = FEET + [0.9, 0.6, 3.2, 0.5, 1.4, 0.8][n - 1]
    top = [(-1.25, SHOULDER - 0.3), (-0.6, SHOULDER - 0.6), (0, SHOULDER - 0.75), (0.6, SHOULDER - 0.6),
           (1.25, SHOULDER - 0.3), (1.0, WAIST)]
    skirt = [(flare, hem + 0.3), (flare * 0.6, hem), (0, hem - 0.2), (-flare * 0.6, hem), (-flare, hem + 0.3)]
    S.smooth(ctx, top + skirt + [(-1.0, WAIST)], True, 0.3)
    S.paint(ctx, c, lw=PR.lw(ctx, 0.05), light=0.35)
    ctx.move_to(-1.05, WAIST)
    ctx.curve_to(-0.5, WAIST - 0.25, 0.5, WAIST - 0.25, 1.05, WAIST)
    S.stroke(ctx, 'white', PR.lw(ctx, 0.18), 0.9)
    rnd = random.Random(n)
    for i in range(10):
        t = rnd.uniform(0.1, 0.95)
        y = WAIST + (hem - WAIST) * t
        x = rnd.uniform(-1, 1) * (1.0 + (flare - 1.0) * t) * 0.8
        if n % 2:
            S.star(ctx, x, y, 0.16, 0.07, 5, round_=0.3)
            S.flat(ctx, 'white', 0.85)
        else:
            S.heart(ctx, x, y, 0.14)
            S.flat(ctx, S.lighter(c, 0.5))
    for i in range(9):
        x = -flare + i * flare * 2 / 8
        S.circle(ctx, x * 0.92, hem + 0.15 - 0.25 * (1 - abs(x) / flare), 0.22)
    S.flat(ctx, S.lighter(c, 0.45))
    S.shine(ctx, -0.4, SHOULDER - 1.0, 0.2, 0.5, 0.45)


def hairstyle(ctx, n):
    """Hair styles: 0 her own long hair; 1..6 ponytail, buns, curls, braid, short bob, pink."""
    base, dark, light = PR.hair_colors()
    if n == 6:
        base, dark = S.hexc('#FF9AC8'), S.hexc('#D9609A')
    ctx.save()
    if n in (0, 3, 6):
        pts = [(0, 1.42), (0.8, 1.22), (1.2, 0.6), (1.35, -0.6), (1.5, -2.4), (0.9, -2.9), (0.55, -1.2),
               (-0.55, -1.2), (-0.9, -2.9), (-1.5, -2.4), (-1.35, -0.6), (-1.2, 0.6), (-0.8, 1.22)]
        if n == 3:
            pts = [(x * 1.12, y) for x, y in pts]
        S.smooth(ctx, pts, True, 0.6)
        S.paint(ctx, base, lw=PR.lw(ctx, 0.05), line=dark, light=0.25)
        if n == 3:
            for s in (-1, 1):
                for i in range(5):
                    ctx.new_sub_path()
                    ctx.arc(s * 1.25, 0.4 - i * 0.6, 0.2, 0, 2 * math.pi)
                S.stroke(ctx, dark, PR.lw(ctx, 0.04), 0.7)
    elif n == 1:   # ponytail
        S.smooth(ctx, [(0.6, 1.1), (1.4, 1.3), (1.9, 0.4), (1.7, -1.4), (1.3, -0.4), (1.0, 0.5)], True, 0.5)
        S.paint(ctx, base, lw=PR.lw(ctx, 0.05), line=dark, light=0.25)
        S.smooth(ctx, [(0, 1.4), (0.85, 1.15), (1.1, 0.3), (1.0, -0.4), (-1.0, -0.4), (-1.1, 0.3), (-0.85, 1.15)], True, 0.6)
        S.paint(ctx, base, lw=PR.lw(ctx, 0.05), line=dark, light=0.25)
        S.circle(ctx, 1.05, 1.05, 0.16)
        S.paint(ctx, 'rose', lw=PR.lw(ctx, 0.03))
    elif n == 2:   # two buns
        for s in (-1, 1):
            S.circle(ctx, s * 0.85, 1.25, 0.45)
            S.paint(ctx, base, lw=PR.lw(ctx, 0.05), line=dark, light=0.3)
        S.smooth(ctx, [(0, 1.4), (0.85, 1.15), (1.1, 0.3), (1.0, -0.4), (-1.0, -0.4), (-1.1, 0.3), (-0.85, 1.15)], True, 0.6)
        S.paint(ctx, base, lw=PR.lw(ctx, 0.05), line=dark, light=0.25)
    elif n == 4:   # braid over the shoulder
        S.smooth(ctx, [(0, 1.4), (0.85, 1.15), (1.1, 0.3), (1.0, -0.4), (-1.0, -0.4), (-1.1, 0.3), (-0.85, 1.15)], True, 0.6)
        S.paint(ctx, base, lw=PR.lw(ctx, 0.05), line=dark, light=0.25)
        for i in range(6):
            S.ellipse(ctx, 1.0 - i * 0.05, -0.5 - i * 0.42, 0.3, 0.25)
            S.paint(ctx, base, lw=PR.lw(ctx, 0.04), line=dark, light=0.3)
        S.circle(ctx, 0.72, -3.0, 0.15)
        S.paint(ctx, 'sky', lw=PR.lw(ctx, 0.03))
    elif n == 5:   # short bob
        S.smooth(ctx, [(0, 1.4), (0.95, 1.15), (1.25, 0.2), (1.2, -0.9), (0.7, -0.8), (-0.7, -0.8), (-1.2, -0.9),
                       (-1.25, 0.2), (-0.95, 1.15)], True, 0.6)
        S.paint(ctx, base, lw=PR.lw(ctx, 0.05), line=dark, light=0.25)
    # the face stays clear
    ctx.set_operator(cairo.OPERATOR_CLEAR)
    ctx.save()
    ctx.translate(0, -0.04)
    ctx.scale(1.0, 1.0)
    PR.face_path(ctx)
    ctx.restore()
    ctx.fill()
    ctx.set_operator(cairo.OPERATOR_OVER)
    ctx.restore()
    # fringe (a little different per style)
    ctx.save()
    if n == 5:
        ctx.scale(1.05, 1.0)
    from . import princess
    princess_bangs_color(ctx, base, dark, light, tiara=(n in (0, 3, 4)))
    ctx.restore()


def princess_bangs_color(ctx, base, dark, light, tiara):
    saved = (S.P['hair'], S.P['hair_dark'])
    S.P['hair'], S.P['hair_dark'] = base, dark
    try:
        PR.bangs(ctx, tiara=tiara)
    finally:
        S.P['hair'], S.P['hair_dark'] = saved


def earrings(ctx, n):
    c = S.hexc(GEM[n - 1])
    for s in (-1, 1):
        x, y = s * 0.95, -0.25
        ctx.move_to(x, y + 0.05)
        ctx.line_to(x, y - 0.2)
        S.stroke(ctx, 'gold', PR.lw(ctx, 0.04))
        if n in (1, 4):
            S.heart(ctx, x, y - 0.35, 0.14)
        elif n == 2:
            S.star(ctx, x, y - 0.35, 0.18, 0.08, 5, round_=0.3)
        else:
            S.circle(ctx, x, y - 0.32, 0.12 + 0.02 * n)
        S.paint(ctx, c, lw=PR.lw(ctx, 0.03), light=0.5)


def necklace(ctx, n):
    c = S.hexc(GEM[n - 1])
    y0 = -1.55
    ctx.move_to(-0.5, y0 + 0.15)
    ctx.curve_to(-0.35, y0 - 0.45, 0.35, y0 - 0.45, 0.5, y0 + 0.15)
    S.stroke(ctx, 'gold' if n % 2 else 'white', PR.lw(ctx, 0.06))
    for i in range(7):
        t = i / 6
        x = -0.45 + 0.9 * t
        y = y0 + 0.1 - 0.42 * math.sin(math.pi * t)
        S.circle(ctx, x, y, 0.06)
        S.paint(ctx, 'white', lw=PR.lw(ctx, 0.015), light=0.5)
    if n in (1, 3, 5):
        S.heart(ctx, 0, y0 - 0.45, 0.17)
    else:
        S.star(ctx, 0, y0 - 0.45, 0.2, 0.09, 5, round_=0.3)
    S.paint(ctx, c, lw=PR.lw(ctx, 0.03), light=0.5)


def shoes(ctx, n):
    c = S.hexc(DRESS_COLORS[n - 1])
    for s in (-1, 1):
        S.ellipse(ctx, s * 0.58, FEET + 0.2, 0.5, 0.28)
        S.paint(ctx, c, lw=PR.lw(ctx, 0.05), light=0.4)
        S.circle(ctx, s * 0.58, FEET + 0.38, 0.12)
        S.paint(ctx, 'white', lw=PR.lw(ctx, 0.02))


def part(ctx, w, h, pos, what, n=0, scale=1.0):
    place.into_picture(ctx, w, h, F, pos, scale=scale, layer=L)
    if what == 'eye_white':
        PR.eye_whites(ctx)
    elif what == 'eye1':
        PR.iris(ctx, -PR.EYE_X, 0)
    elif what == 'eye2':
        PR.iris(ctx, PR.EYE_X, 0)
    elif what == 'body':
        body(ctx)
    elif what == 'face':
        PR.ears(ctx)
        PR.face(ctx, holes=True)
        PR.blush(ctx, alpha=0.35)
    elif what == 'brows':
        PR.brows(ctx, 'normal', S.hexc(SH['brow'][n - 2]) if n >= 2 else None, thick=1.2)
    elif what == 'shadow':
        PR.eye_shadow(ctx, SH['shadow'][n - 1])
    elif what == 'lash':
        PR.lash_line(ctx, S.hexc(SH['lash'][n - 1]), style=n, width=1.3)
    elif what == 'liner':
        PR.lash_line(ctx, width=1.3)
    elif what == 'lips':
        if n:
            PR.lips_shaded(ctx, S.hexc(SH['lips'][n - 1]))
        else:
            PR.mouth(ctx, 'smile')
    elif what == 'blush':
        PR.blush(ctx, SH['blush'][n - 1], alpha=0.75)
    elif what == 'shoes':
        shoes(ctx, n)
    elif what == 'outfit':
        simple_outfit(ctx)
    elif what == 'dress':
        gown(ctx, n)
    elif what == 'necklace':
        necklace(ctx, n)
    elif what == 'hair':
        hairstyle(ctx, n)
    elif what == 'earrings':
        earrings(ctx, n)
    elif what == 'hands':
        hands(ctx)


def background(ctx, w, h):
    """A boutique: lilac wall with hearts, a spotlight on the stage where she stands."""
    ctx.rectangle(0, 0, w, h)
    S.vgrad(ctx, 0, h, [(0, S.hexc('#E9DDFF')), (1, S.hexc('#FFD9EC'))])
    rnd = random.Random(6)
    for i in range(30):
        S.heart(ctx, rnd.uniform(0, w), rnd.uniform(0, 560), rnd.uniform(6, 12))
        S.flat(ctx, 'white', 0.5)
    # One long stage under both of her places: the left while she dresses (x 302 on the screen),
    # the middle once she is done (x 602), each with its spotlight.
    S.ellipse(ctx, 452, 700, 400, 52)
    S.paint(ctx, S.hexc('#FFB3D1'), lw=4, light=0.3)
    for cx in (302, 602):
        g = cairo.LinearGradient(cx, 0, cx, 700)
        g.add_color_stop_rgba(0, 1, 1, 0.9, 0.0)
        g.add_color_stop_rgba(1, 1, 1, 0.9, 0.5)
        S.poly(ctx, [(cx - 70, 0), (cx + 70, 0), (cx + 210, 700), (cx - 210, 700)])
        ctx.set_source(g)
        ctx.fill()
    ctx.rectangle(0, 720, w, 48)
    S.flat(ctx, S.hexc('#F5B8CE'))


def cupboard(ctx, w, h):
    """The wardrobe: an open cabinet, a rail for the dresses, drawers and hooks."""
    S.rrect(ctx, 6, 10, w - 12, h - 16, 30)
    S.paint(ctx, S.hexc('#FFE3F0'), lw=5, line=S.hexc('#D9609A'), light=0.2)
    S.rrect(ctx, 24, 26, w - 48, h - 50, 20)
    S.paint(ctx, S.hexc('#FFF6FA'), lw=3, line=S.hexc('#F08DB5'), light=0.0)
    for y in (h - 556 - 40, h - 419 - 90, h - 230 - 90):
        ctx.move_to(230, y)
        ctx.line_to(w - 40, y)
        S.stroke(ctx, 'gold', 6)
    S.rrect(ctx, 40, h - 150, w - 80, 10, 4)
    S.paint(ctx, 'wood', lw=2)
    S.poly(ctx, [(w / 2 - 60, 10), (w / 2, -20 + 10), (w / 2 + 60, 10)])
    S.heart(ctx, w / 2, 40, 18)
    S.paint(ctx, 'rose', lw=2)


def thumb_dress(ctx, w, h, n):
    ctx.save()
    fr = place.HeadFrame((w / 2, h * 0.88), h / 13.6)
    ctx.set_matrix(cairo.Matrix(1, 0, 0, -1, 0, h))
    ctx.transform(cairo.Matrix(fr.ux, 0, 0, fr.uy, fr.x, fr.y))
    # hanger
    ctx.move_to(-0.8, -1.2)
    ctx.line_to(0, -0.6)
    ctx.line_to(0.8, -1.2)
    S.stroke(ctx, 'steel', 2.5)
    ctx.translate(0, 0.3)
    gown(ctx, n)
    ctx.restore()


def thumb_head(ctx, w, h, n):
    ctx.save()
    PR.head_space(ctx, w / 2, h * 0.5, w * 0.26)
    hair_back_for(ctx, n)
    PR.face(ctx)
    PR.eye_whites(ctx)
    PR.pupils(ctx)
    PR.lash_line(ctx)
    PR.mouth(ctx)
    hairstyle(ctx, n)
    ctx.restore()


def hair_back_for(ctx, n):
    pass


def thumb_earring(ctx, w, h, n):
    S.circle(ctx, w / 2, h / 2, w * 0.46)
    S.paint(ctx, 'white', lw=2, line=S.hexc('#E0B0D0'), light=0.0)
    ctx.save()
    ctx.translate(w / 2, h / 2)
    ctx.scale(w * 0.9, -w * 0.9)
    ctx.translate(0.95, 0.55)
    earrings_one(ctx, n)
    ctx.restore()


def earrings_one(ctx, n):
    c = S.hexc(GEM[n - 1])
    x, y = -0.95, -0.25
    ctx.move_to(x, y + 0.05)
    ctx.line_to(x, y - 0.2)
    S.stroke(ctx, 'gold', 2)
    if n in (1, 4):
        S.heart(ctx, x, y - 0.35, 0.14)
    elif n == 2:
        S.star(ctx, x, y - 0.35, 0.18, 0.08, 5, round_=0.3)
    else:
        S.circle(ctx, x, y - 0.32, 0.12 + 0.02 * n)
    S.paint(ctx, c, lw=2, light=0.5)


def thumb_necklace(ctx, w, h, n):
    S.circle(ctx, w / 2, h / 2, w * 0.46)
    S.paint(ctx, 'white', lw=2, line=S.hexc('#E0B0D0'), light=0.0)
    ctx.save()
    ctx.translate(w / 2, h * 0.3)
    ctx.scale(w * 0.8, -w * 0.8)
    ctx.translate(0, 1.5)
    necklace(ctx, n)
    ctx.restore()


def thumb_shoes(ctx, w, h, n):
    c = S.hexc(DRESS_COLORS[n - 1])
    from .pics_level import shoe
    shoe(ctx, w, h, c)


# --- catalogue -----------------------------------------------------------------------------
picture('DressUp_backgrounds_ipad.png', 1024, 768, background, opaque=True)
picture('DressUp_cupboard.png', 510, 654, cupboard, note='510 x 654 puts its dresses under the hit boxes')
PARTS = [
    ('DressUp_chareye-W.png', 110, 50, (247, 637), 'eye_white', 0, 1.0),
    ('DressUp_chareye01.png', 24, 24, (228, 635), 'eye1', 0, 1.0),
    ('DressUp_chareye02.png', 24, 24, (267, 638), 'eye2', 0, 1.0),
    ('DressUp_charbody.png', 260, 620, (260, 311), 'body', 0, 1.0),
    ('DressUp_charface.png', 120, 120, (248, 647), 'face', 0, 1.0),
    ('DressUp_chareyeliner.png', 110, 44, (247.41, 639.51), 'liner', 0, 1.0),
    ('DreesUp_lips.png', 50, 30, (250, 603), 'lips', 0, 1.0),
    ('DressUp_charcharacters_dress.png', 260, 620, (260, 311), 'outfit', 0, 1.0),
    ('DressUp_usehairDefault.png', 240, 300, (267, 613), 'hair', 0, 1.0),
    ('DressUp_charhend.png', 260, 620, (260, 311), 'hands', 0, 1.0),
]
for _n, _w, _h, _pos, _what, _k, _s in PARTS:
    picture(_n, _w, _h, part, pos=_pos, what=_what, n=_k, scale=_s)
for _n in family('DreesUp_eye_brow0%d.png', range(1, 7)):
    picture(_n, 110, 40, part, pos=(245.3, 650.48), what='brows', n=int(_n[-5]))
for _n in family('DreesUp_eyeshadowBrush0%d.png', range(1, 6)):
    picture(_n, 110, 50, part, pos=(247.41, 640.49), what='shadow', n=int(_n[-5]))
for _n in family('DreesUp_eyelash0%d.png', range(1, 6)):
    picture(_n, 120, 50, part, pos=(247.41, 641.51), what='lash', n=int(_n[-5]), scale=0.9)
for _n in family('DreesUp_lips0%d.png', range(1, 6)):
    picture(_n, 50, 30, part, pos=(250, 603), what='lips', n=int(_n[-5]))
for _n in family('DreesUp_foundation0%d.png', range(1, 6)):
    picture(_n, 120, 40, part, pos=(250.33, 612.52), what='blush', n=int(_n[-5]))
# Both shoes, on her two feet: the picture stands at (243, 71) in the face layer, left of where her
# feet are, so it reaches 130 either side of it to hold the right shoe too (her feet span layer x
# 246 to 354 and y 73 to 91, the shoes a little more).
for _n in family('DressUp_useshoes0%d.png', range(1, 6)):
    picture(_n, 260, 80, part, pos=(243, 71), what='shoes', n=int(_n[-5]))
for _n in family('DressUp_use1dress0%d.png', range(1, 7)):
    picture(_n, 580, 580, part, pos=(220, 309), what='dress', n=int(_n[-5]))
for _n in family('DressUp_usenecklace0%d.png', range(1, 6)):
    picture(_n, 80, 60, part, pos=(257, 549), what='necklace', n=int(_n[-5]))
for _n in family('DressUp_usehair0%d.png', range(1, 7)):
    picture(_n, 240, 300, part, pos=(267, 613), what='hair', n=int(_n[-5]))
for _n in family('DressUp_useearring0%d.png', range(1, 6)):
    picture(_n, 120, 50, part, pos=(252, 604), what='earrings', n=int(_n[-5]))
# Wardrobe buttons. The dress hit boxes are made of the first hair button, stretched over the dresses.
for _n in family('DressUp_dress0%d.png', range(1, 7)):
    picture(_n, 76, 170, thumb_dress, n=int(_n[-5]))
for _n in family('DressUp_hair0%d.png', range(1, 7)):
    picture(_n, 66, 70, thumb_head, n=int(_n[-5]))
for _n in family('DressUp_earring0%d.png', range(1, 6)):
    picture(_n, 42, 40, thumb_earring, n=int(_n[-5]))
for _n in family('DressUp_necklace0%d.png', range(1, 6)):
    picture(_n, 50, 48, thumb_necklace, n=int(_n[-5]))
for _n in family('DressUp_shoes0%d.png', range(1, 6)):
    picture(_n, 56, 44, thumb_shoes, n=int(_n[-5]))
