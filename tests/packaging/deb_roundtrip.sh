#!/usr/bin/env bash
# Builds the Debian package of this build, installs it with apt-get as a user would, starts the
# installed game headless on a short visit script, checks what the package put in place, and
# removes it again. Installing needs root (CI runs as root); anyone else gets a skip.
#   deb_roundtrip.sh BUILD_DIR WORK_DIR CPACK APP_ID
set -euo pipefail
build=$1 work=$2 cpack=$3 id=$4
skip=77

if [ "$(id -u)" != 0 ]; then
    echo "skipped: installing the package needs root (CI runs as root)"
    exit $skip
fi
if dpkg-query -W -f='${Status}' little-orbit 2>/dev/null | grep -q 'install ok installed'; then
    echo "skipped: little-orbit is already installed here, and this test would remove it"
    exit $skip
fi

rm -rf "$work"
mkdir -p "$work/data"
deb=$(bash "$(dirname "${BASH_SOURCE[0]}")/make_deb.sh" "$build" "$work/package" "$cpack")
echo "package: $deb"

apt_get() {
    DEBIAN_FRONTEND=noninteractive apt-get -y -q -o DPkg::Lock::Timeout=120 "$@"
}
remove() { apt_get purge little-orbit >"$work/remove.log" 2>&1; }
trap remove EXIT
(cd "$(dirname "$deb")" && apt_get install "./$(basename "$deb")") >"$work/install.log" 2>&1 ||
    { cat "$work/install.log"; echo "apt-get install failed"; exit 1; }

fail() { echo "$1"; exit 1; }
game=/usr/games/little-orbit
[ -x "$game" ] || fail "the package put no $game"
for file in "/usr/share/applications/$id.desktop" \
            "/usr/share/metainfo/$id.metainfo.xml" \
            "/usr/share/icons/hicolor/scalable/apps/$id.svg" \
            "/usr/share/icons/hicolor/48x48/apps/$id.png" \
            "/usr/share/icons/hicolor/256x256/apps/$id.png" \
            /usr/share/doc/little-orbit/copyright \
            /usr/share/doc/little-orbit/changelog.gz \
            /usr/share/man/man6/little-orbit.6.gz \
            /usr/share/little-orbit/Fonts; do
    [ -e "$file" ] || fail "the package put no $file"
done
grep -q '^Exec=little-orbit --fullscreen$' "/usr/share/applications/$id.desktop" ||
    fail "the desktop entry does not start the game full screen"
# Andika comes from fonts-sil-andika, which the package depends on, not from a copy of its own.
andika=/usr/share/little-orbit/Fonts/Andika-Regular.ttf
[ "$(readlink -f "$andika")" = /usr/share/fonts/truetype/andika/Andika-Regular.ttf ] ||
    fail "$andika is not the file of fonts-sil-andika"

# A first start, a tap on a body and its game scene, from the installed tree alone: no
# content folder named and none in the environment.
cat >"$work/visit.txt" <<'SCRIPT'
wait 1
tap BtnCloseFirstInfo
wait 0.5
tap Earth
frames 2
expect scene Game
wait 2
SCRIPT
status=0
(cd "$work" && env -u LITTLE_ORBIT_CONTENT timeout 60 "$game" --headless --trace \
    --data-dir "$work/data" --script "$work/visit.txt") >"$work/run.out" 2>"$work/run.err" ||
    status=$?
if [ "$status" != 0 ]; then
    cat "$work/run.out" "$work/run.err"
    fail "the installed game ended with exit code $status"
fi
if grep -E 'No picture|No audio clip|Cannot read' "$work/run.out" "$work/run.err"; then
    fail "the installed game misses content"
fi
[ -f "$work/data/datafiles.dat" ] || fail "the installed game wrote no save file"

trap - EXIT
remove || { cat "$work/remove.log"; fail "apt-get purge failed"; }
[ ! -e "$game" ] || fail "$game is still there after the package was removed"
[ ! -e /usr/share/little-orbit ] || fail "/usr/share/little-orbit is still there"
echo "installed, ran and removed $(basename "$deb")"
