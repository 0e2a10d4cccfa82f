#!/usr/bin/env python3
"""Assembles the browser build's static site: the page, the game's script and wasm, the cooked
content as two packs (the menu's files and the rest), the web app manifest with the game's icon,
and the service worker that keeps every file of the site for playing offline.

A pack is one file of the files' bytes end to end (NAME.pack) and its index (NAME.json: a list
of [path, offset, size]); the page writes the files into the program's file system."""

import argparse
import fnmatch
import hashlib
import json
import shutil
import subprocess
import sys
from pathlib import Path


def read_globs(path):
    lines = path.read_text(encoding="utf-8").splitlines()
    return [line.strip() for line in lines if line.strip() and not line.startswith("#")]


def cooked_files(cooked):
    return sorted(
        p.relative_to(cooked).as_posix()
        for p in cooked.rglob("*")
        if p.is_file() and not p.name.startswith(".")
    )


def write_pack(cooked, names, out, stem):
    index = []
    offset = 0
    with open(out / f"{stem}.pack", "wb") as pack:
        for name in names:
            data = (cooked / name).read_bytes()
            pack.write(data)
            index.append([name, offset, len(data)])
            offset += len(data)
    (out / f"{stem}.json").write_text(json.dumps(index, separators=(",", ":")), encoding="utf-8")
    return offset


# The icon's sizes the manifest names (installing asks for 192 and 512 pixels).
ICON_SIZES = (192, 512)
PAGE_FILES = ("index.html", "page.js", "device.js", "manifest.webmanifest", "turn-sideways.svg")
WORKER = "service-worker.js"


def write_icons(icon, out):
    icons = out / "icons"
    icons.mkdir(parents=True, exist_ok=True)
    shutil.copy2(icon, icons / "little-orbit.svg")
    for size in ICON_SIZES:
        png = icons / f"little-orbit-{size}.png"
        subprocess.run(["rsvg-convert", "-w", str(size), "-h", str(size), "-o", str(png), str(icon)],
                       check=True)


def write_worker(template, out):
    """The service worker, naming every file of the site and a version made of their bytes."""
    files = sorted(p.relative_to(out).as_posix() for p in out.rglob("*")
                   if p.is_file() and p.name != WORKER)
    version = hashlib.sha256()
    for name in files:
        version.update(name.encode("utf-8") + b"\0" + (out / name).read_bytes())
    text = template.read_text(encoding="utf-8")
    text = text.replace("@VERSION@", version.hexdigest()[:16])
    text = text.replace("@FILES@", json.dumps(["./"] + files))
    (out / WORKER).write_text(text, encoding="utf-8")
    return len(files)


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--cooked", type=Path, required=True, help="the cooked content")
    parser.add_argument("--menu-list", type=Path, required=True, help="globs of the menu's files")
    parser.add_argument("--page", type=Path, required=True, help="folder of the page's files")
    parser.add_argument("--program", type=Path, required=True, help="the game's .js (beside its .wasm)")
    parser.add_argument("--icon", type=Path, required=True, help="the game's icon (SVG)")
    parser.add_argument("--out", type=Path, required=True, help="the site folder to write")
    args = parser.parse_args()

    if not (args.cooked / ".cooked.stamp").is_file():
        sys.exit(f"make_site: {args.cooked} holds no cooked content")
    globs = read_globs(args.menu_list)
    files = cooked_files(args.cooked)
    menu = [f for f in files if any(fnmatch.fnmatchcase(f, g) for g in globs)]
    unmatched = [g for g in globs if not any(fnmatch.fnmatchcase(f, g) for f in files)]
    if unmatched:
        sys.exit(f"make_site: {args.menu_list}: no cooked file matches {', '.join(unmatched)}")
    in_menu = set(menu)
    rest = [f for f in files if f not in in_menu]

    content = args.out / "content"
    content.mkdir(parents=True, exist_ok=True)
    sizes = {stem: write_pack(args.cooked, names, content, stem)
             for stem, names in (("menu", menu), ("rest", rest))}
    for page_file in PAGE_FILES:
        shutil.copy2(args.page / page_file, args.out / page_file)
    for built in (args.program, args.program.with_suffix(".wasm")):
        shutil.copy2(built, args.out / built.name)
    write_icons(args.icon, args.out)
    kept = write_worker(args.page / f"{WORKER}.in", args.out)
    print(f"make_site: {args.out}: menu {len(menu)} files, {sizes['menu']} bytes; "
          f"rest {len(rest)} files, {sizes['rest']} bytes; {kept} files kept for offline play")


if __name__ == "__main__":
    main()
