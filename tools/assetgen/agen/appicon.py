"""The application's own icon, at the sizes desktops look for (hicolor): a golden crown with
three jewels on a rose tile with a twinkle. Not named by the game; the desktop host uses the
64-pixel one for its window and the install puts each size in share/icons/hicolor."""
import math
from . import style as S
from .registry import picture

SIZES = (16, 24, 32, 48, 64, 128, 256)


def app_icon(ctx, w, h):
    ctx.scale(w / 256.0, h / 256.0)
    lw = max(1.0, w / 64.0)
    # The tile: a rounded square, rose at the rim and light pink at its middle.
    S.rrect(ctx, 8, 8, 240, 240, 52)
    S.radial(ctx, 128, 110, 170, S.lighter('pink', 0.45), S.rgba('rose'))
    S.rrect(ctx, 8, 8, 240, 240, 52)
    S.stroke(ctx, S.darker('rose', 0.25), lw=lw * 1.5)
    # The crown: a band and three points, each point topped by a ball.
    pts = [(56, 178), (56, 104), (92, 142), (128, 76), (164, 142), (200, 104), (200, 178)]
    S.poly(ctx, pts)
    S.paint(ctx, 'gold', lw=lw)
    S.rrect(ctx, 50, 168, 156, 30, 10)
    S.paint(ctx, S.darker('gold', 0.08), lw=lw)
    for (x, y) in ((56, 98), (128, 68), (200, 98)):
        S.circle(ctx, x, y, 13)
        S.paint(ctx, 'gold', lw=lw)
    # Jewels on the band.
    for x, c in ((88, 'sky'), (128, 'magenta'), (168, 'mint')):
        S.circle(ctx, x, 183, 10)
        S.paint(ctx, c, lw=lw * 0.8)
    if w >= 32:
        S.sparkle(ctx, 206, 52, 22)
        S.sparkle(ctx, 44, 214, 12, alpha=0.85)


for _n in SIZES:
    picture('icons/sorvella-%d.png' % _n, _n, _n, app_icon, note='the application icon')
