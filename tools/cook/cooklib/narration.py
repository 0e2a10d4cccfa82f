"""Spoken names, letters and descriptions, made from the content tables at cook time.

Each language names its speech engine in the voices table: espeak-ng, or Festival with an HTS
voice where that reads more clearly. The file names follow the game's rule: folder +
SafeFilePath(small-letter text) + the language's audio suffix. The game's lookup folds case,
so one clip serves both the small and the capital form of a name or letter.
"""
import subprocess

from . import audio
from .jobs import Job
from .tables import LANGUAGES, TableError, safe_file_path

EXTENSION = ".ogg"
RATE = 22050
WORDS = "Sounds/WordsAudio/"
LETTERS = "Sounds/LettersAudio/"
DETAILS = "Sounds/Details/"
# Festival's HTS voices speak about this many words a minute at their own speed; the voices
# table's rate is reached by slowing the engine by rate / FESTIVAL_OWN_WPM.
FESTIVAL_OWN_WPM = 175.0


def _speakable(text):
    """Typographic marks that the engines read oddly, replaced by what they mean when spoken."""
    return text.replace("\u2019", "'").replace("\u2013", ",").replace("!!", "!")


def _run(args, stdin=None):
    result = subprocess.run(args, input=stdin, capture_output=True, text=True)
    if result.returncode != 0:
        raise RuntimeError(f"{' '.join(args)}: {result.stderr.strip()}")


def _espeak(voice, text, raw, gap_key):
    _run(["espeak-ng", "-v", voice["voice"], "-s", voice["rate"], "-p", voice["pitch"],
          "-a", "120", "-g", voice[gap_key], "-w", str(raw), _speakable(text)])


def _festival(voice, text, raw, gap_key):
    """Festival reads the text from stdin; the HTS engine takes the speed and pitch shift."""
    speed = float(voice["rate"]) / FESTIVAL_OWN_WPM
    params = f'(list "-r" {speed:.3f}) (list "-fm" {float(voice["pitch"]):.1f})'
    _run(["text2wave", "-eval", f"(voice_{voice['voice']})",
          "-eval", f"(set! hts_engine_params (append hts_engine_params (list {params})))",
          "-o", str(raw)], stdin=_speakable(text))


ENGINES = {"espeak-ng": _espeak, "festival": _festival}

# The two English voices the comparison tool measures against each other.
ENGLISH_CANDIDATES = {
    "espeak-ng en+f5": {"engine": "espeak-ng", "voice": "en+f5", "rate": "125", "pitch": "60",
                        "word_gap": "0", "details_gap": "3"},
    "festival slt-hts": {"engine": "festival", "voice": "cmu_us_slt_arctic_hts",
                         "rate": "115", "pitch": "0", "word_gap": "0", "details_gap": "0"},
}


def speak(voice, text, raw, gap_key="word_gap"):
    """Writes the raw speech of `text` in `voice` (a row of the voices table) to `raw`."""
    engine = ENGINES.get(voice["engine"])
    if engine is None:
        raise TableError(f"voices.tsv: unknown engine {voice['engine']!r} "
                         f"(known: {', '.join(ENGINES)})")
    engine(voice, text, raw, gap_key)


def _make(voice, text, gap_key):
    def action(out, tmp, ctx):
        raw = tmp / "raw.wav"
        speak(voice, text, raw, gap_key)
        audio.finish(raw, out, tmp, RATE, extra_effects=voice["effects"].split(),
                     target=audio.NARRATION_LUFS)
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
    unknown = {v["engine"] for v in tables_.voices.values()} - set(ENGINES)
    if unknown:
        raise TableError(f"{tables_.voices_path}: unknown engine {', '.join(sorted(unknown))} "
                         f"(known: {', '.join(ENGINES)})")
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
