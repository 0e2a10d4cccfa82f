#!/bin/bash
# CPU used by a windowed run over 10 s, after 2 s to settle, as a percentage of one core:
#   SDL_AUDIODRIVER=dummy xvfb-run -a -s "-screen 0 1920x1080x24" \
#       tests/app/idle_cpu.sh build/app/little-orbit [--gl|--software]
# Exit 2 without a program to run.
set -euo pipefail
if [ $# -lt 1 ] || [ ! -x "$1" ]; then
    echo "usage: $0 PROGRAM [ARGS...]" >&2
    exit 2
fi
data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT
"$@" --data-dir "$data" --seconds 13 >/dev/null 2>&1 &
pid=$!
sleep 2
t0=$(awk '{print $14 + $15}' "/proc/$pid/stat")
sleep 10
t1=$(awk '{print $14 + $15}' "/proc/$pid/stat")
wait "$pid"
awk -v a="$t0" -v b="$t1" -v hz="$(getconf CLK_TCK)" \
    'BEGIN { printf "cpu %.1f %% of a core over 10 s\n", (b - a) * 100 / (hz * 10) }'
