#!/usr/bin/env python3
"""Prints what the cooked clips measure: loudness, peak, DC offset and energy above 250 Hz.

    measure_clips.py COOKED_DIR

One line per sound effect, then the spread of the effects and of the narration. The figures
come from the same libebur128 measurement the cook levels with; the content checks in
tests/content hold the limits.
"""
import sys
from pathlib import Path

import numpy as np

sys.path.insert(0, str(Path(__file__).resolve().parent))
from cooklib import audio  # noqa: E402

RATE = 44100
SPEAKER_EDGE_HZ = 250.0


def measure(path):
    values = audio.samples(path, RATE)
    x = np.asarray(values, dtype=float)
    power = np.abs(np.fft.rfft(x)) ** 2
    above = power[np.fft.rfftfreq(len(x), 1 / RATE) > SPEAKER_EDGE_HZ].sum() / power.sum()
    peak = 20 * np.log10(np.max(np.abs(x)))
    return audio.loudness(values, RATE), peak, x.mean(), above


def main():
    if len(sys.argv) != 2 or not (Path(sys.argv[1]) / "Sounds").is_dir():
        print(__doc__.strip().splitlines()[2].strip(), file=sys.stderr)
        return 2
    sounds = Path(sys.argv[1]) / "Sounds"
    effects, narration = [], []
    print(f"{'effect':<36}{'LUFS':>8}{'peak dB':>9}{'DC':>10}{'>250 Hz':>9}")
    for clip in sorted(sounds.rglob("*.*")):
        name = str(clip.relative_to(sounds.parent))
        if clip.suffix == ".wav":
            lufs, peak, dc, above = measure(clip)
            effects.append(lufs)
            print(f"{name:<36}{lufs:8.2f}{peak:9.1f}{dc:10.5f}{above:9.2f}")
        elif clip.suffix == ".ogg":
            narration.append(measure(clip)[0])
    for label, levels in (("effects", effects), ("narration", narration)):
        if levels:
            print(f"{label}: {len(levels)} clips, {min(levels):.2f} to {max(levels):.2f} LUFS")
    return 0


if __name__ == "__main__":
    sys.exit(main())
