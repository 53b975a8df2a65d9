// Reading a 100,000-line keyword and value file (CR LF line ends, as the
// programs write them) with file_read_line, against a plain std::getline
// loop over the same file. Lines per second are the items_per_second
// column; the platform reader should stay within 1.5 times getline's time.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>

#include "platform/files.h"

namespace {

constexpr int line_count = 100000;

const std::string& bench_file() {
    static std::string path;
    if (!path.empty()) return path;
    path = path_temp_dir() + "pf_file_read_bench_" + std::to_string(::getpid()) + ".ovra";
    pf_handle f = file_open_new(pf_auto, path);
    const char* keywords[] = {"object_file#", "object_move_x.f", "object_layer.b", "object_sound_hit.s"};
    const char* values[] = {"tree_big_01.png", "1.5", "-3", "data/sfx/hit_metal.ogg"};
    for (int i = 0; i < line_count / 2; ++i) {
        file_write_line(f, keywords[i % 4]);
        file_write_line(f, values[i % 4]);
    }
    file_release(f);
    std::atexit([] { std::remove(path.c_str()); });
    return path;
}

void platform_reader(benchmark::State& state) {
    const std::string& path = bench_file();
    std::size_t bytes = 0;
    for (auto _ : state) {
        pf_handle f = file_open_read(pf_auto, path);
        int lines = 0;
        while (!file_at_end(f)) {
            std::string line = file_read_line(f);
            bytes += line.size();
            ++lines;
        }
        file_release(f);
        if (lines != line_count) state.SkipWithError("wrong line count");
    }
    benchmark::DoNotOptimize(bytes);
    state.SetItemsProcessed(state.iterations() * line_count);
}

void getline_reader(benchmark::State& state) {
    const std::string& path = bench_file();
    std::size_t bytes = 0;
    for (auto _ : state) {
        std::ifstream in(path, std::ios::binary);
        std::string line;
        int lines = 0;
        while (std::getline(in, line)) {
            bytes += line.size();
            ++lines;
        }
        if (lines != line_count) state.SkipWithError("wrong line count");
    }
    benchmark::DoNotOptimize(bytes);
    state.SetItemsProcessed(state.iterations() * line_count);
}

}  // namespace

BENCHMARK(platform_reader)->Unit(benchmark::kMillisecond);
BENCHMARK(getline_reader)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
