"""The review contact sheet: every picture small, with its name, on one PNG."""
import math
import os
import cairo
from . import style as S
from . import text

CELL_W, CELL_H, THUMB = 150, 140, 112


def contact_sheet(out, names, path, cols=20):
    rows = max(1, math.ceil(len(names) / cols))
    W, H = cols * CELL_W, rows * CELL_H
    surf = cairo.ImageSurface(cairo.FORMAT_RGB24, W, H)
    ctx = cairo.Context(surf)
    ctx.set_source_rgb(0.93, 0.94, 0.96)
    ctx.paint()
    for i, name in enumerate(names):
        cx, cy = (i % cols) * CELL_W, (i // cols) * CELL_H
        # checkerboard behind transparent pictures
        for yy in range(0, THUMB, 8):
            for xx in range(0, CELL_W - 8, 8):
                if (xx // 8 + yy // 8) % 2 == 0:
                    ctx.rectangle(cx + 4 + xx, cy + 4 + yy, 8, 8)
        ctx.set_source_rgb(0.86, 0.87, 0.9)
        ctx.fill()
        try:
            img = cairo.ImageSurface.create_from_png(os.path.join(out, name))
        except Exception:
            continue
        w, h = img.get_width(), img.get_height()
        k = min((CELL_W - 8) / w, THUMB / h, 1.0)
        ctx.save()
        ctx.translate(cx + 4 + ((CELL_W - 8) - w * k) / 2, cy + 4 + (THUMB - h * k) / 2)
        ctx.scale(k, k)
        ctx.set_source_surface(img, 0, 0)
        ctx.get_source().set_filter(cairo.FILTER_GOOD)
        ctx.paint()
        ctx.restore()
        label = name if len(name) <= 30 else name[:28] + '..'
        text.draw(ctx, label, cx + CELL_W / 2, cy + THUMB + 14, 'Noto Sans', 8.5, (0.2, 0.2, 0.3, 1),
                  outline=0)
    surf.write_to_png(path)
