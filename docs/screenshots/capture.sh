#!/usr/bin/env bash
# Captures the README's screenshots from the real game in a virtual X screen, whole window and
# all, at 16:9 and 4:3: the menu, the settings panel, the language panel, the title scene, the
# game scene and the explorer, idle and showing a body. Then the faces at 16:9: the menu as its
# faces come alive, a face's reaction and the win.
#   docs/screenshots/capture.sh [build folder [shot...]]   (needs Xvfb, xdotool and ImageMagick's
#   import); naming shots ("explorer explorer-body") captures only those.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="${1:-$here/../../build}"
game="$build/app/little-orbit"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# What each picture shows: the taps that lead there, then time to settle.
declare -A steps=(
    [menu]="frames 2"
    [settings]="tap BtnSettings"
    [language]="tap BtnLanguageSetting"
    [main]="tap BtnEnter"
    [game]="tap Earth"
    [explorer]="tap SolarSystem"
    [explorer-body]=$'tap SolarSystem\nwait 1\ntap Saturn'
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
        DISPLAY=":$display" SDL_AUDIODRIVER=dummy "$game" --data-dir "$data" \
            --script "$work/$shot.txt" >/dev/null 2>&1 &
        run=$!
        sleep 1
        # No window manager here: give the window the whole screen by hand.
        window="$(DISPLAY=":$display" xdotool search --sync --name "Little Orbit" | head -1)"
        DISPLAY=":$display" xdotool windowmove "$window" 0 0 windowsize "$window" ${shapes[$shape]/x/ }
        sleep 3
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
