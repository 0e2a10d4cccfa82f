#!/usr/bin/env python3
"""Paired headless visits: how many times faster than real time a whole visit runs from start.

Each round plays tests/scripts/visit_mercury.txt headless (start, menu, the whole visit to
Mercury and back to the menu) once with every game, in turn, so the machine's load falls on all
of them alike. The game time is the last time the trace prints; the figures are medians over
the rounds of wall time (spawn to exit), game time / wall time, and peak resident memory
(the game's own, measured by GNU time: see measured_run.py). Run it as

    python3 tests/app/visit_bench.py --build build --rounds 25 [--against OTHER_BUILD]

--against OTHER_BUILD adds that build's game to every round, for before and after figures.
Exit 2 on bad arguments or a game that is missing; 1 when a run fails.
"""

import argparse
import os
import statistics
import sys
import tempfile

from measured_run import MeasuredRunError, missing_tool, run_measured

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "scripts",
                      "visit_mercury.txt")


def run_once(game):
    with tempfile.TemporaryDirectory(prefix="visit-bench-") as data:
        elapsed, peak, out = run_measured(
            [game, "--headless", "--trace", "--data-dir", data, "--script", SCRIPT],
            capture_stdout=True)
    lines = out.decode("utf-8", "replace").split("\n")
    times = [float(line.split(" ", 1)[0]) for line in lines if line[:1].isdigit()]
    if not times:
        raise MeasuredRunError(f"{game} printed no trace")
    return elapsed, times[-1], peak


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", default="build", help="the build folder")
    parser.add_argument("--rounds", type=int, default=20)
    parser.add_argument("--against", metavar="OTHER_BUILD",
                        help="also run this build's game in every round")
    args = parser.parse_args()
    if args.rounds < 1:
        parser.error("--rounds must be at least 1")
    games = {"game": os.path.join(args.build, "app", "little-orbit")}
    if args.against:
        games["other game"] = os.path.join(args.against, "app", "little-orbit")
    if missing_tool():
        print(f"visit_bench: {missing_tool()}", file=sys.stderr)
        return 2
    for game in games.values():
        if not os.access(game, os.X_OK):
            print(f"visit_bench: {game} is missing (build it first)", file=sys.stderr)
            return 2
    runs = {name: [] for name in games}
    try:
        for _ in range(args.rounds):
            for name, game in games.items():
                runs[name].append(run_once(game))
    except MeasuredRunError as failure:
        print(f"visit_bench: {failure}", file=sys.stderr)
        return 1
    print(f"{'program':12} {'median s':>9} {'game s':>7} {'x real time':>12} {'peak MiB':>9}")
    medians = {}
    for name, rows in runs.items():
        wall = statistics.median(r[0] for r in rows)
        speed = statistics.median(r[1] / r[0] for r in rows)
        peak = statistics.median(r[2] for r in rows)
        medians[name] = (wall, speed, peak)
        print(f"{name:12} {wall:9.3f} {rows[0][1]:7.2f} {speed:12.0f} {peak:9.1f}")
    if args.against:
        print(f"wall / other game: {medians['game'][0] / medians['other game'][0]:.2f}x")
        print(f"peak / other game: {medians['game'][2] / medians['other game'][2]:.2f}x")
    return 0


if __name__ == "__main__":
    sys.exit(main())
