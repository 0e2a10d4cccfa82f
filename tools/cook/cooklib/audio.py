"""Finishing every clip the same way, effect or voice: trimmed, faded, one loudness.

The loudness of a clip is the RMS level of all its samples, in dB below full scale. Every clip
is brought to TARGET_RMS_DB; when that would push its peaks past PEAK_CEILING_DB a limiter
holds them, and further passes correct the level the limiter took away.
"""
import re
import subprocess
from pathlib import Path

TARGET_RMS_DB = -20.0
PEAK_CEILING_DB = -1.0
TRIM_THRESHOLD = "-48d"
FADE_IN_S = 0.004
FADE_OUT_S = 0.025
TAIL_PAD_S = 0.04


def sox(*args):
    result = subprocess.run(["sox", *map(str, args)], capture_output=True, text=True)
    if result.returncode != 0:
        raise RuntimeError(f"sox {' '.join(map(str, args))}: {result.stderr.strip()}")
    return result.stderr


def levels(path):
    """(RMS dB, peak dB, length in seconds) of a clip, as sox measures them."""
    text = sox(path, "-n", "stats")

    def value(label):
        match = re.search(rf"^{label}\s+(-?[\d.]+|-inf)", text, re.MULTILINE)
        if not match:
            raise RuntimeError(f"sox stats of {path} gave no '{label}'")
        return float(match.group(1))

    return value("RMS lev dB"), value("Pk lev dB"), value("Length s")


def _level(clip, tmp):
    """Brings the clip to TARGET_RMS_DB, limiting peaks that would pass PEAK_CEILING_DB."""
    for attempt in range(4):
        rms, peak, _ = levels(clip)
        gain = TARGET_RMS_DB - rms
        if abs(gain) < 0.2 and peak <= PEAK_CEILING_DB:
            break
        levelled = tmp / f"level{attempt}.wav"
        if peak + gain <= PEAK_CEILING_DB:
            sox(clip, levelled, "gain", f"{gain:.2f}")
        else:
            limit = PEAK_CEILING_DB - gain
            knee = f"3:-90,-90,{limit - 9:.2f},{limit - 9:.2f},0,{limit:.2f}"
            sox(clip, levelled, "compand", "0.001,0.08", knee, 0, -90, 0.002,
                "gain", f"{gain:.2f}")
        clip = levelled
    return clip


def finish(raw, out, tmp, rate, extra_effects=()):
    """Trims both ends, fades the edges, sets the loudness and writes `out` (.wav or .ogg)."""
    tmp = Path(tmp)
    trimmed = tmp / "trimmed.wav"
    sox(raw, "-r", rate, "-c", 1, "-b", 16, trimmed, *extra_effects,
        "silence", 1, "0.005", TRIM_THRESHOLD, "reverse",
        "silence", 1, "0.005", TRIM_THRESHOLD, "reverse")
    rms, peak, length = levels(trimmed)
    if length < 0.05 or rms == float("-inf"):
        raise RuntimeError(f"{raw}: nothing left after trimming")
    faded = tmp / "faded.wav"
    sox(trimmed, faded, "fade", "q", FADE_IN_S, "-0", FADE_OUT_S)
    level = _level(faded, tmp)
    quality = ["-C", "3"] if Path(out).suffix == ".ogg" else ["-b", 16]
    sox(level, *quality, out, "pad", 0, TAIL_PAD_S)
