"""Sources that sox's synth cannot make, for effect layers: a cartoon voice and a piano note.

A layer whose chain starts with one of these names makes its sound here, then runs the rest of
its chain through sox like any other layer:

    voice DURATION PITCHES [VIBRATO_HZ VIBRATO_SEMITONES]
        a glottal buzz whose pitch glides smoothly through PITCHES (Hz, comma separated, spread
        evenly over the duration), with vibrato and a little jitter, so vowel filters after it
        sound like a voice rather than a kazoo's steady drone;
    piano DURATION FREQUENCY
        a struck string: eight slightly stretched partials, the upper ones decaying faster,
        a soft hammer attack and a short felt thump.

Both are deterministic (a fixed random seed per layer), so a cook makes the same bytes again.
"""
import numpy as np

RATE = 44100
VOICE_TOP_HZ = 5000.0


def _contour(points, n):
    """Pitch in Hz at each of n samples, gliding through the points with cosine easing."""
    points = np.asarray(points, dtype=float)
    if len(points) == 1:
        return np.full(n, points[0])
    position = np.linspace(0, len(points) - 1, n)
    index = np.minimum(position.astype(int), len(points) - 2)
    ease = (1 - np.cos(np.pi * (position - index))) / 2
    low, high = np.log(points[index]), np.log(points[index + 1])
    return np.exp(low + (high - low) * ease)


def voice(duration, pitches, vibrato_hz=5.5, vibrato_semitones=0.35, seed=1):
    n = int(float(duration) * RATE)
    t = np.arange(n) / RATE
    rng = np.random.default_rng(seed)
    f0 = _contour([float(p) for p in str(pitches).split(",")], n)
    wobble = float(vibrato_semitones) * np.sin(2 * np.pi * float(vibrato_hz) * t)
    jitter = np.convolve(rng.normal(0, 0.08, n), np.ones(400) / 400, mode="same")
    f0 = f0 * 2 ** ((wobble + jitter) / 12)
    phase = 2 * np.pi * np.cumsum(f0) / RATE
    out = np.zeros(n)
    # Harmonics fall off at 12 dB an octave, like a glottal pulse; none above VOICE_TOP_HZ.
    for k in range(1, int(VOICE_TOP_HZ / f0.min()) + 1):
        audible = (k * f0 < VOICE_TOP_HZ).astype(float)
        out += audible * np.sin(k * phase) / k ** 1.6
    breath = rng.normal(0, 0.02, n)
    return out + breath


def piano(duration, frequency, seed=1):
    n = int(float(duration) * RATE)
    t = np.arange(n) / RATE
    f = float(frequency)
    stiffness = 0.0004
    out = np.zeros(n)
    for k in range(1, 9):
        fk = k * f * np.sqrt(1 + stiffness * k * k)
        if fk > RATE / 2.2:
            break
        level = 10 ** (-(k - 1) * 4.5 / 20) / (1 + 0.15 * (k - 1))
        decay = 0.9 / (1 + 0.6 * (k - 1))   # seconds to fall by 1/e: upper partials die first
        beat = 1 + 0.08 * np.cos(2 * np.pi * 0.7 * k * t)   # the two strings of a note beat
        out += level * beat * np.exp(-t / decay) * np.sin(2 * np.pi * fk * t)
    attack = np.minimum(t / 0.006, 1.0)
    out *= (1 - np.cos(np.pi * attack)) / 2
    rng = np.random.default_rng(seed)
    thump_len = int(0.02 * RATE)
    thump = rng.normal(0, 1, thump_len) * np.exp(-np.arange(thump_len) / (0.004 * RATE))
    thump = np.convolve(thump, np.ones(12) / 12, mode="same")
    out[:thump_len] += 0.05 * thump
    return out


GENERATORS = {"voice": voice, "piano": piano}
# How many numbers each source takes: (at least, at most).
ARGUMENTS = {"voice": (2, 4), "piano": (2, 2)}


def write(name, args, path, seed):
    """Writes the source `name` with its arguments as raw 32-bit floats for sox to read."""
    samples = GENERATORS[name](*args, seed=seed)
    peak = np.max(np.abs(samples)) or 1.0
    (samples / peak * 0.5).astype("<f4").tofile(path)
