#!/usr/bin/env bash
# Captures the README's screenshots from the real game in a virtual X screen, whole window and
# all, at 16:9 and 4:3: the menu, the settings panel, the language panel, the game scene, the
# explorer, idle and showing a body, and the anagram and the win of a visit to Mercury (played
# by tests/scripts/visit_mercury.txt). Then the faces at 16:9: the menu as its faces come
# alive, a face's reaction and the win.
#   docs/screenshots/capture.sh [build folder [shot...]]   (needs Xvfb, xdotool and ImageMagick's
#   import); naming shots ("explorer explorer-body") captures only those.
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
    [explorer]="tap SolarSystem"
    [explorer-body]=$'tap SolarSystem\nwait 1\ntap Saturn'
    [anagram]="$(visit_until 'drag Letter5')"
    [win]="$(visit_until 'expect AnagramCompleted')"
)
# Shots that take a while to reach: a trace line that says the game is there.
declare -A ready=(
    [anagram]="LetterSaved {0: 5}"
    [win]="AnagramCompleted"
)
declare -A shapes=([16x9]="1920x1080" [4x3]="1440x1080")
shots=("${@:2}")
if [ ${#shots[@]} -eq 0 ]; then
    shots=("${!steps[@]}")
fi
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
    display="$(free_display "$display")"
    Xvfb ":$display" -screen 0 "${shapes[$shape]}x24" -nolisten tcp &
    xvfb=$!
    sleep 1
    for shot in "${shots[@]}"; do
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

# The menu a moment after it starts, some faces smiling or winking and some still: the game's
# own picture of its canvas. A face's reaction to a prop and the celebration: the game scene in
# memory, the stages' events sent on the bus by little-orbit-face-shots.
faces="$work/faces"
mkdir -p "$faces"
printf 'frames 2\nquit\n' >"$work/first.txt"
"$game" --headless --data-dir "$faces" --script "$work/first.txt" >/dev/null
printf 'wait 1.25\nscreenshot %s\n' "$here/menu-faces-16x9.png" >"$work/faces.txt"
"$game" --headless --seed 2 --data-dir "$faces" --script "$work/faces.txt" >/dev/null
"$build/tools/shots/little-orbit-face-shots" "$build/cooked" "$here" 3 >/dev/null
