#!/usr/bin/env python3
"""Prints what the cooked clips measure: loudness, peak, DC offset and energy above 250 Hz.

    measure_clips.py COOKED_DIR

One line per sound effect (its loudness full band and after the 250 Hz high-pass the cook
levels it by, as a tablet's speaker plays it), then the spread of the effects and of the
narration, and the longest silence inside a spoken name. The figures
come from the same libebur128 measurement the cook levels with; the content checks in
tests/content hold the limits.
"""
import sys
from pathlib import Path

import numpy as np

sys.path.insert(0, str(Path(__file__).resolve().parent))
from cooklib import audio, effects  # noqa: E402

RATE = 44100
SPEAKER_EDGE_HZ = 250.0
# A gap inside a word: 5 ms frames this far below the word's loudest frame.
GAP_BELOW_DB = -30.0
GAP_FRAME_S = 0.005


def measure(path):
    values = audio.samples(path, RATE)
    x = np.asarray(values, dtype=float)
    power = np.abs(np.fft.rfft(x)) ** 2
    above = power[np.fft.rfftfreq(len(x), 1 / RATE) > SPEAKER_EDGE_HZ].sum() / power.sum()
    peak = 20 * np.log10(np.max(np.abs(x)))
    heard = audio.heard_loudness(path, RATE, effects.SPEAKER_HIGHPASS)
    return audio.loudness(values, RATE), heard, peak, x.mean(), above


def longest_gap(path):
    """The longest run of quiet frames between a word's first and last sound, in seconds."""
    x = np.asarray(audio.samples(path, RATE), dtype=float)
    hop = int(GAP_FRAME_S * RATE)
    rms = np.sqrt([np.mean(x[i:i + hop] ** 2) for i in range(0, len(x) - hop, hop)])
    db = 20 * np.log10(np.maximum(rms, 1e-9) / max(rms.max(), 1e-9))
    loud = np.flatnonzero(db > GAP_BELOW_DB)
    run = best = 0
    for value in db[loud[0]:loud[-1] + 1] if len(loud) else []:
        run = run + 1 if value <= GAP_BELOW_DB else 0
        best = max(best, run)
    return best * GAP_FRAME_S


def main():
    if len(sys.argv) != 2 or not (Path(sys.argv[1]) / "Sounds").is_dir():
        print(__doc__.strip().splitlines()[2].strip(), file=sys.stderr)
        return 2
    sounds = Path(sys.argv[1]) / "Sounds"
    heard_levels, narration, gaps = [], [], []
    print(f"{'effect':<36}{'LUFS':>8}{'>250 LUFS':>10}{'peak dB':>9}{'DC':>10}{'>250 Hz':>9}")
    for clip in sorted(sounds.rglob("*.*")):
        name = str(clip.relative_to(sounds.parent))
        if clip.suffix == ".wav":
            lufs, heard, peak, dc, above = measure(clip)
            heard_levels.append(heard)
            print(f"{name:<36}{lufs:8.2f}{heard:10.2f}{peak:9.1f}{dc:10.5f}{above:9.2f}")
        elif clip.suffix == ".ogg":
            narration.append(audio.levels(clip, RATE)[0])
            if "WordsAudio" in name:
                gaps.append((longest_gap(clip), name))
    for label, levels in (("effects after the 250 Hz high-pass", heard_levels),
                          ("narration", narration)):
        if levels:
            print(f"{label}: {len(levels)} clips, {min(levels):.2f} to {max(levels):.2f} LUFS")
    if gaps:
        print("longest silence inside a name: {:.0f} ms ({})".format(1000 * max(gaps)[0],
                                                                      max(gaps)[1]))
    return 0


if __name__ == "__main__":
    sys.exit(main())
