// Loading a 10,000-element world map in normal mode through
// engine_load_world, against what it cannot avoid: reading the map file
// and loading its 20 distinct definitions (20 distinct pictures) once.
// The load should cost at most twice that.
//
// The map is written in the world editor's layout; the 20 definitions are
// the object definition editor's. Everything lives in a temporary start
// folder that is the working directory, as the engine's own is. A screen
// is open (SDL's software renderer, offscreen), so the loading screen and
// the sprites are real.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench_util.h"
#include "definition_loader.h"
#include "engine.h"
#include "engine_state.h"
#include "formats/worldmap.h"
#include "platform/files.h"
#include "platform/image.h"
#include "platform/list.h"
#include "platform/runtime.h"
#include "platform/screen.h"
#include "platform/sprite.h"
#include "platform/window.h"
#include "world_loading.h"

namespace {

namespace fs = std::filesystem;

constexpr int element_count = 10000;
constexpr int definition_count = 20;  // each names a picture of its own
constexpr int picture_w = 128;
constexpr int picture_h = 96;
constexpr int output_w = 640;
constexpr int output_h = 480;
const char* const map_name = "BENCH.worldmap";

fs::path start_folder;

std::string definition_text(int i) { return bench_definition_text("tile" + std::to_string(i), i, i * 2, i == 7); }

std::string definition_name(int i) { return "def" + std::to_string(i) + ".ovra"; }

// The map as the world editor saves it: preamble, view size,
// "WORLD_START:", the settings, one 13-line record per element and the
// quest book count, every line ended by CR LF.
std::vector<std::string> map_lines() {
    std::vector<std::string> lines = worldmap_preamble_lines(element_count);
    auto append = [&lines](const std::vector<std::string>& more) {
        lines.insert(lines.end(), more.begin(), more.end());
    };
    append(worldmap_view_lines(output_w, output_h));
    append(worldmap_global_sound_lines(""));
    append(worldmap_layout_lines(worldmap_auto_layer_no, 0, 0));
    for (int i = 0; i < element_count; ++i) {
        worldmap_element e;
        e.definition_file = definition_name(i % definition_count);
        e.x = (i % 100) * picture_w;
        e.y = (i / 100) * picture_h;
        e.layer = static_cast<std::int8_t>(i % 5 - 2);
        e.width = picture_w;
        e.height = picture_h;
        append(worldmap_element_lines(e));
    }
    append(worldmap_questbook_lines(element_count / definition_count));
    return lines;
}

// The start folder with "data/world/", "data/gfx/" and the log folder,
// entered as the working directory; the engine state set up as the
// settings file would.
bool build_start_folder() {
    std::string pattern = (fs::temp_directory_path() / "map_load_bench_XXXXXX").string();
    if (!mkdtemp(pattern.data())) return false;
    start_folder = pattern;
    for (const char* sub : {"data/world", "data/gfx", "data/sfx", "data/LOG", "data/ini"})
        fs::create_directories(start_folder / sub);
    fs::current_path(start_folder);

    for (int i = 0; i < definition_count; ++i) {
        std::string picture = (start_folder / "data/gfx" / ("tile" + std::to_string(i) + ".png")).string();
        if (!bench_write_tile_picture(picture, i, picture_w, picture_h)) return false;
        std::ofstream(start_folder / "data/gfx" / definition_name(i), std::ios::binary) << definition_text(i);
    }
    {
        std::ofstream map(start_folder / "data/world" / map_name, std::ios::binary);
        for (const std::string& line : map_lines()) map << line << "\r\n";
        if (!map) return false;
    }
    pf_picture icon;
    icon.width = icon.height = 16;
    icon.rgba.assign(16 * 16 * 4, 255);
    if (!picture_encode_png((start_folder / "data/gfx/load_icon.png").string(), icon)) return false;

    engine_state_reset();
    engine.world_folder = engine.start_directory + "data/world/";
    engine.world_map_pattern = "*.worldmap";
    engine.graphic_folder = "data/gfx/";
    engine.definition_folder = "data/gfx/";
    engine.sound_folder = engine.start_directory + "data/sfx/";
    engine.output_width = float(output_w);
    engine.output_height = float(output_h);
    engine.stream_mode = 0;
    engine.silent_error = 1;  // a broken setup shows in the check after the first load, not in a box
    engine.load_icon = sprite_load(pf_auto, engine.start_directory + "data/gfx/load_icon.png", sprite_flag_alpha);
    engine.load_icon_loaded = 1;
    engine_build_world_file_list();
    return list_count(engine.world_files) == 1;
}

// --- What the load cannot avoid --------------------------------------------

void read_map_file() {
    pf_handle file = file_open_read(pf_auto, engine.world_folder + map_name);
    while (!file_at_end(file)) benchmark::DoNotOptimize(file_read_line(file));
    file_release(file);
}

// The 20 definitions through the engine's loader, one record each, into an
// empty world (no picture decoded before).
void load_definitions_once() {
    for (int i = 0; i < definition_count; ++i) {
        list_seek_last(engine.world_objects);
        list_add_element(engine.world_objects)->definition_path = engine.definition_folder + definition_name(i);
    }
    engine_load_all_definitions(loader_mode_normal);
}

void unavoidable_work() {
    read_map_file();
    load_definitions_once();
}

// --- The load ---------------------------------------------------------------

void load_world() { engine_load_world(map_name); }

// The same map in stream mode: the header and the 10,000 element records,
// no definition read. What is left of the normal load is the definitions.
void load_world_streamed() {
    engine.stream_mode = 1;
    engine_load_world(map_name);
    engine.stream_mode = 0;
}

// The previous world goes before the time is taken: freeing 10,000
// sprites is the last map's cost, not this one's.
void prepare_load() {
    engine_unload_world();
    engine.loaded_map = "noworld";
}

// The load did what it should: every element in, every sprite loaded, no
// error reported.
bool load_was_complete() {
    if (list_count(engine.world_objects) != element_count || engine.error_count != 0) return false;
    for (const world_object& o : engine.world_objects.items)
        if (!sprite_exists(o.sprite) || o.width != picture_w || o.height != picture_h) return false;
    return true;
}

void BM_ReadMapFile(benchmark::State& state) {
    for (auto _ : state) read_map_file();
}

void BM_LoadDefinitionsOnce(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        prepare_load();
        state.ResumeTiming();
        load_definitions_once();
    }
}

void BM_LoadWorld(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        prepare_load();
        state.ResumeTiming();
        load_world();
    }
    state.counters["elements"] = double(list_count(engine.world_objects));
}

BENCHMARK(BM_ReadMapFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadDefinitionsOnce)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadWorld)->Unit(benchmark::kMillisecond);

template <typename F>
double time_ms(F run) {
    prepare_load();  // an empty world: no picture stays decoded
    auto start = std::chrono::steady_clock::now();
    run();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// Median of rounds; the two kinds of work alternate so that both see the
// same machine.
template <typename A, typename B>
std::pair<double, double> side_by_side_ms(A a, B b, int rounds) {
    std::vector<double> ta, tb;
    for (int r = 0; r < rounds; ++r) {
        ta.push_back(time_ms(a));
        tb.push_back(time_ms(b));
    }
    std::sort(ta.begin(), ta.end());
    std::sort(tb.begin(), tb.end());
    return {ta[ta.size() / 2], tb[tb.size() / 2]};
}

}  // namespace

int main(int argc, char** argv) {
    if (!bench_open_screen(output_w, output_h)) return 2;
    const fs::path previous_dir = fs::current_path();
    if (!build_start_folder()) {
        std::fprintf(stderr, "could not build the start folder\n");
        return 2;
    }
    auto clean_up = [&previous_dir] {
        fs::current_path(previous_dir);
        std::error_code ignored;
        fs::remove_all(start_folder, ignored);
    };

    prepare_load();
    load_world();
    if (!load_was_complete()) {
        std::fprintf(stderr, "the world did not load whole: %lld elements, %d errors\n",
                     static_cast<long long>(list_count(engine.world_objects)), int(engine.error_count));
        clean_up();
        return 2;
    }

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();

    auto [unavoidable, load] = side_by_side_ms(unavoidable_work, load_world, 15);
    auto [map_read, streamed] = side_by_side_ms(read_map_file, load_world_streamed, 7);
    const double limit = 2.0;
    std::printf("\n%d elements, %d definitions, %d pictures of %d x %d\n", element_count, definition_count,
                definition_count, picture_w, picture_h);
    std::printf("read map file: %.1f ms, the same map loaded in stream mode (no definitions): %.1f ms\n", map_read,
                streamed);
    std::printf("read map file + load %d definitions once: %.1f ms, engine_load_world: %.1f ms, ratio %.2f"
                " (limit %.2f)\n",
                definition_count, unavoidable, load, load / unavoidable, limit);
    std::printf("per element: %.1f us, of which the definition: %.1f us\n", load * 1000.0 / element_count,
                (load - streamed) * 1000.0 / element_count);
    const bool within = load <= limit * unavoidable;
    std::printf("%s\n", within ? "within budget" : "OVER BUDGET");

    benchmark::Shutdown();
    clean_up();
    return within ? 0 : 1;
}
