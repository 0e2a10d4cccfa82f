#!/usr/bin/env bash
# Builds the Debian package of this build and checks it with Debian's own checker as a packager
# does (lintian -EvIL +pedantic): an error or a warning fails, and so does an info or pedantic
# tag that packaging/lintian-overrides does not explain. lintian is installed on first use
# (scripts/install-packages.sh, as root or through sudo); where it cannot be, the test skips.
#   deb_lintian.sh SOURCE_DIR BUILD_DIR WORK_DIR CPACK
set -euo pipefail
root=$1 build=$2 work=$3 cpack=$4
skip=77

mkdir -p "$work"
if ! command -v lintian >/dev/null; then
    if [ "$(id -u)" != 0 ] && ! sudo -n true 2>/dev/null; then
        echo "skipped: lintian is not installed, and installing it needs root"
        exit $skip
    fi
    bash "$root/scripts/install-packages.sh" lintian >"$work/install.log" 2>&1 ||
        { cat "$work/install.log"; echo "installing lintian failed"; exit 1; }
fi
deb=$(bash "$root/tests/packaging/make_deb.sh" "$build" "$work/package" "$cpack")
echo "package: $deb"
lintian --version
lintian -EvIL +pedantic --fail-on error,warning,info,pedantic "$deb"
echo "lintian: nothing unexplained in $(basename "$deb")"
