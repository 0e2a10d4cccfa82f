#!/usr/bin/env python3
"""The game's real window on a virtual X screen with no window manager (the case where SDL's
full screen alone leaves the window at its windowed size): full screen covers the screen and the
renderer draws for exactly that, F11 goes to a window and back, each change reaching the
renderer's output; the window carries the game's icon and the class of its desktop entry. On a
screen dense enough for double-density pictures, the first scene shows them from its first frame.

Usage: desktop_window_test.py CASE GAME DESKTOP_ENTRY WORK_DIR
CASE: fullscreen-start (with --fullscreen, F11 twice), windowed-start (F11 once) or
high-density-start (--fullscreen on a 3840x2160 screen)."""

import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time
from pathlib import Path

SCREEN = (1920, 1080)
WINDOW = (1280, 720)
DENSE_SCREEN = (3840, 2160)
# What the game logs when the window draws at a density its scene's pictures were not chosen for.
DENSITY_MISSED = "pictures for it from the next scene on"


class Failed(Exception):
    pass


def start_xvfb(screen=SCREEN):
    """An X server on a display number it picks itself; (process, ":N")."""
    read, write = os.pipe()
    server = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0",
                               f"{screen[0]}x{screen[1]}x24", "-nolisten", "tcp"],
                              pass_fds=[write], stderr=subprocess.DEVNULL)
    os.close(write)
    with os.fdopen(read) as f:
        number = f.readline().strip()
    if not number:
        raise Failed("Xvfb did not start")
    return server, ":" + number


def x(env, *args):
    return subprocess.run(list(args), env=env, capture_output=True, text=True, timeout=20).stdout


def until(what, check, seconds=10):
    """Polls check until it returns something true; fails naming what was awaited."""
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        found = check()
        if found:
            return found
        time.sleep(0.1)
    raise Failed(f"waited {seconds} s for {what}")


def geometry(env, window):
    info = x(env, "xwininfo", "-id", window)
    values = {key: int(value) for key, value in
              re.findall(r"(Absolute upper-left X|Absolute upper-left Y|Width|Height):\s+(-?\d+)",
                         info)}
    return (values.get("Absolute upper-left X"), values.get("Absolute upper-left Y"),
            values.get("Width"), values.get("Height"))


def expect_shape(env, window, trace, size, at=None):
    """The X window reaches that size (and place) and the renderer says it draws at it."""
    def reached():
        left, top, width, height = geometry(env, window)
        return (width, height) == size and (at is None or (left, top) == at)
    until(f"the window at {size[0]}x{size[1]} (now {geometry(env, window)})", reached)
    last = lambda: (re.findall(r"window output (\d+)x(\d+)", trace.read_text()) or [None])[-1]
    until(f"the renderer's output at {size[0]}x{size[1]} (last traced {last()})",
          lambda: last() == (str(size[0]), str(size[1])))


def startup_wm_class(entry):
    found = re.search(r"^StartupWMClass=(.+)$", Path(entry).read_text(), re.M)
    if not found:
        raise Failed(f"{entry} names no StartupWMClass")
    return found.group(1).strip()


def run_high_density(game, work):
    """The first scene is built while the display is probed, for the start window; on this
    screen full screen draws at 2 screen pixels per canvas pixel, so it must be built again with
    the double-density pictures before its first frame."""
    server, display = start_xvfb(DENSE_SCREEN)
    env = dict(os.environ, DISPLAY=display, SDL_AUDIODRIVER="dummy")
    env.pop("WAYLAND_DISPLAY", None)
    env.pop("SDL_VIDEODRIVER", None)
    try:
        done = subprocess.run([game, "--fullscreen", "--frames", "5", "--trace", "--data-dir",
                               str(work / "dense-data")], env=env, capture_output=True, text=True,
                              timeout=60)
    finally:
        server.terminate()
        server.wait()
    out = done.stdout + done.stderr
    if done.returncode != 0:
        raise Failed(f"the game ended with {done.returncode}:\n{out[-3000:]}")
    wanted = f"window output {DENSE_SCREEN[0]}x{DENSE_SCREEN[1]}"
    if wanted not in out:
        raise Failed(f"no '{wanted}' in the trace:\n{out[-3000:]}")
    missed = [line for line in out.split("\n") if DENSITY_MISSED in line]
    if missed:
        raise Failed(f"the first scene was built for another density: {missed[0]}")


def run(case, game, entry, work):
    if case == "high-density-start":
        run_high_density(game, work)
        return
    server, display = start_xvfb()
    env = dict(os.environ, DISPLAY=display, SDL_AUDIODRIVER="dummy")
    env.pop("SDL_VIDEO_X11_WMCLASS", None)
    trace = work / f"{case}.log"
    args = [game, "--trace", "--data-dir", str(work / f"{case}-data")]
    args += ["--fullscreen"] if case == "fullscreen-start" else []
    with open(trace, "w") as out:
        game_run = subprocess.Popen(args, env=env, stdout=out, stderr=subprocess.STDOUT)
    try:
        window = until("the game's window", lambda: x(env, "xdotool", "search", "--name",
                                                       "^Little Orbit$").split()[:1])[0]
        if case == "fullscreen-start":
            expect_shape(env, window, trace, SCREEN, (0, 0))
            x(env, "xdotool", "key", "F11")
            expect_shape(env, window, trace, WINDOW)
            x(env, "xdotool", "key", "F11")
            expect_shape(env, window, trace, SCREEN, (0, 0))
            wm_class = x(env, "xprop", "-id", window, "WM_CLASS")
            wanted = startup_wm_class(entry)
            if f'"{wanted}", "{wanted}"' not in wm_class:
                raise Failed(f"the window's class is {wm_class.strip()}, the entry's {wanted}")
            icon = x(env, "xprop", "-id", window, "_NET_WM_ICON")
            if not re.search(r"Icon \((\d+) x \1\)", icon):
                raise Failed(f"the window has no icon: {icon.strip()[:120]}")
        else:
            expect_shape(env, window, trace, WINDOW)
            x(env, "xdotool", "key", "F11")
            expect_shape(env, window, trace, SCREEN, (0, 0))
        # Asked to end as a desktop session asks, the game leaves cleanly (in the sanitizer
        # build, with no report).
        game_run.send_signal(signal.SIGTERM)
        code = game_run.wait(timeout=30)
        if code != 0:
            raise Failed(f"the game ended with {code}:\n{trace.read_text()[-3000:]}")
    finally:
        if game_run.poll() is None:
            game_run.kill()
            game_run.wait()
        server.terminate()
        server.wait()


def main():
    case, game, entry, work = sys.argv[1:5]
    missing = [tool for tool in ("Xvfb", "xdotool", "xwininfo", "xprop") if not shutil.which(tool)]
    if missing:
        sys.exit(f"{case}: needs {' '.join(missing)} (xvfb, xdotool, x11-utils in "
                 "scripts/packages.txt)")
    work = Path(work)
    work.mkdir(parents=True, exist_ok=True)
    try:
        run(case, game, entry, Path(tempfile.mkdtemp(dir=work)))
    except Failed as failure:
        sys.exit(f"{case}: {failure}")


if __name__ == "__main__":
    main()
