"""Writes content/CATALOGUE.md, the list of every cooked resource path, from the same tables
the cook reads, so the list cannot drift from what is cooked."""
from pathlib import Path

from . import effects, narration, pictures
from .tables import LANGUAGES, Tables, read_table

HEAD = """# Content catalogue

Every resource the cook makes into `${LO_CONTENT_DIR}`, by the path the game loads it with (no
extension: `.png` for pictures, `.wav` for sound effects, `.ogg` for narration). This file is
written by `tools/cook/cook.py --catalogue content/CATALOGUE.md` from the content tables; edit
the tables, not this file.

Sizes are in pixels. Pictures have transparent backgrounds except the backgrounds themselves.
"""


def _table(rows):
    lines = ["| path | what | size |", "| --- | --- | --- |"]
    lines += [f"| `{path}` | {what} | {size} |" for path, what, size in rows]
    return "\n".join(lines)


def _pictures(pictures_dir):
    rows = [(r["path"], r["what"], f'{r["width"]}x{r["height"]}')
            for r in read_table(pictures_dir / "pictures.tsv")]
    rows += [(r["path"], f'{"Saturn" if r["kind"] == "piece" else r["sprite"].capitalize()}'
              f' {"ready-made piece" if r["kind"] == "piece" else "slot outline"} {r["piece"]}',
              "piece rectangle") for r in read_table(pictures_dir / "cuts.tsv")]
    return rows


def _sheets(pictures_dir):
    out = []
    for name, sheet in pictures._sheet_layout(pictures_dir).items():
        base = pictures.variant_base(name)
        if base is not None:
            out.append(f"- `{name}`: {sheet['size'][0]}x{sheet['size'][1]} PNG, `{base}` at twice"
                       f" its size ({sheet['cell']}x{sheet['cell']} cells), no `.sheet` of its own:"
                       f" loaded in place of `{base}` on high-density screens and cut by"
                       f" `{base}.sheet`.")
            continue
        sprites = ", ".join(f"{i} {s[0]}" for i, s in enumerate(sheet["sprites"]))
        if sheet["split"]:
            out.append(f"- `{name}`: `{name}.sheet` (`name path` per sprite) naming one"
                       f" {sheet['cell']}x{sheet['cell']} PNG per sprite, `{name}/NAME`, so a"
                       f" run decodes only the sprites it shows; by index: {sprites}.")
            continue
        out.append(f"- `{name}`: {sheet['size'][0]}x{sheet['size'][1]} PNG plus `{name}.sheet`"
                   f" (`name x y w h` per sprite, top-left origin); {sheet['cell']}x"
                   f"{sheet['cell']} sprites by index: {sprites}.")
    return "\n".join(out)


def write(content_dir, target):
    content_dir = Path(content_dir)
    pictures_dir = content_dir / "pictures"
    tables = Tables(content_dir)
    groups = {}
    for row in _pictures(pictures_dir):
        groups.setdefault(row[0].rsplit("/", 1)[0], []).append(row)
    text = [HEAD, "## Sprite sheets", "", _sheets(pictures_dir), ""]
    for folder in sorted(groups):
        text += [f"## {folder}/", "", _table(sorted(groups[folder])), ""]
    text += ["## Sound effects (bank order 0-34)", "",
             "| number | path |", "| --- | --- |"]
    text += [f"| {i} | `{path}` |" for i, path in enumerate(effects.recipes(content_dir))]
    clips = narration.clips(tables)
    text += ["", "## Narration", "",
             "Formed as the game forms them: folder + SafeFilePath(small-letter text) + audio suffix"
             " (english none, italian `it`, spanish `es`, german `de`, french `fr`, japanese `jp`)."
             " The lookup folds case, so capitals find the same clips.", "",
             "| language | words | letters |", "| --- | --- | --- |"]
    for language in LANGUAGES:
        words = [p.rsplit("/", 1)[1] for p, lang, _, kind, _ in clips
                 if lang == language and kind == "word"]
        letters = sorted({p.rsplit("/", 1)[1] for p, lang, _, kind, _ in clips
                          if lang == language and kind == "letter"})
        text.append(f"| {language} | {', '.join(words)} | {', '.join(letters)} |")
    details = [p for p, _, _, kind, _ in clips if kind == "details"]
    text += ["", "Descriptions (English): " + ", ".join(f"`{p}`" for p in details), "",
             "## Fonts", "",
             "- `Fonts/Andika-Regular.ttf`: Latin text (a font made for beginning readers).",
             "- `Fonts/NotoSansJP-Subset.otf`: Japanese text (kana, ASCII and the kanji of the"
             " Japanese names and descriptions).",
             "- `Fonts/OFL-Andika.txt`, `Fonts/OFL-NotoSansCJK.txt`: their SIL Open Font Licence"
             " texts (also in `content/fonts/`).", ""]
    Path(target).write_text("\n".join(text), encoding="utf-8")
    print(f"wrote {target}")
