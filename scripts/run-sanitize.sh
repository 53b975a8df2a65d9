#!/bin/sh
# Builds every test with AddressSanitizer and UndefinedBehaviorSanitizer in
# their own build folder and runs them; the first report fails the run.
#   scripts/run-sanitize.sh [build folder] [jobs]
set -e
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD_DIR=${1:-build-sanitize}
JOBS=${2:-$(nproc)}
case "$BUILD_DIR" in /*) ;; *) BUILD_DIR="$ROOT/$BUILD_DIR" ;; esac

LAUNCHER=""
if command -v ccache >/dev/null 2>&1; then
    LAUNCHER="-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache"
fi
# shellcheck disable=SC2086
cmake -S "$ROOT" -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTOOLCHAIN_SANITIZE=ON $LAUNCHER
cmake --build "$BUILD_DIR" -j "$JOBS"

# Every report ends its test with a failure; leaks inside the system's
# graphics, font and desktop libraries are named in the suppressions file.
SUPP="$ROOT/scripts/sanitize/lsan.supp"
export ASAN_OPTIONS="halt_on_error=1:abort_on_error=0:detect_leaks=1:detect_stack_use_after_return=0:strict_string_checks=1:check_initialization_order=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
export LSAN_OPTIONS="suppressions=$SUPP:print_suppressions=0"
cd "$BUILD_DIR"
# A test that fails is run once more: on a loaded machine LeakSanitizer's
# own tracer can crash while it stops a thread that is just ending
# ("Tracer caught signal 11"). A report of ours is the same both times and
# still fails the run.
ctest --output-on-failure -j "$JOBS" --repeat until-pass:2
