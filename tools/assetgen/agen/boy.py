"""The boy of the pool and the dance party, drawn in the same style as the princess (same eye
and mouth drawing, short brown hair, a blue cap brim of hair)."""
import math
from . import style as S
from . import princess as PR

HAIR = S.hexc('#A8693A')
HAIR_DARK = S.hexc('#7A4A26')


def hair_back(ctx):
    S.smooth(ctx, [(0, 1.25), (0.8, 1.05), (1.05, 0.4), (1.0, -0.2), (-1.0, -0.2), (-1.05, 0.4), (-0.8, 1.05)], True, 0.6)
    S.paint(ctx, HAIR, lw=PR.lw(ctx, 0.045), line=HAIR_DARK, light=0.2)


def hair_front(ctx):
    pts = [(-0.98, 0.35), (-0.95, 0.95), (-0.4, 1.3), (0.3, 1.32), (0.9, 1.05), (1.0, 0.4),
           (0.8, 0.62), (0.55, 0.5), (0.35, 0.66), (0.05, 0.55), (-0.25, 0.68), (-0.55, 0.55), (-0.78, 0.66)]
    S.smooth(ctx, pts, True, 0.45)
    S.paint(ctx, HAIR, lw=PR.lw(ctx, 0.045), line=HAIR_DARK, light=0.3)
    for x in (-0.4, 0.1, 0.55):
        ctx.move_to(x, 1.2)
        ctx.curve_to(x + 0.1, 1.0, x + 0.05, 0.85, x + 0.12, 0.7)
        S.stroke(ctx, HAIR_DARK, PR.lw(ctx, 0.03), 0.6)


def face(ctx):
    PR.ears(ctx)
    PR.face(ctx)


def nose(ctx):
    S.ellipse(ctx, 0, -0.34, 0.08, 0.06)
    S.paint(ctx, 'skin_shade', lw=PR.lw(ctx, 0.025), line='skin_line')


def head(ctx, eyes='open', look=(0, 0), mouth_state='smile'):
    hair_back(ctx)
    face(ctx)
    PR.blush(ctx, alpha=0.3)
    if eyes == 'open':
        PR.eye_whites(ctx)
        PR.pupils(ctx, look)
        lash_line(ctx)
    else:
        PR.lids(ctx, eyes)
    PR.brows(ctx, 'normal', HAIR_DARK, thick=1.3)
    nose(ctx)
    PR.mouth(ctx, mouth_state, S.hexc('#E0705A'))
    hair_front(ctx)


def lash_line(ctx):
    for s in (-1, 1):
        ex = s * PR.EYE_X
        ctx.move_to(ex - PR.EYE_RX, 0.05)
        ctx.curve_to(ex - PR.EYE_RX * 0.6, PR.EYE_RY * 1.3, ex + PR.EYE_RX * 0.6, PR.EYE_RY * 1.3, ex + PR.EYE_RX, 0.05)
        S.stroke(ctx, 'pupil', PR.lw(ctx, 0.045))


def shirt_color():
    return S.hexc('#4FA8F0')
