#!/usr/bin/env python3
"""Paired start-up runs: the game to its first frame and exit against the reference windows.

Each round runs every program once, in turn, so the machine's load falls on all of them alike;
the figures are medians over the rounds of wall time (spawn to exit) and peak resident memory
(the program's own, measured by GNU time: see measured_run.py). Run it on a display, e.g.

    SDL_AUDIODRIVER=dummy xvfb-run -a -s "-screen 0 1920x1080x24" \\
        python3 tests/app/start_bench.py --build build --rounds 25 [--software]

--against OTHER_BUILD adds that build's game to every round ("other game"), for before and
after figures of a change measured in the same rounds.

Exit 2 on bad arguments or a program that is missing; 1 when a program fails.
"""

import argparse
import os
import statistics
import sys
import tempfile

from measured_run import MeasuredRunError, missing_tool, run_measured


def run_once(command):
    seconds, mib, _ = run_measured(command)
    return seconds, mib


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", default="build", help="the build folder")
    parser.add_argument("--rounds", type=int, default=20)
    parser.add_argument("--software", action="store_true", help="every program draws in software")
    parser.add_argument("--game-args", default="", help="more arguments for the game")
    parser.add_argument("--against", metavar="OTHER_BUILD",
                        help="also run this build's game in every round, with the same arguments")
    args = parser.parse_args()
    if args.rounds < 1:
        parser.error("--rounds must be at least 1")

    renderer = ["--software"] if args.software else []
    data = tempfile.mkdtemp(prefix="start-bench-")
    game_options = ["--frames", "1", "--data-dir", data]
    game_options += (renderer or ["--gl"]) + args.game_args.split()
    programs = {
        "bare window": [os.path.join(args.build, "tests", "app", "reference_window_bare")] + renderer,
        "256² texture": [os.path.join(args.build, "tests", "app", "reference_window_texture")]
        + renderer,
        "game": [os.path.join(args.build, "app", "little-orbit")] + game_options,
    }
    if args.against:
        programs["other game"] = [os.path.join(args.against, "app", "little-orbit")] + game_options
    if missing_tool():
        print(f"start_bench: {missing_tool()}", file=sys.stderr)
        return 2
    for name, command in programs.items():
        if not os.access(command[0], os.X_OK):
            print(f"start_bench: {command[0]} is missing (build the bench targets)", file=sys.stderr)
            return 2

    times = {name: [] for name in programs}
    peaks = {name: [] for name in programs}
    first = {}
    try:
        for _ in range(args.rounds):
            for name, command in programs.items():
                seconds, mib = run_once(command)
                first.setdefault(name, (seconds, mib))
                times[name].append(seconds)
                peaks[name].append(mib)
    except MeasuredRunError as failure:
        print(f"start_bench: {failure}", file=sys.stderr)
        return 1

    print(f"{'program':14} {'first s':>8} {'median s':>9} {'peak MiB':>9}")
    for name in programs:
        print(f"{name:14} {first[name][0]:8.3f} {statistics.median(times[name]):9.3f} "
              f"{statistics.median(peaks[name]):9.1f}")
    game_time = statistics.median(times["game"])
    game_peak = statistics.median(peaks["game"])
    print(f"start / bare window: {game_time / statistics.median(times['bare window']):.2f}x")
    print(f"start / 256² texture: {game_time / statistics.median(times['256² texture']):.2f}x")
    print(f"peak / bare window: {game_peak / statistics.median(peaks['bare window']):.2f}x")
    print(f"peak / 256² texture: {game_peak / statistics.median(peaks['256² texture']):.2f}x")
    if args.against:
        print(f"start / other game: {game_time / statistics.median(times['other game']):.2f}x")
        print(f"peak / other game: {game_peak / statistics.median(peaks['other game']):.2f}x")
    return 0


if __name__ == "__main__":
    sys.exit(main())
