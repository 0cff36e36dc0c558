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
    """A parasol beside the deck chair: its pole, and a dome of coral and white gores with a
    scalloped hem, high in the picture so it shows above and beside her on the chair."""
    cx, r = w / 2, w * 0.48
    top, hem = 14.0, 92.0
    n = 6
    ctx.move_to(cx, h)
    ctx.line_to(cx, top + 6)
    S.stroke(ctx, 'wood_dark', 8)

    def dome():
        ctx.move_to(cx - r, hem)
        ctx.curve_to(cx - r, top + 22, cx - r * 0.45, top, cx, top)
        ctx.curve_to(cx + r * 0.45, top, cx + r, top + 22, cx + r, hem)
        for i in range(n, 0, -1):
            x0, x1 = cx - r + i * 2 * r / n, cx - r + (i - 1) * 2 * r / n
            ctx.curve_to(x0 - (x0 - x1) * 0.2, hem + 12, x1 + (x0 - x1) * 0.2, hem + 12, x1, hem)
        ctx.close_path()
    dome()
    S.paint(ctx, 'white', lw=2.5, line=S.darker('coral', 0.3), light=0.2)
    ctx.save()
    dome()
    ctx.clip()
    for i in range(0, n, 2):
        x0, x1 = cx - r + i * 2 * r / n, cx - r + (i + 1) * 2 * r / n
        ctx.move_to(cx, top)
        ctx.curve_to(cx + (x0 - cx) * 0.55, top + 8, x0, hem - 30, x0, hem + 14)
        ctx.line_to(x1, hem + 14)
        ctx.curve_to(x1, hem - 30, cx + (x1 - cx) * 0.55, top + 8, cx, top)
        ctx.close_path()
        S.paint(ctx, 'coral', outline=False, light=0.2)
    ctx.restore()
    dome()
    S.stroke(ctx, S.darker('coral', 0.3), 2.5)
    S.circle(ctx, cx, top, 7)
    S.paint(ctx, 'gold', lw=2)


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


# The drink stands at design (847, 481), just right of her drawn-up shin (its right edge at design
# x 823): the glass and its coaster are drawn right of the picture's middle, so the glass stands
# clear of her leg, on the table and in her hand alike (the hand's picture takes its place there
# when she climbs out of the water).
GLASS_DX, GLASS_R = 11.5, 26.0
COASTER_DX, COASTER_R = 10.0, 36.0


def drink(ctx, w, h, table=True, beside=False):
    """The juice: a glass seen from above with a straw, a slice and ice; on its coaster for the
    table (`table`), and drawn beside her leg rather than in the picture's middle (`beside`)."""
    cx, cy = w / 2, h / 2
    r = min(w, h) * (0.3 if table else 0.4)
    if beside:
        if table:
            S.circle(ctx, cx + COASTER_DX, cy, COASTER_R)
            S.paint(ctx, 'white', lw=3, line=S.hexc('#B0C0D0'), light=0.0)
        cx, r = cx + GLASS_DX, GLASS_R
    elif table:
        S.circle(ctx, w / 2, h / 2, min(w, h) * 0.46)
        S.paint(ctx, 'white', lw=3, line=S.hexc('#B0C0D0'), light=0.0)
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


# --- her body on the deck chair -----------------------------------------------------------------
# The chair and her body are drawn in design units (y up) through where the scene shows each
# picture, so the body lies on the chair's cushion and the arm pictures meet her shoulders.
# The chair stands on the deck (its foot above the pool's rim at y 340) and is seen from its foot
# end: the backrest leans back behind her shoulders and head, the seat comes towards us, so her
# legs lie along it, foreshortened, with the soles of her feet towards us.
CHAIR_AT = (755, 504)                     # chair_on_down_02_new.png, 250 x 500
BODY_AT, BODY_SCALE = (727, 508), 0.9     # chair-body.png, 230 x 466
POSE_B_AT, POSE_B_SCALE = (731, 471), 0.9                  # her arm at rest
POSE_A_AT, POSE_A_SCALE = (729, 461), (0.95, 1.0)          # her arm with the drink
# Her head in design units: the skeleton's eyes sit at (159.5, 401) of chair-body.png (y up), 58
# pixels to a head unit, so at (767, 659) of the scene, one head unit 52.2 across.
HER = HeadFrame((BODY_AT[0] + (159.5 - 115) * BODY_SCALE, BODY_AT[1] + (401.0 - 233) * BODY_SCALE),
                58.0 * BODY_SCALE)
HINGE_Y = 500.0                            # where the backrest meets the seat
BACK = ((684, HINGE_Y), (852, HINGE_Y), (830, 736), (706, 736))   # backrest: lower left, lower right, top
SEAT = ((684, HINGE_Y), (852, HINGE_Y), (876, 370), (640, 370))   # seat: hinge, then the foot end
PROP = ((836, 660), (872, HINGE_Y - 4))   # the backrest's prop, behind it on the right
FOOT_FACE = 13.0                          # the foot end's frame, seen from the front
KNEE = (803, 538)                          # her left knee, drawn up (her right hand rests on it)


def _lerp(a, b, t):
    return (a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t)


def lounger(ctx, w, h):
    """The deck chair from its foot end: a white frame with a turquoise cushion, the backrest
    leaning back with a pillow at its top, the seat coming towards us, and its shadow on the
    deck."""
    place.world_into_picture(ctx, w, h, CHAIR_AT)
    fl, fr = SEAT[3], SEAT[2]
    # Its shadow on the deck, to the lower right.
    S.smooth(ctx, [(fl[0] + 6, fl[1] - 20), (fr[0] + 8, fr[1] - 22), (fr[0] + 6, fr[1] + 40),
                   (SEAT[1][0] + 14, HINGE_Y + 40)], True, 0.4)
    S.flat(ctx, S.hexc('#B98A4E', 0.28))
    # The prop holding the backrest up, seen beside it.
    ctx.move_to(*PROP[0])
    ctx.line_to(*PROP[1])
    S.stroke(ctx, S.hexc('#A0B4C8'), 12)
    ctx.move_to(*PROP[0])
    ctx.line_to(*PROP[1])
    S.stroke(ctx, 'chrome', 7)
    # Its two front legs under the foot end.
    for x in (fl[0] + 16, fr[0] - 16):
        S.rrect(ctx, x - 5, fl[1] - FOOT_FACE - 10, 10, 14, 4)
        S.paint(ctx, 'chrome', lw=2, line=S.hexc('#A0B4C8'), light=0.1)
    # The frame: backrest and seat, then the foot end's edge towards us.
    frame_line = S.hexc('#A0B4C8')
    for q in (BACK, SEAT):
        S.poly(ctx, q)
        S.paint(ctx, 'white', lw=3, line=frame_line, light=0.0)
    S.poly(ctx, (fl, fr, (fr[0], fr[1] - FOOT_FACE), (fl[0], fl[1] - FOOT_FACE)))
    S.paint(ctx, 'chrome', lw=3, line=frame_line, light=0.3)
    # The cushion, inset in the frame, with its tufting lines: even on the backrest, closer
    # together towards the hinge on the seat (it goes away from us there).
    back_in = (_lerp(BACK[0], BACK[2], 0.06), _lerp(BACK[1], BACK[3], 0.06),
               _lerp(BACK[2], BACK[0], 0.04), _lerp(BACK[3], BACK[1], 0.04))
    seat_in = (_lerp(SEAT[0], SEAT[2], 0.07), _lerp(SEAT[1], SEAT[3], 0.07),
               _lerp(SEAT[2], SEAT[0], 0.07), _lerp(SEAT[3], SEAT[1], 0.07))
    for q, rows, darker in ((back_in, [i / 7.0 for i in range(1, 7)], 0.0),
                            (seat_in, [1 - (1 - i / 5.0) ** 1.6 for i in range(1, 5)], 0.06)):
        S.poly(ctx, q)
        S.paint(ctx, S.darker('turquoise', darker), lw=2, light=0.2)
        for t in rows:
            a, b = _lerp(q[0], q[3], t), _lerp(q[1], q[2], t)
            ctx.move_to(a[0] + 4, a[1])
            ctx.line_to(b[0] - 4, b[1])
            S.stroke(ctx, 'white', 4, 0.55)
    # The fold at the hinge: the backrest's shade on the seat.
    a, b = seat_in[0], seat_in[1]
    ctx.rectangle(a[0], a[1] - 12, b[0] - a[0], 12)
    S.flat(ctx, S.hexc('#1E8A96', 0.25))
    # The pillow behind her head.
    S.rrect(ctx, 716, 664, 104, 62, 24)
    S.paint(ctx, 'white', lw=3, line=S.hexc('#C0D0DC'), light=0.0)


def _leg(ctx, hip, knee, ankle, w_hip, w_ankle):
    """A leg lying towards us, hip to ankle (design units): thigh and shin as one tapered shape."""
    dx, dy = ankle[0] - hip[0], ankle[1] - hip[1]
    n = math.hypot(dx, dy) or 1.0
    nx, ny = -dy / n, dx / n
    widths = ((hip, w_hip / 2), (knee, (w_hip + w_ankle) / 4 + 1), (ankle, w_ankle / 2))
    left = [(p[0] + nx * r, p[1] + ny * r) for p, r in widths]
    right = [(p[0] - nx * r, p[1] - ny * r) for p, r in reversed(widths)]
    S.smooth(ctx, left + right, True, 0.3)
    S.paint(ctx, 'skin', lw=2.5, line='skin_line', light=0.1)


def _sole(ctx, cx, cy, tilt):
    """A foot seen from its sole: heel at the bottom, toes up (she lies with her toes to the sky)."""
    ctx.save()
    ctx.translate(cx, cy)
    ctx.rotate(math.radians(tilt))
    ctx.scale(1.25, 1.25)
    S.smooth(ctx, [(0, -15), (9, -9), (11, 6), (8, 15), (0, 17), (-8, 15), (-10, 6), (-8, -9)], True, 0.45)
    S.paint(ctx, 'skin', lw=2.5, line='skin_line', light=0.1)
    S.ellipse(ctx, 0, -9, 5, 4)
    S.flat(ctx, S.hexc('#F7C2A6', 0.8))
    for i, (x, y, r) in enumerate(((-6.5, 15.5, 3.3), (-2.2, 18.5, 3.0), (2.0, 19.0, 2.8), (5.6, 17.5, 2.5), (8.4, 14.5, 2.2))):
        S.circle(ctx, x, y, r)
        S.paint(ctx, 'skin', lw=1.6, line='skin_line', light=0.1)
    ctx.restore()


def _foot_flat(ctx, cx, cy):
    """A foot flat on the seat, its toes towards us."""
    S.smooth(ctx, [(cx - 13, cy + 8), (cx + 13, cy + 8), (cx + 15, cy - 6), (cx, cy - 13), (cx - 15, cy - 6)], True, 0.5)
    S.paint(ctx, 'skin', lw=2.5, line='skin_line', light=0.1)
    for i in range(5):
        S.circle(ctx, cx - 10 + i * 5, cy - 10 + abs(i - 1.5) * 0.8, 3.0 - i * 0.2)
        S.paint(ctx, 'skin', lw=1.6, line='skin_line', light=0.1)


def _her_arm(ctx, shoulder, elbow, hand, w=0.34):
    PR.arm(ctx, shoulder[0], shoulder[1], elbow[0], elbow[1], w, hand=False)
    PR.arm(ctx, elbow[0], elbow[1], hand[0], hand[1], w * 0.92)


def lying(ctx, w, h, arms='rest'):
    """Her body on the deck chair, head (the skeleton) excepted. arms: 'none' (the body: her legs
    along the seat, her swimsuit against the backrest and her left arm behind her head), 'rest'
    (her right arm resting on her tummy, as pose B), 'lift1', 'lift2' (raising the drink to her
    mouth, as pose A)."""
    if arms == 'none':
        place.world_into_picture(ctx, w, h, BODY_AT, BODY_SCALE)
        # Her shade under her, a little to the lower right (on the cushion here, on the sand where
        # the map shows this picture alone).
        S.smooth(ctx, [(716, 598), (830, 598), (842, 500), (834, 414), (812, 392), (770, 404), (732, 376),
                       (714, 420), (712, 500)], True, 0.5)
        S.flat(ctx, S.hexc('#1E3A46', 0.2))
        # Her legs along the seat: from her hips at the hinge towards us, the soles of her feet at
        # the chair's foot end.
        # Her right leg lies straight along the seat, the sole of its foot towards us; her left knee
        # is drawn up, its foot flat on the seat.
        _leg(ctx, (746, HINGE_Y + 6), (740, 440), (736, 392), 35, 27)
        _sole(ctx, 734, 379, -16)
        _foot_flat(ctx, 806, 426)
        ctx.transform(HER.matrix())
        # Her left arm folded behind her head: the elbow shows beside her hair.
        _her_arm(ctx, (-0.92, -1.5), (-1.58, 0.3), (-0.55, 0.95))
        # Shoulders and swimsuit, her lap at the hinge.
        # Her hips are nearer to us than her shoulders: a little wider.
        S.smooth(ctx, [(-0.3, -0.9), (0.3, -0.9), (1.05, -1.35), (1.02, -2.3), (1.2, -2.9), (0.7, -3.18),
                       (-0.7, -3.18), (-1.2, -2.9), (-1.02, -2.3), (-1.05, -1.35)], True, 0.35)
        S.paint(ctx, 'skin', lw=PR.lw(ctx, 0.05), line='skin_line', light=0.1)
        S.smooth(ctx, [(-0.8, -1.7), (0, -1.85), (0.8, -1.7), (1.0, -2.3), (1.22, -2.9), (0.6, -2.92),
                       (0, -3.26), (-0.6, -2.92), (-1.22, -2.9), (-1.0, -2.3)], True, 0.3)
        S.paint(ctx, 'pink', lw=PR.lw(ctx, 0.05), light=0.3)
        # The drawn-up knee, in front of her tummy: its shin comes down towards us to the foot.
        place.world_into_picture(ctx, w, h, BODY_AT, BODY_SCALE)
        _leg(ctx, KNEE, (805, 482), (806, 436), 34, 27)
        S.circle(ctx, KNEE[0], KNEE[1], 18)
        S.paint(ctx, 'skin', lw=2.5, line='skin_line', light=0.15)
        return
    if arms == 'rest':
        place.into_picture(ctx, w, h, HER, POSE_B_AT, POSE_B_SCALE)
    else:
        place.into_picture(ctx, w, h, HER, POSE_A_AT, POSE_A_SCALE)
    shoulder = (0.95, -1.5)
    if arms == 'rest':
        _her_arm(ctx, shoulder, (1.12, -2.35), ((KNEE[0] - HER.x) / HER.ux - 0.1, (KNEE[1] - HER.y) / HER.uy + 0.05))
        return
    # Her elbow on her knee, the drink in front of her chest, then at her mouth.
    hand = (0.75, -1.65) if arms == 'lift1' else (0.35, -0.9)
    elbow = (1.0, -2.3) if arms == 'lift1' else (0.95, -2.2)
    _her_arm(ctx, shoulder, elbow, hand)
    ctx.save()
    ctx.translate(hand[0], hand[1])
    ctx.scale(0.013, -0.013)
    drink(ctx, 70, 70, table=False)
    ctx.restore()


# body_ball_02.png and body_tube_02.png are 240 x 300, shown at scale (1, 0.8) with the head
# skeleton above them: her eyes then sit at these points of the picture (y up), one head unit
# 52.2 design units across and 65.25 picture pixels high (0.8 squashes it back).
BALL_SIZE = 84                # ball_02.png, shown at scale 1; she holds the same ball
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
    # The stirred water round her (inside the picture, so it shows no edge).
    S.ellipse(ctx, 0, -3.4, 1.75, 0.75)
    S.flat(ctx, S.hexc('#FFFFFF', 0.3))
    # Her legs under the water, treading it: seen only faintly, in the water's colour.
    under = S.mix('skin', 'water_deep', 0.5)
    for hip, knee, foot in (((-0.45, -3.3), (-0.85, -4.3), (-0.6, -5.2)), ((0.45, -3.3), (0.7, -4.45), (0.95, -5.0))):
        for a, b, wd in ((hip, knee, 0.5), (knee, foot, 0.42)):
            ctx.move_to(*a)
            ctx.line_to(*b)
            ctx.save()
            ctx.set_line_cap(cairo.LINE_CAP_ROUND)
            ctx.set_line_width(wd)
            ctx.set_source_rgba(under[0], under[1], under[2], 0.32)
            ctx.stroke()
            ctx.restore()
    S.smooth(ctx, [(-0.3, -0.9), (0.3, -0.9), (1.0, -1.35), (0.95, -3.4), (-0.95, -3.4), (-1.0, -1.35)], True, 0.35)
    S.paint(ctx, 'skin', lw=PR.lw(ctx, 0.05), line='skin_line', light=0.1)
    S.smooth(ctx, [(-0.8, -1.7), (0, -1.85), (0.8, -1.7), (0.95, -3.45), (-0.95, -3.45)], True, 0.3)
    S.paint(ctx, 'pink', lw=PR.lw(ctx, 0.05), light=0.3)
    ctx.save()
    if holding == 'ball':
        # The very ball that floats in the pool (ball_02.png, shown at scale 1): as wide in her
        # arms as it was on the water.
        k = 1.0 / FLOAT_FRAMES['ball'].ux
        ctx.translate(0, -2.45)
        ctx.scale(k, -k)
        ctx.translate(-BALL_SIZE / 2, -BALL_SIZE / 2)
        beach_ball(ctx, BALL_SIZE, BALL_SIZE)
    else:
        # She sits in the tube: it rings her waist.
        ctx.translate(0, -3.0)
        ctx.scale(0.03, -0.024)
        ctx.translate(-65, -55)
        tube(ctx, 130, 110)
    ctx.restore()
    if holding == 'ball':
        # Her hands hold the ball at its sides.
        PR.arm(ctx, -0.95, -1.5, -0.78, -2.35, 0.32)
        PR.arm(ctx, 0.95, -1.5, 0.78, -2.35, 0.32)
    else:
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
picture('ball_02.png', BALL_SIZE, BALL_SIZE, beach_ball)
picture('ball-down_02.png', 84, 44, beach_ball, shadow=True, note='the ball\'s shadow in the water')
picture('bath-tub_02.png', 130, 110, tube)
picture('on-table_02.png', 96, 96, drink, beside=True)
picture('on-use.png', 84, 84, drink, table=False, beside=True)
picture('Hand_Tab.png', 120, 120, hand_tab)
for _k, _n in enumerate(family('popup_popup0%d.png', (1, 2, 3)), 1):
    picture(_n, 140, 110, thought, wish=_k, note='grows from its lower-left corner above her head')
picture('chair-body.png', 230, 466, lying, arms='none', note='her body reclining on the chair; her head (the skeleton) at the top, eyes at (159, 401)')
picture('chair-body01.png', 230, 466, lying, arms='rest', note='her right arm at rest, over the body as pose B; pose A shows it too')
picture('chair-body02.png', 230, 466, lying, arms='lift1', note='her right arm raising the drink, over the body as pose A')
picture('chair-body03.png', 230, 466, lying, arms='lift2', note='the drink at her mouth, over the body as pose A')
for _n in ['swimming0%d.png' % i for i in range(1, 6)]:
    picture(_n, 320, 200, swimmer, frame=int(_n[-5]), note='lying forward, head to the right')
picture('body_ball_02.png', 240, 300, floating, holding='ball', note='her eyes (the head skeleton) at (128, 320), y up')
picture('body_tube_02.png', 240, 300, floating, holding='tube', note='her eyes (the head skeleton) at (140, 337), y up')
