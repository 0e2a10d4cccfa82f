#!/usr/bin/env bash
# Installs the Debian packages listed in scripts/packages.txt that are missing, then configures
# and builds the project (game, tools, tests and cooked content) into build/.
# Rerunning it on a machine that is already set up only rebuilds what changed.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build_dir=${LITTLE_ORBIT_BUILD_DIR:-$root/build}

install_missing_packages() {
    local wanted
    mapfile -t wanted < <(grep -vE '^\s*(#|$)' "$root/scripts/packages.txt")
    bash "$root/scripts/install-packages.sh" "${wanted[@]}"
}

configure_and_build() {
    if [ ! -f "$build_dir/CMakeCache.txt" ]; then
        cmake -S "$root" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
    fi
    cmake --build "$build_dir" --parallel "$(nproc)"
}

install_missing_packages
[ "${1:-}" = "--packages-only" ] || configure_and_build
