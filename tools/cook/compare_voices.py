#!/usr/bin/env python3
"""Compares two English narration voices on the same sentences: espeak-ng and Festival (HTS).

    compare_voices.py [--keep DIR]

For each voice it speaks every English description, then measures over the voiced frames the
harmonics-to-noise ratio (from the normalised autocorrelation at the pitch period, as Praat's
cross-correlation method does) and the pitch movement (spread and range of F0 in semitones),
plus the speaking rate in words a minute. The figures decide which voice the cook uses.
"""
import argparse
import subprocess
import sys
import tempfile
import wave
from pathlib import Path

import numpy as np

sys.path.insert(0, str(Path(__file__).resolve().parent))
from cooklib import narration, tables  # noqa: E402

FRAME_S = 0.04
HOP_S = 0.01
F0_MIN, F0_MAX = 75.0, 500.0
VOICED = 0.45  # normalised autocorrelation above which a frame counts as voiced


def read_wav(path):
    with wave.open(str(path)) as w:
        rate, data = w.getframerate(), w.readframes(w.getnframes())
        samples = np.frombuffer(data, dtype=np.int16).astype(np.float64) / 32768.0
        if w.getnchannels() > 1:
            samples = samples.reshape(-1, w.getnchannels()).mean(axis=1)
    return samples, rate


def frames(samples, rate):
    size, hop = int(FRAME_S * rate), int(HOP_S * rate)
    window = np.hanning(size)
    for start in range(0, len(samples) - size, hop):
        yield samples[start:start + size] * window, window


def autocorrelation(x):
    spectrum = np.fft.rfft(x, 2 * len(x))
    r = np.fft.irfft(spectrum * np.conj(spectrum))[:len(x)]
    return r / r[0] if r[0] > 0 else r


def measure(samples, rate):
    """(HNR dB, F0 spread in semitones, F0 5-95 % range in semitones) over voiced frames."""
    lo, hi = int(rate / F0_MAX), int(rate / F0_MIN)
    loudest = np.max(np.abs(samples))
    hnrs, f0s = [], []
    window_r = None
    for frame, window in frames(samples, rate):
        if np.max(np.abs(frame)) < 0.05 * loudest:
            continue
        if window_r is None:
            window_r = autocorrelation(window)
        r = autocorrelation(frame) / np.maximum(window_r, 1e-9)
        lag = lo + int(np.argmax(r[lo:hi]))
        peak = min(r[lag], 0.9999)
        if peak < VOICED:
            continue
        hnrs.append(10 * np.log10(peak / (1 - peak)))
        f0s.append(rate / lag)
    semitones = 12 * np.log2(np.array(f0s) / np.median(f0s))
    return (float(np.median(hnrs)), float(np.std(semitones)),
            float(np.percentile(semitones, 95) - np.percentile(semitones, 5)), len(f0s))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--content", type=Path,
                        default=Path(__file__).resolve().parents[2] / "content")
    parser.add_argument("--keep", type=Path, help="keep the spoken clips in this folder")
    args = parser.parse_args()
    content = tables.Tables(args.content)
    texts = [content.descriptions["english"][i] for i in sorted(content.descriptions["english"])]
    work = args.keep or Path(tempfile.mkdtemp())
    work.mkdir(parents=True, exist_ok=True)
    print(f"{'voice':<22}{'HNR dB':>8}{'F0 sd st':>10}{'F0 range st':>13}{'wpm':>6}")
    for name, voice in narration.ENGLISH_CANDIDATES.items():
        hnr, spread, span, seconds, words = [], [], [], 0.0, 0
        for i, text in enumerate(texts):
            out = work / f"{name}{i}.wav"
            narration.speak(voice, text, out, "details_gap")
            samples, rate = read_wav(out)
            h, s, r, _ = measure(samples, rate)
            hnr.append(h), spread.append(s), span.append(r)
            seconds += len(samples) / rate
            words += len(text.split())
        print(f"{name:<22}{np.mean(hnr):8.1f}{np.mean(spread):10.2f}{np.mean(span):13.2f}"
              f"{60 * words / seconds:6.0f}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
