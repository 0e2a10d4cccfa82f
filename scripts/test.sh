#!/usr/bin/env bash
# Sets everything up (packages, build, content) and runs every test.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build_dir=${LITTLE_ORBIT_BUILD_DIR:-$root/build}
bash "$root/scripts/bootstrap.sh"
ctest --test-dir "$build_dir" --output-on-failure --parallel "$(nproc)" "$@"
