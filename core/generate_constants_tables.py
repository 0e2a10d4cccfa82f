#!/usr/bin/env python3
"""Turns the language, body name and description tables (content/tables/*.tsv) into the C++
definitions of Constants' tables. Fails the build when a table is incomplete, so a missing
translation never reaches the game as an empty text, and when the languages table does not give
each language its own button."""

import sys

BODIES = 12
LANGUAGE_COLUMNS = ["language", "button", "suffix", "label", "back_hint"]


def fail(message):
    sys.exit(f"GenerateConstantsTables: {message}")


def table_lines(path):
    """The lines of a TSV file but its comment lines (#), the column header first. A table that
    cannot be read, is not UTF-8 or has no header stops the build with one line naming it."""
    try:
        with open(path, "rb") as f:
            text = f.read().decode("utf-8")
    except OSError as error:
        fail(f"{path}: cannot read the table: {error.strerror}")
    except UnicodeDecodeError as error:
        fail(f"{path}: the table is not UTF-8 (byte {error.start} is not)")
    lines = [line for line in text.split("\n") if not line.startswith("#")]
    if not any(lines):
        fail(f"{path}: the table is empty")
    return lines


def rows(path):
    """Data rows of a TSV file: comment lines (#) and the column header are skipped."""
    return [line.split("\t") for line in table_lines(path)[1:] if line]


def index_of(path, row):
    """The body index a row starts with, checked."""
    if not row[0].isdigit() or not 0 <= int(row[0]) < BODIES:
        fail(f"{path}: row {row[:2]!r} does not start with a body index from 0 to {BODIES - 1}")
    return int(row[0])


def read_languages(path):
    """The rows of languages.tsv in their order, each checked."""
    lines = table_lines(path)
    if lines[0].split("\t") != LANGUAGE_COLUMNS:
        fail(f"{path}: the header must be {' '.join(LANGUAGE_COLUMNS)}")
    languages = []
    for row in rows(path):
        if len(row) != len(LANGUAGE_COLUMNS):
            fail(f"{path}: row {row[0]!r} has {len(row)} columns")
        languages.append(dict(zip(LANGUAGE_COLUMNS, row)))
    keys = [lang["language"] for lang in languages]
    buttons = sorted(lang["button"] for lang in languages)
    if len(set(keys)) != len(keys) or not all(keys):
        fail(f"{path}: every language needs a key of its own")
    if buttons != [str(n) for n in range(1, len(languages) + 1)]:
        fail(f"{path}: the buttons must be 1 to {len(languages)}, each once; got {buttons}")
    return languages


def table_name(key):
    return key[:1].upper() + key[1:]


def read_names(path, keys):
    """Names by language, found by the column headers, so the column order does not matter."""
    header = table_lines(path)[0].split("\t")
    if header[0] != "index" or sorted(header[1:]) != sorted(keys):
        fail(f"{path}: the columns must be index and the languages {' '.join(keys)}")
    names = {lang: [None] * BODIES for lang in keys}
    for row in rows(path):
        if len(row) != len(header):
            fail(f"{path}: row {row[0]!r} has {len(row)} columns")
        index = index_of(path, row)
        for lang, text in zip(header[1:], row[1:]):
            names[lang][index] = text
    return names


def read_descriptions(path, keys):
    texts = {lang: [None] * BODIES for lang in keys}
    for row in rows(path):
        if len(row) != 3:
            fail(f"{path}: row {row[:2]!r} has {len(row)} columns")
        index, lang, text = index_of(path, row), row[1], row[2]
        if lang not in texts:
            fail(f"{path}: unknown language or index in row {row[:2]!r}")
        if texts[lang][index] is not None:
            fail(f"{path}: {lang} {index} given twice")
        texts[lang][index] = text
    return texts


def literal(text):
    return '"' + text.replace("\\", "\\\\").replace('"', '\\"') + '"'


def table(kind, lang, texts):
    missing = [i for i, t in enumerate(texts) if not t]
    if missing:
        fail(f"{kind} {lang} lacks indexes {missing}")
    body = "".join(f"    {literal(t)},\n" for t in texts)
    return f"constinit const Constants::Table Constants::arrayObj{kind}{table_name(lang)}{{\n{body}}};\n"


def language_table(languages):
    body = "".join(
        f"    Constants::Language{{{literal(lang['language'])}, {lang['button']}, "
        f"{literal(lang['suffix'])}, {literal(lang['label'])}, {literal(lang['back_hint'])}, "
        f"&Constants::arrayObjName{table_name(lang['language'])}, "
        f"&Constants::arrayObjDescription{table_name(lang['language'])}}},\n"
        for lang in languages)
    return ("constinit const std::array<Constants::Language, Constants::kLanguageCount> "
            f"Constants::arrayLanguages{{{{\n{body}}}}};\n")


def main():
    languages_tsv, names_tsv, descriptions_tsv, out = sys.argv[1:5]
    languages = read_languages(languages_tsv)
    keys = [lang["language"] for lang in languages]
    names = read_names(names_tsv, keys)
    descriptions = read_descriptions(descriptions_tsv, keys)
    parts = ["// Generated by core/GenerateConstantsTables.py from content/tables/languages.tsv,\n"
             "// names.tsv and descriptions.tsv; edit those files, not this one.\n\n"
             '#include "core/Constants.h"\n\n']
    for lang in keys:
        parts.append(table("Name", lang, names[lang]) + "\n")
    for lang in keys:
        parts.append(table("Description", lang, descriptions[lang]) + "\n")
    parts.append(language_table(languages))
    with open(out, "w", encoding="utf-8") as f:
        f.write("".join(parts))


if __name__ == "__main__":
    main()
