#!/usr/bin/env python3
"""Fetches the cook's Japanese voice from Debian's contrib section into the cook's cache.

    fetch_voice.py [--cache DIR]

The cook does the same by itself when the voice is missing; this runs that step alone (to
see why it fails, or to fill the cache ahead of an offline build) and prints the voice's path.
The cache defaults to $XDG_CACHE_HOME/little-orbit (~/.cache/little-orbit).
"""
import argparse
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from cooklib import contrib_voice  # noqa: E402


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--cache", type=Path, default=contrib_voice.default_cache())
    args = parser.parse_args()
    try:
        print(contrib_voice.voice(args.cache))
    except contrib_voice.VoiceMissing as error:
        print(f"fetch_voice: {error}", file=sys.stderr)
        return 2
    return 0


if __name__ == "__main__":
    sys.exit(main())
