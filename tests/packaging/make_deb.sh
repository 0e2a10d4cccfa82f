#!/usr/bin/env bash
# Makes the Debian package of a build into a folder of its own and prints the package's path;
# on a failure, prints cpack's log and exits 1.
#   make_deb.sh BUILD_DIR OUT_DIR CPACK
set -euo pipefail
build=$1 out=$2 cpack=$3
rm -rf "$out"
mkdir -p "$out"
"$cpack" -G DEB --config "$build/CPackConfig.cmake" -B "$out" >"$out/cpack.log" 2>&1 ||
    { cat "$out/cpack.log" >&2; echo "cpack failed" >&2; exit 1; }
ls "$out"/little-orbit_*.deb
