"""Title screen, settings panel, language pop-up and the buttons every screen shares."""
import math
import cairo
from . import style as S
from . import icons as I
from . import scenery as SC
from . import text as T
from . import princess as PR
from .registry import picture, family

# --- backgrounds ------------------------------------------------------------------------
# The title screen and the beach spa share the seaside; its five frames play 1..5..1.
for n in family('main_bg0%d.png', range(1, 6)):
    picture(n, 1024, 768, SC.beach_bg, opaque=True, frame=int(n[8]))
for n in family('Phase3_bg0%d.png', range(1, 6)):
    picture(n, 1024, 768, SC.beach_bg, opaque=True, frame=int(n[9]), party=True,
            note='the evening party beach')

picture('cloud01.png', 230, 120, SC.cloud_pic)


def main_chair(ctx, w, h, color, facing):
    SC.deck_chair(ctx, w, h, color, facing)


# Chairs: the seated girls (0.7 and 0.6 scale skeletons) sit on their seats.
picture('mainscreenL-chair.png', 260, 250, main_chair, color='coral', facing=1)
picture('mainscreenR-chair.png', 250, 240, main_chair, color='turquoise', facing=-1)
picture('L-chair.png', 240, 230, main_chair, color='coral', facing=1)
picture('R-chair.png', 230, 220, main_chair, color='turquoise', facing=-1)


def plant(ctx, w, h, kind='bush', seed=1, flowers='pink', hang='up'):
    if kind == 'bush':
        SC.bush(ctx, w, h, seed, flowers)
    elif kind == 'fronds':
        SC.palm_leaves(ctx, w, h, hang, seed, 'leaf', n=6)
    elif kind == 'fronds_light':
        SC.palm_leaves(ctx, w, h, hang, seed, 'green', n=5)
    elif kind == 'palm':
        SC.palm_tree(ctx, w, h, seed)


# Beach plants around the edges of the title screen and the dance party (same spots).
PLANTS = [
    ('Phase3_Y3_obj01.png', 240, 150, 'bush', 1, 'pink', 'up'),
    ('Phase3_Y2_obj02.png', 200, 230, 'fronds', 2, 'pink', 'up'),
    ('Phase3_Y_obj01.png', 220, 160, 'bush', 3, 'orange', 'up'),
    ('Phase3_Y6_obj03.png', 230, 220, 'fronds', 4, 'pink', 'up'),
    ('Phase3_Y5_obj02.png', 170, 260, 'palm', 5, 'pink', 'up'),
    ('Phase3_Y4_obj01.png', 210, 150, 'bush', 6, 'lavender', 'up'),
    ('Phase3_Y8_obj02.png', 300, 200, 'fronds', 7, 'pink', 'down'),
    ('Phase3_Y7_obj01.png', 160, 230, 'fronds_light', 8, 'pink', 'up'),
    ('Phase3_Y9_obj01.png', 300, 190, 'fronds', 9, 'pink', 'down'),
    # the beach spa's own set, same places
    ('M_obj01.png', 240, 150, 'bush', 11, 'orange', 'up'),
    ('L_obj02.png', 200, 230, 'fronds', 12, 'pink', 'up'),
    ('L_obj01.png', 220, 160, 'bush', 13, 'pink', 'up'),
    ('R_obj03.png', 230, 220, 'fronds', 14, 'pink', 'up'),
    ('R_obj02.png', 170, 260, 'palm', 15, 'pink', 'up'),
    ('R_obj01.png', 210, 150, 'bush', 16, 'yellow', 'up'),
    ('top_l_obj02.png', 300, 200, 'fronds', 17, 'pink', 'down'),
    ('top_l_obj01.png', 160, 230, 'fronds_light', 18, 'pink', 'up'),
    ('top_r_obj01.png', 300, 190, 'fronds', 19, 'pink', 'down'),
]
for name, w, h, kind, seed, fl, hang in PLANTS:
    picture(name, w, h, plant, kind=kind, seed=seed, flowers=fl, hang=hang)


def tub(ctx, w, h, color='pink', feet=True):
    """A rounded clawfoot bathtub seen from the front; its rim runs along the top quarter."""
    rim = h * 0.22
    if feet:
        for fx in (0.18, 0.82):
            S.ellipse(ctx, w * fx, h * 0.9, w * 0.06, h * 0.09)
            S.paint(ctx, 'gold', lw=2.5)
    ctx.move_to(w * 0.04, rim)
    ctx.line_to(w * 0.96, rim)
    ctx.curve_to(w * 0.96, h * 0.75, w * 0.8, h * 0.88, w * 0.5, h * 0.88)
    ctx.curve_to(w * 0.2, h * 0.88, w * 0.04, h * 0.75, w * 0.04, rim)
    ctx.close_path()
    S.paint(ctx, color, lw=3.5, light=0.35)
    S.shine(ctx, w * 0.3, h * 0.45, w * 0.16, h * 0.08, 0.5)
    S.rrect(ctx, w * 0.01, rim - h * 0.07, w * 0.98, h * 0.14, h * 0.07)
    S.paint(ctx, 'white', lw=3, line=S.darker(color, 0.3), light=0.0)
    for i in range(5):
        S.circle(ctx, w * (0.2 + i * 0.15), h * 0.6, h * 0.05)
        S.flat(ctx, 'white', 0.5)


picture('bath.png', 560, 270, tub, color='pink')


def tub_water(ctx, w, h, color='water'):
    """Bath water seen over the rim: a wide oval of water crowned with foam."""
    S.ellipse(ctx, w * 0.5, h * 0.62, w * 0.47, h * 0.3)
    S.paint(ctx, color, lw=2.5, light=0.3)
    S.foam(ctx, w * 0.02, h * 0.1, w * 0.3, h * 0.55, seed=4)
    S.foam(ctx, w * 0.66, h * 0.12, w * 0.32, h * 0.5, seed=5)
    for i in range(6):
        S.bubble(ctx, w * (0.3 + 0.07 * i), h * (0.45 + 0.08 * (i % 2)), h * 0.07)


picture('water.png', 520, 150, tub_water)

# --- title pictures ----------------------------------------------------------------------
TITLE_SUB = {
    'Chinese(Simplified).png': ('索薇拉', '公主水疗', 'Noto Sans CJK SC'),
    'French.png': ('Sorvella', 'Spa de princesse', 'Noto Sans'),
    'German.png': ('Sorvella', 'Prinzessinnen-Spa', 'Noto Sans'),
    'Spanish.png': ('Sorvella', 'Spa de princesa', 'Noto Sans'),
    'Russian].png': ('Сорвелла', 'Спа для принцессы', 'Noto Sans'),
    'corean.png': ('소르벨라', '공주 스파', 'Noto Sans CJK KR'),
    'Japanese.png': ('ソルヴェラ', 'プリンセス・スパ', 'Noto Sans CJK JP'),
    'Dutch.png': ('Sorvella', 'Prinsessen-spa', 'Noto Sans'),
    'Arabic.png': ('سورفيلا', 'منتجع الأميرة', 'Noto Sans Arabic'),
    'Hindi.png': ('सोर्वेला', 'राजकुमारी स्पा', 'Noto Sans Devanagari'),
    'title.png': ('Sorvella', 'Princess Spa', 'Noto Sans'),
}


def title(ctx, w, h, main, sub, family):
    """The game's name on a ribbon banner with a tiara, in the language's own script."""
    # ribbon under the subtitle
    ry = h * 0.74
    ctx.move_to(w * 0.12, ry - h * 0.1)
    ctx.line_to(w * 0.88, ry - h * 0.1)
    ctx.line_to(w * 0.84, ry + h * 0.1)
    ctx.line_to(w * 0.16, ry + h * 0.1)
    ctx.close_path()
    S.paint(ctx, 'rose', lw=3.5, light=0.3)
    for sx in (-1, 1):
        cx = w * 0.5 + sx * w * 0.37
        S.poly(ctx, [(cx, ry - h * 0.06), (cx + sx * w * 0.1, ry - h * 0.08), (cx + sx * w * 0.06, ry + h * 0.01),
                     (cx + sx * w * 0.1, ry + h * 0.12), (cx, ry + h * 0.1)])
        S.paint(ctx, S.darker('rose', 0.15), lw=3)
    size = T.fit_size(ctx, main, family, w * 0.82, h * 0.5, h * 0.42, bold='heavy')
    T.draw(ctx, main, w * 0.5 + 3, h * 0.36 + 5, family, size, (0.35, 0.1, 0.3, 0.35), outline=h * 0.05,
           outline_color=(0.35, 0.1, 0.3, 0.35), bold='heavy')
    T.draw(ctx, main, w * 0.5, h * 0.36, family, size, 'white', outline=h * 0.045,
           outline_color=S.hexc('#C93C7A'), bold='heavy', fill_grad=(S.hexc('#FFF6A8'), S.hexc('#FFB43C')))
    sub_size = T.fit_size(ctx, sub, family, w * 0.62, h * 0.16, h * 0.13)
    T.draw(ctx, sub, w * 0.5, ry, family, sub_size, 'white', outline=2.5, outline_color=S.hexc('#A0245C'))
    # tiara over the name
    ctx.save()
    PR.head_space(ctx, w * 0.5, h * 0.1, w * 0.12)
    PR.tiara_draw(ctx, 0, 0)
    ctx.restore()
    for x, y, r in ((0.07, 0.3, 14), (0.93, 0.25, 12), (0.12, 0.62, 8), (0.9, 0.6, 9)):
        S.sparkle(ctx, w * x, h * y, r, 'yellow')
        S.sparkle(ctx, w * x, h * y, r * 0.55, 'white')


for fname, (main, sub, fam) in TITLE_SUB.items():
    picture(fname, 540, 240, title, main=main, sub=sub, family=fam)

# --- buttons -----------------------------------------------------------------------------


def btn(ctx, w, h, icon, color, off=False):
    r = min(w, h) / 2 * 0.9
    cx, cy = w / 2, h / 2 - r * 0.04
    I.round_button(ctx, cx, cy, r, S.hexc(color))
    s = r * 0.95
    if icon == 'speaker':
        I.speaker(ctx, cx, cy, s, waves=not off)
    elif icon == 'note':
        I.note(ctx, cx, cy, s)
    elif icon == 'mic':
        I.mic(ctx, cx, cy, s)
    elif icon == 'gear':
        I.gear(ctx, cx, cy, s)
    elif icon == 'home':
        I.house(ctx, cx, cy, s)
    elif icon == 'camera':
        I.camera(ctx, cx, cy, s)
    elif icon == 'globe':
        I.globe(ctx, cx, cy, s)
    elif icon == 'back':
        I.arrow(ctx, cx, cy, s, -1)
    elif icon == 'next':
        I.arrow(ctx, cx, cy, s, 1)
    elif icon == 'tick':
        I.tick(ctx, cx, cy, s)
    elif icon == 'cross':
        I.cross(ctx, cx, cy, s)
    if off:
        I.strike(ctx, cx, cy, s)


def play_button(ctx, w, h):
    I.pill_button(ctx, w * 0.03, h * 0.06, w * 0.94, h * 0.84, S.hexc('#5CCB5F'))
    I.play(ctx, w * 0.5, h * 0.47, h * 0.5)
    for x in (0.14, 0.86):
        S.sparkle(ctx, w * x, h * 0.3, h * 0.1, 'yellow')


picture('Play.png', 190, 120, play_button)
picture('Soundon.png', 104, 104, btn, icon='speaker', color='#FF9F43')
picture('Soundoff.png', 104, 104, btn, icon='speaker', color='#FF9F43', off=True)
picture('mic-on.png', 104, 104, btn, icon='mic', color='#B58CF0')
picture('mic-off.png', 104, 104, btn, icon='mic', color='#B58CF0', off=True)
picture('Multi.png', 88, 88, btn, icon='globe', color='#4FA8F0')
picture('Back.png', 88, 88, btn, icon='back', color='#FF7AA8')
picture('Next.png', 110, 110, btn, icon='next', color='#5CCB5F')
picture('Done.png', 100, 100, btn, icon='tick', color='#5CCB5F')
picture('PopUp_Close.png', 84, 84, btn, icon='cross', color='#F0504F')
# Settings panel: the column unfolds downwards by each item's height, so all five are 84 high.
SETTINGS = [('Setting_1_1.png', 'gear', '#B58CF0', False), ('Setting_2_1.png', 'home', '#FF7AA8', False),
            ('Setting_3_1.png', 'note', '#FF9F43', False), ('Setting_4_1.png', 'speaker', '#4FA8F0', False),
            ('Setting_5_1.png', 'camera', '#5CCB5F', False), ('Setting_3_2.png', 'note', '#FF9F43', True),
            ('Setting_4_2.png', 'speaker', '#4FA8F0', True)]
family('Setting_%d_1.png', range(1, 6))
for name, ic, col, off in SETTINGS:
    picture(name, 84, 84, btn, icon=ic, color=col, off=off)

# --- language pop-up ----------------------------------------------------------------------


def popup_bg(ctx, w, h):
    ctx.rectangle(0, 0, w, h)
    S.flat(ctx, (0.18, 0.08, 0.28, 0.55))


def popup_box(ctx, w, h):
    """The pop-up board. The game turns it by 90 degrees, so it is drawn landscape and stored
    turned back a quarter (portrait)."""
    ctx.translate(0, h)
    ctx.rotate(-math.pi / 2)
    W, H = h, w
    S.rrect(ctx, 10, 14, W - 20, H - 22, 46)
    S.flat(ctx, (0.2, 0.05, 0.25, 0.25))
    S.rrect(ctx, 6, 6, W - 20, H - 22, 46)
    S.paint(ctx, S.hexc('#FFF1F7'), lw=6, line=S.hexc('#E0559E'), light=0.0, dark=0.05)
    S.rrect(ctx, 26, 26, W - 60, H - 62, 32)
    S.stroke(ctx, S.hexc('#FFB3D1'), 5)
    # The heading stands in the band above the top row of buttons (their tops reach 38 below it),
    # with a star either side; the close button sits on the top-right corner.
    T.draw(ctx, 'Language', W / 2, 56, 'Noto Sans', 38, 'white', outline=4, outline_color=S.hexc('#C93C7A'),
           bold='heavy', fill_grad=(S.hexc('#FFE08A'), S.hexc('#FF9F43')))
    for x, y in ((W / 2 - 150, 58), (W / 2 + 150, 58), (70, H - 70), (W - 70, H - 66)):
        S.star(ctx, x, y, 16, 7, 5, round_=0.3)
        S.paint(ctx, 'yellow', lw=2)


picture('Complete_PopupBg.png', 1024, 768, popup_bg)
# Turned, the board is 840 x 720 around the window centre: its top edge at 744, 100 above the top
# row of buttons (at 594, scale 0.6), which leaves the heading its own band.
picture('PopUp_Box.png', 720, 840, popup_box)

LANG_NAMES = [('中文', 'Noto Sans CJK SC', '#FF7A6B'), ('Français', 'Noto Sans', '#4FA8F0'),
              ('Deutsch', 'Noto Sans', '#FFB43C'), ('Español', 'Noto Sans', '#F0504F'),
              ('Русский', 'Noto Sans', '#5A8FE0'), ('한국어', 'Noto Sans CJK KR', '#E0559E'),
              ('日本語', 'Noto Sans CJK JP', '#FF8FB8'), ('Nederlands', 'Noto Sans', '#FF9F43'),
              ('العربية', 'Noto Sans Arabic', '#3CB878'), ('हिन्दी', 'Noto Sans Devanagari', '#FF8A3C'),
              ('English', 'Noto Sans', '#9B6FE0')]


def lang_button(ctx, w, h, label, fam, color):
    """A language choice: the language's own name in its own script on a candy button."""
    I.pill_button(ctx, w * 0.03, h * 0.08, w * 0.94, h * 0.8, S.hexc(color))
    size = T.fit_size(ctx, label, fam, w * 0.74, h * 0.5, h * 0.36)
    T.draw(ctx, label, w * 0.5, h * 0.46, fam, size, 'white', outline=3.5,
           outline_color=S.darker(S.hexc(color), 0.4))


for i, n in enumerate(family('Language_%d.png', range(0, 11))):
    label, fam, col = LANG_NAMES[i]
    picture(n, 260, 170, lang_button, label=label, fam=fam, color=col)
