#!/bin/sh
# Runs one fuzz target for FUZZ_SECONDS (run-fuzz.sh calls it, with
# BUILD_DIR set, once per target):   fuzz-target.sh <target> <dictionary or ->
# With --summary <target>: one line of the result from its log.
if [ "$1" = "--summary" ]; then
    log="$BUILD_DIR/logs/$2.log"
    result=$(cat "$BUILD_DIR/logs/$2.result" 2>/dev/null || echo "not run")
    done_line=$(grep -E "^#[0-9]+[[:space:]]+DONE" "$log" 2>/dev/null | tail -n 1)
    [ -n "$done_line" ] || done_line=$(grep -E "^#[0-9]+[[:space:]]" "$log" 2>/dev/null | tail -n 1)
    cov=$(echo "$done_line" | sed -n 's/.* cov: \([0-9]*\).*/\1/p')
    ft=$(echo "$done_line" | sed -n 's/.* ft: \([0-9]*\).*/\1/p')
    execs=$(echo "$done_line" | sed -n 's/.* exec\/s: \([0-9]*\).*/\1/p')
    printf "%-28s %-8s %-9s %-7s %s\n" "$2" "$result" "${execs:--}" "${cov:--}" "${ft:--}"
    exit 0
fi
target=$1
dict=$2
log="$BUILD_DIR/logs/$target.log"
set -- -max_total_time="$FUZZ_SECONDS" -timeout=20 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$BUILD_DIR/artifacts/$target/"
[ "$dict" != "-" ] && set -- "$@" -dict="$dict"
rm -f "$BUILD_DIR/artifacts/$target/"*  # what a former run found
echo "fuzzing $target for $FUZZ_SECONDS s"
# shellcheck disable=SC2086
if TMPDIR="$BUILD_DIR/tmp" nice -n 19 "$BUILD_DIR/fuzz/fuzz_$target" "$@" $FUZZ_FLAGS \
    "$BUILD_DIR/corpus/$target" "$BUILD_DIR/seeds/$target" > "$log" 2>&1; then
    echo ok > "$BUILD_DIR/logs/$target.result"
else
    echo FAILED > "$BUILD_DIR/logs/$target.result"
    echo "fuzz_$target FAILED: see $log" >&2
    grep -E "^(==[0-9]+==ERROR|SUMMARY|.*runtime error)" "$log" | head -n 5 >&2
    exit 1
fi
