"""Writes a skeleton the way the engine reads it: JSON in the 3.8 layout and a texture atlas in
the old syntax with its page picture. Regions are drawn with cairo and packed onto one page."""
import json
import math
import os
import cairo
from . import style as S

CURVE = (0.25, 0.0, 0.75, 1.0)   # ease in-out for every interpolated key


class Skeleton:
    def __init__(self, name):
        self.name = name
        self.bones = []
        self.bone_pos = {}       # setup world position of each bone (bones stay unrotated in setup)
        self.slots = []
        self.atts = {}           # slot -> {att name: dict}
        self.regions = {}        # region name -> (w, h, draw(ctx, w, h), world centre)
        self.anims = {}

    def bone(self, name, parent=None, x=0.0, y=0.0, length=0.0):
        b = {'name': name}
        if parent:
            b['parent'] = parent
        b.update({'length': round(length, 2), 'x': round(x, 2), 'y': round(y, 2)})
        self.bones.append(b)
        px, py = self.bone_pos.get(parent, (0.0, 0.0)) if parent else (0.0, 0.0)
        self.bone_pos[name] = (px + x, py + y)

    def slot(self, name, bone, attachment=None, color=None, blend=None):
        s = {'name': name, 'bone': bone}
        if color:
            s['color'] = color
        if attachment:
            s['attachment'] = attachment
        if blend:
            s['blend'] = blend
        self.slots.append(s)
        self.atts.setdefault(name, {})

    def region(self, slot, att, w, h, cx, cy, draw):
        """A region attachment att of slot, w x h pixels, centred on world (cx, cy) in the
        skeleton's setup pose; draw(ctx, w, h) paints it."""
        bone = next(s['bone'] for s in self.slots if s['name'] == slot)
        bx, by = self.bone_pos[bone]
        w, h = int(math.ceil(w)), int(math.ceil(h))
        self.atts[slot][att] = {'x': round(cx - bx, 2), 'y': round(cy - by, 2), 'width': w, 'height': h}
        self.regions[att] = (w, h, draw, (cx, cy))

    def animation(self, name, bones=None, slots=None):
        a = {}
        if bones:
            a['bones'] = bones
        if slots:
            a['slots'] = slots
        self.anims[name] = a

    def bounds(self):
        xs, ys = [], []
        for w, h, _, (cx, cy) in self.regions.values():
            xs += [cx - w / 2, cx + w / 2]
            ys += [cy - h / 2, cy + h / 2]
        return min(xs), min(ys), max(xs) - min(xs), max(ys) - min(ys)

    # --- output ------------------------------------------------------------------------
    def write(self, outdir):
        page = self.name + '.png'
        placed, pw, ph = pack({k: (v[0], v[1]) for k, v in self.regions.items()})
        surf = cairo.ImageSurface(cairo.FORMAT_ARGB32, pw, ph)
        for att, (x, y) in placed.items():
            w, h, draw, _ = self.regions[att]
            sub = surf.create_for_rectangle(x, y, w, h)
            ctx = cairo.Context(sub)
            ctx.set_line_join(cairo.LINE_JOIN_ROUND)
            ctx.set_line_cap(cairo.LINE_CAP_ROUND)
            draw(ctx, w, h)
            sub.flush()
        surf.flush()
        surf.write_to_png(os.path.join(outdir, page))

        lines = ['', page, 'size: %d,%d' % (pw, ph), 'format: RGBA8888', 'filter: Linear,Linear',
                 'repeat: none']
        for att in sorted(placed):
            x, y = placed[att]
            w, h = self.regions[att][0], self.regions[att][1]
            lines += [att, '  rotate: false', '  xy: %d, %d' % (x, y), '  size: %d, %d' % (w, h),
                      '  orig: %d, %d' % (w, h), '  offset: 0, 0', '  index: -1']
        with open(os.path.join(outdir, self.name + '.atlas'), 'w') as f:
            f.write('\n'.join(lines) + '\n')

        bx, by, bw, bh = self.bounds()
        skins = [{'name': 'default', 'attachments': self.atts}]
        doc = {
            'skeleton': {'hash': hash_of(self.name, self.anims), 'spine': '3.8.99', 'x': round(bx, 2),
                         'y': round(by, 2), 'width': round(bw, 2), 'height': round(bh, 2),
                         'fps': 30, 'images': './', 'audio': ''},
            'bones': self.bones,
            'slots': self.slots,
            'skins': skins,
            'animations': self.anims,
        }
        with open(os.path.join(outdir, self.name + '.json'), 'w') as f:
            json.dump(doc, f, indent=1)
        return {
            self.name + '.json': {'kind': 'skeleton', 'animations': sorted(self.anims),
                                  'bones': [b['name'] for b in self.bones],
                                  'slots': [s['name'] for s in self.slots], 'atlas': self.name + '.atlas'},
            self.name + '.atlas': {'kind': 'atlas', 'pages': [page]},
            page: {'kind': 'atlas-page', 'width': pw, 'height': ph},
        }


def hash_of(name, anims):
    import hashlib
    return hashlib.sha1((name + json.dumps(anims, sort_keys=True)).encode()).hexdigest()[:22]


def pack(sizes, pad=2):
    """Shelf packing, tallest first, onto the smallest power-of-two page that fits."""
    order = sorted(sizes, key=lambda k: (-sizes[k][1], -sizes[k][0], k))
    area = sum((w + pad) * (h + pad) for w, h in sizes.values())
    maxw = max(w for w, h in sizes.values()) + 2 * pad
    pw = 64
    while pw < maxw or pw * pw < area * 1.1:
        pw *= 2
    while True:
        placed = {}
        x = y = pad
        shelf = 0
        for k in order:
            w, h = sizes[k]
            if x + w + pad > pw:
                x = pad
                y += shelf + pad
                shelf = 0
            placed[k] = (x, y)
            x += w + pad
            shelf = max(shelf, h)
        total = y + shelf + pad
        ph = 64
        while ph < total:
            ph *= 2
        if ph <= pw * 2:
            return placed, pw, ph
        pw *= 2


# --- timelines ---------------------------------------------------------------------------

def keys(kind, pts, loop_back=True):
    """Bone keys from [(time, value)] (value: angle, or (x, y)); every key eases in and out."""
    out = []
    for i, (t, v) in enumerate(pts):
        k = {'time': round(t, 4)}
        if kind == 'rotate':
            k['angle'] = round(v, 3)
        else:
            k['x'], k['y'] = round(v[0], 3), round(v[1], 3)
        if i < len(pts) - 1:
            k['curve'] = CURVE[0]
            k['c2'], k['c3'], k['c4'] = CURVE[1], CURVE[2], CURVE[3]
        out.append(k)
    return out


def att_keys(pts):
    return [{'time': round(t, 4), 'name': n} for t, n in pts]
