#!/usr/bin/env python3
"""Writes a random automation script for a long session: a child tapping everything in reach,
dragging puzzle pieces, props and letter tiles, right and wrong.

The same seed always gives the same script. The script never knows what is on screen, so every
tap on a named object is a "maybe" (skipped when the object is not live), and drags go from
point to point. It never quits: every back key is followed by a visit to the title screen, which
disarms the menu's quit-on-second-back.

    soak_session.py --seed 7 --seconds 180 > soak.txt
"""

import argparse
import random
import sys

CANVAS = (1920, 1080)
BODIES = ["Sun", "Mercury", "Venus", "Earth", "Mars", "Jupiter", "Saturn", "Uranus", "Neptune",
          "Pluto", "Moon", "Comet", "SolarSystem"]
TOGGLES = ["BtnHints", "BtnSounds", "BtnCaps", "BtnSpeed", "BtnNarration"]
LANGUAGES = ["BtnEnglish", "BtnFrench", "BtnGerman", "BtnItalian", "BtnJapanese", "BtnSpanish"]
PARENT_AREA = ["BtnPrivacyPolicy", "BtnMoreApps", "BtnAppStore", "BtnMoreAppsClose",
               "BtnExitParentView"]


def tap(name):
    return [f"maybe tap {name}"]


def random_point(rng):
    return f"{rng.uniform(0, CANVAS[0]):.0f} {rng.uniform(0, CANVAS[1]):.0f}"


def drag(rng):
    return [f"drag {random_point(rng)} {random_point(rng)} {rng.uniform(0.05, 1.2):.2f}"]


def drag_body(rng):
    return [f"maybe drag GOPlanet {random_point(rng)} {rng.uniform(0.1, 1.0):.2f}"]


def seconds(rng):
    return f"{rng.uniform(0.1, 0.8):.2f}"


def piece(rng):
    # Mostly onto its own slot, so that puzzles get solved and the visit goes on.
    i = rng.randint(1, 4)
    j = i if rng.random() < 0.7 else rng.randint(1, 4)
    return [f"maybe drag Piece{i} Slot{j} {seconds(rng)}"]


def prop(rng):
    return [f"maybe drag Prop{rng.randint(1, 7)} GOPlanet {seconds(rng)}"]


def letter(rng):
    i = rng.randint(0, 7)
    k = i + 1 if rng.random() < 0.7 else rng.randint(1, 8)
    return [f"maybe drag Letter{i} LetterSlot#{k} {seconds(rng)}"]


def back(_rng):
    # The title screen disarms the menu's quit, and its play button brings a fresh menu back.
    return ["key back", "frames 2"] + tap("BtnEnter") + ["frames 2"] + tap("BtnPlay")


def settings(rng):
    lines = tap("BtnSettings") + ["wait 0.6"]
    for toggle in rng.sample(TOGGLES, rng.randint(1, 3)):
        lines += tap(toggle)
    return lines + tap("BtnSettingsExit")


def language(rng):
    return tap("BtnLanguageSetting") + ["wait 0.6"] + tap(rng.choice(LANGUAGES)) + \
        tap("BtnLanguageExit")


def gate(rng):
    lines = tap("BtnParent") + ["frames 2"]
    for _ in range(rng.randint(1, 3)):
        lines += tap(f"Digit{rng.randint(0, 9)}")
    lines += tap(rng.choice(PARENT_AREA))
    return lines + tap(rng.choice(["BtnExitGate", "BtnExitParentView"]))


def title_screen(rng):
    return tap("BtnEnter") + [f"wait {rng.uniform(0.2, 1.5):.2f}"] + tap("BtnPlay")


def body(rng):
    return tap("BtnCloseFirstInfo") + tap(rng.choice(BODIES))


def leave_game(rng):
    return tap(rng.choice(["BtnHome", "GOButtonDone"]))


def key_a(_rng):
    return ["key a"]


def pointer(rng):
    return [f"pointer {random_point(rng)}"]


# What a child does, and how often.
ACTIONS = [
    (body, 8), (drag, 6), (drag_body, 3), (piece, 14), (prop, 12), (letter, 16), (back, 2),
    (leave_game, 2), (settings, 3), (language, 3), (gate, 3), (title_screen, 2), (key_a, 1),
    (pointer, 2),
]


def pause(rng):
    if rng.random() < 0.5:
        return f"frames {rng.randint(1, 12)}"
    return f"wait {rng.uniform(0.05, 2.5):.2f}"


def session(seed, seconds):
    """The script's lines; its waits and drags add up to at least seconds of game time."""
    rng = random.Random(seed)
    actions, weights = zip(*ACTIONS)
    lines = [f"# Random session, seed {seed}, at least {seconds} s of game time.", "wait 0.6"]
    spent = 0.6
    while spent < seconds:
        block = rng.choices(actions, weights)[0](rng) + [pause(rng)]
        lines += block
        # Only the waits and drags are counted; taps and frames add a little more.
        spent += sum(float(line.split()[-1]) for line in block
                     if line.split()[0] in ("wait", "drag"))
    return lines


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--seed", type=int, required=True)
    parser.add_argument("--seconds", type=float, required=True)
    args = parser.parse_args()
    if args.seconds <= 0:
        parser.error("--seconds must be above zero")
    sys.stdout.write("\n".join(session(args.seed, args.seconds)) + "\n")


if __name__ == "__main__":
    main()
