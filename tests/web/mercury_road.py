#!/usr/bin/env python3
"""The browser test's visit to Mercury, from the desktop end-to-end test's own pieces: the
script of the visit (English, narration on, capitals as at a first start) and the check of the
trace for the same road.

    mercury_road.py script --tables DIR --cooked DIR     # the script's lines, one a line
    mercury_road.py check --tables DIR --cooked DIR TRACE  # exit 1 with the failures
"""

import argparse
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
import play_every_visit as e2e  # noqa: E402

LANGUAGE = "english"
MERCURY = 2


def plan(content):
    return e2e.visits_script(content, LANGUAGE, True, [MERCURY], (True,))


def check(content, trace_path):
    with open(trace_path, encoding="utf-8") as f:
        lines = [e2e.strip_time(line) for line in f.read().splitlines()]
    failures = [f"error line: {line}" for line in lines if e2e.ERROR_LINE.search(line)][:5]
    _, visits = plan(content)
    games = e2e.split_visits(lines)
    if len(games) != len(visits):
        failures.append(f"{len(games)} visits in the trace, {len(visits)} played")
    for (body, word), visit_lines in zip(visits, games):
        why = e2e.check_visit(visit_lines, body, word, LANGUAGE, True, content)
        if why:
            failures.append(f"Mercury as '{word}': {why}")
    return failures


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("action", choices=["script", "check"])
    parser.add_argument("trace", nargs="?")
    parser.add_argument("--tables", required=True)
    parser.add_argument("--cooked", required=True)
    args = parser.parse_args()
    content = e2e.Content(args.tables, args.cooked)
    if args.action == "script":
        print("\n".join(plan(content)[0]))
        return 0
    if not args.trace:
        parser.error("check needs the trace file")
    failures = check(content, args.trace)
    for failure in failures:
        print("  " + failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
