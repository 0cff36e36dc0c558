"""Text through Pango, so every script is shaped correctly (Arabic joined right to left,
Devanagari with its conjuncts) with Debian's Noto fonts."""
import gi
gi.require_version('Pango', '1.0')
gi.require_version('PangoCairo', '1.0')
from gi.repository import Pango, PangoCairo  # noqa: E402
from . import style as S  # noqa: E402

# The Noto family that covers each script best.
SCRIPT_FONT = {
    'latin': 'Noto Sans', 'cyrillic': 'Noto Sans', 'arabic': 'Noto Sans Arabic',
    'devanagari': 'Noto Sans Devanagari', 'sc': 'Noto Sans CJK SC', 'jp': 'Noto Sans CJK JP',
    'kr': 'Noto Sans CJK KR',
}


def layout(ctx, txt, family, size_px, bold=True, width=None, align='center'):
    lay = PangoCairo.create_layout(ctx)
    fd = Pango.FontDescription()
    fd.set_family(family)
    fd.set_weight(Pango.Weight.HEAVY if bold == 'heavy' else (Pango.Weight.BOLD if bold else Pango.Weight.NORMAL))
    fd.set_absolute_size(size_px * Pango.SCALE)
    lay.set_font_description(fd)
    if width:
        lay.set_width(int(width * Pango.SCALE))
        lay.set_wrap(Pango.WrapMode.WORD_CHAR)
    lay.set_alignment({'center': Pango.Alignment.CENTER, 'left': Pango.Alignment.LEFT,
                       'right': Pango.Alignment.RIGHT}[align])
    lay.set_text(txt, -1)
    return lay


def extents(ctx, txt, family, size_px, bold=True, width=None):
    lay = layout(ctx, txt, family, size_px, bold, width)
    ink, logical = lay.get_pixel_extents()
    return logical.width, logical.height, ink


def fit_size(ctx, txt, family, max_w, max_h, start, bold=True):
    size = start
    while size > 6:
        w, h, _ = extents(ctx, txt, family, size, bold)
        if w <= max_w and h <= max_h:
            return size
        size *= 0.93
    return size


def draw(ctx, txt, cx, cy, family, size_px, color, outline=0.0, outline_color=None, bold=True,
         width=None, fill_grad=None):
    """Draws txt centred on (cx, cy). outline > 0 adds a soft rounded outline that many pixels
    wide; fill_grad = (top colour, bottom colour) fills the letters with a gentle gradient."""
    import cairo
    lay = layout(ctx, txt, family, size_px, bold, width)
    ink, logical = lay.get_pixel_extents()
    ctx.save()
    x = cx - logical.width / 2 - logical.x
    y = cy - logical.height / 2 - logical.y
    ctx.move_to(x, y)
    PangoCairo.layout_path(ctx, lay)
    if outline > 0:
        oc = S.rgba(outline_color) if outline_color is not None else S.darker(color, 0.4)
        ctx.set_source_rgba(*oc)
        ctx.set_line_width(outline * 2)
        ctx.set_line_join(cairo.LINE_JOIN_ROUND)
        ctx.stroke_preserve()
    if fill_grad:
        g = cairo.LinearGradient(0, y + ink.y, 0, y + ink.y + ink.height)
        g.add_color_stop_rgba(0, *S.rgba(fill_grad[0]))
        g.add_color_stop_rgba(1, *S.rgba(fill_grad[1]))
        ctx.set_source(g)
    else:
        ctx.set_source_rgba(*S.rgba(color))
    ctx.fill()
    ctx.restore()
