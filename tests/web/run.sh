#!/usr/bin/env bash
# The browser test: installs Debian's chromium and npm when missing, puppeteer-core from the
# committed lock file (npm ci), and plays the site scripts/web.sh built (build-web/site) by
# touch in headless chromium, then plays the device around it (device_in_browser.mjs: two
# fingers, the back key, offline, hidden and shown, upright). Arguments go to both (--shots DIR
# remakes the README's browser screenshots there).
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/../.." && pwd)
web_dir=${LITTLE_ORBIT_WEB_DIR:-$root/build-web}
desktop_dir=${LITTLE_ORBIT_BUILD_DIR:-$root/build}

# npm comes with a node that is not Debian's; Debian's own is a package of its own.
command -v npm >/dev/null || bash "$root/scripts/install-packages.sh" npm
bash "$root/scripts/install-packages.sh" chromium
(cd "$here" && npm ci --no-audit --no-fund --silent)
node "$here/play_in_browser.mjs" --site "$web_dir/site" --tables "$root/content/tables" \
    --cooked "$desktop_dir/cooked" --save-tool "$desktop_dir/tools/save/little-orbit-save" \
    --game "$desktop_dir/app/little-orbit" \
    --work "$web_dir/browser-test" "$@"
node "$here/device_in_browser.mjs" --site "$web_dir/site" --tables "$root/content/tables" \
    --cooked "$desktop_dir/cooked" --work "$web_dir/device-test" "$@"
