#!/usr/bin/env bash
# Installs the Debian packages that are missing, then configures and builds the project into
# build/ (LITTLE_ORBIT_BUILD_DIR). Rerunning it on a machine that is already set up only rebuilds
# what changed.
#   bash scripts/bootstrap.sh                   everything: game, content, tools, tests, benchmarks
#                                               (scripts/packages-game.txt and packages.txt)
#   bash scripts/bootstrap.sh --play            the game and its content alone
#                                               (scripts/packages-game.txt)
#   bash scripts/bootstrap.sh [--play] --packages-only
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build_dir=${LITTLE_ORBIT_BUILD_DIR:-$root/build}
jobs=${LITTLE_ORBIT_JOBS:-$(nproc)}
play=0
packages_only=0
for arg in "$@"; do
    case $arg in
    --play) play=1 ;;
    --packages-only) packages_only=1 ;;
    *)
        echo "bootstrap: unknown argument $arg (--play, --packages-only)" >&2
        exit 2
        ;;
    esac
done

install_missing_packages() {
    local lists=("$root/scripts/packages-game.txt") wanted
    [ "$play" = 1 ] || lists+=("$root/scripts/packages.txt")
    mapfile -t wanted < <(cat "${lists[@]}" | grep -vE '^\s*(#|$)')
    bash "$root/scripts/install-packages.sh" "${wanted[@]}"
}

# A build for playing leaves out the tests and the manual page; a later full set-up in the same
# folder turns them on, and a build that has them keeps them when play.sh runs in it.
configure() {
    local cache=$build_dir/CMakeCache.txt
    if [ "$play" = 1 ]; then
        [ -f "$cache" ] && return 0
        cmake -S "$root" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
            -DLO_TESTS=OFF -DLO_MANUAL=OFF
    elif [ ! -f "$cache" ] || grep -qE '^LO_(TESTS|MANUAL):BOOL=OFF$' "$cache"; then
        cmake -S "$root" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
            -DLO_TESTS=ON -DLO_MANUAL=ON
    fi
}

build() {
    if [ "$play" = 1 ]; then
        cmake --build "$build_dir" --parallel "$jobs" --target game
    else
        cmake --build "$build_dir" --parallel "$jobs"
    fi
}

install_missing_packages
[ "$packages_only" = 1 ] && exit 0
configure
build
