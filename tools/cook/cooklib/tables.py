"""Reading the tab-separated tables of content/ and forming resource names from them.

Every table has '#' comment lines, then a header line naming the columns, then one row per
line. The narration paths are formed here with the same rule the game uses, so a name that
changes in names.tsv changes the cooked file name with it.
"""
from pathlib import Path


class TableError(Exception):
    """A table that cannot be read: the cook stops with a clear message."""


def read_table(path):
    """Returns the rows of a table as dicts keyed by the header's column names."""
    path = Path(path)
    header, rows = None, []
    for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), start=1):
        if not line.strip() or line.startswith("#"):
            continue
        cells = line.split("\t")
        if header is None:
            header = cells
            continue
        if len(cells) != len(header):
            raise TableError(f"{path}:{number}: {len(cells)} cells, the header names {len(header)}")
        rows.append(dict(zip(header, cells)))
    if header is None:
        raise TableError(f"{path}: no header line")
    return rows


# The languages, in the order of content/tables/languages.tsv, the one list the game reads too.
LANGUAGES = tuple(row["language"] for row in read_table(
    Path(__file__).resolve().parents[3] / "content" / "tables" / "languages.tsv"))


def safe_file_path(text):
    """The game's cleaning of a letter or word into a resource name; exact and case-sensitive."""
    return text.replace("é", "efr").replace("ú", "uses").replace("ó", "oses")


class Tables:
    """The content tables the narration and the font subset are made from."""

    def __init__(self, content_dir):
        tables = Path(content_dir) / "tables"
        self.names_path = tables / "names.tsv"
        self.descriptions_path = tables / "descriptions.tsv"
        self.languages_path = tables / "languages.tsv"
        self.voices_path = tables / "voices.tsv"
        self.readings_path = tables / "readings.tsv"
        self.letter_names_path = tables / "letter_names.tsv"
        self.spoken_names_path = tables / "spoken_names.tsv"
        self.menu_labels_path = tables / "menu_labels.tsv"
        self.names = {lang: [row[lang] for row in read_table(self.names_path)]
                      for lang in LANGUAGES}
        self.descriptions = {}
        for row in read_table(self.descriptions_path):
            self.descriptions.setdefault(row["language"], {})[int(row["index"])] = row["text"]
        self.suffixes = {row["language"]: row["suffix"] for row in read_table(self.languages_path)}
        self.language_rows = read_table(self.languages_path)
        self.menu_labels = read_table(self.menu_labels_path)
        self.voices = {row["language"]: row for row in read_table(self.voices_path)}
        self.readings = {row["text"]: row["kana"] for row in read_table(self.readings_path)}
        self.accents = {}
        for row in read_table(self.readings_path):
            if not row["accent"].isdigit():
                raise TableError(f"{self.readings_path}: accent of {row['text']!r} must be a "
                                 f"mora number, not {row['accent']!r}")
            self.accents[row["text"]] = int(row["accent"])
        self.letter_names = {(row["language"], row["letter"]): row["spoken"]
                             for row in read_table(self.letter_names_path)}
        self.spoken_names = {(row["language"], row["name"]): row["spoken"]
                             for row in read_table(self.spoken_names_path)}
        missing = [lang for lang in LANGUAGES if lang not in self.voices]
        if missing:
            raise TableError(f"{self.voices_path}: no voice for {', '.join(missing)}")

    def suffix(self, language):
        return self.suffixes[language]

    def small_names(self, language):
        """The names as the game shows them with capitals off."""
        return [name.lower() for name in self.names[language]]

    def letters(self, language):
        """Every letter of every name of a language, small, in order of first use."""
        seen = []
        for name in self.small_names(language):
            seen.extend(ch for ch in name if ch not in seen)
        return seen

    def spoken_word(self, language, name):
        if language == "japanese":
            return self._reading(name)
        return self.spoken_names.get((language, name), name)

    def spoken_letter(self, language, letter):
        if language == "japanese":
            return self._reading(letter)
        key = (language, letter)
        if key not in self.letter_names:
            raise TableError(f"{self.letter_names_path}: no name for {letter!r} in {language}")
        return self.letter_names[key]

    def accent(self, language, text):
        """The pitch-accent mora of a Japanese name or letter; None where no accent is set."""
        if language != "japanese":
            return None
        self._reading(text)
        return self.accents[text]

    def _reading(self, text):
        if text not in self.readings:
            raise TableError(f"{self.readings_path}: no kana reading for {text!r}")
        return self.readings[text]
