"""Pictures: SVG sources rendered to PNG by rsvg-convert (and stored for fast decoding,
png_store.py), sprite sheets, and the puzzle's cuts.

content/pictures/ holds:
- pictures.tsv: one PNG per row, from an SVG file or from a template filled with the row's
  parameters ("key=value;key=value"). In a template, {{key}} takes the value; a value
  "@file.svg" pastes the drawing of that file, and {{stars}} is a field of stars drawn from
  "count,seed".
- sheets.tsv: sprite sheets. Each sprite is rendered at the cell size into its cell, row-major
  from the top-left; the .sheet file beside the PNG lists "name x y w h" per sprite.
- densities.tsv: sheets also cooked at twice their size, as "NAME@2x", for high-density
  screens: NAME's sprites in NAME's places, doubled, and no .sheet of their own (the game cuts
  them by NAME's, in NAME's pixels).
- split_sheets.tsv: sheets cooked as one picture per sprite, "NAME/SPRITE" (doubled ones as
  "NAME/SPRITE@2x"), their .sheet naming each sprite's picture instead of a rectangle: a run
  that shows one sprite of a large sheet then decodes that sprite alone.
- cuts.tsv and pieces.tsv: pictures cut from a sheet's sprite along the puzzle's piece
  rectangles, either as they are ("piece") or as a pale outline to drop the piece on ("slot").
"""
import base64
import random
import re
import subprocess
from pathlib import Path

from . import png_store
from .jobs import Job
from .tables import TableError, read_table

MODULES = [__file__, png_store.__file__]


def rsvg(svg_path, out, width, height):
    args = ["rsvg-convert", "-w", str(width), "-h", str(height), "-o", str(out), str(svg_path)]
    result = subprocess.run(args, capture_output=True, text=True)
    if result.returncode != 0:
        raise RuntimeError(f"rsvg-convert {svg_path}: {result.stderr.strip()}")
    png_store.store_for_decoding(out)


def data_uri(png_path):
    return "data:image/png;base64," + base64.b64encode(Path(png_path).read_bytes()).decode()


def _render_file(source, width, height):
    def action(out, tmp, ctx):
        rsvg(source, out, width, height)
    return action


def _render_text(text, width, height):
    def action(out, tmp, ctx):
        svg = tmp / "picture.svg"
        svg.write_text(text, encoding="utf-8")
        rsvg(svg, out, width, height)
    return action


def _inner_svg(path):
    """The drawing inside an SVG file's root element, to paste into a template."""
    text = Path(path).read_text(encoding="utf-8")
    match = re.search(r"<svg[^>]*>(.*)</svg>", text, re.DOTALL)
    if not match:
        raise TableError(f"{path}: not an SVG file")
    return match.group(1)


def starfield(spec, width, height):
    """Circles of stars in soft white and gold: "count,seed"; the same seed draws the same sky."""
    count, seed = (int(part) for part in spec.split(","))
    rng = random.Random(seed)
    colours = ("#ffffff", "#ffffff", "#fff4c2", "#cfe3ff")
    stars = []
    for _ in range(count):
        x, y = rng.uniform(0, width), rng.uniform(0, height)
        r = rng.choice((0.8, 1.0, 1.2, 1.5, 1.8, 2.4))
        stars.append(f'<circle cx="{x:.1f}" cy="{y:.1f}" r="{r}" fill="{rng.choice(colours)}" '
                     f'opacity="{rng.uniform(0.45, 1.0):.2f}"/>')
    for _ in range(max(3, count // 40)):
        x, y, s = rng.uniform(0, width), rng.uniform(0, height), rng.uniform(7, 13)
        stars.append(f'<path d="M{x:.1f} {y - s:.1f} Q{x:.1f} {y:.1f} {x + s:.1f} {y:.1f} '
                     f'Q{x:.1f} {y:.1f} {x:.1f} {y + s:.1f} Q{x:.1f} {y:.1f} {x - s:.1f} {y:.1f} '
                     f'Q{x:.1f} {y:.1f} {x:.1f} {y - s:.1f} Z" fill="#fff8d6" opacity="0.9"/>')
    return "".join(stars)


def _parse_params(text, where):
    params = {}
    for item in filter(None, (part.strip() for part in text.split(";"))):
        if "=" not in item:
            raise TableError(f"{where}: parameter {item!r} is not key=value")
        key, value = item.split("=", 1)
        params[key.strip()] = value.strip()
    return params


def _fill_template(template, params, pictures_dir, width, height, where):
    inputs, text = [template], template.read_text(encoding="utf-8")
    values = {}
    for key, value in params.items():
        if value.startswith("@"):
            part = pictures_dir / value[1:]
            if not part.is_file():
                raise TableError(f"{where}: no file {part}")
            inputs.append(part)
            values[key] = _inner_svg(part)
        elif key == "stars":
            values[key] = starfield(value, width, height)
        else:
            values[key] = value

    def replace(match):
        if match.group(1) not in values:
            raise TableError(f"{where}: {template.name} needs {match.group(1)}")
        return values[match.group(1)]

    return re.sub(r"\{\{(\w+)\}\}", replace, text), inputs


def _picture_jobs(pictures_dir):
    table = pictures_dir / "pictures.tsv"
    made = []
    for number, row in enumerate(read_table(table), start=1):
        where = f"{table} row {number} ({row['path']})"
        source = pictures_dir / row["source"]
        if not source.is_file():
            raise TableError(f"{where}: no file {source}")
        width, height = int(row["width"]), int(row["height"])
        params = _parse_params(row["params"], where)
        if params:
            text, inputs = _fill_template(source, params, pictures_dir, width, height, where)
            made.append(Job(output=row["path"] + ".png", action=_render_text(text, width, height),
                            inputs=inputs, params=text + f"{width}x{height}", modules=MODULES))
        else:
            made.append(Job(output=row["path"] + ".png", action=_render_file(source, width, height),
                            inputs=[source], params=f"{width}x{height}", modules=MODULES))
    return made


def cell_output(name, sheet, sprite):
    """The file a sprite is rendered into: the picture itself for a split sheet, else an
    intermediate that the sheet's picture is composed from."""
    if sheet["split"]:
        base = variant_base(name)
        return f"{base}/{sprite}{DENSITY_SUFFIX}.png" if base else f"{name}/{sprite}.png"
    return f"@cells/{name}/{sprite}.png"


def sprite_path(name, sprite):
    """The resource path of a split sheet's sprite, as its .sheet names it."""
    return f"{name}/{sprite}"


DENSITY_SUFFIX = "@2x"


def variant_base(name):
    """The sheet a "NAME@2x" sheet is the double-size variant of; None for other sheets."""
    return name[:-len(DENSITY_SUFFIX)] if name.endswith(DENSITY_SUFFIX) else None


def _sheet_layout(pictures_dir):
    """{sheet: {"size": (w, h), "cell": c, "sprites": [(name, source, x, y)]}}"""
    table = pictures_dir / "sheets.tsv"
    sheets = {}
    for row in read_table(table):
        sheet = sheets.setdefault(row["sheet"], {
            "size": (int(row["width"]), int(row["height"])), "cell": int(row["cell"]),
            "sprites": []})
        columns = sheet["size"][0] // sheet["cell"]
        index = len(sheet["sprites"])
        x, y = (index % columns) * sheet["cell"], (index // columns) * sheet["cell"]
        if y + sheet["cell"] > sheet["size"][1]:
            raise TableError(f"{table}: {row['sprite']} does not fit on {row['sheet']}")
        sheet["sprites"].append((row["sprite"], pictures_dir / row["source"], x, y))
    split = _listed_sheets(pictures_dir, "split_sheets.tsv", sheets)
    for name, sheet in sheets.items():
        sheet["split"] = name in split
    for name in _doubled_sheets(pictures_dir, table, sheets):
        base = sheets[name]
        sheets[name + DENSITY_SUFFIX] = {
            "size": (base["size"][0] * 2, base["size"][1] * 2), "cell": base["cell"] * 2,
            "sprites": [(sprite, source, x * 2, y * 2) for sprite, source, x, y in base["sprites"]],
            "split": base["split"]}
    return sheets


def _listed_sheets(pictures_dir, table_name, sheets):
    """The sheets a table of sheet names lists; each must be a sheet, given once."""
    table = pictures_dir / table_name
    names = [row["sheet"] for row in read_table(table)]
    for name in names:
        if name not in sheets:
            raise TableError(f"{table}: {name} is not a sheet of sheets.tsv")
        if names.count(name) > 1:
            raise TableError(f"{table}: {name} is listed twice")
    return names


def _doubled_sheets(pictures_dir, sheets_table, sheets):
    """The sheets densities.tsv asks for at twice their size; each must be a sheet, given once."""
    for name in sheets:
        if variant_base(name) is not None:
            raise TableError(f"{sheets_table}: {name} is made from {variant_base(name)}: list that"
                             f" in densities.tsv instead")
    return _listed_sheets(pictures_dir, "densities.tsv", sheets)


def _compose_sheet(name, sheet):
    def action(out, tmp, ctx):
        width, height = sheet["size"]
        cell = sheet["cell"]
        images = "".join(
            f'<image x="{x}" y="{y}" width="{cell}" height="{cell}" '
            f'href="{data_uri(ctx.path(cell_output(name, sheet, sprite)))}"/>'
            for sprite, _, x, y in sheet["sprites"])
        svg = tmp / "sheet.svg"
        svg.write_text(f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" '
                       f'height="{height}">{images}</svg>', encoding="utf-8")
        rsvg(svg, out, width, height)
    return action


def sheet_text(name, sheet):
    if sheet["split"]:
        lines = [f"# Sprites of {name}, in index order: name and the resource path of its picture"]
        lines += [f"{sprite} {sprite_path(name, sprite)}" for sprite, _, _, _ in sheet["sprites"]]
        return "\n".join(lines) + "\n"
    lines = [f"# Sprites of {name}.png, in index order: name x y w h",
             "# (pixels, origin at the top-left of the picture, y down)"]
    cell = sheet["cell"]
    lines += [f"{sprite} {x} {y} {cell} {cell}" for sprite, _, x, y in sheet["sprites"]]
    return "\n".join(lines) + "\n"


def _write_text(text):
    def action(out, tmp, ctx):
        out.write_text(text, encoding="utf-8")
    return action


def _sheet_jobs(pictures_dir, sheets):
    made = []
    for name, sheet in sheets.items():
        cells = []
        for sprite, source, _, _ in sheet["sprites"]:
            if not source.is_file():
                raise TableError(f"{pictures_dir / 'sheets.tsv'}: no file {source}")
            cells.append(cell_output(name, sheet, sprite))
            made.append(Job(output=cells[-1], inputs=[source], modules=MODULES,
                            action=_render_file(source, sheet["cell"], sheet["cell"]),
                            params=str(sheet["cell"])))
        if not sheet["split"]:
            made.append(Job(output=name + ".png", action=_compose_sheet(name, sheet),
                            after=cells, params=repr(sheet["size"]), modules=MODULES))
        if variant_base(name) is not None:
            continue
        text = sheet_text(name, sheet)
        made.append(Job(output=name + ".sheet", action=_write_text(text), params=text,
                        modules=MODULES))
    return made


# A pale silhouette of the sprite with a bright rim: where a piece goes. The sprite's alpha is
# softened and cut, then opened (eroded and grown back), so faint glows, thin streaks and specks
# of the picture leave no jagged edges or stray dots in the outline. Each square erosion or
# growth is done as a row pass and a column pass, which gives the same result far faster.
SLOT_FILTER = """<filter id="slot" x="-5%" y="-5%" width="110%" height="110%">
<feGaussianBlur in="SourceAlpha" stdDeviation="1.5" result="soft"/>
<feComponentTransfer in="soft" result="cut">
<feFuncA type="discrete" tableValues="0 1 1 1 1 1 1 1"/></feComponentTransfer>
<feMorphology in="cut" operator="erode" radius="7 0" result="thinRows"/>
<feMorphology in="thinRows" operator="erode" radius="0 7" result="opened"/>
<feMorphology in="opened" operator="dilate" radius="7 0" result="grownRows"/>
<feMorphology in="grownRows" operator="dilate" radius="0 7" result="grown"/>
<feGaussianBlur in="grown" stdDeviation="0.8" result="smooth"/>
<feComponentTransfer in="smooth" result="solid">
<feFuncA type="linear" slope="2" intercept="-0.5"/></feComponentTransfer>
<feFlood flood-color="#ffffff" flood-opacity="0.22"/>
<feComposite in2="solid" operator="in" result="fill"/>
<feMorphology in="solid" operator="erode" radius="5 0" result="innerRows"/>
<feMorphology in="innerRows" operator="erode" radius="0 5" result="inner"/>
<feComposite in="solid" in2="inner" operator="out" result="rim"/>
<feFlood flood-color="#ffffff" flood-opacity="0.85"/>
<feComposite in2="rim" operator="in" result="rimColour"/>
<feMerge><feMergeNode in="fill"/><feMergeNode in="rimColour"/></feMerge>
</filter>"""


def _cut(cell, rect, kind):
    def action(out, tmp, ctx):
        x, y, w, h = rect
        size = Path(ctx.path(cell))
        filter_ref = ' filter="url(#slot)"' if kind == "slot" else ""
        defs = f"<defs>{SLOT_FILTER}</defs>" if kind == "slot" else ""
        svg = tmp / "cut.svg"
        svg.write_text(
            f'<svg xmlns="http://www.w3.org/2000/svg" width="{round(w)}" height="{round(h)}" '
            f'viewBox="{x} {y} {w} {h}">{defs}<image x="0" y="0" width="512" height="512" '
            f'href="{data_uri(size)}"{filter_ref}/></svg>', encoding="utf-8")
        rsvg(svg, out, round(w), round(h))
    return action


def _cut_jobs(pictures_dir, sheets):
    rects = {row["piece"]: tuple(float(row[k]) for k in ("x", "y", "w", "h"))
             for row in read_table(pictures_dir / "pieces.tsv")}
    table = pictures_dir / "cuts.tsv"
    made = []
    for row in read_table(table):
        if row["kind"] not in ("piece", "slot") or row["piece"] not in rects:
            raise TableError(f"{table}: {row['path']}: unknown kind or piece")
        sheet = sheets.get(row["sheet"])
        if sheet is None or row["sprite"] not in [s[0] for s in sheet["sprites"]]:
            raise TableError(f"{table}: {row['path']}: no sprite {row['sprite']}")
        cell = cell_output(row["sheet"], sheet, row["sprite"])
        rect = rects[row["piece"]]
        made.append(Job(output=row["path"] + ".png", action=_cut(cell, rect, row["kind"]),
                        after=[cell], params=repr((rect, row["kind"], SLOT_FILTER)),
                        modules=MODULES))
    return made


def jobs(content_dir):
    pictures_dir = Path(content_dir) / "pictures"
    sheets = _sheet_layout(pictures_dir)
    return (_picture_jobs(pictures_dir) + _sheet_jobs(pictures_dir, sheets)
            + _cut_jobs(pictures_dir, sheets))
