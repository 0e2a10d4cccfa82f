#!/usr/bin/env python3
"""The generator of the menu's labels pairs each text with its language whatever the column
order, and stops the build on a label that lacks a language or a table whose columns are not the
six languages.
Usage: generate_menu_labels_test.py GENERATOR TABLES_DIR WORK_DIR"""

import re
import subprocess
import sys
from pathlib import Path


def generate(generator, languages, labels, out):
    return subprocess.run([sys.executable, generator, str(languages), str(labels), str(out)],
                          capture_output=True, text=True)


def rows_of(cpp):
    return dict(re.findall(r'MenuLabelTexts\{"(\w+)", \{(.*)\}\},', cpp))


def with_lines(work, name, lines):
    path = work / name
    path.write_text("\n".join(lines) + "\n", encoding="utf-8")
    return path


def main():
    generator, tables, work = sys.argv[1], Path(sys.argv[2]), Path(sys.argv[3])
    work.mkdir(parents=True, exist_ok=True)
    languages = tables / "languages.tsv"
    lines = (tables / "menu_labels.tsv").read_text(encoding="utf-8").splitlines()
    failures = []

    result = generate(generator, languages, tables / "menu_labels.tsv", work / "original.cpp")
    if result.returncode != 0:
        sys.exit(f"the generator failed on the real table: {result.stderr}")
    original = rows_of((work / "original.cpp").read_text(encoding="utf-8"))
    if len(original) != len([l for l in lines if not l.startswith("#")]) - 1:
        failures.append("not every label of the table was generated")

    flipped = [l if l.startswith("#") else "\t".join([l.split("\t")[0]] + l.split("\t")[:0:-1])
               for l in lines]
    result = generate(generator, languages, with_lines(work, "flipped.tsv", flipped),
                      work / "flipped.cpp")
    if result.returncode != 0 or rows_of((work / "flipped.cpp").read_text("utf-8")) != original:
        failures.append("reordering the language columns changed a label's texts")

    data = [i for i, l in enumerate(lines) if not l.startswith("#")]
    emptied = list(lines)
    cells = emptied[data[1]].split("\t")
    cells[-1] = ""
    emptied[data[1]] = "\t".join(cells)
    narrowed = [l if l.startswith("#") else "\t".join(l.split("\t")[:-1]) for l in lines]
    for name, table, expected in (("a label without its last language", emptied, "lacks"),
                                  ("a table without a language column", narrowed, "columns")):
        result = generate(generator, languages, with_lines(work, "broken.tsv", table),
                          work / "broken.cpp")
        if result.returncode == 0 or expected not in result.stderr:
            failures.append(f"{name} was not refused: {result.stderr.strip()}")

    if failures:
        sys.exit("\n".join(failures))


if __name__ == "__main__":
    main()
