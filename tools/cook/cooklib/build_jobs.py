"""How many jobs the cook runs at once: as many as the build that runs it.

In order: the LO_COOK_JOBS environment variable; else the job count of the nearest make or
ninja above the cook in the process tree (make passes its -jN down in MAKEFLAGS, and runs one
job without it; ninja tells its commands nothing, so its own command line is read, and without
-j it runs a job per core); else every core.
"""
import os
import re
from pathlib import Path

VARIABLE = "LO_COOK_JOBS"
# The build tools whose -j the cook follows, by the name they were started as.
MAKES = ("make", "gmake")
NINJAS = ("ninja", "ninja-build", "samu")


class JobsError(Exception):
    pass


def _whole(text, where):
    if not re.fullmatch(r"[0-9]+", text or "") or int(text) < 1:
        raise JobsError(f"{where} must be a whole number from 1 up, not {text!r}")
    return int(text)


def _j_option(args):
    """The N of -jN, -j N or --jobs=N among a command's arguments; 0 for a -j with no number
    (no limit); None when there is none."""
    for i, arg in enumerate(args):
        match = re.fullmatch(r"(?:-j|--jobs=?)([0-9]*)", arg)
        if not match:
            continue
        if match.group(1):
            return int(match.group(1))
        following = args[i + 1] if i + 1 < len(args) else ""
        return int(following) if following.isdigit() else 0
    return None


def _makeflags_jobs(makeflags):
    """make's -j from MAKEFLAGS: its first word holds the one-letter flags ("ks"), the rest the
    options, -jN among them (make 4.2 and later)."""
    words = makeflags.split()
    return _j_option([word for word in words if word.startswith("-")])


def job_count(environ, ancestors, cores):
    """The cook's job count from its environment, the command lines of the processes above it
    (nearest first, each a list of arguments) and the number of cores."""
    if environ.get(VARIABLE, "") != "":
        return _whole(environ[VARIABLE], VARIABLE)
    for args in ancestors:
        tool = Path(args[0]).name if args else ""
        if tool in MAKES:
            # make passes its -j down in MAKEFLAGS, also when it came from the environment.
            jobs = _makeflags_jobs(environ.get("MAKEFLAGS", ""))
            jobs = _j_option(args[1:]) if jobs is None else jobs
            return 1 if jobs is None else jobs or cores
        if tool in NINJAS:
            # ninja without -j runs a job per core and two more; -j 0 runs any number.
            return _j_option(args[1:]) or cores
    return cores


def _ancestors(pid, most=16):
    """Command lines of the processes above pid, nearest first, from /proc (empty elsewhere)."""
    lines = []
    for _ in range(most):
        try:
            stat = Path(f"/proc/{pid}/stat").read_text()
            pid = int(stat.rsplit(")", 1)[1].split()[1])
        except (OSError, ValueError, IndexError):
            break
        if pid <= 1:
            break
        try:
            raw = Path(f"/proc/{pid}/cmdline").read_bytes()
        except OSError:
            break
        lines.append([part.decode("utf-8", "replace") for part in raw.split(b"\0") if part])
    return lines


def from_build():
    """The job count for this run of the cook."""
    return job_count(os.environ, _ancestors(os.getpid()), os.cpu_count() or 2)
