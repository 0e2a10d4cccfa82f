"""Sound effects from recipes: each effect is one or more sox layers mixed, then finished.

content/sounds/effects.tsv has a row per layer ("layer": sox effects that make sound from
nothing, starting with synth or with one of synth.py's sources) and optional "post" rows (sox effects run on the mix). A layer
that should start later begins with a "pad" effect, so sequences are mixes of padded layers.
"""
import shlex
from pathlib import Path

from . import audio, synth, tables
from .jobs import Job

RATE = synth.RATE
EXTENSION = ".wav"
# Every effect loses its DC and sub-bass: a phone or tablet speaker plays nothing down there,
# and an offset only eats headroom.
DC_HIGHPASS = ["highpass", "40"]
# Effects are levelled by what a tablet's speaker plays: their loudness after a 250 Hz high-pass
# (sox's two-pole Butterworth), so a low effect (thunder, the fan) is not quieter there than a
# high one; the clip itself keeps its lows for better speakers.
SPEAKER_HIGHPASS = ["highpass", "250"]


def _numeric(token):
    return token.replace(",", "").replace(".", "", 1).isdigit()


def _source_arguments(chain):
    """The numbers after a synth.py source's name, up to the first sox effect."""
    args = []
    for token in chain[1:]:
        if not _numeric(token):
            break
        args.append(token)
    return args


def _make_layer(chain, layer, tmp, seed):
    """Makes one layer: sox's synth from nothing, or a synth.py source through sox."""
    float_out = ["-r", RATE, "-c", 1, "-b", 32, "-e", "floating-point", layer]
    if chain[0] not in synth.GENERATORS:
        audio.sox("-n", *float_out, *chain)
        return
    args = _source_arguments(chain)
    source = tmp / f"{layer.stem}.f32"
    synth.write(chain[0], args, source, seed)
    audio.sox("-t", "f32", "-r", RATE, "-c", 1, source, *float_out, *chain[1 + len(args):])


def recipes(content_dir):
    """{resource path: {"layer": [args...], "post": [args...]}} in table order."""
    path = Path(content_dir) / "sounds" / "effects.tsv"
    found = {}
    for row in tables.read_table(path):
        recipe = found.setdefault(row["path"], {"layer": [], "post": []})
        if row["part"] not in recipe:
            raise tables.TableError(f"{path}: part must be layer or post, not {row['part']!r}")
        chain = shlex.split(row["sox"])
        source = chain[0] if chain else ""
        if row["part"] == "layer" and source != "synth" and source not in synth.GENERATORS:
            raise tables.TableError(f"{path}: a layer of {row['path']} starts with {source!r}, "
                                    f"not synth, {' or '.join(synth.GENERATORS)}")
        if source in synth.ARGUMENTS:
            least, most = synth.ARGUMENTS[source]
            if not least <= len(_source_arguments(chain)) <= most:
                raise tables.TableError(f"{path}: {source} in {row['path']} takes {least} to "
                                        f"{most} numbers: {row['sox']!r}")
        recipe[row["part"]].append(chain)
    return found


def _make(recipe):
    def action(out, tmp, ctx):
        layers = []
        for i, chain in enumerate(recipe["layer"]):
            layer = tmp / f"layer{i}.wav"
            _make_layer(chain, layer, tmp, seed=i + 1)
            layers.append(layer)
        mixed = tmp / "mixed.wav"
        post = [arg for chain in recipe["post"] for arg in chain]
        inputs = ["-m", *layers] if len(layers) > 1 else layers
        audio.sox("--norm", *inputs, mixed, *post)
        audio.finish(mixed, out, tmp, RATE, extra_effects=DC_HIGHPASS,
                     heard_through=SPEAKER_HIGHPASS)
    return action


def jobs(content_dir):
    table = Path(content_dir) / "sounds" / "effects.tsv"
    made = []
    for path, recipe in recipes(content_dir).items():
        if not recipe["layer"]:
            raise tables.TableError(f"{table}: {path} has no layer")
        made.append(Job(output=path + EXTENSION, action=_make(recipe),
                        params=repr(recipe),
                        modules=[__file__, audio.__file__, synth.__file__]))
    return made
