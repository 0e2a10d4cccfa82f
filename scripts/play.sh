#!/usr/bin/env bash
# Installs what playing needs (scripts/packages-game.txt), builds the game and its content (not
# the tests, the benchmarks or the tools) and starts it in a 1280x720 window. Arguments go to the
# game (--fullscreen, --help ...).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
bash "$root/scripts/bootstrap.sh" --play
exec "${LITTLE_ORBIT_BUILD_DIR:-$root/build}/app/little-orbit" "$@"
