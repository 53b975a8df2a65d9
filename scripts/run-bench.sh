#!/bin/sh
# Runs every benchmark binary of the build (any executable named *_bench,
# wherever its program put it) and fails when any of them failed. Each
# prints "GOAL <name>: <figure> (budget <budget>) OK|OVER" lines and exits
# non-zero when a goal is over; the summary repeats those lines.
BUILD_DIR=${1:-build}
ROOT=$(cd "$(dirname "$0")/.." && pwd)
case "$BUILD_DIR" in
    /*) DIR=$BUILD_DIR ;;
    *) DIR=$ROOT/$BUILD_DIR ;;
esac
LOG=$(mktemp)
trap 'rm -f "$LOG"' EXIT INT TERM

BENCHES=$(find "$DIR" -path '*/CMakeFiles' -prune -o -type f -name '*_bench' -perm -u+x -print | sort)
if [ -z "$BENCHES" ]; then
    echo "no benchmark binaries under $DIR (is the build done?)" >&2
    exit 1
fi

failed=0
ran=0
for b in $BENCHES; do
    name=$(basename "$b")
    echo "=== $name"
    # The benchmark's output goes to the screen and, for the summary, to the log.
    status_file=$(mktemp)
    { "$b"; echo $? > "$status_file"; } 2>&1 | tee -a "$LOG"
    status=$(cat "$status_file")
    rm -f "$status_file"
    ran=$((ran + 1))
    if [ "$status" != 0 ]; then
        failed=$((failed + 1))
        echo "FAILED $name (exit $status)" | tee -a "$LOG"
    else
        echo "PASSED $name" >> "$LOG"
    fi
done

over=$(grep -c '^GOAL .* OVER$' "$LOG")
echo
echo "=== summary: $ran benchmarks, $failed failed, $over goals over"
grep -E '^(GOAL |FAILED |PASSED )' "$LOG"
# A goal over fails the run even from a benchmark that forgot its status.
[ "$failed" -eq 0 ] && [ "$over" -eq 0 ]
