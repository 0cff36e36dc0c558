"""Lines a picture up with the scene it will be shown in. The game places many pictures of
one character separately (face, eyes, lips, a mask riding on a bone); each is drawn from the
same head, mapped through where the game will put that picture, so the pieces meet exactly.

World coordinates are design units with y up. A HeadFrame says where the princess's head is in
the world; `into_picture` sets the cairo matrix so that drawing in head units lands on the
right pixels of a picture the game shows at `pos` with `scale`, `rot` (degrees clockwise) and
`anchor`, optionally inside a layer scaled about the window centre."""
import math
import cairo


class HeadFrame:
    def __init__(self, eye_mid, unit, rot_cw=0.0):
        self.x, self.y = eye_mid
        self.ux, self.uy = (unit, unit) if not isinstance(unit, tuple) else unit
        self.rot = rot_cw

    def __repr__(self):
        return 'HeadFrame((%g, %g), (%g, %g), %g)' % (self.x, self.y, self.ux, self.uy, self.rot)

    def matrix(self):
        """Head units -> world."""
        m = cairo.Matrix(self.ux, 0, 0, self.uy, 0, 0)
        m = m.multiply(cairo.Matrix.init_rotate(-math.radians(self.rot)))
        m = m.multiply(cairo.Matrix(1, 0, 0, 1, self.x, self.y))
        return m

    def to_world(self, hx, hy):
        return self.matrix().transform_point(hx, hy)


def sprite_matrix(w, h, pos, scale=(1.0, 1.0), rot=0.0, anchor=(0.5, 0.5), layer=None):
    """Picture pixels (y down) -> world, for a sprite of w x h at pos. layer = (sx, sy) scales
    the sprite's parent layer about the window centre (512, 384)."""
    sx, sy = scale if isinstance(scale, tuple) else (scale, scale)
    m = cairo.Matrix(1, 0, 0, -1, 0, h)                       # pixels -> local, y up
    m = m.multiply(cairo.Matrix(1, 0, 0, 1, -anchor[0] * w, -anchor[1] * h))
    m = m.multiply(cairo.Matrix(sx, 0, 0, sy, 0, 0))
    m = m.multiply(cairo.Matrix.init_rotate(-math.radians(rot)))
    m = m.multiply(cairo.Matrix(1, 0, 0, 1, pos[0], pos[1]))
    if layer:
        lx, ly = layer
        m = m.multiply(cairo.Matrix(1, 0, 0, 1, -512, -384))
        m = m.multiply(cairo.Matrix(lx, 0, 0, ly, 0, 0))
        m = m.multiply(cairo.Matrix(1, 0, 0, 1, 512, 384))
    return m


def into_picture(ctx, w, h, frame, pos, scale=(1.0, 1.0), rot=0.0, anchor=(0.5, 0.5), layer=None,
                 base=None):
    """Sets ctx so that head units (of frame) land where they will be seen. base is an extra
    world transform placed before the sprite (a parent node's matrix, world from parent)."""
    pic_to_world = sprite_matrix(w, h, pos, scale, rot, anchor, layer)
    if base is not None:
        pic_to_world = pic_to_world.multiply(base)
    world_to_pic = cairo.Matrix(*pic_to_world)
    world_to_pic.invert()
    ctx.set_matrix(frame.matrix().multiply(world_to_pic))


def world_into_picture(ctx, w, h, pos, scale=(1.0, 1.0), rot=0.0, anchor=(0.5, 0.5), layer=None,
                       base=None):
    """Sets ctx so that drawing in world (design) units lands where it will be seen."""
    pic_to_world = sprite_matrix(w, h, pos, scale, rot, anchor, layer)
    if base is not None:
        pic_to_world = pic_to_world.multiply(base)
    world_to_pic = cairo.Matrix(*pic_to_world)
    world_to_pic.invert()
    ctx.set_matrix(world_to_pic)


def node_matrix(pos, scale=(1.0, 1.0), rot=0.0, anchor_px=(0.0, 0.0)):
    """World from a parent node's own coordinates (its children's positions are in these)."""
    sx, sy = scale if isinstance(scale, tuple) else (scale, scale)
    m = cairo.Matrix(1, 0, 0, 1, -anchor_px[0], -anchor_px[1])
    m = m.multiply(cairo.Matrix(sx, 0, 0, sy, 0, 0))
    m = m.multiply(cairo.Matrix.init_rotate(-math.radians(rot)))
    m = m.multiply(cairo.Matrix(1, 0, 0, 1, pos[0], pos[1]))
    return m
