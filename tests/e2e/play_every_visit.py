#!/usr/bin/env python3
"""End to end: plays whole visits on the real game binary, headless, and reads its trace.

One run of the game per invocation, on a fresh data folder, driven by a script this program
writes:

  --mode visits      every body (1 to 12) in one language, capitals on then off, with
                     narration on or off (--narration), each from the menu tap through the
                     puzzle, the props and the anagram to Done, through the pointer as a finger
                     would: each piece dragged to its slot, each prop onto the body, each tile
                     carried onto the slot that holds its letter.
  --mode explorer    the overview in one language: every body tapped, spelled, named and, in
                     English, described, then closed.

The trace is cut into visits at each "scene Game" and each one is checked for the road of one
visit in order (the stage events, the face reactions, "AnagramCompleted", the narration clips
in order with narration on and none with it off) and the whole run for any error line, which is
where a missing picture or clip shows. Exit code 0 when every visit holds, 1 with the first
difference per visit otherwise, 2 for bad arguments.
"""

import argparse
import csv
import os
import re
import shutil
import resource
import subprocess
import sys
import time

BODIES = ["Sun", "Mercury", "Venus", "Earth", "Mars", "Jupiter", "Saturn", "Uranus",
          "Neptune", "Pluto", "Moon", "Comet"]
PIECES = 4
PROPS = 7
# The game's own respelling of letters a resource name cannot carry, in its order.
RESOURCE_NAME_REPLACEMENTS = [("é", "efr"), ("ú", "uses"), ("ó", "oses")]
# Sound 32, asked for by each placed puzzle piece.
PIECE_SOUND = "event PlaySound {0: 32"
FRAME = 1.0 / 60.0


def read_table(path):
    with open(path, encoding="utf-8") as table:
        rows = [line for line in table if line.strip() and not line.startswith("#")]
    return list(csv.DictReader(rows, delimiter="\t"))


class Content:
    """The names and audio suffixes of every language, from the content sources, and the clip
    lengths from the cooked content (to know how long the explorer speaks)."""

    def __init__(self, tables, cooked):
        self.names = read_table(os.path.join(tables, "names.tsv"))
        self.suffix = {row["language"]: row["suffix"] or ""
                       for row in read_table(os.path.join(tables, "languages.tsv"))}
        self.cooked = cooked

    def languages(self):
        return list(self.suffix)

    def word(self, language, body, capitals):
        name = self.names[body - 1][language]
        return "".join(c.upper() if len(c.upper()) == 1 else c for c in name) if capitals \
            else name.lower()

    def clip(self, folder, text, language):
        return "Sounds/" + folder + "/" + safe_file_path(text) + self.suffix[language]

    def seconds(self, clip):
        """The length of a cooked clip; a second when it cannot be read (the run then reports
        the missing clip itself)."""
        stem = os.path.join(self.cooked, safe_file_path(clip.lower()))
        for extension in (".ogg", ".wav"):
            try:
                with open(stem + extension, "rb") as f:
                    data = f.read()
            except OSError:
                continue
            return ogg_seconds(data) if extension == ".ogg" else wav_seconds(data)
        return 1.0


def safe_file_path(text):
    for old, new in RESOURCE_NAME_REPLACEMENTS:
        text = text.replace(old, new)
    return text


def ogg_seconds(data):
    rate_at = data.find(b"\x01vorbis")
    last_page = data.rfind(b"OggS")
    if rate_at < 0 or last_page < 0:
        return 1.0
    rate = int.from_bytes(data[rate_at + 12:rate_at + 16], "little")
    granule = int.from_bytes(data[last_page + 6:last_page + 14], "little")
    return granule / rate if rate else 1.0


def wav_seconds(data):
    rate = int.from_bytes(data[24:28], "little")
    bytes_per_second = int.from_bytes(data[28:32], "little")
    size_at = data.find(b"data")
    if not rate or not bytes_per_second or size_at < 0:
        return 1.0
    return int.from_bytes(data[size_at + 4:size_at + 8], "little") / bytes_per_second


# ---------------------------------------------------------------------------------------------
# The script


def open_panel_and_tap(button, panel, close):
    return [f"tap {panel}", "wait 0.5", f"tap {button}", "wait 0.3", f"tap {close}", "wait 0.5"]


def choose_language(language):
    if language == "english":
        return []
    return open_panel_and_tap("Btn" + language.capitalize(), "BtnLanguageSetting",
                              "BtnLanguageExit")


def toggle_setting(button):
    return open_panel_and_tap(button, "BtnSettings", "BtnSettingsExit")


def visit(body, letters, order):
    lines = [f"# {BODIES[body - 1]}", f"tap {BODIES[body - 1]}", "frames 2", "expect scene Game",
             "frames 2"]
    for piece in range(1, PIECES + 1):
        lines.append(f"drag GOPuzzlePanel/Piece{piece} GOPuzzlePanel/Slot{piece} 0.3")
    for prop in range(1, PROPS + 1):
        lines += [f"waitfor Prop{prop} 3", f"drag Prop{prop} GOPlanet 0.3"]
    # The seventh prop, let go over the body, moves on to the anagram.
    lines += [f"waitfor Letter{letters - 1} 3", f"expect SetUpAnaGram {{0: {body}}}"]
    # Tile i carries letter i and slot i (the (i+1)-th slot shown) waits for it. The finger
    # carries each tile onto its slot in one move, so it passes no other slot of its letter.
    for tile in order(letters):
        slot = f"LetterSlot#{tile + 1}"
        lines += [f"press Letter{tile}", f"pointer {slot}", "wait 0.05", f"release {slot}"]
    # Done grows again a moment after the win.
    lines += ["waitfor GOWinningPanel 60", "expect AnagramCompleted", "waitfor GOButtonDone 5",
              "tap GOButtonDone",
              "frames 2", "expect scene MainMenu", "wait 0.5"]
    return lines


def tile_order(letters):
    """Right to left for even counts, the odd tiles then the even ones otherwise: never the
    order of the name, so a slot is never filled just because it is the next one."""
    if letters % 2 == 0:
        return list(reversed(range(letters)))
    return list(range(1, letters, 2)) + list(range(0, letters, 2))


def visits_script(content, language, narration, bodies, capitals_runs):
    """Returns the script and the visits it plays, in order: (body, word)."""
    lines = ["wait 1", "tap BtnCloseFirstInfo", "wait 0.5"] + choose_language(language)
    if not narration:
        lines += toggle_setting("BtnNarration")
    plan = []
    for capitals in capitals_runs:  # capitals are on at the first start
        if not capitals:
            lines += toggle_setting("BtnCaps")
        for body in bodies:
            word = content.word(language, body, capitals)
            lines += visit(body, len(word), tile_order)
            plan.append((body, word))
    return lines, plan


def explorer_script(content, language):
    lines = ["wait 1", "tap BtnCloseFirstInfo", "wait 0.5"] + choose_language(language)
    lines += ["tap SolarSystem", "frames 2", "expect scene Game", "wait 1"]
    plan = []
    for body in range(1, len(BODIES) + 1):
        word = content.word(language, body, True)
        # The box pops up and the slots fill in 1.2 s; then each letter, the word and 0.3 s;
        # a frame's slack per clip, and half a second more to see the description begin.
        speech = sum(content.seconds(content.clip("LettersAudio", c, language)) + 3 * FRAME
                     for c in word)
        speech += content.seconds(content.clip("WordsAudio", word, language))
        wait = 1.2 + 0.1 * len(word) + speech + 0.3 + 0.5
        lines += [f"# {BODIES[body - 1]}", f"tap {BODIES[body - 1]}", f"wait {wait:.2f}",
                  "tap GOButtonClose", "wait 1"]
        plan.append((body, word))
    lines += ["tap BtnHome", "frames 2", "expect scene MainMenu"]
    return lines, plan


# ---------------------------------------------------------------------------------------------
# The checks


class Road:
    """Walks one visit's trace lines in order; the first thing missing is the failure."""

    def __init__(self, lines):
        self.lines = lines
        self.at = 0
        self.failure = None

    def expect(self, text, exact=False):
        if self.failure:
            return
        for i in range(self.at, len(self.lines)):
            if (self.lines[i] == text) if exact else self.lines[i].startswith(text):
                self.at = i + 1
                return
        self.failure = f"no '{text}' after line {self.at}"

    def next_is(self, text):
        """The next road line (one of RELEVANT) is text."""
        if self.failure:
            return
        for i in range(self.at, len(self.lines)):
            if relevant(self.lines[i]):
                if self.lines[i].startswith(text):
                    self.at = i + 1
                    return
                break
        self.failure = f"'{text}' is not the next step after line {self.at}"

    def next_in_any_order(self, texts):
        """The next len(texts) road lines are texts, in any order."""
        if self.failure:
            return
        left = list(texts)
        for i in range(self.at, len(self.lines)):
            if not left:
                break
            if relevant(self.lines[i]):
                found = [t for t in left if self.lines[i].startswith(t)]
                if not found:
                    break
                left.remove(found[0])
                self.at = i + 1
        if left:
            self.failure = f"{left} not among the next steps after line {self.at}"


def relevant(line):
    return line.startswith("event ") and not line.startswith("event PlaySound") \
        or "Sounds/LettersAudio/" in line or "Sounds/WordsAudio/" in line \
        or "Sounds/Details/" in line or line.startswith("scene ")


def narration_clips(lines):
    return [line[len("sound "):] for line in lines if line.startswith("sound Sounds/")
            and ("/LettersAudio/" in line or "/WordsAudio/" in line or "/Details/" in line)]


def count(lines, prefix):
    return sum(1 for line in lines if line.startswith(prefix))


def check_visit(lines, body, word, language, narration, content):
    """Returns the first way the visit's lines leave the road, or None."""
    letters = len(word)
    road = Road(lines)
    road.expect("scene Game", exact=True)
    for _ in range(PIECES):
        road.next_is("event PuzzlePiceInPlace")
        road.expect(PIECE_SOUND)
    for _ in range(PROPS - 1):
        road.next_is("event PropInPlace")
        road.next_is("event FaceAnimTrigger")
    # The seventh moves on to the anagram, and the face reacts to it too, in the same frame.
    road.next_is("event PropInPlace")
    road.next_in_any_order([f"event SetUpAnaGram {{0: {body}}}", "event FaceAnimTrigger"])
    placed = []
    for _ in range(letters):
        road.next_is("event LetterSaved {0: ")
        if road.failure:
            break
        slot = int(re.search(r"\{0: (\d+)\}", road.lines[road.at - 1]).group(1))
        placed.append(slot)
        if narration:
            road.next_is("sound " + content.clip("LettersAudio", word[slot], language))
    if not road.failure and sorted(placed) != list(range(letters)):
        return f"tiles went to slots {placed}, not once to each of the {letters}"
    if narration:
        for c in word:  # the spelled reading, slot by slot
            road.next_is("sound " + content.clip("LettersAudio", c, language))
    road.next_is("event AnagramCompleted")
    road.expect("event FaceAnimTrigger")  # the face smiles at the win
    if narration:
        road.expect("sound " + content.clip("WordsAudio", word, language), exact=True)
    road.next_is("scene MainMenu")
    if road.failure:
        return road.failure
    counts = {"event PuzzlePiceInPlace": PIECES, "event PropInPlace": PROPS,
              "event LetterSaved": letters, "event AnagramCompleted": 1}
    for prefix, expected in counts.items():
        if count(lines, prefix) != expected:
            return f"{count(lines, prefix)} lines '{prefix}', expected {expected}"
    clips = narration_clips(lines)
    if not narration and clips:
        return f"narration is off, yet {clips[0]} played"
    if narration:
        expected = [content.clip("LettersAudio", word[s], language) for s in placed]
        expected += [content.clip("LettersAudio", c, language) for c in word]
        expected.append(content.clip("WordsAudio", word, language))
        if clips != expected:
            return f"narration clips {clips}, expected {expected}"
    return None


def check_explorer(lines, plan, language, content):
    heard = narration_clips(lines)
    expected = []
    for _, word in plan:
        expected += [content.clip("LettersAudio", c, language) for c in word]
        expected.append(content.clip("WordsAudio", word, language))
        if language == "english":
            expected.append("Sounds/Details/" + safe_file_path(word) + "_details")
    failures = []
    if heard != expected:
        for i, (got, want) in enumerate(zip(heard + [None] * len(expected), expected)):
            if got != want:
                failures.append(f"explorer clip {i}: heard {got}, expected {want}")
                break
        if len(heard) > len(expected):
            failures.append(f"explorer: {len(heard) - len(expected)} clips more than expected")
    return failures


def split_visits(trace_lines):
    """The lines of each game scene, from its "scene Game" to the next scene line."""
    visits, current = [], None
    for line in trace_lines:
        if line == "scene Game":
            current = [line]
            visits.append(current)
        elif current is not None:
            current.append(line)
            if line.startswith("scene "):
                current = None
    return visits


def strip_time(line):
    parts = line.split(" ", 1)
    return parts[1] if len(parts) == 2 and re.fullmatch(r"-?\d+\.\d+", parts[0]) else line


ERROR_LINE = re.compile(r"^(log-error |error: )|No picture|No audio clip|Cannot read")


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--game", required=True)
    parser.add_argument("--tables", required=True, help="content/tables of the sources")
    parser.add_argument("--cooked", required=True, help="the cooked content folder")
    parser.add_argument("--work", required=True, help="scratch folder, emptied first")
    parser.add_argument("--language", required=True)
    parser.add_argument("--mode", choices=["visits", "explorer"], default="visits")
    parser.add_argument("--narration", choices=["on", "off"], default="on")
    parser.add_argument("--bodies", default="1-12",
                        help="the bodies to visit: 1-12 (all), or a list such as 2,11")
    parser.add_argument("--capitals", choices=["both", "on", "off"], default="both")
    parser.add_argument("--seed", type=int, default=20261223)
    args = parser.parse_args()
    if args.bodies == "1-12":
        bodies = list(range(1, len(BODIES) + 1))
    else:
        try:
            bodies = [int(b) for b in args.bodies.split(",")]
        except ValueError:
            bodies = []
        if not bodies or any(b < 1 or b > len(BODIES) for b in bodies):
            parser.error(f"--bodies {args.bodies}: body numbers from 1 to {len(BODIES)}")
    capitals_runs = {"both": (True, False), "on": (True,), "off": (False,)}[args.capitals]

    content = Content(args.tables, args.cooked)
    if args.language not in content.languages():
        parser.error(f"--language {args.language}: not one of {', '.join(content.languages())}")
    if not os.access(args.game, os.X_OK):
        parser.error(f"--game {args.game}: not a program")
    narration = args.narration == "on"
    if args.mode == "visits":
        script, plan = visits_script(content, args.language, narration, bodies, capitals_runs)
    else:
        script, plan = explorer_script(content, args.language)

    shutil.rmtree(args.work, ignore_errors=True)
    data = os.path.join(args.work, "data")
    os.makedirs(data)
    script_path = os.path.join(args.work, "script.txt")
    with open(script_path, "w", encoding="utf-8") as f:
        f.write("\n".join(script) + "\n")
    started = time.monotonic()
    run = subprocess.run(
        [args.game, "--headless", "--trace", "--seed", str(args.seed), "--data-dir", data,
         "--script", script_path],
        capture_output=True, text=True, timeout=300,
        env={k: v for k, v in os.environ.items() if k != "LITTLE_ORBIT_CONTENT"})
    wall = time.monotonic() - started
    peak_mb = resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss / 1024
    with open(os.path.join(args.work, "trace.txt"), "w", encoding="utf-8") as f:
        f.write(run.stdout)
    times = re.findall(r"^(\d+\.\d+) ", run.stdout, re.M)
    game_seconds = float(times[-1]) if times else 0.0
    failures = []
    if run.returncode != 0:
        failures.append(f"the game ended with exit code {run.returncode}: "
                        f"{run.stderr.strip().splitlines()[-1:] }")
    lines = [strip_time(line) for line in run.stdout.splitlines()]
    errors = [line for line in lines + run.stderr.splitlines() if ERROR_LINE.search(line)]
    failures += [f"error line: {line}" for line in errors[:5]]

    games = split_visits(lines)
    if args.mode == "visits":
        if len(games) != len(plan):
            failures.append(f"{len(games)} visits in the trace, {len(plan)} played")
        for (body, word), visit_lines in zip(plan, games):
            why = check_visit(visit_lines, body, word, args.language, narration, content)
            if why:
                failures.append(f"{BODIES[body - 1]} as '{word}': {why}")
    else:
        if len(games) != 1:
            failures.append(f"{len(games)} game scenes in the trace, expected the explorer's one")
        failures += check_explorer(games[0] if games else [], plan, args.language, content)

    label = f"{args.language}, {args.mode}" + (f", narration {args.narration}"
                                               if args.mode == "visits" else "")
    if failures:
        print(f"{label}: {len(failures)} failure(s); trace in {args.work}/trace.txt")
        for failure in failures:
            print("  " + failure)
        return 1
    print(f"{label}: {len(plan)} {'visits' if args.mode == 'visits' else 'bodies'} on the road; "
          f"{game_seconds:.1f} s of game time in {wall:.2f} s "
          f"({game_seconds / wall if wall else 0:.0f} times faster), peak {peak_mb:.0f} MB")
    return 0


if __name__ == "__main__":
    sys.exit(main())
