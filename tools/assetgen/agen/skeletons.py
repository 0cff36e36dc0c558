"""The eight skeletons: the princess (head-only "swimming view", in the tub "bath view", and the
three title-screen girls), the boy ("man1" head, "man" in the water) and the sun. Every princess
part is drawn by agen.princess through the same head frame, so she is the same girl in each."""
import math
from . import style as S
from . import princess as PR
from . import boy as BOY
from . import cast as C
from . import place
from .place import HeadFrame
from .skelwriter import Skeleton, keys, att_keys
from .registry import multi

# --- poses -------------------------------------------------------------------------------
N = dict(rot=0.0, dx=0.0, dy=0.0, look=(0, 0), mouth='smile', brows='normal', lids=None, body=0.0, arms=0.0)


def pose(base=None, **kw):
    p = dict(base or N)
    p.update(kw)
    return p


SAD = pose(rot=-3.0, dy=-0.03, look=(0, -0.5), mouth='sad', brows='sad', lids='sad')
HAPPY = pose(mouth='beam', brows='happy', dy=0.03, arms=6.0)
DIRS = {'Down_Left': (-1, -1), 'Down_Right': (1, -1), 'Right': (1, 0), 'Left': (-1, 0),
        'Up_Left': (-1, 1), 'Up_Right': (1, 1), 'Up': (0, 1), 'Down': (0, -1)}


def toward(p, d, k=1.0):
    dx, dy = d
    return pose(p, look=(dx * k, dy * k), rot=p['rot'] - 5.0 * dx * k, dx=p['dx'] + 0.05 * dx * k,
                dy=p['dy'] + 0.04 * dy * k)


def blink(seq, t, after=None):
    """Adds a blink at time t to a list of (time, pose) keys: lids shut for 0.12 s."""
    out = []
    for tt, p in seq:
        out.append((tt, p))
    base = max((k for k in seq if k[0] <= t), key=lambda k: k[0])[1]
    out.append((t, pose(base, lids='closed')))
    out.append((t + 0.12, pose(base, lids=after if after is not None else base['lids'])))
    return sorted(out, key=lambda k: k[0])


def recipes(kind='girl'):
    """Animation name -> list of (time, pose). kind 'girl' or 'boy' (no tiara moves, same set)."""
    R = {}
    R['Idle'] = [(0, N), (1.2, pose(rot=1.5, dy=0.012, body=1.0)), (2.4, N)]
    R['Idle(Eb)'] = blink([(0, N), (0.6, pose(rot=1.0)), (1.2, N)], 0.45)
    R['Idle_Eb'] = R['Idle(Eb)']
    R['Idle_Sad'] = [(0, SAD), (1.2, pose(SAD, rot=-4.5, dy=-0.04)), (2.4, SAD)]
    R['Idle_Sad(Eb)'] = blink([(0, SAD), (0.6, pose(SAD, rot=-4.0)), (1.2, SAD)], 0.45, 'sad')
    R['Idle_Happy2'] = [(0, N), (0.2, pose(HAPPY, lids='happy', rot=3)), (0.8, pose(HAPPY, lids='happy', rot=-3)),
                        (1.3, pose(HAPPY, rot=0)), (1.6, N)]
    R['Idle_Happy'] = [(0, pose(HAPPY, dy=0.0)), (0.5, pose(HAPPY, rot=3.5, dy=0.03)), (1.0, pose(HAPPY, dy=0.0)),
                       (1.5, pose(HAPPY, rot=-3.5, dy=0.03)), (2.0, pose(HAPPY, dy=0.0))]
    R['Idle_Happy_Eb'] = blink(R['Idle_Happy'][:3] + [(1.2, pose(HAPPY, dy=0.0))], 0.55)
    for d, v in DIRS.items():
        R[d + '_Sad'] = [(0, SAD), (0.35, toward(SAD, v)), (1.25, toward(SAD, v, 0.9)), (1.6, SAD)]
        R[d + '_Happy'] = [(0, N), (0.25, toward(HAPPY, v)), (1.0, toward(HAPPY, v, 0.9)), (1.4, N)]
    R['Up_Sad'] = [(0, toward(SAD, (0, 1))), (1.2, toward(pose(SAD, rot=-4.5), (0, 1), 0.8)), (2.4, toward(SAD, (0, 1)))]
    R['drink(Eb)'] = blink([(0, N), (0.3, pose(mouth='o', lids='half', rot=4, dy=0.03)),
                            (1.6, pose(mouth='o', lids='half', rot=5, dy=0.03)), (2.0, N)], 1.0, 'half')
    eat = [(0, N)]
    for i in range(6):
        t = 0.15 + i * 0.22
        eat.append((t, pose(mouth='chew' if i % 2 == 0 else 'open', lids='happy' if 1 <= i <= 4 else None,
                            dy=-0.02 if i % 2 == 0 else 0.015, rot=2 if i % 2 else -2, brows='happy')))
    eat.append((1.6, N))
    R['eat'] = eat
    # title-screen vocabulary
    R['Idel'] = R['idel'] = R['Idle']
    R['Idel_Eb'] = R['idel_EB'] = R['Idle(Eb)']
    R['idel_happy'] = R['Idle_Happy']
    R['idel_happy_EB'] = R['Idle_Happy_Eb']
    look = lambda base: [(0, base), (0.4, toward(base, (-1, 0))), (1.1, toward(base, (-1, 0))),
                         (1.5, toward(base, (1, 0))), (2.2, toward(base, (1, 0))), (2.6, base)]
    R['looking_arround'] = look(N)
    R['looking_arround_happy'] = look(pose(HAPPY, arms=0.0))
    R['left_side_looking_happy'] = R['Left_Happy']
    R['right_side_looking_happy'] = R['Right_Happy']
    return R


GIRL_SET = ['Idle', 'Idle(Eb)', 'Idle_Sad', 'Idle_Sad(Eb)', 'Idle_Happy2', 'Idle_Happy', 'Idle_Eb',
            'Idle_Happy_Eb'] + [d + '_Sad' for d in DIRS] + [d + '_Happy' for d in DIRS] + ['Up_Sad']
SWIM_SET = GIRL_SET + ['drink(Eb)', 'eat']
TITLE_SETS = {
    'Sitting_Girl_1': ['Idel', 'idel_EB', 'Idel_Eb', 'Idle'],
    'Sitting_Girl': ['looking_arround_happy', 'idel_EB', 'Idel', 'idel_happy_EB', 'left_side_looking_happy',
                     'right_side_looking_happy', 'Idle'],
    'char_1': ['idel_happy', 'idel', 'looking_arround', 'left_side_looking_happy', 'idel_happy_EB', 'Idle_Eb',
               'Idle'],
    'man': ['Idle_Happy_Eb', 'Right_Happy', 'Left_Happy', 'Idle', 'Idle_Happy', 'Idle_Eb'],
}


def animate(sk, names, unit, has_body=False, has_arms=False, kind='girl'):
    R = recipes(kind)
    for name in names:
        seq = R[name]
        bones = {}
        face = {'rotate': keys('rotate', [(t, p['rot']) for t, p in seq]),
                'translate': keys('translate', [(t, (p['dx'] * unit, p['dy'] * unit)) for t, p in seq])}
        bones['face'] = face
        bones['pupils'] = {'translate': keys('translate', [(t, (p['look'][0] * 0.045 * unit, p['look'][1] * 0.05 * unit))
                                                            for t, p in seq])}
        if has_body:
            bones['body'] = {'rotate': keys('rotate', [(t, p['body']) for t, p in seq])}
        if has_arms:
            bones['arm_l'] = {'rotate': keys('rotate', [(t, -p['arms']) for t, p in seq])}
            bones['arm_r'] = {'rotate': keys('rotate', [(t, p['arms']) for t, p in seq])}
        slots = {}
        for slot, field, fmt in (('lids', 'lids', 'lids_%s'), ('mouth', 'mouth', 'mouth_%s'),
                                 ('brows', 'brows', 'brows_%s')):
            pts, last = [], object()
            for t, p in seq:
                v = p[field]
                if v != last:
                    pts.append((t, (fmt % v) if v else None))
                    last = v
            slots[slot] = {'attachment': att_keys(pts)}
        sk.animation(name, bones, slots)


# --- region helpers ----------------------------------------------------------------------

def head_region(sk, slot, att, frame, box, fn):
    """A region covering head-unit box (x0, y0, x1, y1) of the head in frame; fn(ctx) draws in
    head units."""
    x0, y0, x1, y1 = box
    cx, cy = frame.to_world((x0 + x1) / 2, (y0 + y1) / 2)
    w = (x1 - x0) * frame.ux + 4
    h = (y1 - y0) * frame.uy + 4

    def draw(ctx, w, h, cx=cx, cy=cy):
        place.into_picture(ctx, w, h, frame, (cx, cy))
        fn(ctx)
    sk.region(slot, att, w, h, cx, cy, draw)


def girl_head(sk, frame, parent, face_bone, wet=False, neck_len=0.55):
    """Bones face (+ pupils) and every slot of her head, in draw order."""
    fx, fy = face_bone
    px, py = sk.bone_pos[parent]
    sk.bone('face', parent, fx - px, fy - py, 0)
    ex, ey = frame.to_world(0, 0)
    sk.bone('pupils', 'face', ex - fx, ey - fy)
    sk.slot('Hair_1', 'face', 'Hair_1')
    sk.slot('neck', 'face', 'neck')
    sk.slot('head', 'face', 'head')
    sk.slot('blush', 'face', 'blush')
    sk.slot('eyes', 'face', 'eyes')
    sk.slot('iris', 'pupils', 'iris')
    sk.slot('lashes', 'face', 'lashes')
    sk.slot('lids', 'face')
    sk.slot('brows', 'face', 'brows_normal')
    sk.slot('mouth', 'face', 'mouth_smile')
    sk.slot('Hair_2', 'face', 'Hair_2')
    sk.slot('Hair_3', 'face', 'Hair_3')
    head_region(sk, 'Hair_1', 'Hair_1', frame, HAIR1_BOX, lambda c: PR.hair_back(c, wet))
    head_region(sk, 'neck', 'neck', frame, (-0.3, -1.05 - neck_len, 0.3, -0.8), lambda c: PR.neck(c, neck_len))
    head_region(sk, 'head', 'head', frame, (-1.1, -1.12, 1.1, 1.02), lambda c: (PR.ears(c), PR.face(c)))
    head_region(sk, 'blush', 'blush', frame, (-0.85, -0.56, 0.85, -0.24), lambda c: PR.blush(c))
    head_region(sk, 'eyes', 'eyes', frame, (-0.6, -0.28, 0.6, 0.28), lambda c: PR.eye_whites(c))
    head_region(sk, 'iris', 'iris', frame, (-0.54, -0.18, 0.54, 0.18), lambda c: PR.pupils(c, clip=False))
    head_region(sk, 'lashes', 'lashes', frame, (-0.68, -0.05, 0.68, 0.42), lambda c: PR.lash_line(c))
    for st in ('closed', 'happy', 'sad', 'half'):
        head_region(sk, 'lids', 'lids_' + st, frame, (-0.64, -0.32, 0.64, 0.34),
                    lambda c, st=st: PR.lids(c, st))
    for st in ('normal', 'sad', 'happy'):
        head_region(sk, 'brows', 'brows_' + st, frame, (-0.6, 0.3, 0.6, 0.6), lambda c, st=st: PR.brows(c, st))
    for st in ('smile', 'beam', 'sad', 'o', 'chew', 'open', 'flat'):
        head_region(sk, 'mouth', 'mouth_' + st, frame, (-0.65, -0.94, 0.65, -0.58) if st == 'chew' else (-0.3, -0.94, 0.3, -0.58),
                    lambda c, st=st: PR.mouth(c, st))
    head_region(sk, 'Hair_2', 'Hair_2', frame, HAIR2_BOX, lambda c: (PR.hair_side(c, -1, wet), PR.hair_side(c, 1, wet)))
    head_region(sk, 'Hair_3', 'Hair_3', frame, HAIR3_BOX, lambda c: PR.bangs(c, wet))


HAIR1_BOX = (-1.62, -2.08, 1.62, 1.55)
HAIR2_BOX = (-1.42, -1.8, 1.42, 0.98)
HAIR3_BOX = (-1.2, 0.25, 1.2, 1.72)


def hair_picture(ctx, w, h, which, frame, face_bone, wet=False, fluff=0.0, origin=(0.0, 0.0)):
    """A replacement picture for one hair slot of "bath view": the same box as the slot's own
    region, so it lands exactly where the original was."""
    box = {1: HAIR1_BOX, 2: HAIR2_BOX, 3: HAIR3_BOX}[which]
    x0, y0, x1, y1 = box
    cx, cy = frame.to_world((x0 + x1) / 2, (y0 + y1) / 2)
    place.into_picture(ctx, w, h, frame, (cx, cy))
    if which == 1:
        PR.hair_back(ctx, wet, fluff)
    elif which == 2:
        PR.hair_side(ctx, -1, wet, fluff)
        PR.hair_side(ctx, 1, wet, fluff)
    else:
        PR.bangs(ctx, wet, fluff)


def hair_size(which, unit):
    x0, y0, x1, y1 = {1: HAIR1_BOX, 2: HAIR2_BOX, 3: HAIR3_BOX}[which]
    return int(math.ceil((x1 - x0) * unit + 4)), int(math.ceil((y1 - y0) * unit + 4))


def world_region(sk, slot, att, box, fn):
    """A region covering skeleton-space box (x0, y0, x1, y1); fn(ctx) draws in skeleton units
    (y up)."""
    x0, y0, x1, y1 = box
    cx, cy = (x0 + x1) / 2, (y0 + y1) / 2
    w, h = x1 - x0, y1 - y0

    def draw(ctx, w, h, cx=cx, cy=cy):
        place.world_into_picture(ctx, w, h, (cx, cy))
        fn(ctx)
    sk.region(slot, att, w, h, cx, cy, draw)


# --- bodies ------------------------------------------------------------------------------

def swimsuit_torso(ctx, frame, color, top, bottom, width=0.95, fringe=None):
    """Her shoulders and torso in a swimsuit, from head-unit height top down to bottom, drawn in
    skeleton units through frame. fringe: draw a foam fringe at the bottom (she sits in water)."""
    ctx.save()
    ctx.transform(frame.matrix())
    w = width
    S.smooth(ctx, [(-0.28, top + 0.1), (0.28, top + 0.1), (w, top - 0.25), (w * 0.95, bottom),
                   (-w * 0.95, bottom), (-w, top - 0.25)], True, 0.35)
    S.paint(ctx, 'skin', lw=PR.lw(ctx, 0.04), line='skin_line', light=0.12)
    S.smooth(ctx, [(-w * 0.78, top - 0.55), (-0.35, top - 0.75), (0, top - 0.62), (0.35, top - 0.75),
                   (w * 0.78, top - 0.55), (w * 0.9, bottom), (-w * 0.9, bottom)], True, 0.3)
    S.paint(ctx, color, lw=PR.lw(ctx, 0.04), light=0.3)
    for s in (-1, 1):
        ctx.move_to(s * 0.45, top - 0.7)
        ctx.line_to(s * 0.58, top - 0.12)
        S.stroke(ctx, color, PR.lw(ctx, 0.07))
    S.circle(ctx, 0, top - 0.85, 0.09)
    S.paint(ctx, 'white', lw=PR.lw(ctx, 0.02))
    if fringe:
        S.foam(ctx, -1.5, bottom - 0.35, 3.0, 0.7, seed=fringe)
    ctx.restore()


def arm_part(ctx, frame, shoulder, hand, width=0.3):
    ctx.save()
    ctx.transform(frame.matrix())
    PR.arm(ctx, shoulder[0], shoulder[1], hand[0], hand[1], width)
    ctx.restore()


def legs_seated(ctx, frame, hips_y, feet_y, color):
    """Seated legs seen from the front: a lap, then the shins down to two sandals."""
    ctx.save()
    ctx.transform(frame.matrix())
    for s in (-1, 1):
        S.rrect(ctx, s * 0.42 - 0.2, feet_y + 0.3, 0.4, hips_y - feet_y - 0.2, 0.2)
        S.paint(ctx, 'skin', lw=PR.lw(ctx, 0.04), line='skin_line', light=0.1)
        S.ellipse(ctx, s * 0.45, feet_y + 0.22, 0.3, 0.16)
        S.paint(ctx, 'rose', lw=PR.lw(ctx, 0.04))
    S.rrect(ctx, -0.95, hips_y - 0.35, 1.9, 0.7, 0.35)
    S.paint(ctx, color, lw=PR.lw(ctx, 0.04), light=0.3)
    ctx.restore()


# --- the skeletons -------------------------------------------------------------------------

def build_swimming_view(out):
    sk = Skeleton('swimming view')
    sk.bone('root')
    girl_head(sk, C.SWIM, 'root', C.SWIM_FACE_BONE)
    animate(sk, SWIM_SET, C.SWIM_U)
    return sk.write(out)


def build_bath_view(out):
    sk = Skeleton('bath view')
    f = C.BATH
    sk.bone('root')
    sk.bone('body', 'root', 100, 150)
    sk.slot('arm_l', 'body', 'arm_l')
    sk.slot('torso', 'body', 'torso')
    # torso: shoulders under her chin, down into the foam at the water line
    ex, ey = f.to_world(0, 0)
    world_region(sk, 'torso', 'torso', (ex - 1.55 * f.ux, ey - 3.7 * f.uy, ex + 1.55 * f.ux, ey - 0.9 * f.uy),
                 lambda c: swimsuit_torso(c, f, S.P['pink'], -1.1, -3.2, 0.95, fringe=21))
    world_region(sk, 'arm_l', 'arm_l', (ex - 1.7 * f.ux, ey - 3.3 * f.uy, ex - 0.3 * f.ux, ey - 1.2 * f.uy),
                 lambda c: arm_part(c, f, (-0.75, -1.5), (-1.25, -2.7), 0.3))
    girl_head(sk, f, 'body', C.BATH_FACE_BONE)
    animate(sk, GIRL_SET, C.BATH_U, has_body=True)
    return sk.write(out)


def seated_girl(name, eyes, unit, suit, hips=-3.1, feet=None, in_tub=False):
    sk = Skeleton(name)
    f = HeadFrame(eyes, unit)
    sk.bone('root')
    ex, ey = eyes
    sk.bone('body', 'root', ex, ey - 2.6 * unit)
    sk.bone('arm_l', 'body', -0.75 * unit, 1.4 * unit)
    sk.bone('arm_r', 'body', 0.75 * unit, 1.4 * unit)
    if not in_tub:
        sk.slot('legs', 'body', 'legs')
        fy = (feet if feet is not None else -ey / unit)
        world_region(sk, 'legs', 'legs', (ex - 1.2 * unit, ey + (fy - 0.1) * unit, ex + 1.2 * unit, ey + (hips + 0.5) * unit),
                     lambda c: legs_seated(c, f, hips, fy, suit))
    sk.slot('arm_l', 'arm_l', 'arm_l')
    sk.slot('arm_r', 'arm_r', 'arm_r')
    sk.slot('torso', 'body', 'torso')
    world_region(sk, 'torso', 'torso', (ex - 1.35 * unit, ey + (hips - 0.3) * unit, ex + 1.35 * unit, ey - 0.9 * unit),
                 lambda c: swimsuit_torso(c, f, suit, -1.1, hips + 0.1, 0.92, fringe=(33 if in_tub else None)))
    world_region(sk, 'arm_l', 'arm_l', (ex - 1.7 * unit, ey - 3.3 * unit, ex - 0.35 * unit, ey - 1.2 * unit),
                 lambda c: arm_part(c, f, (-0.75, -1.45), (-1.2, -2.8), 0.3))
    world_region(sk, 'arm_r', 'arm_r', (ex + 0.35 * unit, ey - 3.3 * unit, ex + 1.7 * unit, ey - 1.2 * unit),
                 lambda c: arm_part(c, f, (0.75, -1.45), (1.2, -2.8), 0.3))
    girl_head(sk, f, 'body', (ex - 0.2 * unit, ey - 0.9 * unit))
    animate(sk, TITLE_SETS[name], unit, has_body=True, has_arms=True)
    return sk


def build_title_girl(out, stem):
    name = stem
    if name == 'Sitting_Girl':
        sk = seated_girl(name, C.SIT_EYES, C.SIT_U, S.P['turquoise'])
    elif name == 'Sitting_Girl_1':
        sk = seated_girl(name, C.SIT1_EYES, C.SIT1_U, S.P['lavender'])
    else:
        sk = seated_girl(name, C.CHAR1_EYES, C.CHAR1_U, S.P['coral'], hips=-3.6, in_tub=True)
    return sk.write(out)


def boy_head(sk, f, parent, pivot, neck_len=0.55):
    px, py = sk.bone_pos[parent]
    sk.bone('face', parent, pivot[0] - px, pivot[1] - py)
    ex, ey = f.to_world(0, 0)
    sk.bone('pupils', 'face', ex - pivot[0], ey - pivot[1])
    for s, a in (('hair_back', 'hair_back'), ('neck', 'neck'), ('head', 'head'), ('eyes', 'eyes'),
                 ('iris', None), ('lashes', 'lashes'), ('lids', None), ('brows', 'brows_normal'),
                 ('mouth', 'mouth_smile'), ('hair', 'hair')):
        sk.slot(s, 'pupils' if s == 'iris' else 'face', a if s != 'iris' else 'iris')
    head_region(sk, 'hair_back', 'hair_back', f, (-1.15, -0.3, 1.15, 1.35), BOY.hair_back)
    head_region(sk, 'neck', 'neck', f, (-0.3, -1.05 - neck_len, 0.3, -0.8), lambda c: PR.neck(c, neck_len))
    head_region(sk, 'head', 'head', f, (-1.1, -1.12, 1.1, 1.02), lambda c: (BOY.face(c), BOY.nose(c), PR.blush(c, alpha=0.3)))
    head_region(sk, 'eyes', 'eyes', f, (-0.6, -0.28, 0.6, 0.28), PR.eye_whites)
    head_region(sk, 'iris', 'iris', f, (-0.54, -0.18, 0.54, 0.18), lambda c: PR.pupils(c, clip=False))
    head_region(sk, 'lashes', 'lashes', f, (-0.62, -0.02, 0.62, 0.35), BOY.lash_line)
    for st in ('closed', 'happy', 'sad', 'half'):
        head_region(sk, 'lids', 'lids_' + st, f, (-0.64, -0.32, 0.64, 0.34), lambda c, st=st: PR.lids(c, st))
    for st in ('normal', 'sad', 'happy'):
        head_region(sk, 'brows', 'brows_' + st, f, (-0.6, 0.3, 0.6, 0.6),
                    lambda c, st=st: PR.brows(c, st, BOY.HAIR_DARK, thick=1.3))
    for st in ('smile', 'beam', 'sad', 'o', 'chew', 'open', 'flat'):
        head_region(sk, 'mouth', 'mouth_' + st, f, (-0.65, -0.94, 0.65, -0.58) if st == 'chew' else (-0.3, -0.94, 0.3, -0.58),
                    lambda c, st=st: PR.mouth(c, st, S.hexc('#E0705A')))
    head_region(sk, 'hair', 'hair', f, (-1.1, 0.25, 1.1, 1.45), BOY.hair_front)


def build_man1(out):
    sk = Skeleton('man1')
    sk.bone('root')
    boy_head(sk, C.BOY, 'root', (C.BOY_EYES[0], C.BOY_EYES[1] - 0.9 * C.BOY_U))
    animate(sk, SWIM_SET, C.BOY_U, kind='boy')
    return sk.write(out)


def build_man(out):
    sk = Skeleton('man')
    f = C.MAN
    ex, ey = C.MAN_EYES
    u = C.MAN_U
    sk.bone('root')
    sk.bone('body', 'root', ex, ey - 2.2 * u)
    sk.bone('arm_l', 'body', -0.8 * u, 0.9 * u)
    sk.bone('arm_r', 'body', 0.8 * u, 0.9 * u)
    sk.slot('arm_l', 'arm_l', 'arm_l')
    sk.slot('arm_r', 'arm_r', 'arm_r')
    sk.slot('torso', 'body', 'torso')

    def torso(c):
        c.save()
        c.transform(f.matrix())
        S.smooth(c, [(-0.3, -0.9), (0.3, -0.9), (1.05, -1.35), (1.0, -2.8), (-1.0, -2.8), (-1.05, -1.35)], True, 0.35)
        S.paint(c, 'skin', lw=PR.lw(c, 0.04), line='skin_line', light=0.12)
        S.ellipse(c, 0, -2.85, 1.6, 0.32)
        S.paint(c, S.hexc('#8FE3F5', 0.85), lw=PR.lw(c, 0.03), line=S.hexc('#FFFFFF'))
        for x in (-0.9, 0.2, 1.0):
            S.circle(c, x, -2.75, 0.12)
            S.flat(c, 'white', 0.8)
        c.restore()
    world_region(sk, 'torso', 'torso', (ex - 1.7 * u, ey - 3.25 * u, ex + 1.7 * u, ey - 0.8 * u), torso)
    world_region(sk, 'arm_l', 'arm_l', (ex - 1.9 * u, ey - 2.6 * u, ex - 0.4 * u, ey - 0.6 * u),
                 lambda c: arm_part(c, f, (-0.8, -1.35), (-1.45, -0.75), 0.32))
    world_region(sk, 'arm_r', 'arm_r', (ex + 0.4 * u, ey - 2.6 * u, ex + 1.9 * u, ey - 0.6 * u),
                 lambda c: arm_part(c, f, (0.8, -1.35), (1.45, -2.1), 0.32))
    boy_head(sk, f, 'body', (ex, ey - 0.9 * u))
    animate(sk, TITLE_SETS['man'], u, has_body=True, has_arms=True, kind='boy')
    return sk.write(out)


def build_sun(out):
    sk = Skeleton('Sun')
    sk.bone('root')
    sk.bone('rays', 'root')
    sk.bone('face', 'root')
    sk.bone('pupils', 'face')
    sk.slot('rays', 'rays', 'rays')
    sk.slot('disc', 'face', 'disc')
    sk.slot('eyes', 'pupils', 'eyes')
    sk.slot('lids', 'face')
    sk.slot('mouth', 'face', 'mouth')
    R = 70

    # Long yellow rays and short orange ones in turn; a short one points straight down, so in the
    # beach spa, where the sun stands right over her head, no ray reaches her crown. The rays only
    # sway a little (below), so the short one stays at the bottom.
    def rays(c):
        for i in range(12):
            a = i * math.pi / 6
            tip = 1.3 if i % 2 else 1.55
            c.save()
            c.rotate(a)
            S.smooth(c, [(R * 0.95, -13), (R * tip, 0), (R * 0.95, 13)], True, 0.3)
            c.restore()
            S.paint(c, 'orange' if i % 2 else 'sun', lw=2.5, light=0.3)

    def disc(c):
        S.circle(c, 0, 0, R)
        S.paint(c, 'sun', lw=3.5, line=S.hexc('#F29A1E'), light=0.45)
        for s in (-1, 1):
            S.ellipse(c, s * 34, -14, 13, 8)
            S.flat(c, S.P['blush'], 0.6)

    def eyes(c):
        for s in (-1, 1):
            S.ellipse(c, s * 22, 12, 7, 10)
            S.flat(c, 'pupil')
            S.circle(c, s * 22 - 2, 16, 2.6)
            S.flat(c, 'white')

    def lids(c):
        for s in (-1, 1):
            c.move_to(s * 22 - 9, 12)
            c.curve_to(s * 22 - 4, 4, s * 22 + 4, 4, s * 22 + 9, 12)
            S.stroke(c, 'pupil', 4)

    def mouth(c):
        c.move_to(-20, -18)
        c.curve_to(-10, -34, 10, -34, 20, -18)
        c.curve_to(10, -26, -10, -26, -20, -18)
        S.paint(c, S.hexc('#E0605A'), lw=2.5)

    for slot, att, box, fn in (('rays', 'rays', (-R * 1.6, -R * 1.6, R * 1.6, R * 1.6), rays),
                               ('disc', 'disc', (-R - 4, -R - 4, R + 4, R + 4), disc),
                               ('eyes', 'eyes', (-34, -2, 34, 26), eyes),
                               ('lids', 'lids_happy', (-34, 0, 34, 20), lids),
                               ('mouth', 'mouth', (-26, -38, 26, -12), mouth)):
        world_region(sk, slot, att, box, fn)
    # The rays sway to and fro and breathe in a little, never out past their drawn length.
    sway = keys('rotate', [(0, 0), (1.0, 6), (2.0, 0), (3.0, -6), (4.0, 0)])
    breathe = keys('scale', [(0, (1, 1)), (2.0, (0.94, 0.94)), (4.0, (1, 1))])
    sk.animation('Ideal', {'rays': {'rotate': sway, 'scale': breathe},
                           'face': {'translate': keys('translate', [(0, (0, 0)), (1.0, (0, 4)), (2.0, (0, 0)), (3.0, (0, 4)), (4.0, (0, 0))])}},
                 {'lids': {'attachment': att_keys([(0, None)])}})
    look = [(0, (0, 0)), (0.4, (-9, 2)), (1.0, (-9, 2)), (1.4, (9, 2)), (2.0, (9, 2)), (2.3, (0, 6)), (2.7, (0, 6)), (3.0, (0, 0))]
    sk.animation('Lookaround', {'pupils': {'translate': keys('translate', look)},
                                'face': {'rotate': keys('rotate', [(0, 0), (0.4, 6), (1.0, 6), (1.4, -6), (2.0, -6), (2.5, 0), (3.0, 0)])},
                                'rays': {'rotate': keys('rotate', [(0, 0), (1.5, -6), (3.0, 0)])}},
                 {'lids': {'attachment': att_keys([(0, None), (2.75, 'lids_happy'), (2.9, None)])}})
    return sk.write(out)


def _outs(stem):
    return [stem + '.json', stem + '.atlas', stem + '.png']


multi('skeleton:swimming view', 'skeleton', build_swimming_view, _outs('swimming view'))
multi('skeleton:bath view', 'skeleton', build_bath_view, _outs('bath view'))
multi('skeleton:man1', 'skeleton', build_man1, _outs('man1'))
multi('skeleton:man', 'skeleton', build_man, _outs('man'))
multi('skeleton:Sun', 'skeleton', build_sun, _outs('Sun'))
for _n in ('Sitting_Girl', 'Sitting_Girl_1', 'char_1'):
    multi('skeleton:' + _n, 'skeleton', build_title_girl, _outs(_n), stem=_n)
