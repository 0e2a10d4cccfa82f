#!/usr/bin/env python3
"""Assembles the browser build's static site: the page, the game's script and wasm, and the
cooked content as two packs, the menu's files and the rest.

A pack is one file of the files' bytes end to end (NAME.pack) and its index (NAME.json: a list
of [path, offset, size]); the page writes the files into the program's file system."""

import argparse
import fnmatch
import json
import shutil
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


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--cooked", type=Path, required=True, help="the cooked content")
    parser.add_argument("--menu-list", type=Path, required=True, help="globs of the menu's files")
    parser.add_argument("--page", type=Path, required=True, help="folder of the page's files")
    parser.add_argument("--program", type=Path, required=True, help="the game's .js (beside its .wasm)")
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
    rest = [f for f in files if f not in set(menu)]

    content = args.out / "content"
    content.mkdir(parents=True, exist_ok=True)
    sizes = {stem: write_pack(args.cooked, names, content, stem)
             for stem, names in (("menu", menu), ("rest", rest))}
    for page_file in ("index.html", "page.js"):
        shutil.copy2(args.page / page_file, args.out / page_file)
    for built in (args.program, args.program.with_suffix(".wasm")):
        shutil.copy2(built, args.out / built.name)
    print(f"make_site: {args.out}: menu {len(menu)} files, {sizes['menu']} bytes; "
          f"rest {len(rest)} files, {sizes['rest']} bytes")


if __name__ == "__main__":
    main()
