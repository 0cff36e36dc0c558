"""Particle descriptions for every named effect, each with its own small texture picture next
to it (nothing embedded). None flashes: particles fade in and out smoothly, and bursts fire
once."""
import math
import os
import cairo
from . import style as S
from . import plist
from .registry import multi

BLEND_NORMAL = (770, 771)
BLEND_ADD = (770, 1)


def emitter(texture, **kw):
    d = {
        'configName': '', 'emitterType': 0, 'maxParticles': 50, 'duration': -1.0,
        'particleLifespan': 1.0, 'particleLifespanVariance': 0.2, 'angle': 90.0, 'angleVariance': 10.0,
        'sourcePositionx': 0.0, 'sourcePositiony': 0.0, 'sourcePositionVariancex': 0.0,
        'sourcePositionVariancey': 0.0, 'speed': 100.0, 'speedVariance': 20.0, 'gravityx': 0.0,
        'gravityy': 0.0, 'radialAcceleration': 0.0, 'radialAccelVariance': 0.0,
        'tangentialAcceleration': 0.0, 'tangentialAccelVariance': 0.0, 'maxRadius': 0.0,
        'maxRadiusVariance': 0.0, 'minRadius': 0.0, 'minRadiusVariance': 0.0, 'rotatePerSecond': 0.0,
        'rotatePerSecondVariance': 0.0, 'startParticleSize': 32.0, 'startParticleSizeVariance': 8.0,
        'finishParticleSize': 8.0, 'finishParticleSizeVariance': 2.0, 'rotationStart': 0.0,
        'rotationStartVariance': 0.0, 'rotationEnd': 0.0, 'rotationEndVariance': 0.0,
        'startColorRed': 1.0, 'startColorGreen': 1.0, 'startColorBlue': 1.0, 'startColorAlpha': 1.0,
        'startColorVarianceRed': 0.0, 'startColorVarianceGreen': 0.0, 'startColorVarianceBlue': 0.0,
        'startColorVarianceAlpha': 0.0, 'finishColorRed': 1.0, 'finishColorGreen': 1.0,
        'finishColorBlue': 1.0, 'finishColorAlpha': 0.0, 'finishColorVarianceRed': 0.0,
        'finishColorVarianceGreen': 0.0, 'finishColorVarianceBlue': 0.0, 'finishColorVarianceAlpha': 0.0,
        'blendFuncSource': BLEND_NORMAL[0], 'blendFuncDestination': BLEND_NORMAL[1],
        'textureFileName': texture, 'yCoordFlipped': 1, 'absolutePosition': False, 'rotationIsDir': False,
    }
    for k, v in kw.items():
        if k == 'start':
            d['startColorRed'], d['startColorGreen'], d['startColorBlue'], d['startColorAlpha'] = v
        elif k == 'finish':
            d['finishColorRed'], d['finishColorGreen'], d['finishColorBlue'], d['finishColorAlpha'] = v
        elif k == 'startVar':
            d['startColorVarianceRed'], d['startColorVarianceGreen'], d['startColorVarianceBlue'], d['startColorVarianceAlpha'] = v
        elif k == 'blend':
            d['blendFuncSource'], d['blendFuncDestination'] = v
        else:
            if k not in d:
                raise KeyError(k)
            d[k] = v
    for k, v in list(d.items()):
        if isinstance(v, int) and not isinstance(v, bool) and k not in ('emitterType', 'maxParticles', 'blendFuncSource',
                                                                          'blendFuncDestination', 'yCoordFlipped'):
            d[k] = float(v)
    return d


EFFECTS = {
    # The completion burst: a fountain of stars rising from the bottom centre of the screen.
    'PhaseCompleteParticle.plist': emitter('particle_star.png', maxParticles=180, duration=1.4, particleLifespan=2.6,
        particleLifespanVariance=0.6, angle=90.0, angleVariance=32.0, speed=620.0, speedVariance=160.0,
        gravityy=-330.0, sourcePositionVariancex=60.0, startParticleSize=46.0, startParticleSizeVariance=16.0,
        finishParticleSize=18.0, finishParticleSizeVariance=6.0, rotationEnd=360.0, rotationEndVariance=180.0,
        start=(1.0, 0.75, 0.4, 1.0), startVar=(0.0, 0.25, 0.6, 0.0), finish=(1.0, 0.9, 1.0, 0.0)),
    # An event burst: stars spraying out all round the point and falling softly.
    'eventPartical1.plist': emitter('particle_star.png', maxParticles=70, duration=0.35, particleLifespan=1.0,
        particleLifespanVariance=0.3, angle=90.0, angleVariance=180.0, speed=240.0, speedVariance=80.0,
        gravityy=-180.0, startParticleSize=36.0, startParticleSizeVariance=10.0, finishParticleSize=10.0,
        rotationEnd=270.0, rotationEndVariance=90.0, start=(1.0, 0.85, 0.35, 1.0), startVar=(0.0, 0.15, 0.5, 0.0),
        finish=(1.0, 0.6, 0.85, 0.0)),
    # Shower spray: drops leaving the nozzle down to the right, falling under gravity.
    'shower_view1_particle.plist': emitter('particle_drop.png', maxParticles=110, duration=-1.0, particleLifespan=0.7,
        particleLifespanVariance=0.15, angle=-40.0, angleVariance=11.0, speed=380.0, speedVariance=70.0,
        gravityy=-420.0, sourcePositionVariancex=8.0, sourcePositionVariancey=8.0, startParticleSize=16.0,
        startParticleSizeVariance=4.0, finishParticleSize=8.0, rotationIsDir=True,
        start=(0.75, 0.93, 1.0, 0.95), finish=(0.6, 0.85, 1.0, 0.2)),
    # Dryer air: soft warm puffs blown to the right, swelling and fading.
    'dryerParticle.plist': emitter('particle_puff.png', maxParticles=45, duration=-1.0, particleLifespan=0.8,
        particleLifespanVariance=0.2, angle=0.0, angleVariance=12.0, speed=280.0, speedVariance=50.0,
        tangentialAcceleration=30.0, tangentialAccelVariance=60.0, startParticleSize=26.0,
        startParticleSizeVariance=8.0, finishParticleSize=70.0, finishParticleSizeVariance=12.0,
        start=(1.0, 0.97, 0.92, 0.55), finish=(1.0, 0.9, 0.95, 0.0)),
    # The eating sparkle: twinkles popping round her mouth.
    'EatingParticle.plist': emitter('particle_sparkle.png', maxParticles=36, duration=0.6, particleLifespan=0.9,
        particleLifespanVariance=0.25, angle=90.0, angleVariance=180.0, speed=90.0, speedVariance=30.0,
        gravityy=30.0, sourcePositionVariancex=25.0, sourcePositionVariancey=15.0, startParticleSize=26.0,
        startParticleSizeVariance=8.0, finishParticleSize=4.0, rotationEnd=180.0,
        start=(1.0, 0.9, 0.4, 1.0), startVar=(0.0, 0.1, 0.5, 0.0), finish=(1.0, 0.7, 0.9, 0.0)),
    # Music waves: notes drifting up from the radio in gentle swings.
    'musicWave2.plist': emitter('particle_note.png', maxParticles=20, duration=-1.0, particleLifespan=2.2,
        particleLifespanVariance=0.4, angle=90.0, angleVariance=35.0, speed=70.0, speedVariance=20.0,
        tangentialAcceleration=0.0, tangentialAccelVariance=25.0, sourcePositionVariancex=20.0,
        startParticleSize=34.0, startParticleSizeVariance=8.0, finishParticleSize=50.0, rotationStart=-15.0,
        rotationStartVariance=15.0, rotationEnd=15.0, rotationEndVariance=15.0,
        start=(1.0, 0.55, 0.8, 1.0), startVar=(0.0, 0.4, 0.2, 0.0), finish=(0.7, 0.6, 1.0, 0.0)),
}


def tex_star(ctx, w):
    S.star(ctx, w / 2, w / 2, w * 0.46, w * 0.2, 5, round_=0.35)
    S.paint(ctx, 'white', lw=0, outline=False, grad=False)
    g = cairo.RadialGradient(w / 2, w / 2, 0, w / 2, w / 2, w / 2)
    g.add_color_stop_rgba(0, 1, 1, 1, 0.5)
    g.add_color_stop_rgba(1, 1, 1, 1, 0)
    ctx.set_source(g)
    ctx.paint()


def tex_drop(ctx, w):
    S.drop(ctx, w / 2, w * 0.62, w * 0.3)
    S.flat(ctx, 'white', 0.95)


def tex_puff(ctx, w):
    S.circle(ctx, w / 2, w / 2, w / 2)
    g = cairo.RadialGradient(w / 2, w / 2, 0, w / 2, w / 2, w / 2)
    g.add_color_stop_rgba(0, 1, 1, 1, 0.9)
    g.add_color_stop_rgba(1, 1, 1, 1, 0)
    ctx.set_source(g)
    ctx.fill()


def tex_sparkle(ctx, w):
    S.sparkle(ctx, w / 2, w / 2, w * 0.48, 'white')
    tex_puff_small(ctx, w)


def tex_puff_small(ctx, w):
    S.circle(ctx, w / 2, w / 2, w * 0.2)
    g = cairo.RadialGradient(w / 2, w / 2, 0, w / 2, w / 2, w * 0.2)
    g.add_color_stop_rgba(0, 1, 1, 1, 1)
    g.add_color_stop_rgba(1, 1, 1, 1, 0)
    ctx.set_source(g)
    ctx.fill()


def tex_note(ctx, w):
    from . import icons
    icons.note(ctx, w / 2, w / 2, w * 0.8)


TEXTURES = {'particle_star.png': tex_star, 'particle_drop.png': tex_drop, 'particle_puff.png': tex_puff,
            'particle_sparkle.png': tex_sparkle, 'particle_note.png': tex_note}


def texture_job(out, file):
    surf = cairo.ImageSurface(cairo.FORMAT_ARGB32, 64, 64)
    ctx = cairo.Context(surf)
    TEXTURES[file](ctx, 64)
    surf.write_to_png(os.path.join(out, file))
    return {file: {'kind': 'picture', 'width': 64, 'height': 64, 'texture': True}}


def effect_job(out, file):
    with open(os.path.join(out, file), 'w') as f:
        f.write(plist.dumps(EFFECTS[file]))
    return {file: {'kind': 'particles', 'texture': EFFECTS[file]['textureFileName']}}


for _t in TEXTURES:
    multi('texture:' + _t, 'texture', texture_job, [_t], file=_t)
for _e in EFFECTS:
    multi('particles:' + _e, 'particles', effect_job, [_e], file=_e)
