#!/usr/bin/env bash
# Captures the README's screenshots from the real game in a virtual X screen, whole window and
# all, at 16:9 and 4:3: the menu, the first-information panel of a first start, the parent
# gate, the settings panel, the language panel, the title scene, the
# game scene, the puzzle and props stages on the way through Mercury, the explorer, idle and
# showing a body, and the anagram and the win of a visit to Mercury (played by
# tests/scripts/visit_mercury.txt), with a tile held over the others; the props placed and
# drifting (behind the body); in Japanese, the menu, the explorer showing Mercury (its
# description and spelled name) and the Moon's one-letter anagram (月); the title scene in its
# first second. Then the faces at 16:9: the menu as its faces come alive, a face's reaction and
# the win.
#   docs/screenshots/capture.sh [build folder [shot...]]  (needs Xvfb, xdotool, ImageMagick's import)
# Shots: menu info gate settings language main game puzzle props props-drifting explorer
# explorer-body anagram anagram-held anagram-moon-japanese win menu-japanese explorer-japanese
# faces;
# none named takes them all.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="${1:-$here/../../build}"
shift || true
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
    [info]="wait 1"
    [gate]="tap BtnParent"
    [settings]="tap BtnSettings"
    [language]="tap BtnLanguageSetting"
    [main]=$'wait 2\ntap BtnEnter'
    [game]="tap Earth"
    [explorer]="tap SolarSystem"
    [explorer-body]=$'tap SolarSystem\nwait 1\ntap Saturn'
    [menu-japanese]="frames 2"
    [explorer-japanese]=$'tap SolarSystem\nwait 1\ntap Mercury'
    [puzzle]=$'tap Mercury\nwait 0.5\ndrag GOPuzzlePanel/Piece1 GOPuzzlePanel/Slot1 0.5\ndrag GOPuzzlePanel/Piece3 GOPuzzlePanel/Slot3 0.5\npress GOPuzzlePanel/Piece2\npointer 1300 560'
    [props]=$'tap Mercury\nwait 0.5\ndrag GOPuzzlePanel/Piece1 GOPuzzlePanel/Slot1 0.4\ndrag GOPuzzlePanel/Piece2 GOPuzzlePanel/Slot2 0.4\ndrag GOPuzzlePanel/Piece3 GOPuzzlePanel/Slot3 0.4\ndrag GOPuzzlePanel/Piece4 GOPuzzlePanel/Slot4 0.4\nwaitfor Prop1 3\ndrag Prop1 770 400 0.3\nwaitfor Prop2 3\ndrag Prop2 1160 640 0.3\nwaitfor Prop3 3\npress Prop3'
    [props-drifting]=$'tap Mercury\nwait 0.5\ndrag GOPuzzlePanel/Piece1 GOPuzzlePanel/Slot1 0.4\ndrag GOPuzzlePanel/Piece2 GOPuzzlePanel/Slot2 0.4\ndrag GOPuzzlePanel/Piece3 GOPuzzlePanel/Slot3 0.4\ndrag GOPuzzlePanel/Piece4 GOPuzzlePanel/Slot4 0.4\nwaitfor Prop1 3\ndrag Prop1 770 400 0.3\nwaitfor Prop2 3\ndrag Prop2 1160 640 0.3\nwaitfor Prop5 8'
    [anagram]="$(visit_until 'drag Letter5')"
    [anagram-held]="$(visit_until 'drag Letter5')"$'\nwait 1\npress Letter3\npointer 1430 190'
    [anagram-moon-japanese]=$'tap Moon\nwait 0.5\ndrag GOPuzzlePanel/Piece1 GOPuzzlePanel/Slot1 0.4\ndrag GOPuzzlePanel/Piece2 GOPuzzlePanel/Slot2 0.4\ndrag GOPuzzlePanel/Piece3 GOPuzzlePanel/Slot3 0.4\ndrag GOPuzzlePanel/Piece4 GOPuzzlePanel/Slot4 0.4\nwaitfor Prop1 3\ndrag Prop1 GOPlanet 0.4\nwait 2.5\ntap GOButtonDone'
    [win]="$(visit_until 'expect AnagramCompleted')"
)
# Shots that take a while to reach: a trace line that says the game is there.
declare -A ready=(
    [main]="scene Main"
    [anagram]="LetterSaved {0: 5}"
    [anagram-held]="LetterSaved {0: 5}"
    [anagram-moon-japanese]="SetUpAnaGram"
    [win]="AnagramCompleted"
)
# Seconds from that trace line to the picture; the title scene is shown in its first second.
declare -A after=([main]=0.4)
# Shots of a first start: no earlier run, so the first-information panel shows.
declare -A fresh=([info]=yes)
# Shots in another language than English, chosen on the language panel by an earlier run.
declare -A language=([menu-japanese]=Japanese [explorer-japanese]=Japanese
    [anagram-moon-japanese]=Japanese)
# Seconds from the start of a run to its picture; the stages need time to be played.
declare -A settle=([main]=2 [puzzle]=5 [props]=10 [props-drifting]=14 [explorer-body]=8
    [explorer-japanese]=8)
shots=()
faces_too=yes
if [ $# -gt 0 ]; then
    faces_too=no
    for shot in "$@"; do
        if [ "$shot" = faces ]; then faces_too=yes; else shots+=("$shot"); fi
    done
else
    shots=("${!steps[@]}")
fi
declare -A shapes=([16x9]="1920x1080" [4x3]="1440x1080")
for shot in "${shots[@]}"; do
    if [ -z "${steps[$shot]+set}" ]; then
        echo "capture.sh: no shot named $shot (shots: ${!steps[*]})" >&2
        exit 2
    fi
done

# A display number no other X server holds (others may be capturing on the same machine).
free_display() {
    local n=$1
    while [ -e "/tmp/.X$n-lock" ]; do
        n=$((n + 1))
    done
    echo "$n"
}

display=97
for shape in "${!shapes[@]}"; do
    [ ${#shots[@]} -gt 0 ] || break
    display="$(free_display "$display")"
    Xvfb ":$display" -screen 0 "${shapes[$shape]}x24" -nolisten tcp &
    xvfb=$!
    sleep 1
    for shot in "${shots[@]}"; do
        data="$work/$shot-$shape"
        mkdir -p "$data"
        # A later run: the first-information panel stays away.
        if [[ -z "${fresh[$shot]:-}" ]]; then
            printf 'frames 2\nquit\n' >"$work/first.txt"
            "$game" --headless --data-dir "$data" --script "$work/first.txt" >/dev/null
        fi
        if [[ -n "${language[$shot]:-}" ]]; then
            printf 'frames 2\ntap BtnLanguageSetting\nwait 0.5\ntap Btn%s\nframes 2\nquit\n' \
                "${language[$shot]}" >"$work/language.txt"
            "$game" --headless --data-dir "$data" --script "$work/language.txt" >/dev/null
        fi
        printf 'frames 2\n%s\nwait %s\n' "${steps[$shot]}" "$(( ${settle[$shot]:-4} + 2 ))" >"$work/$shot.txt"
        DISPLAY=":$display" SDL_AUDIODRIVER=dummy "$game" --trace --data-dir "$data" \
            --script "$work/$shot.txt" >"$work/$shot.log" 2>&1 &
        run=$!
        sleep 1
        # No window manager here: give the window the whole screen by hand.
        window="$(DISPLAY=":$display" xdotool search --sync --name "Little Orbit" | head -1)"
        DISPLAY=":$display" xdotool windowmove "$window" 0 0 windowsize "$window" ${shapes[$shape]/x/ }
        sleep "$(( ${settle[$shot]:-4} - 1 ))"
        if [[ -n "${ready[$shot]:-}" ]]; then
            for _ in $(seq 600); do
                grep -qF "${ready[$shot]}" "$work/$shot.log" && break
                sleep 0.1
            done
            sleep "${after[$shot]:-2}"
        fi
        DISPLAY=":$display" import -window root "$here/$shot-$shape.png"
        wait "$run"
    done
    kill "$xvfb"
    wait "$xvfb" 2>/dev/null || true
    display=$((display + 1))
done

# The menu a moment after it starts, some faces smiling or winking and some still: the game's
# own picture of its canvas. A face's reaction to a prop and the celebration: the game scene in
# memory, the stages' events sent on the bus by little-orbit-face-shots.
if [ "$faces_too" = yes ]; then
    faces="$work/faces"
    mkdir -p "$faces"
    printf 'frames 2\nquit\n' >"$work/first.txt"
    "$game" --headless --data-dir "$faces" --script "$work/first.txt" >/dev/null
    printf 'wait 1.25\nscreenshot %s\n' "$here/menu-faces-16x9.png" >"$work/faces.txt"
    "$game" --headless --seed 2 --data-dir "$faces" --script "$work/faces.txt" >/dev/null
    "$build/tools/shots/little-orbit-face-shots" "$build/cooked" "$here" 3 >/dev/null
fi
