"""Japanese speech from Open JTalk, with the pitch accent of the readings table.

Open JTalk reads the kana into full-context labels (its trace output), and its HTS engine
turns labels into speech. Its own guess at a word's accent is often not the Tokyo accent
(天王星 comes out flat, 陽 and 王 rise), so the labels of the one accent phrase a name makes
get the table's accent before the engine speaks them: the voice's own prosody model then
draws the fall where the table puts it, with no pitch bending afterwards.
"""
import ctypes
import math
import re
import subprocess
import tempfile
from pathlib import Path

DICTIONARY = Path("/var/lib/mecab/dic/open-jtalk/naist-jdic")
ENGINE_LIBRARY = "libHTSEngine.so.1"
_ACCENT_FIELDS = re.compile(r"/A:(-?\d+)\+(\d+)\+(\d+)/")
_PHRASE_FIELDS = re.compile(r"/F:(\d+)_(\d+)#")
_UTTERANCE_FIELDS = re.compile(r"/K:(\d+)\+(\d+)-(\d+)$")


class ReadingError(Exception):
    """A text Open JTalk does not read as one accent phrase of the expected morae."""


def labels(text, voice):
    """Open JTalk's full-context labels of `text`, one per phone, silences included."""
    if not DICTIONARY.is_dir():
        raise RuntimeError(f"no Open JTalk dictionary at {DICTIONARY}: "
                           "run scripts/bootstrap.sh --packages-only")
    with tempfile.TemporaryDirectory() as folder:
        trace = Path(folder) / "trace.txt"
        result = subprocess.run(["open_jtalk", "-x", str(DICTIONARY), "-m", str(voice),
                                 "-ow", "/dev/null", "-ot", str(trace)],
                                input=text, capture_output=True, text=True)
        if result.returncode != 0 or not trace.is_file():
            raise RuntimeError(f"open_jtalk could not read {text!r}: {result.stderr.strip()}")
        lines = trace.read_text(encoding="utf-8").splitlines()
    start = lines.index("[Output label]") + 1
    found = []
    for line in lines[start:]:
        if not line.strip():
            break
        # Each line is "start end label"; the engine works the timing out again itself.
        found.append(line.split()[-1])
    return found


def with_accent(found, morae_count, accent):
    """The labels of a one-phrase word, its accent set to `accent` (0: flat, never falls)."""
    for label in found:
        utterance = _UTTERANCE_FIELDS.search(label)
        if utterance and (int(utterance.group(2)), int(utterance.group(3))) != (1, morae_count):
            raise ReadingError(f"Open JTalk reads it as {utterance.group(2)} accent phrases of "
                               f"{utterance.group(3)} morae, not one of {morae_count}")
    # Open JTalk writes a flat word as one that falls after its last mora (the two sound the
    # same until a particle follows), and its voice was trained on labels made that way.
    nucleus = accent if accent else morae_count

    def accented(label):
        fields = _ACCENT_FIELDS.search(label)
        if not fields:
            return label
        position = int(fields.group(2))
        label = label.replace(fields.group(0),
                              f"/A:{position - nucleus}+{position}+{fields.group(3)}/", 1)
        return _PHRASE_FIELDS.sub(f"/F:{morae_count}_{nucleus}#", label, count=1)

    return [accented(label) for label in found]


_ENGINE = None
_SIGNATURES = {
    "HTS_Engine_initialize": ([ctypes.c_void_p], None),
    "HTS_Engine_clear": ([ctypes.c_void_p], None),
    "HTS_Engine_refresh": ([ctypes.c_void_p], None),
    "HTS_Engine_load": ([ctypes.c_void_p, ctypes.POINTER(ctypes.c_char_p), ctypes.c_size_t],
                        ctypes.c_char),
    "HTS_Engine_add_half_tone": ([ctypes.c_void_p, ctypes.c_double], None),
    "HTS_Engine_set_phoneme_alignment_flag": ([ctypes.c_void_p, ctypes.c_char], None),
    "HTS_Engine_synthesize_from_strings": (
        [ctypes.c_void_p, ctypes.POINTER(ctypes.c_char_p), ctypes.c_size_t], ctypes.c_char),
    "HTS_Engine_get_nstate": ([ctypes.c_void_p], ctypes.c_size_t),
    "HTS_Engine_get_total_state": ([ctypes.c_void_p], ctypes.c_size_t),
    "HTS_Engine_get_state_duration": ([ctypes.c_void_p, ctypes.c_size_t], ctypes.c_size_t),
    "HTS_Engine_get_fperiod": ([ctypes.c_void_p], ctypes.c_size_t),
    "HTS_Engine_get_sampling_frequency": ([ctypes.c_void_p], ctypes.c_size_t),
    "HTS_Engine_get_total_frame": ([ctypes.c_void_p], ctypes.c_size_t),
    "HTS_Engine_get_generated_parameter": (
        [ctypes.c_void_p, ctypes.c_size_t, ctypes.c_size_t, ctypes.c_size_t], ctypes.c_double),
    "HTS_Engine_save_riff": ([ctypes.c_void_p, ctypes.c_void_p], None),
}
# Larger than the engine's own state (a few hundred bytes), which the library fills in.
_ENGINE_STATE_BYTES = 1 << 16
_LOG_F0_STREAM = 1
_UNVOICED_LOG_F0 = -1.0e9
SILENCE = "sil"


def _engine_library():
    global _ENGINE
    if _ENGINE is None:
        try:
            lib = ctypes.CDLL(ENGINE_LIBRARY)
        except OSError as error:
            raise RuntimeError(f"the cook needs {ENGINE_LIBRARY} (open-jtalk brings it): "
                               f"{error}") from error
        for name, (args, result) in _SIGNATURES.items():
            getattr(lib, name).argtypes = args
            getattr(lib, name).restype = result
        libc = ctypes.CDLL(None)
        libc.fopen.restype = ctypes.c_void_p
        libc.fopen.argtypes = [ctypes.c_char_p, ctypes.c_char_p]
        libc.fclose.argtypes = [ctypes.c_void_p]
        _ENGINE = (lib, libc)
    return _ENGINE


def _phone(label):
    return label.split("-", 1)[1].split("+", 1)[0]


def _phone_frames(lib, state, count):
    per_phone = lib.HTS_Engine_get_nstate(state)
    durations = [lib.HTS_Engine_get_state_duration(state, i)
                 for i in range(lib.HTS_Engine_get_total_state(state))]
    return [sum(durations[i * per_phone:(i + 1) * per_phone]) for i in range(count)]


class Speech:
    """What the engine made of a word: where its phones are, its pitch, its speaking rate."""

    def __init__(self, phones, frames, seconds_per_frame, log_f0):
        self.phones, self.frames = phones, frames
        self.seconds_per_frame, self.log_f0 = seconds_per_frame, log_f0

    def speech_seconds(self):
        """The length of the spoken phones, silences apart."""
        return self.seconds_per_frame * sum(
            n for phone, n in zip(self.phones, self.frames) if phone != SILENCE)

    def voiced_f0(self):
        """The generated pitch of every voiced frame, in Hz."""
        return [math.exp(value) for value in self.log_f0 if value > _UNVOICED_LOG_F0]


def _timed(found, frames, seconds_per_frame):
    """Labels with start and end times (in the engine's 100 ns units) from frame counts."""
    timed, at = [], 0
    for label, n in zip(found, frames):
        start, at = at, at + n
        timed.append(f"{round(start * seconds_per_frame * 1e7)} "
                     f"{round(at * seconds_per_frame * 1e7)} {label}")
    return timed


def synthesize(found, voice, morae_per_second, half_tones, out, morae_count):
    """Speaks labels in the HTS voice raised by `half_tones`, the phones (silences apart)
    stretched so that the word's `morae_count` morae take morae_count / morae_per_second;
    returns the Speech."""
    lib, libc = _engine_library()
    state = ctypes.create_string_buffer(_ENGINE_STATE_BYTES)
    lib.HTS_Engine_initialize(state)
    try:
        voices = (ctypes.c_char_p * 1)(str(voice).encode())
        if not lib.HTS_Engine_load(state, voices, 1):
            raise RuntimeError(f"the HTS engine could not load {voice}")
        lib.HTS_Engine_add_half_tone(state, half_tones)

        def run(lines):
            strings = (ctypes.c_char_p * len(lines))(*(line.encode() for line in lines))
            if not lib.HTS_Engine_synthesize_from_strings(state, strings, len(lines)):
                raise RuntimeError("the HTS engine made no speech")

        run(found)
        seconds_per_frame = (lib.HTS_Engine_get_fperiod(state)
                             / lib.HTS_Engine_get_sampling_frequency(state))
        phones = [_phone(label) for label in found]
        own = _phone_frames(lib, state, len(found))
        spoken = Speech(phones, own, seconds_per_frame, [])
        stretch = morae_count / morae_per_second / spoken.speech_seconds()
        frames = [n if phone == SILENCE else max(1, round(n * stretch))
                  for phone, n in zip(phones, own)]
        lib.HTS_Engine_refresh(state)
        lib.HTS_Engine_set_phoneme_alignment_flag(state, 1)
        run(_timed(found, frames, seconds_per_frame))
        log_f0 = [lib.HTS_Engine_get_generated_parameter(state, _LOG_F0_STREAM, i, 0)
                  for i in range(lib.HTS_Engine_get_total_frame(state))]
        handle = libc.fopen(str(out).encode(), b"wb")
        if not handle:
            raise RuntimeError(f"cannot write {out}")
        try:
            lib.HTS_Engine_save_riff(state, handle)
        finally:
            libc.fclose(handle)
        return Speech(phones, _phone_frames(lib, state, len(found)), seconds_per_frame, log_f0)
    finally:
        lib.HTS_Engine_clear(state)
