#!/bin/sh
# Builds the fuzz targets of fuzz/ with clang, libFuzzer, AddressSanitizer
# and UndefinedBehaviorSanitizer in their own build folder, then runs every
# target (or those named in FUZZ_TARGETS) for FUZZ_SECONDS each, FUZZ_JOBS
# at a time, at the lowest priority. Any crash, hang, leak or running out
# of memory fails the run; the input that did it is left in
# <build>/artifacts/<target>/ and the target's output in <build>/logs/.
#
#   FUZZ_SECONDS=600 FUZZ_JOBS=4 scripts/run-fuzz.sh [build folder]
#
# The corpus each target grows is kept in <build>/corpus/<target>/ and used
# again by the next run; the seeds (sample game, examples, generated ones)
# are copied afresh into <build>/seeds/<target>/. FUZZ_FLAGS adds libFuzzer
# options (e.g. "-fork=1 -ignore_crashes=1" to go on after a finding).
set -e
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD_DIR=${1:-build-fuzz}
case "$BUILD_DIR" in /*) ;; *) BUILD_DIR="$ROOT/$BUILD_DIR" ;; esac
export FUZZ_SECONDS=${FUZZ_SECONDS:-60}
export FUZZ_FLAGS=${FUZZ_FLAGS:-}
FUZZ_JOBS=${FUZZ_JOBS:-3}
BUILD_JOBS=${BUILD_JOBS:-4}

LAUNCHER=""
if command -v ccache >/dev/null 2>&1; then
    LAUNCHER="-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache"
fi
# shellcheck disable=SC2086
cmake -S "$ROOT" -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTOOLCHAIN_FUZZ=ON \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ $LAUNCHER >/dev/null
cmake --build "$BUILD_DIR" --target fuzz_targets -j "$BUILD_JOBS"

# Generated dictionaries and seeds, then every target's seed folder.
GEN="$BUILD_DIR/generated"
rm -rf "$GEN" "$BUILD_DIR/seeds"
"$BUILD_DIR/fuzz/fuzz_make_inputs" "$GEN" "$ROOT/game/data/gfx/gem_blue.png" "$ROOT/dravik/example/delpointer.png"
mkdir -p "$BUILD_DIR/logs" "$BUILD_DIR/tmp"

# target | dictionary | seed files (relative to the repository; gen/ is the generated folder)
TABLE="
engine_settings|fuzz/dict/engine_settings.dict|game/data/ini/ini.ini
engine_player_sound|fuzz/dict/player_sound.dict|game/data/ini/player_sfx.ini
engine_definition_normal|gen/dict/ovra.dict|game/data/gfx/*.ovra ovrasmith/example/*.ovra
engine_definition_stream|gen/dict/ovra.dict|game/data/gfx/*.ovra ovrasmith/example/*.ovra
engine_map_normal|gen/dict/worldmap.dict|game/data/world/*.worldmap gen/seeds/cache/*
engine_map_stream|gen/dict/worldmap.dict|game/data/world/*.worldmap gen/seeds/cache/*
dravik_bootstrap|fuzz/dict/dravik_settings.dict|dravik/example/ini.dk
dravik_settings|fuzz/dict/dravik_settings.dict|dravik/example/settings.dk
dravik_menu|fuzz/dict/dravik_menu.dict|dravik/example/menu.dk
dravik_resource|fuzz/dict/dravik_settings.dict|dravik/example/resource.dk
dravik_map|gen/dict/worldmap.dict|game/data/world/*.worldmap gen/seeds/cache/*
dravik_cache|gen/dict/worldmap.dict|gen/seeds/cache/* game/data/world/*.worldmap
dravik_area|gen/dict/worldmap.dict|gen/seeds/area/*
ovrasmith_settings|fuzz/dict/ovrasmith_settings.dict|ovrasmith/example/ini.ini
ovrasmith_menu|fuzz/dict/ovrasmith_menu.dict|ovrasmith/example/ovra_menu.txt
ovrasmith_template|gen/dict/ovra.dict|ovrasmith/example/dna.ovra ovrasmith/example/ovra.ovra
ovrasmith_definition|gen/dict/ovra.dict|ovrasmith/example/ovra.ovra game/data/gfx/*.ovra
picture_png|fuzz/dict/png.dict|gen/seeds/picture_png/* dravik/example/delpointer.png game/data/gfx/gem_*.png
picture_jpeg||gen/seeds/picture_jpeg/*
picture_jpeg2000||gen/seeds/picture_jpeg2000/*
picture_tiff||gen/seeds/picture_tiff/*
picture_bmp||gen/seeds/picture_bmp/*
picture_tga||gen/seeds/picture_tga/*
sound||game/data/sfx/*.ogg
"

ran=""
echo "$TABLE" | while IFS='|' read -r target dict seeds; do
    [ -n "$target" ] || continue
    if [ -n "$FUZZ_TARGETS" ] && ! echo " $FUZZ_TARGETS " | grep -q " $target "; then continue; fi
    mkdir -p "$BUILD_DIR/seeds/$target" "$BUILD_DIR/corpus/$target" "$BUILD_DIR/artifacts/$target"
    for pattern in $seeds; do
        case "$pattern" in
            gen/*) files="$GEN/${pattern#gen/}" ;;
            *) files="$ROOT/$pattern" ;;
        esac
        # shellcheck disable=SC2086
        for f in $files; do [ -f "$f" ] && cp "$f" "$BUILD_DIR/seeds/$target/"; done
    done
    case "$dict" in
        gen/*) dict="$GEN/${dict#gen/}" ;;
        "") dict="-" ;;  # a line must not end in a blank: xargs would join the next one
        *) dict="$ROOT/$dict" ;;
    esac
    echo "$target $dict"
done > "$BUILD_DIR/targets.txt"

export BUILD_DIR
export LSAN_OPTIONS="suppressions=$ROOT/scripts/sanitize/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
export ASAN_OPTIONS="halt_on_error=1:detect_leaks=1"
status=0
xargs -P "$FUZZ_JOBS" -L 1 sh "$ROOT/scripts/fuzz-target.sh" < "$BUILD_DIR/targets.txt" || status=1

echo
echo "target                       result   execs/s   cov     ft"
while read -r target dict; do
    sh "$ROOT/scripts/fuzz-target.sh" --summary "$target"
done < "$BUILD_DIR/targets.txt"
exit $status
