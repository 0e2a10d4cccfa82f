#!/usr/bin/env bash
# Sets everything up (packages, build, content) and runs every test, then builds the game and
# its tests again with AddressSanitizer and UndefinedBehaviorSanitizer (in build-sanitize/,
# reading the content cooked by the first build) and runs every test there too, where the
# first sanitizer report fails its test. Arguments go to both ctest runs (-R, -E ...).
# LITTLE_ORBIT_SANITIZE=0 skips the second phase. Last, the browser build (scripts/web.sh) is
# made and played by touch in headless chromium (tests/web/run.sh); LITTLE_ORBIT_WEB=0 skips it.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build_dir=${LITTLE_ORBIT_BUILD_DIR:-$root/build}
sanitize_dir=${LITTLE_ORBIT_SANITIZE_DIR:-$root/build-sanitize}
jobs=$(nproc)

bash "$root/scripts/bootstrap.sh"
failed=0
echo "test: plain build"
ctest --test-dir "$build_dir" --output-on-failure --parallel "$jobs" "$@" || failed=1

if [ "${LITTLE_ORBIT_SANITIZE:-1}" != 0 ]; then
    echo "test: sanitizer build"
    if [ ! -f "$sanitize_dir/CMakeCache.txt" ]; then
        # Only what the tests need: no benchmarks, no second cook, no manual page, a shorter
        # fuzzing run.
        cmake -S "$root" -B "$sanitize_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
            -DLO_SANITIZE=ON -DLO_BENCHMARKS=OFF -DLO_COOK_CONTENT=OFF -DLO_MANUAL=OFF \
            -DLO_CONTENT_DIR="$build_dir/cooked" -DLO_FUZZ_SECONDS=5
    fi
    cmake --build "$sanitize_dir" --parallel "$jobs"
    # intercept_tls_get_addr=0: GCC 12's runtime can take a thread-local block that a dlopened
    # library (Mesa's GL driver) allocates for an old glibc's header, and the leak check's
    # tracer then dies with "Tracer caught signal 11" after the test has passed.
    export ASAN_OPTIONS=halt_on_error=1:detect_leaks=1:strict_string_checks=1:detect_stack_use_after_return=1:intercept_tls_get_addr=0
    export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
    export LSAN_OPTIONS=suppressions=$root/scripts/lsan-suppressions.txt:print_suppressions=0
    # Without a session bus address, SDL's video start has libdbus fork a helper to look for
    # one. A child forked while another thread holds the sanitizer's allocator lock waits on it
    # for ever before it can exec, and the game waits on the child: the windowed tests then
    # hang now and then. glibc's own allocator is safe across fork, so plain builds never do.
    export DBUS_SESSION_BUS_ADDRESS="${DBUS_SESSION_BUS_ADDRESS:-disabled:}"
    ctest --test-dir "$sanitize_dir" --output-on-failure --parallel "$jobs" "$@" || failed=1
fi

if [ "${LITTLE_ORBIT_WEB:-1}" != 0 ]; then
    echo "test: browser build"
    if ! { bash "$root/scripts/web.sh" && bash "$root/tests/web/run.sh"; }; then
        failed=1
    fi
else
    echo "test: browser build skipped (LITTLE_ORBIT_WEB=0)"
fi
exit "$failed"
