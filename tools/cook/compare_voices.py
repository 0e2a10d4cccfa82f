#!/usr/bin/env python3
"""Compares English narration voices on the same texts, the voices table's among them.

    compare_voices.py [--keep DIR]

For each voice it speaks every English description, name and letter and finishes each clip as
the cook does. Over the descriptions' voiced frames it measures the harmonics-to-noise ratio
(from the normalised autocorrelation at the pitch period, as Praat's cross-correlation method
does), the pitch movement (spread and range of F0 in semitones) and the speaking rate in words
a minute. Then a speech recogniser nobody here wrote, Debian's pocketsphinx with its US-English
model (apt-get install pocketsphinx pocketsphinx-en-us; the build does not need it), hears the
clips: the descriptions with its free language model (word error rate, and how many times of
the texts' "planet" it heard), the names and the letters each with a grammar of only the
names or only the letters (how many it heard right). The figures decide which voice and speed
the cook uses.
"""
import argparse
import re
import subprocess
import sys
import tempfile
import wave
from pathlib import Path

import numpy as np

sys.path.insert(0, str(Path(__file__).resolve().parent))
from cooklib import audio, narration, tables  # noqa: E402

FRAME_S = 0.04
HOP_S = 0.01
F0_MIN, F0_MAX = 75.0, 500.0
VOICED = 0.45  # normalised autocorrelation above which a frame counts as voiced
# Debian's pocketsphinx-en-us: the acoustic model, its dictionary and its free language model.
SPHINX_MODEL = Path("/usr/share/pocketsphinx/model/en-us")
SPHINX_RATE = 16000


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


def pitch_track(samples, rate):
    """(harmonics-to-noise ratio dB, F0 Hz) of every voiced frame."""
    lo, hi = int(rate / F0_MAX), int(rate / F0_MIN)
    loudest = np.max(np.abs(samples))
    found, window_r = [], None
    for frame, window in frames(samples, rate):
        if np.max(np.abs(frame)) < 0.05 * loudest:
            continue
        if window_r is None:
            window_r = autocorrelation(window)
        r = autocorrelation(frame) / np.maximum(window_r, 1e-9)
        lag = lo + int(np.argmax(r[lo:hi]))
        peak = min(r[lag], 0.9999)
        if peak >= VOICED:
            found.append((10 * np.log10(peak / (1 - peak)), rate / lag))
    return found


def measure(samples, rate):
    """(HNR dB, F0 spread in semitones, F0 5-95 % range in semitones) over voiced frames."""
    track = pitch_track(samples, rate)
    f0s = np.array([f0 for _, f0 in track])
    semitones = 12 * np.log2(f0s / np.median(f0s))
    return (float(np.median([h for h, _ in track])), float(np.std(semitones)),
            float(np.percentile(semitones, 95) - np.percentile(semitones, 5)))


def candidates(content):
    """The English voice of the voices table, the same at other speeds, and espeak-ng's."""
    table = content.voices["english"]
    made = {f"table ({table['engine']} {table['rate']} wpm)": table}
    if table["engine"] == "festival":
        for wpm in ("105", f"{narration.FESTIVAL_OWN_WPM:.0f}"):
            if wpm != table["rate"]:
                made[f"festival {wpm} wpm"] = dict(table, rate=wpm)
    made["espeak-ng en+f5 125 wpm"] = {"engine": "espeak-ng", "voice": "en+f5", "rate": "125",
                                       "pitch": "60", "word_gap": "0", "details_gap": "3",
                                       "effects": table["effects"]}
    return made


def words(text):
    return re.findall(r"[a-z']+", text.lower().replace("\u2019", "'"))


def word_errors(reference, heard):
    """Word-level edit distance (substitutions, insertions, deletions)."""
    row = list(range(len(heard) + 1))
    for i, ref in enumerate(reference, start=1):
        previous, row[0] = row[0], i
        for j, hyp in enumerate(heard, start=1):
            previous, row[j] = row[j], min(row[j] + 1, row[j - 1] + 1,
                                           previous + (ref != hyp))
    return row[-1]


def recognise(clips, folder, grammar=None):
    """pocketsphinx's US-English transcript of each clip (16 kHz copies in `folder`): with the
    free language model, or only the words of a JSGF `grammar`."""
    folder.mkdir(parents=True, exist_ok=True)
    for i, clip in enumerate(clips):
        audio.sox(clip, "-r", SPHINX_RATE, "-c", 1, "-b", 16, folder / f"{i}.wav")
    (folder / "clips.ctl").write_text("".join(f"{i}\n" for i in range(len(clips))))
    model = ["-hmm", str(SPHINX_MODEL / "en-us"), "-dict", str(SPHINX_MODEL / "cmudict-en-us.dict")]
    model += ["-jsgf", str(grammar)] if grammar else ["-lm", str(SPHINX_MODEL / "en-us.lm.bin")]
    subprocess.run(["pocketsphinx_batch", "-adcin", "yes", "-cepdir", str(folder), "-cepext",
                    ".wav", "-ctl", str(folder / "clips.ctl"), "-hyp", str(folder / "heard.txt"),
                    "-logfn", str(folder / "log.txt"), *model], check=True)
    heard = {}
    for line in (folder / "heard.txt").read_text().splitlines():
        match = re.match(r"^(.*?)\s*\((\d+)\s", line)
        if match:
            heard[int(match.group(2))] = match.group(1)
    return [heard.get(i, "") for i in range(len(clips))]


def finished(voice, text, work, name, gap_key):
    """`text` spoken in `voice` and finished as the cook finishes a clip."""
    raw, out = work / f"{name}-raw.wav", work / f"{name}.wav"
    narration.speak(voice, text, raw, gap_key)
    with tempfile.TemporaryDirectory() as tmp:
        audio.finish(raw, out, tmp, narration.RATE, extra_effects=voice["effects"].split(),
                     target=audio.NARRATION_LUFS, end=audio.SPEECH_END)
    return out


def grammar_file(path, choices):
    path.write_text("#JSGF V1.0;\ngrammar items;\npublic <item> = "
                    + " | ".join(sorted(set(choices))) + ";\n")
    return path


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
    english = content.small_names("english")
    letters = content.letters("english")
    print(f"{'voice':<26}{'HNR dB':>7}{'F0 sd st':>9}{'F0 range st':>12}{'wpm':>5}"
          f"{'WER %':>7}{'names':>7}{'letters':>8}{'planet':>7}")
    for label, voice in candidates(content).items():
        name = re.sub(r"[^a-z0-9]+", "-", label.lower())
        details = [finished(voice, text, work, f"{name}-d{i}", "details_gap")
                   for i, text in enumerate(texts)]
        hnr, spread, span, seconds = [], [], [], 0.0
        for clip in details:
            samples, rate = read_wav(clip)
            h, s, r = measure(samples, rate)
            hnr.append(h), spread.append(s), span.append(r)
            seconds += len(samples) / rate
        said = [words(text) for text in texts]
        heard = [words(t) for t in recognise(details, work / f"{name}-sphinx-d")]
        errors = sum(word_errors(r, h) for r, h in zip(said, heard))
        total = sum(len(r) for r in said)
        planet = sum(r.count("planet") for r in said)
        planet_heard = sum(min(r.count("planet"), h.count("planet")) for r, h in zip(said, heard))
        name_clips = [finished(voice, content.spoken_word("english", n), work, f"{name}-w{i}",
                               "word_gap") for i, n in enumerate(english)]
        letter_clips = [finished(voice, content.spoken_letter("english", ch), work,
                                 f"{name}-l{i}", "word_gap") for i, ch in enumerate(letters)]
        names_heard = recognise(name_clips, work / f"{name}-sphinx-w",
                                grammar_file(work / "names.gram", english))
        letters_heard = recognise(letter_clips, work / f"{name}-sphinx-l",
                                  grammar_file(work / "letters.gram", letters))
        names_right = sum(h == n for h, n in zip(names_heard, english))
        letters_right = sum(h == ch for h, ch in zip(letters_heard, letters))
        print(f"{label:<26}{np.mean(hnr):7.1f}{np.mean(spread):9.2f}{np.mean(span):12.2f}"
              f"{60 * total / seconds:5.0f}{100 * errors / total:7.1f}"
              f"{names_right:>4}/{len(english):<2}{letters_right:>5}/{len(letters):<2}"
              f"{planet_heard:>4}/{planet}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
