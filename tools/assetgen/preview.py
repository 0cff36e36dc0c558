#!/usr/bin/python3
"""Review tool: composes generated assets into scenes the way the game lays them out (title
screen, map, bath, ...) and shows skeleton poses, so pictures can be judged together.

    /usr/bin/python3 tools/assetgen/preview.py --assets DIR --out DIR [scene ...]"""
import sys
sys.dont_write_bytecode = True  # keep the source tree clean of __pycache__
import argparse
import math
import os
import sys
import cairo

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from agen import skelview  # noqa: E402

A = None


class Canvas:
    def __init__(self):
        self.s = cairo.ImageSurface(cairo.FORMAT_RGB24, 1024, 768)
        self.c = cairo.Context(self.s)
        self.c.set_source_rgb(0, 0, 0)
        self.c.paint()
        # design space: y up
        self.c.translate(0, 768)
        self.c.scale(1, -1)
        self.items = []

    def pic(self, name, x, y, z=0, scale=1.0, rot=0.0, anchor=(0.5, 0.5), opacity=1.0, parent=None):
        self.items.append((z, len(self.items), ('pic', name, x, y, scale, rot, anchor, opacity, parent)))

    def skel(self, stem, x, y, z=0, scale=1.0, anim='Idle', t=0.3, parent=None):
        self.items.append((z, len(self.items), ('skel', stem, x, y, scale, anim, t, parent)))

    def _parent(self, p):
        if not p:
            return
        name, px, py, psc, prot, anchor = p
        img = cairo.ImageSurface.create_from_png(os.path.join(A, name))
        sx, sy = psc if isinstance(psc, tuple) else (psc, psc)
        self.c.translate(px, py)
        self.c.rotate(-math.radians(prot))
        self.c.scale(sx, sy)
        self.c.translate(-anchor[0] * img.get_width(), -anchor[1] * img.get_height())

    def render(self, path):
        c = self.c
        for z, _, it in sorted(self.items, key=lambda k: (k[0], k[1])):
            c.save()
            if it[0] == 'pic':
                _, name, x, y, scale, rot, anchor, op, parent = it
                self._parent(parent)
                try:
                    img = cairo.ImageSurface.create_from_png(os.path.join(A, name))
                except Exception:
                    print('missing', name)
                    c.restore()
                    continue
                sx, sy = scale if isinstance(scale, tuple) else (scale, scale)
                c.translate(x, y)
                c.rotate(-math.radians(rot))
                c.scale(sx, sy)
                w, h = img.get_width(), img.get_height()
                c.translate(-anchor[0] * w, -anchor[1] * h)
                c.translate(0, h)
                c.scale(1, -1)
                c.set_source_surface(img, 0, 0)
                c.paint_with_alpha(op)
            else:
                _, stem, x, y, scale, anim, t, parent = it
                self._parent(parent)
                sx, sy = scale if isinstance(scale, tuple) else (scale, scale)
                c.translate(x, y)
                c.scale(sx, sy)
                doc, regions, page = skelview.load(A, stem)
                skelview.draw(c, doc, regions, page, anim, t)
            c.restore()
        self.s.write_to_png(path)


def main_screen(cv):
    cv.pic('main_bg01.png', 512, 384)
    for y in (730, 750, 700):
        pass
    cv.pic('cloud01.png', 200, 730)
    cv.pic('cloud01.png', 700, 750)
    cv.pic('mainscreenR-chair.png', 890, 433)
    cv.pic('mainscreenL-chair.png', 129, 291)
    for n, x, y, a in (('Phase3_Y3_obj01.png', 440, 35, (0.5, 0.5)), ('Phase3_Y2_obj02.png', 0, 95, (0.5, 0.5)),
                       ('Phase3_Y_obj01.png', 30, 35, (0.5, 0.5)), ('Phase3_Y6_obj03.png', 1080, 45, (0.5, 0.5)),
                       ('Phase3_Y5_obj02.png', 970, 0, (0.5, 0)), ('Phase3_Y4_obj01.png', 832, 0, (0.5, 0.5))):
        cv.pic(n, x, y, z=10, anchor=a)
    cv.pic('Phase3_Y8_obj02.png', 0, 680)
    cv.pic('Phase3_Y7_obj01.png', 80, 180, anchor=(0.5, 0))
    cv.pic('Phase3_Y9_obj01.png', 845, 750, scale=(-1, 1))
    cv.pic('Phase3_Y9_obj01.png', 1060, 720)
    cv.pic('bath.png', 544, 75, scale=0.7)
    cv.skel('char_1', 605, -70, scale=0.7, anim='idel_happy')
    cv.pic('water.png', 546, 193, scale=0.7)
    cv.skel('man', 460, 256, anim='Idle_Happy_Eb')
    cv.skel('Sitting_Girl', 128, 71, scale=0.7, anim='looking_arround_happy')
    cv.skel('Sitting_Girl_1', 781, 283, scale=0.6, anim='Idel')
    cv.pic('title.png', 507, 550, z=5)
    cv.pic('Play.png', 415, 140, z=10)
    cv.pic('Soundon.png', 600, 140, z=10)
    cv.pic('mic-on.png', 750, 140, z=10)
    cv.pic('Multi.png', 50, 710, z=10)


def bath(cv, state='start'):
    P = cv.pic
    P('BV_back_backgrounds_ipad.png', 512, 384)
    P('BV_TABbackgrounds_ipad.png', 512, 384, z=1)
    P('BV_wondow.png', 662, 628, z=1)
    P('BV_leftcurtain.png', 389, 956, z=1, anchor=(0.5, 1))
    P('BV_rightcurtain.png', 963, 796, z=1, anchor=(0.5, 1))
    P('BV_shalf_window.png', 140, 577, z=1)
    P('BV_backbubbles.png', 510, 484, z=0)
    for i, (x, y) in enumerate(((161, 665), (2, 637), (259, 120))):
        P('BV_wallbubbles%d.png' % (i + 1), x, y, z=0)
    P('bath_water.png', 238, 102, z=1)
    P('bath_water1.png', 238, 102, z=1, scale=(2.5, 2.4), opacity=1.0 if state != 'start' else 0.0)
    P('BV_bubble_bath1.png', 598, 122, z=2)
    P('BV_bubble_bath.png', 66, 374, z=1)
    P('BV_charhand.png', 132, 302, z=1)
    P('BV_charleg.png', 364, 245, z=1, anchor=(1, 1))
    P('water_line_0.png', 434, 273, z=1)
    P('BV_line2.png', 112, 303, z=1)
    P('BV_line3.png', 211, 137, z=1)
    for x, y in ((565, 246), (519, 203), (389, 215), (461, 135), (340, 288), (200, 296), (60, 253), (275, 55),
                 (324, 390), (617, 272), (391, 218), (258, 311), (389, 39), (463, 60), (523, 104)):
        P('BV_Bubbles1.png', x, y, z=1)
    for x, y in ((327, 66), (506, 164), (569, 203), (405, 264), (356, 194), (308, 263), (217, 354), (190, 323), (107, 287)):
        P('BV_Bubbles2.png', x, y, z=1)
    P('BV_Tool_shower_icone.png', 161, 472, z=1)
    P('BV_Tool_flower--tray.png', 799, 187, z=2)
    P('Tindel Hand.png', 921, 84, z=20, scale=0.7)
    P('BV_Tool_brush_icone.png', 974, 134, z=2, opacity=0.6)
    cv.skel('bath view', 436, 165, z=4, anim='Idle')
    if state == 'mask':
        for n, x, y, sc, r in (('BV_face_mask_new.png', 200 / 1.38, 200 / 3, 1, 12),):
            P(n, 390 + x, 518 + y, z=5, scale=sc, rot=r)
    if state == 'foam':
        # the head foam's places of Classes/bath/BathViewLayout.h (kHeadFoam)
        for x, y in ((80, 132), (230, 132), (79, 138), (231, 138), (109, 145), (140, 145), (170, 145),
                     (201, 145), (95, 154), (140, 154), (170, 154), (215, 154), (85, 164), (108, 164),
                     (131, 164), (155, 164), (178, 164), (201, 164), (225, 164), (97, 172), (213, 172),
                     (120, 182), (145, 182), (170, 182), (195, 182)):
            P('bubble_bath.png', 390 + x, 518 + y, z=5)
        P('BV_Shampoo1.png', 390 + 200 / 0.9, 518 + 200 / 1.2, z=5)
    if state == 'dirty':
        P('dirty-hair.png', 390 + 200 / 1.3, 518 + 25, z=5, scale=0.8, rot=20)
    P('BV_Tool_face_mask_cream.png', 982, 200, z=2)
    P('BV_Tool_Shampoo_icone.png', 870, 328, z=2, opacity=0.6)
    P('BV_Tool_colors_bottel.png', 199, 690, z=2, opacity=0.6)
    P('BV_Tool_hairdryer_icone.png', 77, 637, z=2, opacity=0.6)
    P('BV_faucet.png', 144, 438, z=3)
    P('BV_bubble_bath.png', 377, 426, z=2)
    P('BV_OFF.png', 628, 33, z=4)
    P('Setting_1_1.png', 50, 713, z=500)
    P('Next.png', 974, 713, z=500, scale=(-1, 1))


def level(cv):
    P = cv.pic
    P('LevelScreen_Ipad_Bg.png', 512, 384)
    b = ('LevelScreen_Dressup_Building.png', 155, 612, 1, 0, (0.5, 0.5))
    P(b[0], 155, 612, z=1)
    P('LevelScreen_Dressup_Cap.png', 189, 208, z=1, parent=b)
    P('LevelScreen_Dressup_Shoe.png', 269, 176, z=1, parent=b)
    beach = ('LevelScreen_Beach_Beach.png', 698, 605, 1, 0, (0.5, 0.5))
    P(beach[0], 698, 605, z=5)
    P('chair-body.png', 176, 118, z=5, scale=0.3, parent=beach)
    m = ('LevelScreen_Makeover_Makover_Building.png', 816, 189, 1, 0, (0.5, 0.5))
    P(m[0], 816, 189, z=1)
    P('LevelScreen_Makeover_Makeup_BOx.png', 215, 308, z=1, parent=m)
    P('LevelScreen_Makeover_Lipsstick.png', 141, 305, z=1, parent=m)
    P('LevelScreen_Makeover_Brusk.png', 221, 271, z=1, parent=m)
    t = ('LevelScreen_Bathtub.png', 183, 227, 1, 0, (0.5, 0.5))
    P(t[0], 183, 227, z=1)
    cv.skel('bath view', 185, 117, z=1.4, scale=(-0.2, 0.2), parent=t)
    P('BV_charleg.png', 186, 131, z=1.1, anchor=(1, 1), scale=(-0.2, 0.2), parent=t)
    P('LevelScreen_Swimming_Pool1.png', 538, 439, z=1)
    P('LevelScreen_Water-animation1.png', 793, 631, z=0)
    P('LevelScreen_Bird (1).png', 300, 640, z=100)
    P('LevelScreen_Shark.png', 861, 734, z=1)
    P('LevelScreen_Beach_Bike_Movable.png', 1002, 715, z=1)
    P('LevelScreen_Beach_Tube_Float.png', 969, 621, z=1)
    P('LevelScreen_Beach_GirlFloat.png', 903, 665, z=1)
    P('LevelScreen_Beach_Palm_Tree.png', 680, 566, z=1, anchor=(0.5, 0))
    g = ('LevelScreen_Swimming_Girl_Body.png', 581, 411, 1, 0, (0.5, 0.5))
    P(g[0], 581, 411, z=1)
    cv.skel('swimming view', 70, 7, z=1.2, scale=0.2, parent=g)
    bo = ('LevelScreen_Swimming_Boy_Body.png', 526, 404, 1, 0, (0.5, 0.5))
    P(bo[0], 526, 404, z=1)
    cv.skel('man1', 38, 66, z=1.1, scale=0.6, anim='Idle_Eb', parent=bo)
    P('LevelScreen_Swimming_Ball.png', 517, 355, z=1)
    P('LevelScreen_Swimming_Tube.png', 600, 348, z=1)
    P('LevelScreen_Balloons.png', 144, 408, z=1, anchor=(0.5, 0))
    trees = {1: [(-19, 321), (22, 186), (258, 760), (347, 750), (321, 259), (627, 138), (689, 29)],
             2: [(828, 419), (312, 375), (478, 220), (488, 36), (397, 664)],
             3: [(1007, 370), (1023, 121), (5, 620)], 4: [(-9, 422), (738, 459), (453, 702), (-2, 523)],
             5: [(1002, 254), (451, 759), (16, 497)], 6: [(346, 50), (995, 25), (927, 27)]}
    for k, pts in trees.items():
        for x, y in pts:
            P('LevelScreen_Tree%d.png' % k, x, y, z=1, anchor=(0.5, 0))
    P('Back.png', 50, 718, z=10)
    P('Multi.png', 148, 718, z=10)


def makeover(cv, n=0):
    P = cv.pic
    P('backgrounds_ipad.png', 512, 384)
    lay = lambda x, y: (512 + (x - 512) * 0.8, y)
    def F(name, x, y, z, vis=True):
        if vis:
            P(name, *lay(x, y), z=z, scale=(0.8, 1))
    F('MV_character_back_eye.png', 762, 492, 0.0)
    F('MV_eye_left.png', 706, 497, 0.04)
    F('MV_eye_right.png', 817, 486, 0.04)
    F('MV_New_Character.png', 689, 337, 0.05)
    F('MK_useeyeshadowBrush0%d.png' % max(n, 1), 765, 501, 0.051, n > 0)
    F('MK_useeyelash0%d.png' % n if n else 'MK_eyelashdefault.png', 764 if n else 763, 505 if n else 506, 0.06)
    F('MK_eye_brow0%d.png' % n if n else 'Mk_eye_browdefault.png', 767, 524, 0.07)
    F('MV_char_hair.png', 836, 401, 0.1)
    F('MK_uselips0%d.png' % max(n, 1), 753, 396, 0.101, n > 0)
    F('MK_usefoundation0%d.png' % max(n, 1), 765, 425, 0.102, n > 0)
    F('MV_fresh_glow.png', 712, 440, 0.103, n > 0)  # made up, so wiped already
    for name, x, y in (('MV_Tool_foundation.png', 182, 244), ('MV_Tool_eyeshadowBrush.png', 259, 276),
                       ('MV_Tool_eyelash.png', 341, 354), ('MV_Tool_eyebrow.png', 359, 314), ('MV_Tool_lipstick.png', 425, 337)):
        P(name, x, y, z=0.2)
    P('MV_Tool_roses_flower.png', 70, 178, z=2)
    P('Mv_panel.png', 513, 7, z=10)
    pan = ('Mv_panel.png', 513, 7, 1, 0, (0.5, 0.5))
    for i, x in enumerate((-409, -288, -163, -42, 79)):
        P('MK_lips0%d.png' % (i + 1), 512 + x, 384 - 193, z=10.1, parent=pan)
    P('Setting_1_1.png', 50, 713, z=500)


def dressup(cv, n=0):
    P = cv.pic
    P('DressUp_backgrounds_ipad.png', 512, 384)
    P('Done.png', 974, 718)
    cb = ('DressUp_cupboard.png', 753, 361, 1, 0, (0.5, 0.5))
    P(cb[0], 753, 361)
    for i, (x, y) in enumerate(((277, 419), (353, 414), (439, 423), (281, 230), (363, 230), (433, 242))):
        P('DressUp_dress0%d.png' % (i + 1), x, y, z=(3 - i) * 0.01 if i < 3 else 0.04, parent=cb)
    for i in range(6):
        P('DressUp_hair0%d.png' % (i + 1), 274 - 2.5 * 73 + i * 73, 556, parent=cb)
    for i in range(5):
        P('DressUp_earring0%d.png' % (i + 1), 89, 325 + 120 - i * 60, parent=cb)
        P('DressUp_necklace0%d.png' % (i + 1), 187, 322 + 116 - i * 58, parent=cb)
        P('DressUp_shoes0%d.png' % (i + 1), 366 - 2 * 49 + i * 49, 83, parent=cb)
    lay = lambda x, y: (512 + (x - 512) * 0.8, y)
    def F(name, x, y, z=0.5, sc=1.0):
        P(name, *lay(x, y), z=z, scale=(0.8 * sc, sc))
    F('DressUp_chareye-W.png', 247, 637, 0.1)
    F('DressUp_chareye01.png', 228, 635, 0.4)
    F('DressUp_chareye02.png', 267, 638, 0.4)
    F('DressUp_charbody.png', 260, 311)
    F('DressUp_charface.png', 248, 647)
    F('DreesUp_eye_brow0%d.png' % (n + 1), 245.3, 650.48)
    if n:
        F('DreesUp_eyeshadowBrush0%d.png' % n, 247.41, 640.49)
        F('DreesUp_eyelash0%d.png' % n, 247.41, 641.51, sc=0.9)
    else:
        F('DressUp_chareyeliner.png', 247.41, 639.51)
    F('DreesUp_lips0%d.png' % n if n else 'DreesUp_lips.png', 250, 603)
    if n:
        F('DreesUp_foundation0%d.png' % n, 250.33, 612.52)
        F('DressUp_useshoes0%d.png' % n, 243, 71)
        F('DressUp_use1dress0%d.png' % n, 220, 309)
        F('DressUp_usenecklace0%d.png' % n, 257, 549)
    else:
        F('DressUp_charcharacters_dress.png', 260, 311)
    F('DressUp_usehair0%d.png' % n if n else 'DressUp_usehairDefault.png', 267, 613)
    if n:
        F('DressUp_useearring0%d.png' % n, 252, 604)
    F('DressUp_charhend.png', 260, 311)


def pool(cv):
    P = cv.pic
    P('bg-down01_02.png', 512, 384)
    P('umbrella.png', 690, 431, anchor=(0.5, 0))
    P('chair_on_down_02_new.png', 755, 504)
    for i, (x, y) in enumerate(((298, 471), (910, 391), (197, 422), (329, 400), (143, 485), (464, 456), (115, 405),
                                (585, 433), (957, 361), (86, 451), (200, 476)), 1):
        P('obj0%d_on_down_o2.png' % i, x, y, anchor=(0.5, 0) if i >= 9 else (0.5, 0.5))
    P('bg-up_02.png', 512, 381)
    P('water_1.png', 512, 161)
    P('L01_02.png', 110, 720)
    P('R01_02.png', 910, 720)
    for n, x, y in (('L03_02.png', 0, 500), ('L02_02.png', 0, 420), ('R03_02.png', 1020, 420), ('R02_02.png', 1020, 500)):
        P(n, x, y, z=1)
    P('duck_02.png', 990, 125, z=3)
    P('ball_02.png', 620, 221)
    P('ball-down_02.png', 614, 211)
    P('bath-tub_02.png', 880, 185)
    P('on-table_02.png', 847, 481)
    P('chair-body01.png', 731, 471, z=1, scale=0.9)
    P('chair-body.png', 727, 508, scale=0.9)
    cv.skel('swimming view', 743, 491, z=4, scale=0.39)
    P('popup_popup01.png', 743 + 200 * 0.39 + 70 * 0.78, 491 + 480 * 0.39 + 55 * 0.78, z=20, scale=0.78)
    P('Hand_Tab.png', 913, 467, z=1000, rot=-90)


def beach(cv):
    P = cv.pic
    P('main_bg01.png', 512, 384)
    P('cloud01.png', 300, 730)
    P('L-chair.png', 125, 320)
    P('R-chair.png', 900, 450)
    P('Phase3_bath.png', 510, 80)
    P('girl_body.png', 580, 325)
    P('girl_L-hand01.png', 580, 330)
    P('girl_R-hand01.png', 580, 330, z=2)
    cv.skel('swimming view', 549, 232, z=10, scale=0.5)
    cv.skel('Sun', 587, 645)
    P('Phase3_water.png', 509, 163, anchor=(0.5, 0), scale=(0.6, 1))
    P('tap-on.png', 790, 235)
    P('usedBottomDeco1.png', 486, 69)
    P('usedTopDecoLight2.png', 508, 690)
    for n, x, y, a in (('M_obj01.png', 440, 35, (0.5, 0.5)), ('L_obj02.png', 0, 95, (0.5, 0.5)), ('L_obj01.png', 30, 35, (0.5, 0.5)),
                       ('R_obj03.png', 1080, 45, (0.5, 0.5)), ('R_obj02.png', 970, 0, (0.5, 0)), ('R_obj01.png', 832, 0, (0.5, 0.5)),
                       ('top_l_obj02.png', 0, 640, (0.5, 0.5)), ('top_l_obj01.png', 80, 180, (0.5, 0))):
        P(n, x, y, anchor=a)
    P('hairMaskPhase3_self.png', 869, 125)
    for n, x, y in (('hairMaskPhase3_button01.png', 836, 154), ('hairMaskPhase3_button02.png', 909, 159), ('hairMaskPhase3_button03.png', 992, 156)):
        P(n, x, y)
    P('sower.png', 121, 361, scale=(-0.5, 0.5))
    P('towel.png', 179, 348, scale=(-0.5, 0.5))
    P('clock.png', 824, 518)
    fs = lambda x, y: (549 + 0.5 * (-4 - 110 + x), 232 + 0.5 * (406 - 2 + y))
    P('hairMaskPhase3_mask02.png', *fs(200 / 1.35, -45), z=11, scale=(0.86, 0.85))


def party(cv):
    P = cv.pic
    P('Phase3_bg01.png', 512, 384)
    cv.skel('Sun', 587, 625)
    P('L-chair.png', 125, 320)
    P('R-chair.png', 900, 450)
    P('Phase3_bath.png', 510, 80, z=1)
    P('Phase3_water.png', 510, 250, z=3)
    P('tap-on.png', 790, 235, z=5)
    P('usedTopDecoLight3.png', 508, 705)
    P('usedBottomDeco3.png', 510, 80, z=1)
    P('girl_body.png', 580, 330, z=2)
    cv.skel('swimming view', 549, 232, z=20, scale=0.5, anim='Idle_Happy')
    cv.skel('man1', 383, 370, z=6, scale=1.6)
    P('P4G_L-hand01.png', 580, 330, z=5)
    P('P4G_R-hand01.png', 580, 330, z=5)
    P('P4B_body.png', 340, 300, z=5)
    P('P4B_R-hand-01.png', 340, 300, z=10)
    P('P4_button02.png', 700, 175, z=50)
    P('P4_button01.png', 550, 200, z=50)
    P('P4_button03.png', 420, 125, z=50, scale=1.2, anchor=(1, 0))
    P('P4_button04.png', 950, 270, scale=0.6)
    P('popup05.png', 730, 535)
    P('P4_DL_ani02.png', 512, 475, z=25, opacity=0.6)


SCENES = {'main': main_screen, 'pool': pool, 'beach': beach, 'party': party, 'dressup': dressup, 'dressup2': lambda cv: dressup(cv, 2), 'makeover': makeover, 'makeover3': lambda cv: makeover(cv, 3), 'level': level, 'bath': bath, 'bath_mask': lambda cv: bath(cv, 'mask'),
          'bath_foam': lambda cv: bath(cv, 'foam'), 'bath_dirty': lambda cv: bath(cv, 'dirty')}


def main():
    global A
    ap = argparse.ArgumentParser()
    ap.add_argument('--assets', required=True)
    ap.add_argument('--out', required=True)
    ap.add_argument('scenes', nargs='*')
    args = ap.parse_args()
    A = args.assets
    os.makedirs(args.out, exist_ok=True)
    for name in args.scenes or list(SCENES):
        cv = Canvas()
        SCENES[name](cv)
        cv.render(os.path.join(args.out, name + '.png'))


if __name__ == '__main__':
    main()
