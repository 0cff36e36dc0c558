#!/usr/bin/env python3
"""Lays out the browser bundle (build-web/site): our page, the game's .js/.wasm, the asset package
(Emscripten's file packager: one .data file and its loader), the web app manifest with the game's
icons, and the service worker that keeps all of it for offline play.

The asset package holds the generated assets as the game names them. The three .m4a sounds are
re-encoded as Ogg Vorbis under their own names: the browser build has no FFmpeg, and SDL_mixer
tells the format by the bytes (engine/audio/web/PackagedSoundDecoder.cpp)."""
import argparse
import hashlib
import json
import math
import os
import shutil
import subprocess
import sys

PACKAGER = '/usr/share/emscripten/tools/file_packager.py'
REENCODED = ('.m4a', '.aac', '.mp4')


def stage_assets(src, dst):
    """Mirrors `src` into `dst` (hard links where it can), re-encoding what the browser build
    can't decode; a file already staged from the same source is kept."""
    wanted = set()
    for folder, _, files in os.walk(src):
        for name in files:
            s = os.path.join(folder, name)
            rel = os.path.relpath(s, src)
            d = os.path.join(dst, rel)
            wanted.add(rel)
            os.makedirs(os.path.dirname(d), exist_ok=True)
            if os.path.exists(d) and os.path.getmtime(d) >= os.path.getmtime(s):
                continue
            if name.lower().endswith(REENCODED):
                subprocess.run(['ffmpeg', '-v', 'error', '-y', '-i', s, '-vn', '-c:a', 'libvorbis',
                                '-q:a', '5', '-f', 'ogg', d], check=True)
                continue
            if os.path.exists(d):
                os.remove(d)
            try:
                os.link(s, d)
            except OSError:
                shutil.copy2(s, d)
    for folder, _, files in os.walk(dst):
        for name in files:
            d = os.path.join(folder, name)
            if os.path.relpath(d, dst) not in wanted:
                os.remove(d)


def draw_icon(path, size):
    """The game's icon (the desktop window's): a pink disc with a golden crown across it."""
    import cairo
    s = cairo.ImageSurface(cairo.FORMAT_ARGB32, size, size)
    c = cairo.Context(s)
    u = size / 64.0
    c.set_source_rgb(240 / 255, 120 / 255, 170 / 255)
    c.arc(size / 2, size / 2, 30 * u, 0, 2 * math.pi)
    c.fill()
    c.set_source_rgb(250 / 255, 205 / 255, 60 / 255)
    c.rectangle(16 * u, 34 * u, 32 * u, 8 * u)
    c.fill()
    for i in range(2):
        x0 = (16 + 16 * i) * u
        c.move_to(x0, 34 * u)
        c.line_to(x0 + 8 * u, 20 * u)
        c.line_to(x0 + 16 * u, 34 * u)
        c.close_path()
        c.fill()
    s.write_to_png(path)


def digest(paths):
    h = hashlib.sha1()
    for p in paths:
        with open(p, 'rb') as f:
            for block in iter(lambda: f.read(1 << 20), b''):
                h.update(block)
    return h.hexdigest()[:16]


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument('--assets', required=True)
    ap.add_argument('--game', required=True, help='the folder with sorvella.js and sorvella.wasm')
    ap.add_argument('--page', required=True)
    ap.add_argument('--stage', required=True)
    ap.add_argument('--out', required=True)
    a = ap.parse_args()
    if not os.path.isfile(os.path.join(a.assets, 'manifest.json')):
        sys.exit('package: no generated assets in %s' % a.assets)
    os.makedirs(a.out, exist_ok=True)
    stage_assets(a.assets, a.stage)
    subprocess.run([sys.executable, PACKAGER, os.path.join(a.out, 'sorvella.data'),
                    '--preload', a.stage + '@/assets',
                    '--js-output=' + os.path.join(a.out, 'sorvella-data.js'), '--no-node'],
                   check=True, stdout=subprocess.DEVNULL)
    for name in ('sorvella.js', 'sorvella.wasm'):
        shutil.copy2(os.path.join(a.game, name), os.path.join(a.out, name))
    for name in ('index.html', 'page.js', 'manifest.webmanifest'):
        shutil.copy2(os.path.join(a.page, name), os.path.join(a.out, name))
    for size in (192, 512):
        draw_icon(os.path.join(a.out, 'icon-%d.png' % size), size)
    files = ['index.html', 'page.js', 'manifest.webmanifest', 'icon-192.png', 'icon-512.png',
             'sorvella.js', 'sorvella.wasm', 'sorvella-data.js', 'sorvella.data']
    build = digest([os.path.join(a.out, f) for f in files])
    with open(os.path.join(a.page, 'sw.js')) as f:
        sw = f.read().replace('@BUILD@', build).replace('@FILES@', json.dumps(files))
    with open(os.path.join(a.out, 'sw.js'), 'w') as f:
        f.write(sw)
    print('package: %s (build %s)' % (a.out, build))


if __name__ == '__main__':
    main()
