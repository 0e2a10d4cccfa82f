"""One run of a program with its wall time and its own peak resident memory.

A child of this Python process would report Python's resident memory as its peak whenever
Python's is larger: the kernel counts the parent's pages up to the child's exec, and a bare
SDL window needs less than the interpreter. So every program runs under GNU time (Debian's
package "time"), a small C process, whose report of its child's peak is the program's own.
"""

import os
import subprocess
import tempfile
import time

GNU_TIME = "/usr/bin/time"


class MeasuredRunError(RuntimeError):
    """The program failed or could not be measured."""


def missing_tool():
    """The line to print when GNU time is not installed, else None."""
    if os.access(GNU_TIME, os.X_OK):
        return None
    return f"{GNU_TIME} is missing: install Debian's package 'time' (scripts/packages.txt)"


def run_measured(command, capture_stdout=False):
    """Runs command; returns (seconds from spawn to exit, peak MiB, its stdout or None)."""
    with tempfile.NamedTemporaryFile(prefix="measured-run-", suffix=".txt") as report:
        start = time.perf_counter()
        completed = subprocess.run([GNU_TIME, "-f", "%M", "-o", report.name, "--"] + command,
                                   stdout=subprocess.PIPE if capture_stdout else subprocess.DEVNULL,
                                   stderr=subprocess.DEVNULL, check=False)
        elapsed = time.perf_counter() - start
        if completed.returncode != 0:
            raise MeasuredRunError(f"{' '.join(command)} exited {completed.returncode}")
        lines = [line for line in open(report.name, encoding="utf-8").read().split("\n") if line]
    if not lines or not lines[-1].isdigit():
        raise MeasuredRunError(f"{GNU_TIME} gave no peak for {' '.join(command)}")
    peak_mib = int(lines[-1]) / 1024.0
    return elapsed, peak_mib, completed.stdout if capture_stdout else None
