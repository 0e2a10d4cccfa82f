#!/usr/bin/env bash
# Captures the README's screenshots from the real game in a virtual X screen, whole window and
# all, at 16:9 and 4:3: the menu, the settings panel, the language panel, the game scene, and
# the anagram and the win of a visit to Mercury (played by tests/scripts/visit_mercury.txt).
#   docs/screenshots/capture.sh [build folder]     (needs Xvfb, xdotool and ImageMagick's import)
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="${1:-$here/../../build}"
game="$build/app/little-orbit"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# The Mercury visit's script up to its first line matching a pattern; the first-information
# panel is already gone in these runs.
visit_until() {
    sed '/BtnCloseFirstInfo/d' "$here/../../tests/scripts/visit_mercury.txt" | sed "/$1/q"
}

# What each picture shows: the taps that lead there, then time to settle.
declare -A steps=(
    [menu]="frames 2"
    [settings]="tap BtnSettings"
    [language]="tap BtnLanguageSetting"
    [game]="tap Earth"
    [anagram]="$(visit_until 'drag Letter5')"
    [win]="$(visit_until 'expect AnagramCompleted')"
)
# Shots that take a while to reach: a trace line that says the game is there.
declare -A ready=(
    [anagram]="LetterSaved {0: 5}"
    [win]="AnagramCompleted"
)
declare -A shapes=([16x9]="1920x1080" [4x3]="1440x1080")

display=97
for shape in "${!shapes[@]}"; do
    Xvfb ":$display" -screen 0 "${shapes[$shape]}x24" -nolisten tcp &
    xvfb=$!
    sleep 1
    for shot in "${!steps[@]}"; do
        data="$work/$shot-$shape"
        mkdir -p "$data"
        # A later run: the first-information panel stays away.
        printf 'frames 2\nquit\n' >"$work/first.txt"
        "$game" --headless --data-dir "$data" --script "$work/first.txt" >/dev/null
        printf 'frames 2\n%s\nwait 6\n' "${steps[$shot]}" >"$work/$shot.txt"
        DISPLAY=":$display" SDL_AUDIODRIVER=dummy "$game" --trace --data-dir "$data" \
            --script "$work/$shot.txt" >"$work/$shot.log" 2>&1 &
        run=$!
        sleep 1
        # No window manager here: give the window the whole screen by hand.
        window="$(DISPLAY=":$display" xdotool search --sync --name "Little Orbit" | head -1)"
        DISPLAY=":$display" xdotool windowmove "$window" 0 0 windowsize "$window" ${shapes[$shape]/x/ }
        sleep 3
        if [[ -n "${ready[$shot]:-}" ]]; then
            for _ in $(seq 120); do
                grep -qF "${ready[$shot]}" "$work/$shot.log" && break
                sleep 0.5
            done
            sleep 2
        fi
        DISPLAY=":$display" import -window root "$here/$shot-$shape.png"
        wait "$run"
    done
    kill "$xvfb"
    wait "$xvfb" 2>/dev/null || true
    display=$((display + 1))
done
