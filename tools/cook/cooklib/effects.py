"""Sound effects from recipes: each effect is one or more sox layers mixed, then finished.

content/sounds/effects.tsv has a row per layer ("layer": sox effects that make sound from
nothing, starting with synth) and optional "post" rows (sox effects run on the mix). A layer
that should start later begins with a "pad" effect, so sequences are mixes of padded layers.
"""
import shlex
from pathlib import Path

from . import audio, tables
from .jobs import Job

RATE = 44100
EXTENSION = ".wav"


def recipes(content_dir):
    """{resource path: {"layer": [args...], "post": [args...]}} in table order."""
    path = Path(content_dir) / "sounds" / "effects.tsv"
    found = {}
    for row in tables.read_table(path):
        recipe = found.setdefault(row["path"], {"layer": [], "post": []})
        if row["part"] not in recipe:
            raise tables.TableError(f"{path}: part must be layer or post, not {row['part']!r}")
        recipe[row["part"]].append(shlex.split(row["sox"]))
    return found


def _make(recipe):
    def action(out, tmp, ctx):
        layers = []
        for i, chain in enumerate(recipe["layer"]):
            layer = tmp / f"layer{i}.wav"
            audio.sox("-n", "-r", RATE, "-c", 1, "-b", 32, "-e", "floating-point", layer,
                      *chain)
            layers.append(layer)
        mixed = tmp / "mixed.wav"
        post = [arg for chain in recipe["post"] for arg in chain]
        inputs = ["-m", *layers] if len(layers) > 1 else layers
        audio.sox("--norm", *inputs, mixed, *post)
        audio.finish(mixed, out, tmp, RATE)
    return action


def jobs(content_dir):
    table = Path(content_dir) / "sounds" / "effects.tsv"
    made = []
    for path, recipe in recipes(content_dir).items():
        if not recipe["layer"]:
            raise tables.TableError(f"{table}: {path} has no layer")
        made.append(Job(output=path + EXTENSION, action=_make(recipe),
                        params=repr(recipe), modules=[__file__, audio.__file__]))
    return made
