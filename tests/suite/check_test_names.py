#!/usr/bin/env python3
"""CTest names are area.Suite.Case, the same in every build and on every machine, so `ctest -R`
and any record of past results can follow a test.

names: reads the build's test list (ctest --show-only=json-v1, which lists the tests without
running any) and refuses a name that
  - is not area.Suite.Case of identifiers, with gtest's own `Prefix/` and `/Case` parts,
  - holds a value gtest printed for a parameter (a byte dump, a heap pointer, a quoted text),
  - is not gtest's own name of the case it runs (so --gtest_filter and ctest -R agree),
  - numbers a parameterised case by its index instead of naming it,
  - is given twice, or whose area is not the folder under tests/ that adds the test.
areas: CONTRIBUTING.md's row on CTest names lists every area, and only those.

Usage: check_test_names.py names CTEST BUILD_DIR TESTS_SOURCE_DIR
       check_test_names.py areas CONTRIBUTING TESTS_SOURCE_DIR"""

import json
import re
import subprocess
import sys
from pathlib import Path

PART = r"[A-Za-z0-9_]+"
NAME = re.compile(rf"(?P<area>[a-z0-9]+)\.(?P<gtest>(?:{PART}/)?{PART}\.{PART}(?:/(?P<case>{PART}))?)")
PRINTED_VALUE = re.compile(r"GetParam\(\)|TypeParam|-byte object <|0x[0-9A-Fa-f]{6,}|\s")


def areas(tests_dir):
    """The top folders under tests/ that add tests: each is an area."""
    return sorted(p.parent.name for p in Path(tests_dir).glob("*/CMakeLists.txt"))


def added_from(test, graph, build_dir, tests_dir):
    """The folder under tests/ whose CMakeLists.txt adds the test: the file of its add_test,
    or, for a test gtest_discover_tests found, the folder of its test program."""
    if "backtrace" in test:
        path = Path(graph["files"][graph["nodes"][test["backtrace"]]["file"]])
        root = Path(tests_dir)
    else:
        path = Path(test["command"][0])
        root = Path(build_dir) / "tests"
    try:
        return path.resolve().relative_to(root.resolve()).parts[0]
    except (ValueError, IndexError):
        return None


def gtest_filter(command):
    for argument in command:
        if argument.startswith("--gtest_filter="):
            return argument[len("--gtest_filter="):]
    return None


def faults_of(test, graph, build_dir, tests_dir, known_areas):
    name = test["name"]
    if PRINTED_VALUE.search(name):
        return ["holds a value printed for a parameter: name the case (INSTANTIATE_TEST_SUITE_P's"
                " name generator) and register with NO_PRETTY_VALUES (lo_add_tests does)"]
    match = NAME.fullmatch(name)
    if not match:
        return ["is not area.Suite.Case of letters, digits and underscores"]
    faults = []
    area = match["area"]
    if area not in known_areas:
        faults.append(f"has area {area!r}, which is no folder under tests/")
    folder = added_from(test, graph, build_dir, tests_dir)
    if folder != area:
        faults.append(f"is added from tests/{folder}/ but names area {area!r}")
    wanted = gtest_filter(test.get("command", []))
    if wanted is not None and wanted != match["gtest"]:
        faults.append(f"runs gtest's {wanted!r}: the CTest name is area.{wanted}")
    if match["case"] is not None and match["case"].isdigit():
        faults.append("numbers its case: give INSTANTIATE_TEST_SUITE_P a name generator")
    return faults


def check_names(ctest, build_dir, tests_dir):
    listing = subprocess.run([ctest, "--test-dir", build_dir, "--show-only=json-v1"],
                             capture_output=True, text=True)
    if listing.returncode != 0:
        print(f"ctest could not list the tests:\n{listing.stderr}", file=sys.stderr)
        return 1
    tree = json.loads(listing.stdout)
    tests = tree.get("tests", [])
    graph = tree.get("backtraceGraph", {"files": [], "nodes": []})
    if not tests:
        print("ctest listed no tests", file=sys.stderr)
        return 1
    known_areas = areas(tests_dir)
    seen = set()
    failed = False
    for test in tests:
        faults = faults_of(test, graph, build_dir, tests_dir, known_areas)
        if test["name"] in seen:
            faults.append("is given to two tests")
        seen.add(test["name"])
        for fault in faults:
            print(f"{test['name']!r} {fault}", file=sys.stderr)
            failed = True
    return 1 if failed else 0


def check_areas(contributing, tests_dir):
    rows = [line for line in Path(contributing).read_text(encoding="utf-8").splitlines()
            if line.startswith("| CTest names |")]
    if len(rows) != 1:
        print(f"{contributing}: no single '| CTest names |' row", file=sys.stderr)
        return 1
    listed = re.search(r"top folder under `tests/` \(([^)]*)\)", rows[0])
    if not listed:
        print(f"{contributing}: the CTest names row lists no areas in brackets", file=sys.stderr)
        return 1
    named = sorted(re.findall(r"`([a-z0-9]+)`", listed[1]))
    if named != areas(tests_dir):
        print(f"{contributing} lists the areas {named}; the folders under tests/ that add tests"
              f" are {areas(tests_dir)}", file=sys.stderr)
        return 1
    return 0


def main(argv):
    if len(argv) == 5 and argv[1] == "names":
        return check_names(argv[2], argv[3], argv[4])
    if len(argv) == 4 and argv[1] == "areas":
        return check_areas(argv[2], argv[3])
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
