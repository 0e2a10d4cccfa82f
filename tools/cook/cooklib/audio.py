"""Finishing every clip the same way, effect or voice: trimmed, faded, padded, one loudness.

Loudness is integrated loudness after ITU-R BS.1770 (EBU R128), in LUFS, measured by
libebur128, so a clip's level follows what the ear hears rather than its plain RMS. A clip
shorter than the 400 ms gating block is measured as if played back to back until it fills one
block. The tail padding is added before levelling so the measured clip is the shipped clip.
When the gain would push peaks past PEAK_CEILING_DB a limiter holds them, and further passes
correct the level the limiter took away.
"""
import ctypes
import ctypes.util
import math
import subprocess
import tempfile
from array import array
from pathlib import Path

EFFECTS_LUFS = -20.0
NARRATION_LUFS = -20.0
LEVEL_TOLERANCE_LU = 0.3
PEAK_CEILING_DB = -1.0
TRIM_THRESHOLD = "-48d"
# Where a clip ends: sound that lasts this long above this level. Effects keep their soft
# reverb tails; narration ends where the voice does, not at a faint breath or click after it.
EFFECT_END = ("0.005", TRIM_THRESHOLD)
SPEECH_END = ("0.03", "-42d")
FADE_IN_S = 0.004
FADE_OUT_S = 0.025
TAIL_PAD_S = 0.04
GATING_BLOCK_S = 0.4
_MODE_I = 5  # EBUR128_MODE_I: momentary blocks plus the gated integration


def sox(*args):
    result = subprocess.run(["sox", *map(str, args)], capture_output=True, text=True)
    if result.returncode != 0:
        raise RuntimeError(f"sox {' '.join(map(str, args))}: {result.stderr.strip()}")
    return result.stderr


def _library():
    name = ctypes.util.find_library("ebur128") or "libebur128.so.1"
    try:
        lib = ctypes.CDLL(name)
    except OSError as error:
        raise RuntimeError(f"the cook needs libebur128 ({error}): "
                           "run scripts/bootstrap.sh --packages-only") from error
    lib.ebur128_init.restype = ctypes.c_void_p
    lib.ebur128_init.argtypes = [ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
    lib.ebur128_add_frames_float.argtypes = [ctypes.c_void_p, ctypes.POINTER(ctypes.c_float),
                                             ctypes.c_size_t]
    lib.ebur128_loudness_global.argtypes = [ctypes.c_void_p, ctypes.POINTER(ctypes.c_double)]
    lib.ebur128_destroy.argtypes = [ctypes.POINTER(ctypes.c_void_p)]
    return lib


_EBUR128 = None


def samples(path, rate):
    """Mono float samples of a clip at `rate`, decoded by sox."""
    raw = subprocess.run(["sox", str(path), "-t", "f32", "-r", str(rate), "-c", "1", "-"],
                         capture_output=True, check=True).stdout
    return array("f", raw)


def loudness(values, rate):
    """Integrated loudness of mono float samples in LUFS (-inf for silence)."""
    global _EBUR128
    if _EBUR128 is None:
        _EBUR128 = _library()
    block = int(GATING_BLOCK_S * rate)
    if 0 < len(values) < block:
        values = values * -(-block // len(values))
    state = ctypes.c_void_p(_EBUR128.ebur128_init(1, rate, _MODE_I))
    if not state:
        raise RuntimeError("libebur128 could not start a measurement")
    try:
        buffer = (ctypes.c_float * len(values)).from_buffer(values)
        _EBUR128.ebur128_add_frames_float(state, buffer, len(values))
        result = ctypes.c_double()
        _EBUR128.ebur128_loudness_global(state, ctypes.byref(result))
    finally:
        _EBUR128.ebur128_destroy(ctypes.byref(state))
    return result.value


def levels(path, rate):
    """(integrated loudness LUFS, peak dB, length in seconds) of a clip."""
    values = samples(path, rate)
    peak = max(map(abs, values), default=0.0)
    peak_db = 20 * math.log10(peak) if peak > 0 else -math.inf
    return loudness(values, rate), peak_db, len(values) / rate


def heard_loudness(path, rate, heard_through=()):
    """Integrated loudness of a clip as heard through sox effects (a speaker's high-pass)."""
    if not heard_through:
        return levels(path, rate)[0]
    # The filtered copy goes to a folder of its own: the clip may sit in the cooked content.
    with tempfile.TemporaryDirectory(prefix="heard-") as folder:
        filtered = Path(folder) / "heard.wav"
        sox(path, "-e", "floating-point", "-b", 32, filtered, *heard_through)
        return loudness(samples(filtered, rate), rate)


def _level(clip, tmp, rate, target, heard_through):
    """Brings the clip to `target` LUFS as heard through `heard_through`, limiting peaks that
    would pass PEAK_CEILING_DB."""
    for attempt in range(5):
        _, peak, _ = levels(clip, rate)
        lufs = heard_loudness(clip, rate, heard_through)
        gain = target - lufs
        if abs(gain) < LEVEL_TOLERANCE_LU and peak <= PEAK_CEILING_DB:
            break
        levelled = tmp / f"level{attempt}.wav"
        if peak + gain <= PEAK_CEILING_DB:
            sox(clip, "-e", "floating-point", "-b", 32, levelled, "gain", f"{gain:.2f}")
        else:
            limit = PEAK_CEILING_DB - gain
            knee = f"3:-90,-90,{limit - 9:.2f},{limit - 9:.2f},0,{limit:.2f}"
            sox(clip, "-e", "floating-point", "-b", 32, levelled, "compand", "0.001,0.08",
                knee, 0, -90, 0.002, "gain", f"{gain:.2f}")
        clip = levelled
    return clip


def finish(raw, out, tmp, rate, extra_effects=(), target=EFFECTS_LUFS, end=EFFECT_END,
           heard_through=()):
    """Trims both ends, fades the edges, pads the tail, sets the loudness (as heard through the
    sox effects `heard_through`, the clip itself unfiltered) and writes `out`."""
    tmp = Path(tmp)
    trimmed = tmp / "trimmed.wav"
    sox(raw, "-r", rate, "-c", 1, "-e", "floating-point", "-b", 32, trimmed, *extra_effects,
        "silence", 1, "0.005", TRIM_THRESHOLD, "reverse",
        "silence", 1, *end, "reverse")
    values = samples(trimmed, rate)
    if len(values) < 0.05 * rate or not any(values):
        raise RuntimeError(f"{raw}: nothing left after trimming")
    padded = tmp / "padded.wav"
    sox(trimmed, padded, "fade", "q", FADE_IN_S, "-0", FADE_OUT_S, "pad", 0, TAIL_PAD_S)
    level = _level(padded, tmp, rate, target, heard_through)
    quality = ["-C", "3"] if Path(out).suffix == ".ogg" else ["-b", 16]
    sox(level, *quality, out)
