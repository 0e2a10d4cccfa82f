#!/usr/bin/env python3
"""The generator of the content tables pairs each language with its own button, suffix, label and
names whatever order the rows of languages.tsv and the columns of names.tsv are in, and stops on
a languages table that gives two languages one button, and on a table that is missing, empty or
not UTF-8 with one line naming it.
Usage: generate_tables_test.py GENERATOR TABLES_DIR WORK_DIR [reordered|damaged]"""

import re
import subprocess
import sys
from pathlib import Path


def generate(generator, languages, names, descriptions, out):
    return subprocess.run([sys.executable, generator, languages, names, descriptions, out],
                          capture_output=True, text=True)


def language_rows(cpp):
    """Each generated language row, keyed by its language key."""
    rows = re.findall(r'Constants::Language\{"([a-z]+)", (.*)\},', cpp)
    return dict(rows)


def name_tables(cpp):
    return dict(re.findall(r"arrayObjName(\w+)\{\n(.*?)\};", cpp, re.S))


def reorder(lines, key):
    """The comment lines, the header, then the data rows in the order key gives."""
    comments = [l for l in lines if l.startswith("#")]
    data = [l for l in lines if not l.startswith("#")]
    return comments + [data[0]] + sorted(data[1:], key=key)


def reordered_tables(generator, tables, work, originals):
    failures = []
    result = generate(generator, *originals, work / "original.cpp")
    if result.returncode != 0:
        sys.exit(f"the generator failed on the real tables: {result.stderr}")
    original = (work / "original.cpp").read_text(encoding="utf-8")

    lines = (tables / "languages.tsv").read_text(encoding="utf-8").splitlines()
    (work / "languages.tsv").write_text("\n".join(reorder(lines, lambda l: l[::-1])) + "\n",
                                        encoding="utf-8")
    name_lines = (tables / "names.tsv").read_text(encoding="utf-8").splitlines()
    flipped = [l if l.startswith("#") else "\t".join([l.split("\t")[0]] + l.split("\t")[:0:-1])
               for l in name_lines]
    (work / "names.tsv").write_text("\n".join(flipped) + "\n", encoding="utf-8")
    result = generate(generator, work / "languages.tsv", work / "names.tsv", originals[2],
                      work / "reordered.cpp")
    reordered = (work / "reordered.cpp").read_text(encoding="utf-8") if result.returncode == 0 else ""
    if result.returncode != 0:
        failures.append(f"the generator failed on reordered tables: {result.stderr}")
    if language_rows(reordered) != language_rows(original) or len(language_rows(original)) != 6:
        failures.append("reordering the languages changed what a language is paired with")
    if name_tables(reordered) != name_tables(original) or len(name_tables(original)) != 6:
        failures.append("reordering the name columns changed a language's names")

    twice = [re.sub(r"^(french\t)2\t", r"\g<1>1\t", l) for l in lines]
    (work / "twice.tsv").write_text("\n".join(twice) + "\n", encoding="utf-8")
    result = generate(generator, work / "twice.tsv", *originals[1:], work / "twice.cpp")
    if result.returncode == 0 or "buttons" not in result.stderr:
        failures.append("two languages on one button went through")

    return failures, 3


def damaged_tables(generator, tables, work, originals):
    """A table that cannot serve: one line naming it and what is wrong, a non-zero exit, never a
    traceback. Each case replaces one of the three tables."""
    failures = []
    name_lines = (tables / "names.tsv").read_text(encoding="utf-8").splitlines()
    (work / "empty.tsv").write_bytes(b"")
    (work / "comments.tsv").write_bytes(b"# only a comment\n")
    (work / "latin1.tsv").write_bytes((tables / "names.tsv").read_bytes().replace(
        "ú".encode("utf-8"), "ú".encode("latin-1")))
    (work / "bad_index.tsv").write_text(
        "\n".join(l if l.startswith("#") or l.startswith("index") else "x" + l
                  for l in name_lines) + "\n", encoding="utf-8")
    damaged = [
        ("missing languages", 0, work / "nowhere.tsv", "cannot read the table"),
        ("empty languages", 0, work / "empty.tsv", "the table is empty"),
        ("empty names", 1, work / "empty.tsv", "the table is empty"),
        ("names of comments only", 1, work / "comments.tsv", "the table is empty"),
        ("empty descriptions", 2, work / "empty.tsv", "the table is empty"),
        ("names not UTF-8", 1, work / "latin1.tsv", "the table is not UTF-8"),
        ("names with a bad index", 1, work / "bad_index.tsv", "does not start with a body index"),
        ("a folder for descriptions", 2, work, "cannot read the table"),
    ]
    for label, which, replacement, reason in damaged:
        given = list(originals)
        given[which] = replacement
        result = generate(generator, *given, work / "damaged.cpp")
        lines = result.stderr.strip().splitlines()
        prefix = f"GenerateConstantsTables: {replacement}: "
        if (result.returncode == 0 or len(lines) != 1 or not lines[0].startswith(prefix)
                or reason not in lines[0]):
            failures.append(f"{label}: exit {result.returncode}, wanted one line "
                            f"'{prefix}...{reason}...', got:\n{result.stderr}")

    return failures, len(damaged)


def main():
    generator, tables, work = sys.argv[1], Path(sys.argv[2]), Path(sys.argv[3])
    part = sys.argv[4] if len(sys.argv) > 4 else "reordered"
    work.mkdir(parents=True, exist_ok=True)
    originals = [tables / n for n in ("languages.tsv", "names.tsv", "descriptions.tsv")]
    check = damaged_tables if part == "damaged" else reordered_tables
    failures, cases = check(generator, tables, work, originals)
    for failure in failures:
        print("FAIL:", failure)
    print(f"{cases - len(failures)} passed, {len(failures)} failed")
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
