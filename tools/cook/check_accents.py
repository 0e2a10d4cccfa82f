#!/usr/bin/env python3
"""Checks that every Japanese name and character is spoken with its table's pitch accent.

    check_accents.py [--content DIR] [--cache DIR]

Each reading of content/tables/readings.tsv is spoken as the cook speaks it (Open JTalk, the
voices table's speed and pitch shift, the table's accent), and the pitch the voice draws is
measured mora by mora (the median of the mora's voiced frames, where its phones lie). A word
follows its accent where the pitch rises after a low first mora (the first mora is below the
highest of the high ones) and falls after the accent's mora (that mora is above every mora
after it). One line per reading, tab-separated: "ok" or "wrong", the text, its accent, the
per-mora pitch in Hz ("-" for a mora with no voice, as a devoiced one) and its phones; then the median pitch, its
5-95 % range in semitones and the speaking rate. Exit status 1 if any reading is wrong, 2 if
the tables or the voice cannot be had.
"""
import argparse
import math
import statistics
import sys
import tempfile
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from cooklib import contrib_voice, narration, open_jtalk, tables  # noqa: E402

# Phones that end a mora: the vowels (capital: devoiced), the moraic nasal, the glottal stop.
MORA_ENDS = set("aiueoAIUEON") | {"cl"}


def mora_pitches(speech):
    """The median generated pitch of each mora in Hz, None for a mora with no voiced frame."""
    found, voiced, at = [], [], 0
    for phone, frames in zip(speech.phones, speech.frames):
        values = speech.log_f0[at:at + frames]
        at += frames
        if phone == open_jtalk.SILENCE:
            continue
        voiced += [math.exp(v) for v in values if v > -1.0e9]
        if phone in MORA_ENDS:
            found.append(statistics.median(voiced) if voiced else None)
            voiced = []
    return found


def follows(pitches, accent):
    """Whether the pitch rises and falls where the accent pattern does (see the module)."""
    count = len(pitches)
    high = [(i > 0 if accent != 1 else i == 0) and (accent == 0 or i < accent)
            for i in range(count)]
    highs = [p for p, h in zip(pitches, high) if h and p]
    if not high[0] and pitches[0] and highs and not pitches[0] < max(highs):
        return False
    if accent and accent < count and pitches[accent - 1]:
        later = [p for p in pitches[accent:] if p]
        if later and not pitches[accent - 1] > max(later):
            return False
    return True


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--content", type=Path,
                        default=Path(__file__).resolve().parents[2] / "content")
    parser.add_argument("--cache", type=Path, default=contrib_voice.default_cache())
    args = parser.parse_args()
    try:
        content = tables.Tables(args.content)
        voice = content.voices["japanese"]
        voice_file = contrib_voice.voice(args.cache)
    except (tables.TableError, contrib_voice.VoiceMissing, OSError) as error:
        print(f"check_accents: {error}", file=sys.stderr)
        return 2
    wrong, every_f0, seconds, morae = 0, [], 0.0, 0
    with tempfile.TemporaryDirectory() as folder:
        for text, kana in content.readings.items():
            accent, count = content.accents[text], narration.morae(kana)
            found = open_jtalk.with_accent(open_jtalk.labels(kana, voice_file), count, accent)
            speech = open_jtalk.synthesize(found, voice_file, float(voice["rate"]),
                                           float(voice["pitch"]), Path(folder) / "word.wav",
                                           count)
            pitches = mora_pitches(speech)
            good = len(pitches) == count and follows(pitches, accent)
            wrong += not good
            every_f0 += speech.voiced_f0()
            seconds += speech.speech_seconds()
            morae += count
            shown = " ".join(f"{p:.0f}" if p else "-" for p in pitches)
            phones = " ".join(p for p in speech.phones if p != open_jtalk.SILENCE)
            print(f"{'ok' if good else 'wrong'}\t{text}\t{accent}\t{shown}\t{phones}")
    semitones = sorted(12 * math.log2(f / statistics.median(every_f0)) for f in every_f0)
    span = semitones[int(0.95 * len(semitones))] - semitones[int(0.05 * len(semitones))]
    print(f"pitch median {statistics.median(every_f0):.0f} Hz, 5-95 % range {span:.1f} semitones,"
          f" {morae / seconds:.2f} morae a second")
    return 1 if wrong else 0


if __name__ == "__main__":
    sys.exit(main())
