// Loading 10,000 object definitions that name 20 distinct pictures, against
// what it cannot avoid: reading the 10,000 files with open/read/close and
// decoding the 20 pictures once with libpng. Goal: the loader at most twice
// that, the two taking turns round by round.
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

// Definition i names picture tile(i % 20), has transparency i % 50 and is added to the quest only
// when i is a multiple of 97; for example, i = 194 gives tile14, transparency 44 and add_to_quest
// true.
std::string definition_text(int i) {
    return bench_definition_text("tile" + std::to_string(i % picture_count), i, i % 50, i % 97 == 0);
}

// The folder of a sample process: the parent's, already written.
std::string given_root;

// The folder this process wrote, removed at exit. Made before the exit
// handler is registered, so it is still there when the handler runs.
std::string& folder_to_remove() {
    static std::string path;
    return path;
}

// Built once, on the first call. In the parent, given_root is empty, so the 20 pictures and 10,000
// definitions are written under a folder named by the pid. In a sample process only the same paths
// are rebuilt, with nothing written or removed. given_root must therefore be set before the first
// call.
const bench_folder& folder() {
    static bench_folder f = [] {
        bench_folder b;
        const bool write = given_root.empty();
        fs::path root = write ? fs::temp_directory_path() / ("definition_load_bench_" + std::to_string(::getpid()))
                              : fs::path(given_root);
        if (write) fs::create_directories(root / "gfx");
        b.gfx = (root / "gfx").string() + "/";
        for (int p = 0; p < picture_count; ++p) {
            std::string path = b.gfx + "tile" + std::to_string(p) + ".png";
            if (write) bench_write_tile_picture(path, p, 128, 96);
            b.pictures.push_back(path);
        }
        for (int i = 0; i < definition_count; ++i) {
            std::string path = b.gfx + "def" + std::to_string(i) + ".ovra";
            if (write) std::ofstream(path, std::ios::binary) << definition_text(i);
            b.definitions.push_back(path);
        }
        if (write) {
            folder_to_remove() = root.string();
            // remove_all with an error_code does not throw, so a failed removal at exit passes
            // silently.
            std::atexit([] {
                std::error_code ignored;
                fs::remove_all(folder_to_remove(), ignored);
            });
        }
        return b;
    }();
    return f;
}

// Every definition file's bytes, nothing else.
void read_all_files() {
    // Static so that the 64 KiB resize inside bench_plain_read happens only on the first call, not
    // in every timed round.
    static std::vector<char> buffer;
    // DoNotOptimize keeps each byte count alive, so the reads cannot be dropped as unused.
    for (const std::string& path : folder().definitions) benchmark::DoNotOptimize(bench_plain_read(path, buffer));
}

// Each picture decoded once by libpng.
void decode_pictures_once() {
    // Every picture is 128 x 96, so after the first decode the resize to PNG_IMAGE_SIZE keeps the
    // same size.
    static std::vector<unsigned char> rgba;
    for (const std::string& path : folder().pictures) benchmark::DoNotOptimize(bench_plain_decode_png(path, rgba));
}

void plain_work() {
    read_all_files();
    decode_pictures_once();
}

// Gives the loader one world object per definition path, in file order. Both folders point at the
// same gfx folder, and silent_error is set before loading.
void prepare_map() {
    engine_state_reset();
    engine.graphic_folder = folder().gfx;
    engine.definition_folder = folder().gfx;
    engine.silent_error = 1;
    for (const std::string& path : folder().definitions) {
        // Seeking to the last element first makes each new object go to the end of the list.
        list_seek_last(engine.world_objects);
        list_add_element(engine.world_objects)->definition_path = path;
    }
}

void load_map() { engine_load_all_definitions(loader_mode_normal); }

// Frees every sprite and empties the object list, so each round's load starts from the same empty
// state.
void release_map() {
    sprite_free_all();
    list_remove_all(engine.world_objects);
}

void BM_ReadDefinitionFiles(benchmark::State& state) {
    // Builds the fixture before the loop, so writing the files is never inside a timed iteration.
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
        // Only load_map is timed; preparation and release run with timing paused.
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

}  // namespace

// One side's first run in a fresh process.
double first_run_ms(const std::string& side) {
    // Any side other than "plain" runs the loader, with prepare_map outside the timed part.
    if (side == "plain") return bench_time_ms(plain_work);
    prepare_map();
    return bench_time_ms(load_map);
}

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    runtime_start();
    codec_register_all();
    // Sample mode, `--sample <root> <side>`, reuses the parent's folder and prints one SAMPLE
    // line. It exits 0 before any benchmark runs, because bench_child_sample rejects a non-zero
    // status.
    if (argc == 4 && std::string(argv[1]) == "--sample") {
        given_root = argv[2];
        folder();
        bench_print_sample({first_run_ms(argv[3])});
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    // Nine rounds of plain work, then load; each round's ratio is loader time over plain time.
    bench_ratio r = bench_alternate(
        9, [] { return bench_time_ms(plain_work); },
        [] {
            prepare_map();
            double ms = bench_time_ms(load_map);
            release_map();
            return ms;
        });
    // gfx ends with "/", so two parent_path calls reach the root: "/tmp/x/gfx/" becomes
    // "/tmp/x/gfx" and then "/tmp/x".
    const std::string root = fs::path(folder().gfx).parent_path().parent_path().string();
    std::vector<double> first_plain, first_loader;
    // Five rounds, each spawning one fresh process for the plain side and then one for the loader
    // side.
    for (int round = 0; round < 5; ++round) {
        std::vector<double> b = bench_child_sample({"--sample", root, "plain"});
        std::vector<double> o = bench_child_sample({"--sample", root, "loader"});
        // A child that fails or prints other than exactly one number ends the run with status 2,
        // apart from the status 1 of a goal over budget.
        if (b.size() != 1 || o.size() != 1) {
            std::fprintf(stderr, "a sample process failed\n");
            return 2;
        }
        first_plain.push_back(b[0]);
        first_loader.push_back(o[0]);
    }
    bench_ratio first = bench_ratio_of(first_plain, first_loader);
    std::printf("\n%d definitions naming %d pictures\n", definition_count, picture_count);
    bench_goal("definition_load_10k", r, 2.0);
    bench_goal("definition_load_10k_first_in_process", first, 2.0);
    return bench_exit_code();
}
