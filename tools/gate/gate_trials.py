#!/usr/bin/env python3
"""How many random presses open the parent gate: a child mashing the digit pad.

Each trial runs the real game headless on a fresh data folder with its own seed, opens the gate
and taps digits drawn from a seeded generator until the gate lets the taps through to the parent
area (the digit keys are then gone, and the script stops at the first tap that finds none).
Usage: gate_trials.py GAME_BINARY [TRIALS] [MAX_TAPS]"""

import random
import re
import statistics
import subprocess
import sys
import tempfile
from pathlib import Path

HEADER = ["frames 2", "tap BtnParent", "frames 2"]


def trial(game, seed, max_taps):
    """Taps it took to open the parent area, or None when max_taps did not."""
    digits = random.Random(seed)
    with tempfile.TemporaryDirectory() as work:
        script = Path(work) / "mash.txt"
        taps = [f"tap Digit{digits.randrange(10)}" for _ in range(max_taps)]
        script.write_text("\n".join(HEADER + taps) + "\n", encoding="utf-8")
        data = Path(work) / "data"
        data.mkdir()
        run = subprocess.run([game, "--headless", "--seed", str(seed), "--data-dir", str(data),
                              "--script", str(script)], capture_output=True, text=True, timeout=600)
    stopped = re.search(r"mash\.txt:(\d+): .*Digit", run.stdout + run.stderr)
    if run.returncode == 0:
        return None
    if run.returncode != 2 or not stopped:
        sys.exit(f"seed {seed}: unexpected end (exit {run.returncode}): {run.stderr[-400:]}")
    return int(stopped.group(1)) - len(HEADER) - 1


def main():
    numbers = sys.argv[2:4]
    if not 2 <= len(sys.argv) <= 4 or not all(n.isdigit() and int(n) > 0 for n in numbers):
        print(__doc__, file=sys.stderr)
        sys.exit(2)
    game = sys.argv[1]
    if not Path(game).is_file():
        print(f"gate_trials.py: no game binary at {game}", file=sys.stderr)
        sys.exit(2)
    trials = int(numbers[0]) if numbers else 10
    max_taps = int(numbers[1]) if len(numbers) > 1 else 3000
    results = [trial(game, seed, max_taps) for seed in range(1, trials + 1)]
    opened = [r for r in results if r is not None]
    print("taps per trial (seeds 1 to %d):" % trials,
          " ".join(str(r) if r is not None else f">{max_taps}" for r in results))
    if opened:
        print(f"min {min(opened)}, median {statistics.median(opened)}, max {max(opened)}, "
              f"opened {len(opened)} of {trials}")


if __name__ == "__main__":
    main()
