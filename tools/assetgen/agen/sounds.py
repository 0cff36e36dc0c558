"""Every sound: the princess's voice lines spoken by espeak-ng (bright, friendly, a little
slow for small listeners), effects synthesised with sox, the looping background music, all
evened out in loudness (EBU R128, a target per kind) and encoded with lame (.mp3) or ffmpeg (.m4a)."""
import audioop
import math
import os
import shutil
import subprocess
import tempfile
from .registry import multi, family

VOICE = ['-v', 'en-us+f4', '-s', '140', '-p', '78', '-a', '160']
RATE = '22050'
# Lines whose file names are spelt as heard rather than as written; the voice says the words.
SAY = {
    'WIPE OF THE ROSE PETTLES ': 'Wipe off the rose petals!',
    'TIME TO TAKE THE BATH NEAT THE BEACH': 'Time to take the bath near the beach!',
    'I LOVE THE MASCRA ': 'I love the mascara!',
    'THE NECKLESS IS SUPERB ': 'The necklace is superb!',
    'WOW WONDERFUL LIPS STICK': 'Wow, wonderful lipstick!',
    'GREAT 1 ': 'Great!',
    'HMMM': 'Hmmmm!',
    'ahha balloons': 'Aha! Balloons!',
    'sorvella': 'Sorvella!',
    "hehe i'm enjoying it": "Hee hee! I'm enjoying it!",
    'AW THE BALLOONS ARE VERY NICE ': 'Aww, the balloons are very nice!',
    'AW LOVELY MUSIC ': 'Aww, lovely music!',
    'AW THERE ARE MATCHING EARRINGS ': 'Aww, there are matching earrings!',
    'AW TIME TO ENJOY IN THE SWIMMING POOL': 'Aww, time to enjoy the swimming pool!',
    "LET'S PUT ON SOME DANGLINGS ": "Let's put on some danglings!",
}

VOICE_LINES = [
    'AW LOVELY MUSIC .mp3', 'AW THE BALLOONS ARE VERY NICE .mp3', 'AW THERE ARE MATCHING EARRINGS .mp3',
    'AW TIME TO ENJOY IN THE SWIMMING POOL.mp3', 'BEAUTIFUL.mp3', 'CLOSE THE TAP.mp3', 'COOL SHOWER .mp3',
    'COOL.mp3', 'FANTASTIC .mp3', 'FEEL THE TUB NOW.mp3', 'FEELING GOOD NOW .mp3', 'GOOD CHOICE .mp3',
    'GREAT 1 .mp3', 'GREAT EYE LASHES .mp3', 'HAD A GREAT TIME OVER HERE .mp3', 'HAVING FUN IN THE POOL.mp3',
    'HAVING GOOD TIME .mp3', 'HEY COOL EYE LINER .mp3', 'HMMM.mp3', 'I LOVE THE MAKE UP .mp3',
    'I LOVE THE MASCRA .mp3', 'IT LOOKS GOOD ON ME.mp3', 'IT WAS GREAT TIME TO HAVE A BATH.mp3',
    "IT'S GREAT TO HAVE YOU HERE .mp3", "IT'S SO MELODIOUS .mp3", "IT'S STYLISH.mp3", "LET'S APPLY THE MASK .mp3",
    "LET'S EMPTY THE BATH TUB.mp3", "LET'S PUT ON SOME DANGLINGS .mp3", 'LOVED IT .mp3', 'LOVELY .mp3',
    'LOVELY COLOR .mp3', 'LOVING THE BUBBLE BATH.mp3', 'NICE EYE BROWS .mp3', 'NICE SHADE .mp3',
    'NICE WATER .mp3', 'OPEN THE TAP .mp3', 'SO DIFFERENT .mp3', 'SO YUMMY .mp3', "THAT'S FANTASTIC .mp3",
    "THAT'S FAVORITE .mp3", "THAT'S MY FAVORITE SHAMPOO .mp3", "THAT'S NICE .mp3", "THAT'S VERY NICE .mp3",
    'THE BLUSHER LOOKS GOOD ON ME .mp3', 'THE NECKLESS IS SUPERB .mp3', 'THEY ARE SO FRESH .mp3',
    'TIME TO APPLY SOME HAIR PACK.mp3', 'TIME TO DO SOME MAKE UP.mp3', 'TIME TO DRESS UP NOW.mp3',
    'TIME TO TAKE A REFRESHING BATH.mp3', 'TIME TO TAKE THE BATH NEAT THE BEACH.mp3', 'TOO GOOD .mp3',
    'VERY DELICIOUS .mp3', 'VERY GOOD .mp3', 'VERY REFRESHING .mp3', 'VERY UNIQUE .mp3', 'WAIT FOR SOMETIME .mp3',
    'WHAT A LOVELY MUSIC .mp3', 'WIPE OF THE ROSE PETTLES .mp3', 'WOW I AM ALL READY NOW .mp3',
    'WOW SO MUCH FUN HERE .mp3', 'WOW WONDERFUL LIPS STICK.mp3', 'ahha balloons.mp3', "hehe i'm enjoying it.mp3",
    'i feel like drinking something.mp3', 'i had a great time.mp3', 'i shall have fresh coconut.mp3',
    "it's so much fun here.mp3", "it's so refreshing.mp3", 'let me do some swimming.mp3',
    'let me have something to drink.mp3', 'let me play with the ball.mp3', 'the water is clean and nice.mp3',
    'wonderful music.mp3', "wow it's cool and refreshing.mp3", 'wow this place is so good.mp3', 'sorvella.mp3',
]

# Effects: sox synthesis chains (after "sox -n -r 22050 -c 1 out.wav"), one list of effect runs
# per piece; pieces are joined in order. "loop" sounds are cross-faded into themselves.
def tone(*args):
    return list(args)


FX = {
    'tap button.mp3': [['synth', '0.09', 'sine', '1200:700', 'fade', '0', '0.09', '0.07', 'vol', '0.9']],
    'Other button.mp3': [['synth', '0.07', 'sine', '700', 'fade', '0', '0.07', '0.05'],
                         ['synth', '0.1', 'sine', '1050', 'fade', '0', '0.1', '0.08']],
    'Sparkle 1.mp3': 'sparkle:1', 'Sparkle 2.mp3': 'sparkle:2', 'Sparkle 3.mp3': 'sparkle:3',
    'Sparkle 4.mp3': 'sparkle:4', 'flower sparkle.mp3': 'sparkle:5', 'dress up sparkle.mp3': 'sparkle:6',
    'hair mask sparkle.mp3': 'sparkle:7', 'GLARES.mp3': 'sparkle:8', 'particleSound.mp3': 'sparkle:9',
    '1.sparcle for dangling light.mp3': 'sparkle:10', '2.sparcle for dangling light.mp3': 'sparkle:11',
    '3.sparcle for dangling light.mp3': 'sparkle:12', '4.sparcle for tub design 1.mp3': 'sparkle:13',
    '4.sparcle for tub design 2.mp3': 'sparkle:14', '4.sparcle for tub design 3.mp3': 'sparkle:15',
    'ENDING PARTTICLE.mp3': 'fanfare', 'drops.mp3': 'drops', 'shampoo  drop.mp3': 'drop',
    'EYE ROTATE .mp3': [['synth', '0.5', 'sine', '500:900', 'tremolo', '6', '40', 'fade', '0.05', '0.5', '0.2', 'vol', '0.7']],
    'pink mask.mp3': [['synth', '0.6', 'pinknoise', 'lowpass', '900', 'tremolo', '9', '80', 'fade', '0.05', '0.6', '0.2', 'vol', '0.7']],
    'shampoo rub.mp3': [['synth', '0.5', 'pinknoise', 'bandpass', '1800', '1.2q', 'tremolo', '12', '90', 'fade', '0.03', '0.5', '0.15']],
    'PATTLE RUB.mp3': [['synth', '0.5', 'pinknoise', 'bandpass', '2500', '1.5q', 'tremolo', '8', '90', 'fade', '0.03', '0.5', '0.15', 'vol', '0.8']],
    'spreading mask.mp3': [['synth', '2.0', 'brownnoise', 'lowpass', '700', 'tremolo', '3', '70', 'vol', '1.4']],
    'towel.m4a': [['synth', '0.8', 'pinknoise', 'bandpass', '1200', '0.8q', 'tremolo', '5', '70', 'fade', '0.05', '0.8', '0.2']],
    'shower.m4a': 'loop:shower', 'blower.m4a': 'loop:blower', 'water tap on.mp3': 'loop:tap',
    'sea ambiance.mp3': 'loop:sea', 'water release in bath tub.mp3': 'gurgle',
    'water tap off.mp3': [['synth', '0.15', 'sine', '900:500', 'fade', '0', '0.15', '0.1', 'vol', '0.6'], 'drop'],
    'BIRD.mp3': 'bird', 'Balloon pop.mp3': 'pop', 'Cheers Glass.mp3': 'clink', 'bugle.mp3': 'bugle',
    'Time clock.mp3': 'clock', 'eating fruit.mp3': 'crunch:1', 'eating ice cream & cake.mp3': 'crunch:2',
    'juice sip.mp3': 'sip', 'jump in water.mp3': 'splash:1', 'swim.mp3': 'splash:2', 'swim in water.mp3': 'splash:3',
    'water tube & Ball pick.mp3': 'splash:4', 'dancing light.mp3': 'shimmer',
    'last dancing light music track.mp3': 'dance',
}


def run(cmd):
    # sox seeds its dither and its noise generators from the clock unless told to repeat itself
    # (-R), so every sox call runs repeatable: an unchanged recipe gives the same bytes.
    if cmd[0] == 'sox':
        cmd = ['sox', '-R'] + cmd[1:]
    subprocess.run(cmd, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)


def sox(out, chain, length=None):
    cmd = ['sox', '-n', '-r', RATE, '-c', '1', '-b', '16', out] + chain
    run(cmd)


def join(parts, out):
    if len(parts) == 1:
        os.replace(parts[0], out)
    else:
        run(['sox'] + parts + [out])


def even_out(src, dst, peak='-2'):
    """Loudness evened out across lines: gentle compression, then the same peak for all."""
    run(['sox', src, '-r', RATE, '-c', '1', '-b', '16', dst, 'highpass', '80',
         'compand', '0.02,0.25', '6:-60,-40,-18', '-4', '-60', '0.05', 'norm', peak])


# Loudness by kind, EBU R128 integrated loudness in LUFS: the voice lines clearly above the music
# they are heard over (9 LU), the effects between. The dance show's track is music too, though it
# plays as an effect. A sound shorter than the 0.4-s measuring block is measured padded with
# silence to one block: how loud it is within any 0.4 s a listener hears.
LOUDNESS = {'voice': -16.0, 'effect': -20.0, 'music': -25.0}
MUSIC_EFFECTS = ('last dancing light music track.mp3',)
PEAK_CEILING_DB = -1.0  # what the limiter leaves for the encoder's overshoot


# ITU-R BS.1770 K-weighting at 48 kHz (a high shelf, then a high pass), as sox biquads.
K_WEIGHTING = [['biquad', '1.53512485958697', '-2.69169618940638', '1.19839281085285',
                '1', '-1.69065929318241', '0.73248077421585'],
               ['biquad', '1', '-2', '1', '1', '-1.99004745483398', '0.99007225036621']]
MEASURE_RATE = 48000
TRIM = ['silence', '1', '0.001', '-60d', 'reverse', 'silence', '1', '0.001', '-60d', 'reverse']
MEASURE_DROP_DB = 12.0  # taken away before the filters (they can lift a full-scale peak) and added back


def measure(path):
    """(integrated loudness in LUFS, sample peak in dBFS) of a sound, as EBU R128 defines it:
    K-weighted mean square over 0.4-s blocks every 0.1 s, gated at -70 LUFS and 10 LU below the
    first mean; a sound shorter than a block is measured within one block of silence. sox
    filters; the blocks are summed here (audioop, in C), far quicker than starting ffmpeg."""
    if path.endswith('.m4a'):  # sox doesn't read AAC
        with tempfile.TemporaryDirectory() as tmp:
            wav = os.path.join(tmp, 'decoded.wav')
            run(['ffmpeg', '-nostdin', '-loglevel', 'error', '-y', '-i', path, '-c:a', 'pcm_s16le', wav])
            return measure(wav)
    # One sox run: the peak (its stats effect passes the sound on), then the weighting. Leading
    # and trailing silence (an encoder's delay and padding) is left out, so a sound shorter than
    # a block measures the same in every file format.
    chain = ['sox', path, '-t', 'raw', '-e', 'signed', '-b', '32', '-c', '1', '-', 'stats'] + TRIM + [
             'rate', str(MEASURE_RATE), 'vol', '%.6f' % (10 ** (-MEASURE_DROP_DB / 20))]
    for f in K_WEIGHTING:
        chain += f
    done = subprocess.run(chain, capture_output=True, check=True)
    pcm = done.stdout
    peak = -120.0
    for line in done.stderr.decode(errors='replace').splitlines():
        if line.startswith('Pk lev dB'):
            word = line.split()[3]  # overall, before any channel's own
            peak = float(word) if word not in ('-inf', 'inf') else -120.0
    step = MEASURE_RATE // 10 * 4          # 0.1 s of 32-bit samples
    block = 4 * step                       # 0.4 s
    pcm += bytes(max(0, block - len(pcm)))  # a short sound within one block of silence
    full = float(2 ** 31)
    squares = []
    for at in range(0, len(pcm) - block + 1, step):
        r = audioop.rms(pcm[at:at + block], 4) / full
        squares.append(r * r)

    def lufs(z):
        return -0.691 + 10 * math.log10(z) + MEASURE_DROP_DB if z > 0 else -120.0

    kept = [z for z in squares if lufs(z) > -70]
    if not kept:
        return -120.0, peak
    relative = lufs(sum(kept) / len(kept)) - 10
    kept = [z for z in kept if lufs(z) > relative]
    return lufs(sum(kept) / len(kept)), peak


def to_loudness(src, dst, target):
    """`src` at `target` LUFS; where the gain would take its peak past -1 dBFS, a limiter holds
    it there and what that takes away is made up once."""
    lufs, peak = measure(src)
    if lufs <= -60:  # silence: nothing to even out
        shutil.copyfile(src, dst)
        return
    gain = target - lufs
    for _ in range(2):
        if peak + gain <= PEAK_CEILING_DB:
            run(['sox', src, dst, 'gain', '%.3f' % gain])
            return  # a plain gain moves the loudness by exactly as much
        ceiling = 10 ** (PEAK_CEILING_DB / 20)
        run(['ffmpeg', '-nostdin', '-loglevel', 'error', '-y', '-threads', '1', '-i', src, '-af',
             'volume=%.3fdB,alimiter=limit=%.4f:attack=1:release=40:level=disabled' % (gain, ceiling),
             '-fflags', '+bitexact', '-flags:a', '+bitexact', '-c:a', 'pcm_s16le', dst])
        got, _ = measure(dst)
        if abs(got - target) <= 0.2:
            return
        gain += target - got


def encode_at_loudness(wav, out, kind, tmp, encoder):
    """Evens `wav` out to its kind's loudness and encodes it with `encoder(wav, out)`. The
    encoder's low-pass takes some loudness from bright sounds: the file as encoded is measured
    and, when it is off by more than 0.3 LU, made once more with the difference made up."""
    target = LOUDNESS[kind]
    lv = os.path.join(tmp, 'loud.wav')
    aim = target
    for attempt in range(2):
        to_loudness(wav, lv, aim)
        encoder(lv, out)
        got, _ = measure(out)
        if attempt == 1 or got <= -60 or abs(got - target) <= 0.3:
            break
        aim += target - got
    return lv


def encode(wav, out, kbps='40'):
    if out.endswith('.m4a'):
        # bitexact: no encoder version or creation time in the file, only the sound
        run(['ffmpeg', '-nostdin', '-loglevel', 'error', '-y', '-i', wav, '-map_metadata', '-1',
             '-fflags', '+bitexact', '-flags:a', '+bitexact', '-c:a', 'aac', '-b:a', '48k', out])
    else:
        run(['lame', '--quiet', '--noreplaygain', '-m', 'm', '-b', kbps, '--resample', '22.05', wav, out])


def sparkle(tmp, n):
    notes = [[1760, 2217, 2637, 3520], [2093, 2637, 3136], [1568, 1976, 2349, 3136], [2349, 2960, 3520],
             [1318, 1661, 1976, 2637], [2637, 3136, 3951], [1175, 1568, 1976, 2349, 2960], [2093, 2793, 3520, 4186]]
    seq = notes[n % len(notes)]
    parts = []
    for i, f in enumerate(seq):
        p = os.path.join(tmp, 'sp%d.wav' % i)
        sox(p, ['synth', '0.09', 'sine', str(f), 'sine', str(f * 2), 'remix', '-', 'fade', '0', '0.09', '0.08',
                'vol', str(0.5 - 0.05 * i)])
        parts.append(p)
    j = os.path.join(tmp, 'spj.wav')
    join(parts, j)
    o = os.path.join(tmp, 'sp.wav')
    run(['sox', j, o, 'pad', '0', '0.5', 'echo', '0.8', '0.7', '60', '0.4', '120', '0.25', 'reverb', '30'])
    return o


def fanfare(tmp):
    parts = []
    for i, (f, d) in enumerate(((523, 0.12), (659, 0.12), (784, 0.12), (1047, 0.45))):
        p = os.path.join(tmp, 'fa%d.wav' % i)
        sox(p, ['synth', str(d), 'triangle', str(f), 'triangle', str(f * 1.5), 'remix', '-', 'fade', '0.005', str(d), str(d * 0.5)])
        parts.append(p)
    j = os.path.join(tmp, 'faj.wav')
    join(parts, j)
    s = sparkle(tmp, 7)
    o = os.path.join(tmp, 'fa.wav')
    run(['sox', '-m', j, s, o, 'reverb', '25'])
    return o


def loop(tmp, kind):
    chains = {
        'shower': ['synth', '3.2', 'whitenoise', 'highpass', '1500', 'lowpass', '7000', 'tremolo', '11', '15', 'vol', '0.6'],
        'blower': ['synth', '3.2', 'brownnoise', 'synth', '3.2', 'sine', 'amod', '180', 'highpass', '200', 'lowpass', '2500', 'vol', '0.8'],
        'tap': ['synth', '3.2', 'pinknoise', 'bandpass', '1500', '0.7q', 'tremolo', '17', '25'],
        'sea': ['synth', '6.4', 'brownnoise', 'lowpass', '900', 'tremolo', '0.3125', '70'],
    }
    raw = os.path.join(tmp, 'lr.wav')
    sox(raw, chains[kind])
    # cross-fade the tail into the head so the loop joins without a click
    o = os.path.join(tmp, 'lo.wav')
    run(['sox', raw, o, 'fade', 'q', '0.05', '-0', '0.05'])
    return o


def piece(tmp, name, i, chain):
    p = os.path.join(tmp, '%s%d.wav' % (name, i))
    sox(p, chain)
    return p


def special(tmp, kind):
    if kind == 'drops' or kind == 'drop':
        n = 3 if kind == 'drops' else 1
        parts = [piece(tmp, 'dr', i, ['synth', '0.12', 'sine', '%d:%d' % (1400 - 150 * i, 500 - 40 * i), 'fade', '0', '0.12', '0.1'])
                 for i in range(n)]
        parts += [piece(tmp, 'drs', 0, ['synth', '0.1', 'sine', '100', 'vol', '0'])]
        o = os.path.join(tmp, 'd.wav')
        join(parts, o)
        return o
    if kind == 'gurgle':
        o = os.path.join(tmp, 'g.wav')
        sox(o, ['synth', '2.4', 'brownnoise', 'lowpass', '500', 'tremolo', '7', '85', 'fade', '0.2', '2.4', '0.8', 'vol', '1.6'])
        return o
    if kind == 'bird':
        parts = []
        for i, (a, b, d) in enumerate(((2500, 3800, 0.12), (3800, 2600, 0.1), (2800, 4200, 0.14), (4000, 3000, 0.1))):
            parts.append(piece(tmp, 'b', i, ['synth', str(d), 'sine', '%d:%d' % (a, b), 'fade', '0.01', str(d), '0.04', 'vol', '0.6']))
            parts.append(piece(tmp, 'bs', i, ['synth', '0.08', 'sine', '100', 'vol', '0']))
        parts.append(piece(tmp, 'bl', 0, ['synth', '0.9', 'sine', '100', 'vol', '0']))
        o = os.path.join(tmp, 'bird.wav')
        join(parts, o)
        return o
    if kind == 'pop':
        a = piece(tmp, 'p', 0, ['synth', '0.12', 'whitenoise', 'fade', '0', '0.12', '0.11', 'vol', '1.2'])
        b = piece(tmp, 'p', 1, ['synth', '0.15', 'sine', '180:60', 'fade', '0', '0.15', '0.12'])
        o = os.path.join(tmp, 'pop.wav')
        run(['sox', '-m', a, b, o])
        return o
    if kind == 'clink':
        parts = [piece(tmp, 'c', i, ['synth', '0.6', 'sine', '2400', 'sine', '3300', 'sine', '5100', 'remix', '-',
                                     'fade', '0', '0.6', '0.58', 'vol', '0.6']) for i in range(2)]
        gap = piece(tmp, 'cg', 0, ['synth', '0.05', 'sine', '100', 'vol', '0'])
        o = os.path.join(tmp, 'clink.wav')
        join([parts[0], gap, parts[1]], o)
        return o
    if kind == 'bugle':
        parts = [piece(tmp, 'bu', i, ['synth', str(d), 'square', str(f), 'lowpass', '2500', 'fade', '0.01', str(d), '0.03', 'vol', '0.5'])
                 for i, (f, d) in enumerate(((392, 0.14), (523, 0.14), (659, 0.14), (784, 0.35)))]
        o = os.path.join(tmp, 'bugle.wav')
        join(parts, o)
        return o
    if kind == 'clock':
        parts = []
        for i in range(4):
            parts.append(piece(tmp, 'ck', i, ['synth', '0.03', 'square', '2200' if i % 2 == 0 else '1700', 'fade', '0', '0.03', '0.025', 'vol', '0.5']))
            parts.append(piece(tmp, 'cs', i, ['synth', '0.47', 'sine', '100', 'vol', '0']))
        o = os.path.join(tmp, 'clock.wav')
        join(parts, o)
        return o
    if kind.startswith('crunch'):
        parts = []
        for i in range(5):
            parts.append(piece(tmp, 'cr', i, ['synth', '0.07', 'whitenoise', 'bandpass', '2600' if kind.endswith('1') else '1200', '1q',
                                              'fade', '0', '0.07', '0.06']))
            parts.append(piece(tmp, 'crs', i, ['synth', '0.13', 'sine', '100', 'vol', '0']))
        o = os.path.join(tmp, 'crunch.wav')
        join(parts, o)
        return o
    if kind == 'sip':
        o = os.path.join(tmp, 'sip.wav')
        sox(o, ['synth', '0.9', 'pinknoise', 'bandpass', '900', '2q', 'tremolo', '14', '90', 'fade', '0.1', '0.9', '0.3'])
        return o
    if kind.startswith('splash'):
        n = int(kind[-1])
        o = os.path.join(tmp, 'splash.wav')
        sox(o, ['synth', str(0.5 + 0.2 * n), 'brownnoise', 'synth', str(0.5 + 0.2 * n), 'whitenoise', 'mix',
                'lowpass', str(1500 + 400 * n), 'fade', '0', str(0.5 + 0.2 * n), str(0.4 + 0.2 * n), 'vol', '1.2'])
        return o
    if kind == 'shimmer':
        a = sparkle(tmp, 2)
        b = sparkle(tmp, 5)
        o = os.path.join(tmp, 'sh.wav')
        run(['sox', a, b, a, o])
        return o
    if kind == 'dance':
        return music(tmp, bars=4, tempo=132, seed=2)
    raise ValueError(kind)


def fx_job(out, file):
    name = file
    with tempfile.TemporaryDirectory() as tmp:
        fx = FX[name]
        if isinstance(fx, str):
            if fx.startswith('sparkle:'):
                wav = sparkle(tmp, int(fx[8:]))
            elif fx == 'fanfare':
                wav = fanfare(tmp)
            elif fx.startswith('loop:'):
                wav = loop(tmp, fx[5:])
            else:
                wav = special(tmp, fx)
        else:
            parts = []
            for i, chain in enumerate(fx):
                if isinstance(chain, str):
                    parts.append(special(tmp, chain))
                else:
                    parts.append(piece(tmp, 'x', i, chain))
            wav = os.path.join(tmp, 'j.wav')
            join(parts, wav)
        ev = os.path.join(tmp, 'even.wav')
        even_out(wav, ev, '-3')
        loud = 'music' if name in MUSIC_EFFECTS else 'effect'
        encode_at_loudness(ev, os.path.join(out, name), loud, tmp, lambda w, o: encode(w, o, '48'))
    return {name: {'kind': 'sound', 'loudness': loud}}


def voice_job(out, file, text):
    name = file
    with tempfile.TemporaryDirectory() as tmp:
        raw = os.path.join(tmp, 'raw.wav')
        run(['espeak-ng'] + VOICE + ['-w', raw, text])
        ev = os.path.join(tmp, 'even.wav')
        even_out(raw, ev)
        encode_at_loudness(ev, os.path.join(out, name), 'voice', tmp, lambda w, o: encode(w, o, '40'))
    return {name: {'kind': 'voice', 'text': text, 'loudness': 'voice'}}


# --- music -----------------------------------------------------------------------------------
NOTE = {'C': 0, 'D': 2, 'E': 4, 'F': 5, 'G': 7, 'A': 9, 'B': 11}


def freq(n):
    name, octv = n[:-1], int(n[-1])
    semis = NOTE[name[0]] + (1 if '#' in name else 0) + 12 * (octv - 4) - 9
    return 440.0 * 2 ** (semis / 12.0)


def music(tmp, bars=16, tempo=120, seed=1):
    """A cheerful loop: I-V-vi-IV in C, bouncy bass, soft chords and a skipping melody. The
    length is a whole number of bars and nothing rings past the end, so it loops cleanly."""
    beat = 60.0 / tempo
    prog = [('C3', ['C4', 'E4', 'G4']), ('G2', ['B3', 'D4', 'G4']), ('A2', ['C4', 'E4', 'A4']), ('F2', ['C4', 'F4', 'A4'])]
    melody = [['E5', 'G5', 'A5', 'G5', 'E5', 'D5', 'C5', 'D5'], ['D5', 'B4', 'D5', 'G5', 'F5', 'D5', 'B4', 'D5'],
              ['C5', 'E5', 'A5', 'G5', 'E5', 'C5', 'E5', 'A4'], ['A4', 'C5', 'F5', 'E5', 'C5', 'A4', 'C5', 'G5']]
    if seed == 2:
        melody = [m[::-1] for m in melody]
    bar_files = []
    for b in range(bars):
        bass, chord = prog[b % 4]
        mel = melody[b % 4] if (b // 4) % 2 == 0 else melody[(b + 2) % 4]
        layers = []
        # bass: root on beats 1 and 3, fifth on 2 and 4
        seq = []
        for i in range(4):
            f = freq(bass) * (1.5 if i % 2 else 1.0)
            p = os.path.join(tmp, 'bs%d_%d.wav' % (b, i))
            sox(p, ['synth', '%.4f' % beat, 'pluck', '%.2f' % f, 'fade', '0', '%.4f' % beat, '%.4f' % (beat * 0.3), 'vol', '0.8'])
            seq.append(p)
        bl = os.path.join(tmp, 'bass%d.wav' % b)
        join(seq, bl)
        layers.append(bl)
        ch = os.path.join(tmp, 'ch%d.wav' % b)
        args = ['synth', '%.4f' % (beat * 4)]
        for n in chord:
            args += ['triangle', '%.2f' % freq(n)]
        sox(ch, args + ['remix', '-', 'tremolo', '%.3f' % (2 / beat), '30', 'fade', '0.02', '%.4f' % (beat * 4), '0.05', 'vol', '0.22'])
        layers.append(ch)
        seq = []
        for i, n in enumerate(mel):
            p = os.path.join(tmp, 'me%d_%d.wav' % (b, i))
            sox(p, ['synth', '%.4f' % (beat / 2), 'sine', '%.2f' % freq(n), 'sine', '%.2f' % (freq(n) * 2), 'remix', '-',
                    'fade', '0.005', '%.4f' % (beat / 2), '%.4f' % (beat * 0.25), 'vol', '0.35'])
            seq.append(p)
        ml = os.path.join(tmp, 'mel%d.wav' % b)
        join(seq, ml)
        layers.append(ml)
        seq = []
        for i in range(8):
            p = os.path.join(tmp, 'hh%d_%d.wav' % (b, i))
            sox(p, ['synth', '%.4f' % (beat / 2), 'whitenoise', 'highpass', '6000', 'fade', '0', '%.4f' % (beat / 2),
                    '%.4f' % (beat / 2 - 0.03), 'vol', '0.18' if i % 2 else '0.1'])
            seq.append(p)
        hl = os.path.join(tmp, 'hh%d.wav' % b)
        join(seq, hl)
        layers.append(hl)
        bf = os.path.join(tmp, 'bar%d.wav' % b)
        run(['sox', '-m'] + layers + [bf])
        bar_files.append(bf)
    o = os.path.join(tmp, 'song.wav')
    join(bar_files, o)
    return o


def music_job(out, file):
    name = file
    with tempfile.TemporaryDirectory() as tmp:
        wav = music(tmp, bars=16, tempo=120)
        ev = os.path.join(tmp, 'even.wav')
        run(['sox', wav, '-r', '44100', '-c', '1', '-b', '16', ev, 'norm', '-3'])
        lv = encode_at_loudness(ev, os.path.join(out, name), 'music', tmp, lambda w, o: run(
            ['lame', '--quiet', '--noreplaygain', '-m', 'm', '-b', '64', w, o]))
        dur = float(subprocess.run(['soxi', '-D', lv], capture_output=True, text=True).stdout.strip())
    return {name: {'kind': 'music', 'seconds': round(dur, 2), 'loop': True, 'loudness': 'music'}}


for _n in VOICE_LINES:
    _stem = _n[:-4]
    multi('voice:' + _n, 'voice', voice_job, [_n], file=_n, text=SAY.get(_stem, _stem.strip().capitalize() + '!'))
for _n in FX:
    multi('sound:' + _n, 'sound', fx_job, [_n], file=_n)
family('%d.sparcle for dangling light.mp3', (1, 2, 3))
family('4.sparcle for tub design %d.mp3', (1, 2, 3))
multi('music:music.mp3', 'music', music_job, ['music.mp3'], file='music.mp3')
