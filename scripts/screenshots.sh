#!/usr/bin/env bash
# Remakes the README's screenshot gallery in one go: installs what the build and the capture
# need (scripts/packages.txt: Xvfb, xdotool, ImageMagick among them), builds the game, then
# captures every shot, or the shots named, into docs/screenshots/.
#   bash scripts/screenshots.sh [shot...]
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
bash "$root/scripts/bootstrap.sh"
exec bash "$root/docs/screenshots/capture.sh" "${LITTLE_ORBIT_BUILD_DIR:-$root/build}" "$@"
