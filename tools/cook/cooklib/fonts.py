"""Fonts taken from the installed Debian packages into the cooked content.

Andika (a font made for beginning readers) is copied whole. Noto Sans CJK JP is a 20 MB
collection, so only the characters the game can show are kept: all kana, the CJK marks, ASCII,
and every other character of the Japanese names, descriptions and menu labels in the tables
(with each language's own name and back-key hint).
"""
import shutil
import subprocess
import sys
from pathlib import Path

from .jobs import Job
from .tables import TableError, read_table

KANA_AND_MARKS = ["U+0020-007E", "U+00A0-00FF", "U+2010-2027", "U+3000-30FF", "U+FF01-FF9F"]


def _copy(source):
    def action(out, tmp, ctx):
        shutil.copyfile(source, out)
    return action


def _japanese_text(content_tables):
    texts = list(content_tables.names["japanese"])
    texts += content_tables.descriptions.get("japanese", {}).values()
    texts += [row["japanese"] for row in content_tables.menu_labels]
    texts += [row[column] for row in content_tables.language_rows
              for column in ("label", "back_hint")]
    return "".join(sorted({ch for text in texts for ch in text if ord(ch) > 0x7E}))


def _collection_index(collection, family):
    """The index of the font named `family` inside a .ttc collection."""
    from fontTools.ttLib import TTCollection
    for index, font in enumerate(TTCollection(collection).fonts):
        if font["name"].getDebugName(1) == family:
            return index
    raise TableError(f"{collection} holds no font named {family!r}")


def _subset(source, family, characters):
    def action(out, tmp, ctx):
        text_file = tmp / "text.txt"
        text_file.write_text(characters, encoding="utf-8")
        index = _collection_index(source, family) if str(source).endswith(".ttc") else 0
        args = [sys.executable, "-m", "fontTools.subset", str(source), f"--font-number={index}",
                f"--text-file={text_file}", "--unicodes=" + ",".join(KANA_AND_MARKS),
                "--layout-features=*", "--no-hinting", "--desubroutinize", f"--output-file={out}"]
        result = subprocess.run(args, capture_output=True, text=True)
        if result.returncode != 0:
            raise RuntimeError(f"font subset failed: {result.stderr.strip()[-400:]}")
    return action


def jobs(content_dir, content_tables):
    table = Path(content_dir) / "fonts" / "fonts.tsv"
    made = []
    for row in read_table(table):
        source = Path(row["source"])
        if not source.is_file():
            raise TableError(f"{table}: {source} is missing; install the package {row['package']}")
        if row["keep"] == "all":
            made.append(Job(output=row["path"], action=_copy(source), inputs=[source],
                            modules=[__file__]))
        else:
            characters = _japanese_text(content_tables)
            made.append(Job(output=row["path"], action=_subset(source, row["keep"], characters),
                            inputs=[source], params=characters, modules=[__file__]))
    for licence in sorted((Path(content_dir) / "fonts").glob("OFL-*.txt")):
        made.append(Job(output="Fonts/" + licence.name, action=_copy(licence), inputs=[licence],
                        modules=[__file__]))
    return made
