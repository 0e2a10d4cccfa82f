#!/usr/bin/env bash
# Sets everything up (packages, build, content) and starts the game.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
bash "$root/scripts/bootstrap.sh"
exec "${LITTLE_ORBIT_BUILD_DIR:-$root/build}/app/little-orbit" "$@"
