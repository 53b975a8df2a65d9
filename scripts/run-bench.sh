#!/bin/sh
# Runs every benchmark of bench/.
BUILD_DIR=${1:-build}
ROOT=$(cd "$(dirname "$0")/.." && pwd)
for b in "$ROOT/$BUILD_DIR"/bench/*_bench; do
    [ -x "$b" ] && "$b"
done
