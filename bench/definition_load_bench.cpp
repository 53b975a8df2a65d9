// Loading 10,000 object definitions that name 20 distinct pictures, against
// what it cannot avoid: reading the 10,000 files and decoding the 20
// pictures once. The loader should cost at most twice that.
#include <benchmark/benchmark.h>
#include <unistd.h>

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
#include "engine_state.h"
#include "platform/files.h"
#include "platform/image.h"
#include "platform/runtime.h"
#include "platform/sprite.h"

namespace {

namespace fs = std::filesystem;

constexpr int definition_count = 10000;
constexpr int picture_count = 20;

struct bench_folder {
    std::string gfx;  // ends with "/"
    std::vector<std::string> definitions;
    std::vector<std::string> pictures;
};

std::string definition_text(int i) {
    return bench_definition_text("tile" + std::to_string(i % picture_count), i, i % 50, i % 97 == 0);
}

const bench_folder& folder() {
    static bench_folder f = [] {
        bench_folder b;
        fs::path root = fs::temp_directory_path() / ("definition_load_bench_" + std::to_string(::getpid()));
        fs::create_directories(root / "gfx");
        b.gfx = (root / "gfx").string() + "/";
        for (int p = 0; p < picture_count; ++p) {
            std::string path = b.gfx + "tile" + std::to_string(p) + ".png";
            bench_write_tile_picture(path, p, 128, 96);
            b.pictures.push_back(path);
        }
        for (int i = 0; i < definition_count; ++i) {
            std::string path = b.gfx + "def" + std::to_string(i) + ".ovra";
            std::ofstream(path, std::ios::binary) << definition_text(i);
            b.definitions.push_back(path);
        }
        std::atexit([] { fs::remove_all(fs::path(folder().gfx).parent_path()); });
        return b;
    }();
    return f;
}

// Reading every definition file line by line, nothing else.
void read_all_files() {
    for (const std::string& path : folder().definitions) {
        pf_handle file = file_open_read(pf_auto, path);
        while (!file_at_end(file)) benchmark::DoNotOptimize(file_read_line(file));
        file_release(file);
    }
}

// Loading each picture once as the loader does (alpha and collision mask).
void decode_pictures_once() {
    for (const std::string& path : folder().pictures) sprite_load(pf_auto, path, sprite_flag_alpha | sprite_flag_mask);
    sprite_free_all();
}

void prepare_map() {
    engine_state_reset();
    engine.graphic_folder = folder().gfx;
    engine.definition_folder = folder().gfx;
    engine.silent_error = 1;
    for (const std::string& path : folder().definitions) {
        list_seek_last(engine.world_objects);
        list_add_element(engine.world_objects)->definition_path = path;
    }
}

void load_map() { engine_load_all_definitions(loader_mode_normal); }

void release_map() {
    sprite_free_all();
    list_remove_all(engine.world_objects);
}

void BM_ReadDefinitionFiles(benchmark::State& state) {
    folder();
    for (auto _ : state) read_all_files();
}

void BM_DecodePicturesOnce(benchmark::State& state) {
    folder();
    for (auto _ : state) decode_pictures_once();
}

void BM_LoadDefinitions(benchmark::State& state) {
    folder();
    for (auto _ : state) {
        state.PauseTiming();
        prepare_map();
        state.ResumeTiming();
        load_map();
        state.PauseTiming();
        release_map();
        state.ResumeTiming();
    }
    state.counters["definitions"] = definition_count;
}

BENCHMARK(BM_ReadDefinitionFiles)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodePicturesOnce)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadDefinitions)->Unit(benchmark::kMillisecond);

template <typename F>
double median_ms(F run, int repeats) {
    std::vector<double> times;
    for (int i = 0; i < repeats; ++i) {
        auto start = std::chrono::steady_clock::now();
        run();
        times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    runtime_start();
    codec_register_all();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();

    // The budget, measured side by side: medians of a few runs each.
    const int repeats = 5;
    double read = median_ms(read_all_files, repeats);
    double decode = median_ms(decode_pictures_once, repeats);
    std::vector<double> loads;
    for (int i = 0; i < repeats; ++i) {
        prepare_map();
        auto start = std::chrono::steady_clock::now();
        load_map();
        loads.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        release_map();
    }
    std::sort(loads.begin(), loads.end());
    double loader = loads[loads.size() / 2];
    double budget = 2.0 * (read + decode);
    std::printf("\nread %d files: %.1f ms, decode %d pictures: %.1f ms, loader: %.1f ms\n", definition_count, read,
                picture_count, decode, loader);
    std::printf("loader / (read + decode) = %.2f (limit 2.00): %s\n", loader / (read + decode),
                loader <= budget ? "within budget" : "OVER BUDGET");
    benchmark::Shutdown();
    return loader <= budget ? 0 : 1;
}
