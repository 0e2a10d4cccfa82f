#!/usr/bin/env bash
# Builds the browser version of the game: installs Debian's emscripten, builds the libraries
# from Debian's source packages once into a cache outside the build tree (rebuilt only when
# their versions or recipes change), cooks the content with the desktop build, builds the game
# and leaves a folder of static files in build-web/site/ that any static web host can serve.
#
#   LITTLE_ORBIT_WEB_CACHE   the library cache (${XDG_CACHE_HOME:-~/.cache}/little-orbit-web)
#   LITTLE_ORBIT_WEB_DIR     the web build (build-web/); the site is its site/ folder
#   LITTLE_ORBIT_BUILD_DIR   the desktop build that cooks the content (build/)
#   LITTLE_ORBIT_JOBS        parallel jobs (all cores)
set -Eeuo pipefail
# A step that fails ends the build; say which, so a failure is never only an exit code.
trap 'echo "web: stopped at ${BASH_SOURCE[0]##*/} line $LINENO: $BASH_COMMAND" >&2' ERR
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
web_dir=${LITTLE_ORBIT_WEB_DIR:-$root/build-web}
desktop_dir=${LITTLE_ORBIT_BUILD_DIR:-$root/build}
cache=${LITTLE_ORBIT_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/little-orbit-web}
jobs=${LITTLE_ORBIT_JOBS:-$(nproc)}
# emcc runs its JavaScript tools under node; a node that is not Debian's does not look in
# Debian's module folder, where emscripten's acorn is.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
# shellcheck source=scripts/web-libraries.sh
source "$root/scripts/web-libraries.sh"

# Emscripten, and the -dev packages whose versions the libraries are built at.
install_toolchain() {
    local wanted=(emscripten) line pkg
    for line in "${web_libraries[@]}"; do
        read -r _ pkg _ <<<"$line"
        wanted+=("$pkg")
    done
    bash "$root/scripts/install-packages.sh" "${wanted[@]}"
}

# "source=version" of each library, from the -dev package the desktop build uses.
library_versions() {
    local line src dev
    for line in "${web_libraries[@]}"; do
        read -r src dev _ <<<"$line"
        dpkg-query -W -f='${source:Package}=${source:Version}\n' "$dev"
    done
}

# deb-src twins of the machine's own Debian sources, in a private apt state: the system's
# sources are read, never changed, and no host is named here.
private_apt_options() {
    local apt=$1
    mkdir -p "$apt/parts" "$apt/lists/partial" "$apt/cache"
    : >"$apt/sources.list"
    local file
    for file in /etc/apt/sources.list.d/*.sources; do
        [ -f "$file" ] || continue
        sed -E 's/^Types:.*/Types: deb-src/' "$file" >"$apt/parts/$(basename "$file")"
    done
    if [ -f /etc/apt/sources.list ]; then
        sed -nE 's/^deb[[:space:]]+/deb-src /p' /etc/apt/sources.list >"$apt/sources.list"
    fi
    apt_options=(-o "Dir::Etc::SourceList=$apt/sources.list" -o "Dir::Etc::SourceParts=$apt/parts"
        -o "Dir::State::Lists=$apt/lists" -o "Dir::Cache=$apt/cache" -o Debug::NoLocking=1)
    # As root apt hands downloads to its _apt user, who cannot write into a private folder.
    [ "$(id -u)" -ne 0 ] || apt_options+=(-o APT::Sandbox::User=root)
}

# The newest version of a source package the sources list and the archive both have.
fetch_other_version() {
    local into=$1 src=$2 installed=$3 other
    for other in $(apt-cache "${apt_options[@]}" showsrc "$src" | sed -n 's/^Version: //p' |
        sort -Vr); do
        if (cd "$into" && apt-get "${apt_options[@]}" source --download-only "$src=$other" \
            >/dev/null 2>>"$into/$src.log"); then
            echo "web: $src $installed is not in the archive; building $other"
            return 0
        fi
        rm -f "$into/${src}_"*
    done
    return 1
}

# Fetches each library's source package; a required one that cannot be fetched ends the run.
fetch_sources() {
    local into=$1 apt line src dev optional version
    apt=$(mktemp -d)
    private_apt_options "$apt"
    apt-get "${apt_options[@]}" update -qq
    mkdir -p "$into"
    for line in "${web_libraries[@]}"; do
        read -r src dev _ optional <<<"$line"
        version=$(dpkg-query -W -f='${source:Version}' "$dev")
        if (cd "$into" && apt-get "${apt_options[@]}" source --download-only "$src=$version" \
            >/dev/null 2>"$into/$src.log"); then
            continue
        fi
        # A security update can take the installed version out of the archive: then the newest
        # the archive serves.
        if fetch_other_version "$into" "$src" "$version"; then
            continue
        fi
        if [ "$optional" != optional ]; then
            echo "web: cannot fetch the source package $src from the configured Debian sources:" >&2
            cat "$into/$src.log" >&2
            exit 2
        fi
        echo "web: the source package $src cannot be fetched here; the game builds without it" \
            "(delete $cache to try again)"
    done
    rm -rf "$apt"
}

# Unpacks a source package's upstream tarball (the Debian patches only package it).
unpack() {
    local sources=$1 src=$2 version=$3 into=$4
    local upstream=${version#*:}
    upstream=${upstream%-*}
    local tarball
    tarball=$(ls "$sources/${src}_${upstream}.orig.tar."* | head -n 1)
    mkdir -p "$into"
    tar -xf "$tarball" -C "$into" --strip-components=1
}

build_libraries() {
    prefix=$1
    local work
    rm -rf "$prefix"
    work=$(mktemp -d "$cache/work.XXXXXX")
    local sources="$work/sources"
    echo "web: fetching the libraries' Debian source packages"
    fetch_sources "$sources"
    local line src dev recipe version dsc
    for line in "${web_libraries[@]}"; do
        read -r src dev recipe _ <<<"$line"
        dsc=$(ls "$sources/${src}_"*.dsc 2>/dev/null | head -n 1 || true)
        [ -n "$dsc" ] && ls "$sources/${src}_"*.orig.* >/dev/null 2>&1 || continue
        version=$(sed -n 's/^Version: //p' "$dsc")
        echo "web: building $src $version"
        unpack "$sources" "$src" "$version" "$work/$src"
        "$recipe" "$work/$src" "${version%%[+-]*}"
    done
    # Tweeny is headers only: Debian's copy is the same for every target.
    cp -r /usr/include/tweeny "$prefix/include/"
    rm -rf "$work"
    touch "$prefix/.complete"
}

install_toolchain
mkdir -p "$cache"
key=$( (library_versions; emcc --version | head -n 1; cat "$root/scripts/web-libraries.sh") |
    sha256sum | cut -c1-16)
prefix_dir="$cache/$key"
if [ ! -f "$prefix_dir/.complete" ]; then
    build_libraries "$prefix_dir"
else
    echo "web: libraries from $prefix_dir"
fi

# The content is cooked by the desktop build (its tools run on this machine).
if [ ! -f "$desktop_dir/cooked/.cooked.stamp" ]; then
    bash "$root/scripts/bootstrap.sh" --packages-only
    [ -f "$desktop_dir/CMakeCache.txt" ] ||
        cmake -S "$root" -B "$desktop_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
    cmake --build "$desktop_dir" --parallel "$jobs" --target content-cook
fi

game_dir="$web_dir/game"
# New libraries, a new build: CMake would keep what it found in the old ones.
if [ -f "$game_dir/CMakeCache.txt" ] && ! grep -q "$prefix_dir" "$game_dir/CMakeCache.txt"; then
    rm -rf "$game_dir"
fi
if [ ! -f "$game_dir/CMakeCache.txt" ]; then
    PKG_CONFIG_LIBDIR="$prefix_dir/lib/pkgconfig" emcmake cmake -S "$root" -B "$game_dir" -G Ninja \
        -DCMAKE_BUILD_TYPE=Release -DCMAKE_FIND_ROOT_PATH="$prefix_dir" \
        -DCMAKE_PREFIX_PATH="$prefix_dir" -DLO_WEB_PREFIX="$prefix_dir" -DLO_COOK_CONTENT=OFF \
        -DLO_CONTENT_DIR="$desktop_dir/cooked" -DLO_SITE_DIR="$web_dir/site" >/dev/null
fi
PKG_CONFIG_LIBDIR="$prefix_dir/lib/pkgconfig" cmake --build "$game_dir" --parallel "$jobs"
echo "web: the site is in $web_dir/site"
