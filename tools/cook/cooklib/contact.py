"""The contact sheet: every cooked picture on one page, grouped by folder, each with its path."""
from collections import defaultdict
from pathlib import Path
from xml.sax.saxutils import escape

from . import pictures

CELL = 190
LABEL = 34
COLUMNS = 12
HEADING = 56
MARGIN = 24


def _png_size(path):
    header = Path(path).read_bytes()[16:24]
    return int.from_bytes(header[:4], "big"), int.from_bytes(header[4:], "big")


def _groups(out_dir, work_dir):
    groups = defaultdict(list)
    for png in sorted((Path(work_dir) / "cells").rglob("*.png")):
        sheet = png.parent.relative_to(Path(work_dir) / "cells").as_posix()
        groups[f"{sheet} (sprites)"].append((png.stem, png))
    for png in sorted(Path(out_dir).rglob("*.png")):
        relative = png.relative_to(out_dir).with_suffix("").as_posix()
        groups[relative.rsplit("/", 1)[0]].append((relative, png))
    return groups


def _tile(x, y, name, png):
    width, height = _png_size(png)
    scale = min((CELL - 12) / width, (CELL - LABEL - 8) / height, 1.0)
    w, h = width * scale, height * scale
    ix, iy = x + (CELL - w) / 2, y + 4 + (CELL - LABEL - 8 - h) / 2
    label = escape(name.rsplit("/", 1)[-1])
    return (f'<rect x="{x + 3}" y="{y + 3}" width="{CELL - 6}" height="{CELL - 6}" rx="14" '
            f'fill="#ffffff" fill-opacity="0.06"/>'
            f'<image x="{ix:.1f}" y="{iy:.1f}" width="{w:.1f}" height="{h:.1f}" '
            f'href="{pictures.data_uri(png)}"/>'
            f'<text x="{x + CELL / 2}" y="{y + CELL - 12}" font-family="Andika" font-size="15" '
            f'fill="#e8ecff" text-anchor="middle">{label}</text>')


def render(content_dir, out_dir, work_dir, target):
    parts, y = [], MARGIN
    for folder, entries in sorted(_groups(out_dir, work_dir).items()):
        parts.append(f'<text x="{MARGIN}" y="{y + 38}" font-family="Andika" font-weight="bold" '
                     f'font-size="30" fill="#ffd23f">{escape(folder)}/</text>')
        y += HEADING
        for i, (name, png) in enumerate(entries):
            x = MARGIN + (i % COLUMNS) * CELL
            parts.append(_tile(x, y + (i // COLUMNS) * CELL, name, png))
        y += ((len(entries) + COLUMNS - 1) // COLUMNS) * CELL + MARGIN
    width = 2 * MARGIN + COLUMNS * CELL
    svg = Path(work_dir) / "contact-sheet.svg"
    svg.parent.mkdir(parents=True, exist_ok=True)
    svg.write_text(f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{y}">'
                   f'<rect width="100%" height="100%" fill="#141a4a"/>{"".join(parts)}</svg>',
                   encoding="utf-8")
    Path(target).parent.mkdir(parents=True, exist_ok=True)
    pictures.rsvg(svg, target, width, y)
    print(f"wrote {target} ({width} x {y})")
