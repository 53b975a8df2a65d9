// Reading a 100,000-line keyword and value file (CR LF line ends, as the
// programs write them) with file_read_line, against a plain std::getline
// loop over the same file that strips the CR as well. Lines per second are
// the items_per_second column. Goal: the platform reader within 1.5 times
// the getline loop, the two taking turns round by round.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>

#include "bench_util.h"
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

// The lines read and their bytes, for both readers.
struct read_count {
    int lines = 0;
    std::size_t bytes = 0;
};

read_count read_with_platform(const std::string& path) {
    read_count c;
    pf_handle f = file_open_read(pf_auto, path);
    while (!file_at_end(f)) {
        std::string line = file_read_line(f);
        c.bytes += line.size();
        ++c.lines;
    }
    file_release(f);
    return c;
}

read_count read_with_getline(const std::string& path) {
    read_count c;
    std::ifstream in(path, std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        c.bytes += line.size();
        ++c.lines;
    }
    return c;
}

void platform_reader(benchmark::State& state) {
    const std::string& path = bench_file();
    std::size_t bytes = 0;
    for (auto _ : state) {
        read_count c = read_with_platform(path);
        bytes += c.bytes;
        if (c.lines != line_count) state.SkipWithError("wrong line count");
    }
    benchmark::DoNotOptimize(bytes);
    state.SetItemsProcessed(state.iterations() * line_count);
}

void getline_reader(benchmark::State& state) {
    const std::string& path = bench_file();
    std::size_t bytes = 0;
    for (auto _ : state) {
        read_count c = read_with_getline(path);
        bytes += c.bytes;
        if (c.lines != line_count) state.SkipWithError("wrong line count");
    }
    benchmark::DoNotOptimize(bytes);
    state.SetItemsProcessed(state.iterations() * line_count);
}

}  // namespace

BENCHMARK(platform_reader)->Unit(benchmark::kMillisecond);
BENCHMARK(getline_reader)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    const std::string& path = bench_file();
    read_count ours, plain;
    bench_ratio r = bench_alternate(
        21, [&] { return bench_time_ms([&] { plain = read_with_getline(path); }); },
        [&] { return bench_time_ms([&] { ours = read_with_platform(path); }); });
    if (ours.lines != line_count || plain.lines != line_count || ours.bytes != plain.bytes) {
        std::fprintf(stderr, "the readers disagree: %d and %d lines\n", ours.lines, plain.lines);
        return 2;
    }
    bench_goal("file_read_line_vs_getline", r, 1.5);
    return bench_exit_code();
}
