"""Spoken names, letters and descriptions, made by espeak-ng from the content tables.

The file names follow the game's rule: folder + SafeFilePath(small-letter text) + the
language's audio suffix. The game's lookup folds case, so one clip serves both the small and
the capital form of a name or letter.
"""
import subprocess
from pathlib import Path

from . import audio
from .jobs import Job
from .tables import LANGUAGES, TableError, safe_file_path

EXTENSION = ".ogg"
RATE = 22050
WORDS = "Sounds/WordsAudio/"
LETTERS = "Sounds/LettersAudio/"
DETAILS = "Sounds/Details/"


def _speakable(text):
    """Typographic marks that espeak-ng reads oddly, replaced by what they mean when spoken."""
    return text.replace("\u2019", "'").replace("\u2013", ",").replace("!!", "!")


def _espeak(voice, text, raw, gap_key="word_gap"):
    args = ["espeak-ng", "-v", voice["voice"], "-s", voice["rate"], "-p", voice["pitch"],
            "-a", "120", "-g", voice[gap_key], "-w", str(raw), _speakable(text)]
    result = subprocess.run(args, capture_output=True, text=True)
    if result.returncode != 0:
        raise RuntimeError(f"{' '.join(args)}: {result.stderr.strip()}")


def _make(voice, text, gap_key):
    def action(out, tmp, ctx):
        raw = tmp / "raw.wav"
        _espeak(voice, text, raw, gap_key)
        audio.finish(raw, out, tmp, RATE, extra_effects=voice["effects"].split())
    return action


def _job(tables_, language, output, text, gap_key="word_gap"):
    voice = tables_.voices[language]
    params = repr((voice, text, gap_key))
    return Job(output=output + EXTENSION, action=_make(voice, text, gap_key), params=params,
               modules=[__file__, audio.__file__])


def clips(tables_):
    """(resource path, language, spoken text, kind) for every clip the game can ask for."""
    found = []
    for language in LANGUAGES:
        suffix = tables_.suffix(language)
        for name in tables_.small_names(language):
            found.append((WORDS + safe_file_path(name) + suffix, language,
                          tables_.spoken_word(language, name), "word"))
        for letter in tables_.letters(language):
            found.append((LETTERS + safe_file_path(letter) + suffix, language,
                          tables_.spoken_letter(language, letter), "letter"))
    english = tables_.descriptions.get("english", {})
    for index, name in enumerate(tables_.small_names("english")):
        if index not in english:
            raise TableError(f"{tables_.descriptions_path}: no English description {index}")
        found.append((DETAILS + safe_file_path(name) + "_details", "english", english[index],
                      "details"))
    return found


def jobs(tables_):
    made, spoken_as = [], {}
    for path, language, text, kind in clips(tables_):
        if path in spoken_as and spoken_as[path] != text:
            raise TableError(f"{path} would say both {spoken_as[path]!r} and {text!r}")
        if path in spoken_as:
            continue
        spoken_as[path] = text
        gap = "details_gap" if kind == "details" else "word_gap"
        made.append(_job(tables_, language, path, text, gap))
    return made
