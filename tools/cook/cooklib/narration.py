"""Spoken names, letters and descriptions, made from the content tables at cook time.

Each language names its speech engine in the voices table: espeak-ng, Festival with an HTS
voice where that reads more clearly, or Open JTalk for Japanese (with the pitch accent of the
readings table, see open_jtalk.py). The file names follow the game's rule: folder +
SafeFilePath(small-letter text) + the language's audio suffix. The game's lookup folds case,
so one clip serves both the small and the capital form of a name or letter.
"""
import hashlib
import subprocess
import tempfile
from pathlib import Path

from . import audio, contrib_voice, open_jtalk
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
# Festival takes a quarter of a second to load its voice, longer than most clips take to
# speak, so its clips are spoken in a few batches of one Festival run each; the clips are dealt
# out longest first, so the batches take about as long as each other and run side by side.
FESTIVAL_BATCHES = 4
RAW_FOLDER = "festival"
SMALL_KANA = set("ゃゅょぁぃぅぇぉャュョァィゥェォ")


def _speakable(text):
    """Typographic marks that the engines read oddly, replaced by what they mean when spoken."""
    return text.replace("\u2019", "'").replace("\u2013", ",").replace("!!", "!")


def _run(args, stdin=None):
    result = subprocess.run(args, input=stdin, capture_output=True, text=True)
    if result.returncode != 0:
        raise RuntimeError(f"{' '.join(args)}: {result.stderr.strip()}")


def _espeak(voice, text, raw, gap_key, accent, voice_file):
    _run(["espeak-ng", "-v", voice["voice"], "-s", voice["rate"], "-p", voice["pitch"],
          "-a", "120", "-g", voice[gap_key], "-w", str(raw), _speakable(text)])


def _scheme_string(text):
    return '"' + text.replace("\\", "\\\\").replace('"', '\\"') + '"'


def festival_batch(voice, items):
    """Speaks every (text, raw path) of `items` in one Festival run; the HTS engine takes the
    speed and pitch shift of the voice."""
    speed = float(voice["rate"]) / FESTIVAL_OWN_WPM
    lines = [f"(voice_{voice['voice']})",
             f'(set! hts_engine_params (append hts_engine_params (list (list "-r" {speed:.3f}) '
             f'(list "-fm" {float(voice["pitch"]):.1f}))))']
    for text, raw in items:
        lines.append(f"(utt.save.wave (utt.synth (Utterance Text {_scheme_string(_speakable(text))}))"
                     f" {_scheme_string(str(raw))} 'riff)")
    with tempfile.TemporaryDirectory() as folder:
        script = Path(folder) / "speak.scm"
        script.write_text("\n".join(lines) + "\n", encoding="utf-8")
        _run(["festival", "--batch", str(script)])
    missing = [str(raw) for _, raw in items if not Path(raw).is_file()]
    if missing:
        raise RuntimeError(f"festival made no speech for {', '.join(missing)}")


def _festival(voice, text, raw, gap_key, accent, voice_file):
    festival_batch(voice, [(text, raw)])


def _open_jtalk(voice, text, raw, gap_key, accent, voice_file):
    """A name or letter in Open JTalk's voice, its accent the one of the readings table."""
    if accent is None:
        raise TableError(f"open-jtalk speaks names and letters with an accent, not {text!r}")
    try:
        found = open_jtalk.with_accent(open_jtalk.labels(text, voice_file), morae(text), accent)
    except open_jtalk.ReadingError as error:
        raise TableError(f"readings.tsv: {text!r}: {error}; respell it") from error
    open_jtalk.synthesize(found, voice_file, float(voice["rate"]), float(voice["pitch"]), raw,
                          morae(text))


ENGINES = {"espeak-ng": _espeak, "festival": _festival, "open-jtalk": _open_jtalk}
# The engines whose voice is a file the cook fetches (contrib_voice.py) rather than a package.
FETCHED_VOICES = {"open-jtalk"}

def speak(voice, text, raw, gap_key="word_gap", accent=None, voice_file=None):
    """Writes the raw speech of `text` in `voice` (a row of the voices table) to `raw`;
    `voice_file` is the fetched voice of an engine of FETCHED_VOICES."""
    engine = ENGINES.get(voice["engine"])
    if engine is None:
        raise TableError(f"voices.tsv: unknown engine {voice['engine']!r} "
                         f"(known: {', '.join(ENGINES)})")
    engine(voice, text, raw, gap_key, accent, voice_file)


def morae(kana):
    """The number of morae of a kana text: every kana but the small ones that join the one before."""
    return sum(1 for ch in kana if ch not in SMALL_KANA)


def _raw_name(voice, text):
    return hashlib.sha256(repr((voice, text)).encode("utf-8")).hexdigest()[:24] + ".wav"


def _make(voice, text, gap_key, accent, voice_file):
    def action(out, tmp, ctx):
        raw = tmp / "raw.wav"
        # A batch run may have spoken it already; otherwise (its file was cleaned away) speak it.
        spoken = ctx.work_dir / RAW_FOLDER / _raw_name(voice, text)
        if spoken.is_file():
            raw = spoken
        else:
            speak(voice, text, raw, gap_key, accent, voice_file)
        audio.finish(raw, out, tmp, RATE, extra_effects=voice["effects"].split(),
                     target=audio.NARRATION_LUFS, end=audio.SPEECH_END)
    return action


def _job(tables_, language, output, text, gap_key="word_gap", accent=None, after=(),
         voice_file=None):
    voice = tables_.voices[language]
    params = repr((voice, text, gap_key, accent))
    return Job(output=output + EXTENSION, action=_make(voice, text, gap_key, accent, voice_file),
               params=params, inputs=[voice_file] if voice_file else [],
               modules=[__file__, audio.__file__, open_jtalk.__file__], after=list(after))


def _speak_batch(voice, texts):
    def action(out, tmp, ctx):
        folder = ctx.work_dir / RAW_FOLDER
        folder.mkdir(parents=True, exist_ok=True)
        items = [(text, folder / _raw_name(voice, text)) for text in texts]
        festival_batch(voice, items)
        out.write_text("".join(f"{raw.name}\t{text}\n" for text, raw in items),
                       encoding="utf-8")
    return action


def _batch_jobs(voice, language, texts):
    """Jobs that speak `texts` in FESTIVAL_BATCHES runs; {text: the batch job's output}."""
    ordered = sorted(set(texts), key=lambda text: (-len(text), text))
    made, batch_of = [], {}
    for k in range(min(FESTIVAL_BATCHES, len(ordered))):
        share = ordered[k::FESTIVAL_BATCHES]
        output = f"@{RAW_FOLDER}/{language}-{k + 1}.list"
        made.append(Job(output=output, action=_speak_batch(voice, share),
                        params=repr((voice, share)), modules=[__file__]))
        batch_of.update({text: output for text in share})
    return made, batch_of


def clips(tables_):
    """(resource path, language, spoken text, kind, accent) for every clip the game can ask for."""
    found = []
    for language in LANGUAGES:
        suffix = tables_.suffix(language)
        for name in tables_.small_names(language):
            found.append((WORDS + safe_file_path(name) + suffix, language,
                          tables_.spoken_word(language, name), "word",
                          tables_.accent(language, name)))
        for letter in tables_.letters(language):
            found.append((LETTERS + safe_file_path(letter) + suffix, language,
                          tables_.spoken_letter(language, letter), "letter",
                          tables_.accent(language, letter)))
    english = tables_.descriptions.get("english", {})
    for index, name in enumerate(tables_.small_names("english")):
        if index not in english:
            raise TableError(f"{tables_.descriptions_path}: no English description {index}")
        found.append((DETAILS + safe_file_path(name) + "_details", "english", english[index],
                      "details", None))
    return found


def jobs(tables_, cache=None):
    """Every narration job; a fetched voice comes from (or is fetched into) `cache`."""
    unknown = {v["engine"] for v in tables_.voices.values()} - set(ENGINES)
    if unknown:
        raise TableError(f"{tables_.voices_path}: unknown engine {', '.join(sorted(unknown))} "
                         f"(known: {', '.join(ENGINES)})")
    made, spoken_as, batch_of = [], {}, {}
    every = clips(tables_)
    voice_files = {language: contrib_voice.voice(cache) for language, voice
                   in tables_.voices.items() if voice["engine"] in FETCHED_VOICES}
    for language, voice in tables_.voices.items():
        if voice["engine"] == "festival":
            batches, of = _batch_jobs(voice, language, [c[2] for c in every if c[1] == language])
            made += batches
            batch_of.update({(language, text): output for text, output in of.items()})
    for path, language, text, kind, accent in every:
        if path in spoken_as and spoken_as[path] != text:
            raise TableError(f"{path} would say both {spoken_as[path]!r} and {text!r}")
        if path in spoken_as:
            continue
        spoken_as[path] = text
        gap = "details_gap" if kind == "details" else "word_gap"
        after = [batch_of[(language, text)]] if (language, text) in batch_of else []
        made.append(_job(tables_, language, path, text, gap, accent, after,
                         voice_files.get(language)))
    return made
