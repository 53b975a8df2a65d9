#!/bin/sh
# Starts the engine on the sample game; the engine's paths are relative to
# the folder it starts in.
BUILD_DIR=${1:-build}
ROOT=$(cd "$(dirname "$0")/.." && pwd)
ENGINE="$ROOT/$BUILD_DIR/engine/engine"
if [ ! -x "$ENGINE" ]; then
    echo "The engine is not built yet: nothing can run."
    exit 0
fi
cd "$ROOT/game" && exec "$ENGINE"
