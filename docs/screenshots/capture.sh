#!/usr/bin/env bash
# Captures the README's screenshots from the real game in a virtual X screen, whole window and
# all, at 16:9 and 4:3: the menu, the settings panel, the language panel, the game scene, and
# the puzzle and props stages on the way through Mercury.
#   docs/screenshots/capture.sh [build folder [shot...]]  (needs Xvfb, xdotool, ImageMagick's import)
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="${1:-$here/../../build}"
shift || true
game="$build/app/little-orbit"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# What each picture shows: the taps that lead there, then time to settle.
declare -A steps=(
    [menu]="frames 2"
    [settings]="tap BtnSettings"
    [language]="tap BtnLanguageSetting"
    [game]="tap Earth"
    [puzzle]=$'tap Mercury\nwait 0.5\ndrag GOPuzzlePanel/Piece1 GOPuzzlePanel/Slot1 0.5\ndrag GOPuzzlePanel/Piece3 GOPuzzlePanel/Slot3 0.5\npress GOPuzzlePanel/Piece2\npointer 1300 560'
    [props]=$'tap Mercury\nwait 0.5\ndrag GOPuzzlePanel/Piece1 GOPuzzlePanel/Slot1 0.4\ndrag GOPuzzlePanel/Piece2 GOPuzzlePanel/Slot2 0.4\ndrag GOPuzzlePanel/Piece3 GOPuzzlePanel/Slot3 0.4\ndrag GOPuzzlePanel/Piece4 GOPuzzlePanel/Slot4 0.4\nwaitfor Prop1 3\ndrag Prop1 770 400 0.3\nwaitfor Prop2 3\ndrag Prop2 1160 640 0.3\nwaitfor Prop3 3\npress Prop3'
)
# Seconds from the start of a run to its picture; the stages need time to be played.
declare -A settle=([puzzle]=5 [props]=10)
shots=("$@")
[ ${#shots[@]} -gt 0 ] || shots=("${!steps[@]}")
declare -A shapes=([16x9]="1920x1080" [4x3]="1440x1080")

display=97
for shape in "${!shapes[@]}"; do
    Xvfb ":$display" -screen 0 "${shapes[$shape]}x24" -nolisten tcp &
    xvfb=$!
    sleep 1
    for shot in "${shots[@]}"; do
        data="$work/$shot-$shape"
        mkdir -p "$data"
        # A later run: the first-information panel stays away.
        printf 'frames 2\nquit\n' >"$work/first.txt"
        "$game" --headless --data-dir "$data" --script "$work/first.txt" >/dev/null
        printf 'frames 2\n%s\nwait %s\n' "${steps[$shot]}" "$(( ${settle[$shot]:-4} + 2 ))" >"$work/$shot.txt"
        DISPLAY=":$display" SDL_AUDIODRIVER=dummy "$game" --data-dir "$data" \
            --script "$work/$shot.txt" >/dev/null 2>&1 &
        run=$!
        sleep 1
        # No window manager here: give the window the whole screen by hand.
        window="$(DISPLAY=":$display" xdotool search --sync --name "Little Orbit" | head -1)"
        DISPLAY=":$display" xdotool windowmove "$window" 0 0 windowsize "$window" ${shapes[$shape]/x/ }
        sleep "$(( ${settle[$shot]:-4} - 1 ))"
        DISPLAY=":$display" import -window root "$here/$shot-$shape.png"
        wait "$run"
    done
    kill "$xvfb"
    wait "$xvfb" 2>/dev/null || true
    display=$((display + 1))
done
