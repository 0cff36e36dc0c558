"""Draws a generated skeleton in a pose, for previews and review sheets (not used by the game):
reads the JSON and atlas we write, samples an animation linearly and paints the regions."""
import json
import math
import os
import cairo


def load(out, stem):
    with open(os.path.join(out, stem + '.json')) as f:
        doc = json.load(f)
    regions, page = {}, None
    with open(os.path.join(out, stem + '.atlas')) as f:
        cur = None
        for line in f:
            line = line.strip()
            if not line:
                continue
            if ':' not in line:
                if line.endswith('.png') and page is None:
                    page = cairo.ImageSurface.create_from_png(os.path.join(out, line))
                else:
                    cur = regions.setdefault(line, {})
                continue
            k, v = [s.strip() for s in line.split(':', 1)]
            if cur is not None and k in ('xy', 'size'):
                cur[k] = [int(x) for x in v.split(',')]
    return doc, regions, page


def sample(tl, t, field):
    if not tl:
        return None
    if t <= tl[0].get('time', 0):
        return tl[0].get(field)
    for a, b in zip(tl, tl[1:]):
        ta, tb = a.get('time', 0), b.get('time', 0)
        if ta <= t <= tb:
            if field == 'name':
                return a.get('name')
            k = (t - ta) / (tb - ta) if tb > ta else 0
            return a.get(field, 0) + (b.get(field, 0) - a.get(field, 0)) * k
    return tl[-1].get(field)


def draw(ctx, doc, regions, page, anim=None, t=0.0):
    a = doc['animations'].get(anim, {}) if anim else {}
    world = {}
    for b in doc['bones']:
        tx = ty = rot = 0.0
        bt = a.get('bones', {}).get(b['name'], {})
        if 'translate' in bt:
            tx = sample(bt['translate'], t, 'x') or 0
            ty = sample(bt['translate'], t, 'y') or 0
        if 'rotate' in bt:
            rot = sample(bt['rotate'], t, 'angle') or 0
        m = cairo.Matrix.init_rotate(math.radians(b.get('rotation', 0) + rot))
        m = m.multiply(cairo.Matrix(1, 0, 0, 1, b.get('x', 0) + tx, b.get('y', 0) + ty))
        if 'parent' in b:
            m = m.multiply(world[b['parent']])
        world[b['name']] = m
    skin = doc['skins'][0]['attachments']
    for s in doc['slots']:
        att = s.get('attachment')
        st = a.get('slots', {}).get(s['name'], {})
        if 'attachment' in st:
            tl = st['attachment']
            cur = att
            for k in tl:
                if k.get('time', 0) <= t:
                    cur = k.get('name')
            att = cur
        if not att:
            continue
        ad = skin.get(s['name'], {}).get(att)
        if not ad:
            continue
        r = regions[ad.get('path', att)]
        w, h = ad['width'], ad['height']
        ctx.save()
        m = cairo.Matrix(1, 0, 0, -1, ad.get('x', 0) - w / 2, ad.get('y', 0) + h / 2)
        m = m.multiply(world[s['bone']])
        ctx.transform(m)
        ctx.rectangle(0, 0, w, h)
        ctx.clip()
        ctx.set_source_surface(page, -r['xy'][0], -r['xy'][1])
        ctx.paint()
        ctx.restore()
