// A map change as the player meets it: engine_load_world captures the
// screen, presents the loading screen, unloads the previous map and loads
// the next one, a map of 10,000 (and of 100,000) objects naming 20
// definitions, each with a picture of its own. The plain work it cannot
// avoid: reading the map file with read() and decoding its 20 pictures once
// with libpng, and showing the loading screen with bare SDL calls on the
// renderer the engine uses; a first change also writes the map's world
// object records once, into memory the process has never touched.
//
// Goals, medians of per-round ratios with both sides taking turns:
//  - the first map change in a process (a fresh child process per sample,
//    which has shown a small start map) at most 2 times the plain work
//    done first in fresh processes too (the read and decodes in one, the
//    loading screen and the records in another);
//  - a warm reload of the same map at most 2 times the plain work in the
//    warm process (the read, the decodes and the loading screen);
//  - at 100,000 objects, the cost per object within 1.2 times the 10,000
//    case, first and warm;
//  - the peak memory the 100,000-object load adds to its process.
//
// The ratios against the read and the decodes alone are printed beside
// them, as information.
//
// The maps are written in the world editor's layout, the definitions in the
// object definition editor's, into a temporary start folder that is the
// working directory, as the engine's own is. The screen is real (OpenGL,
// offscreen), so the loading screen and the sprites are too.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "bench_util.h"
#include "engine.h"
#include "engine_state.h"
#include "formats/worldmap.h"
#include "platform/list.h"
#include "platform/sprite.h"
#include "platform/window.h"

namespace {

namespace fs = std::filesystem;

constexpr int small_count = 10000;
constexpr int large_count = 100000;
constexpr int start_count = 100;       // the start map shown before the change
constexpr int definition_count = 20;  // each names a picture of its own
constexpr int picture_w = 128;
constexpr int picture_h = 96;
constexpr int output_w = 640;
constexpr int output_h = 480;
const char* const start_map = "START.worldmap";
const char* const small_map = "BENCH10K.worldmap";
const char* const large_map = "BENCH100K.worldmap";

// Peak memory the 100,000-object load added to its process before the
// record carried its animation frames out of line: 228 MB. The goal is
// half of it.
constexpr double large_load_memory_budget_mb = 114.0;

std::string definition_name(int i) { return "def" + std::to_string(i) + ".ovra"; }
std::string picture_name(int i) { return "tile" + std::to_string(i) + ".png"; }

std::vector<std::string> map_lines(int count, const std::string& (*definition_of)(int)) {
    std::vector<std::string> lines = worldmap_preamble_lines(count);
    auto append = [&lines](const std::vector<std::string>& more) {
        lines.insert(lines.end(), more.begin(), more.end());
    };
    append(worldmap_view_lines(output_w, output_h));
    append(worldmap_global_sound_lines(""));
    append(worldmap_layout_lines(worldmap_auto_layer_no, 0, 0));
    for (int i = 0; i < count; ++i) {
        worldmap_element e;
        e.definition_file = definition_of(i);
        e.x = (i % 100) * picture_w;
        e.y = (i / 100) * picture_h;
        e.layer = static_cast<std::int8_t>(i % 5 - 2);
        e.width = picture_w;
        e.height = picture_h;
        append(worldmap_element_lines(e));
    }
    append(worldmap_questbook_lines(count / definition_count));
    return lines;
}

const std::string& bench_definition_of(int i) {
    static std::vector<std::string> names = [] {
        std::vector<std::string> n;
        for (int k = 0; k < definition_count; ++k) n.push_back(definition_name(k));
        return n;
    }();
    return names[std::size_t(i % definition_count)];
}

const std::string& start_definition_of(int) {
    static const std::string name = "start.ovra";
    return name;
}

bool write_map(const fs::path& path, const std::vector<std::string>& lines) {
    std::ofstream map(path, std::ios::binary);
    for (const std::string& line : lines) map << line << "\r\n";
    return bool(map);
}

// The start folder with "data/world/", "data/gfx/" and the log folder: the
// three maps, the 20 definitions and pictures, the start map's own one and
// the loading icon.
bool build_start_folder(const fs::path& folder) {
    for (const char* sub : {"data/world", "data/gfx", "data/sfx", "data/LOG", "data/ini"})
        fs::create_directories(folder / sub);
    const fs::path gfx = folder / "data/gfx";
    for (int i = 0; i < definition_count; ++i) {
        if (!bench_write_tile_picture((gfx / picture_name(i)).string(), i, picture_w, picture_h)) return false;
        std::ofstream(gfx / definition_name(i), std::ios::binary)
            << bench_definition_text("tile" + std::to_string(i), i, i * 2, i == 7);
    }
    if (!bench_write_tile_picture((gfx / "start.png").string(), 99, 32, 32)) return false;
    std::ofstream(gfx / "start.ovra", std::ios::binary) << bench_definition_text("start", 0, 0, false);
    pf_picture icon;
    icon.width = icon.height = 16;
    icon.rgba.assign(16 * 16 * 4, 255);
    if (!picture_encode_png((gfx / "load_icon.png").string(), icon)) return false;
    const fs::path world = folder / "data/world";
    return write_map(world / start_map, map_lines(start_count, start_definition_of)) &&
           write_map(world / small_map, map_lines(small_count, bench_definition_of)) &&
           write_map(world / large_map, map_lines(large_count, bench_definition_of));
}

// The engine state as the settings file sets it up, in the start folder
// that is the working directory.
bool start_engine(const fs::path& folder) {
    fs::current_path(folder);
    engine_state_reset();
    engine.world_folder = engine.start_directory + "data/world/";
    engine.world_map_pattern = "*.worldmap";
    engine.graphic_folder = "data/gfx/";
    engine.definition_folder = "data/gfx/";
    engine.sound_folder = engine.start_directory + "data/sfx/";
    engine.output_width = float(output_w);
    engine.output_height = float(output_h);
    engine.stream_mode = 0;
    engine.silent_error = 1;  // a broken setup shows in load_was_complete, not in a box
    engine.load_icon = sprite_load(pf_auto, engine.start_directory + "data/gfx/load_icon.png", sprite_flag_alpha);
    engine.load_icon_loaded = 1;
    engine_build_world_file_list();
    return list_count(engine.world_files) == 3;
}

// --- The plain work ----------------------------------------------------------

std::vector<char> read_buffer;
std::vector<unsigned char> pixels;

bool plain_work(const std::string& map) {
    bool ok = bench_plain_read(engine.world_folder + map, read_buffer) > 0;
    for (int i = 0; i < definition_count; ++i)
        ok = bench_plain_decode_png(engine.graphic_folder + picture_name(i), pixels) && ok;
    return ok;
}

// --- The loading screen and the records ----------------------------------------
//
// The rest of the plain work: the loading screen with bare SDL calls on
// the renderer the engine uses (capture the view, draw it dimmed and
// smoothed with the icon, show it), and, for a first change, one block the
// size of the map's world object records, written once.

struct bare_loading_screen {
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* view = nullptr;
    SDL_Texture* icon = nullptr;
};

// The view and the icon, and one frame shown, as the start map's was.
bool bare_loading_screen_open(bare_loading_screen& b) {
    b.renderer = SDL_GetRenderer(reinterpret_cast<SDL_Window*>(window_native_handle(1)));
    if (!b.renderer) return false;
    b.view = SDL_CreateTexture(b.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, output_w, output_h);
    b.icon = SDL_CreateTexture(b.renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, 16, 16);
    if (!b.view || !b.icon) return false;
    std::vector<std::uint32_t> white(16 * 16, 0xFFFFFFFFu);
    SDL_UpdateTexture(b.icon, nullptr, white.data(), 16 * 4);
    SDL_SetTextureBlendMode(b.view, SDL_BLENDMODE_NONE);
    SDL_SetTextureBlendMode(b.icon, SDL_BLENDMODE_BLEND);
    SDL_SetRenderTarget(b.renderer, b.view);
    SDL_SetRenderDrawColor(b.renderer, 0, 0, 0, 255);
    SDL_RenderClear(b.renderer);
    const SDL_Rect at = {100, 100, 16, 16};
    SDL_RenderCopy(b.renderer, b.icon, nullptr, &at);
    SDL_SetRenderTarget(b.renderer, nullptr);
    SDL_RenderCopy(b.renderer, b.view, nullptr, nullptr);
    SDL_RenderPresent(b.renderer);
    return true;
}

bool bare_loading_screen_show(bare_loading_screen& b) {
    SDL_Renderer* r = b.renderer;
    SDL_Texture* capture =
        SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, output_w, output_h);
    if (!capture) return false;
    SDL_SetRenderTarget(r, capture);
    SDL_RenderCopy(r, b.view, nullptr, nullptr);
    SDL_SetRenderTarget(r, b.view);
    SDL_SetTextureScaleMode(capture, SDL_ScaleModeLinear);
    SDL_SetTextureBlendMode(capture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureAlphaMod(capture, 50);
    SDL_RenderCopy(r, capture, nullptr, nullptr);
    const SDL_Rect icon_at = {0, output_h - 1 - 32, 16, 16};
    SDL_RenderCopy(r, b.icon, nullptr, &icon_at);
    SDL_SetRenderTarget(r, nullptr);
    SDL_RenderCopy(r, b.view, nullptr, nullptr);
    SDL_RenderPresent(r);
    SDL_DestroyTexture(capture);
    return true;
}

// The record block written once.
void write_record_block(int count) {
    const std::size_t bytes = std::size_t(count) * sizeof(world_object);
    std::unique_ptr<unsigned char[]> block(new unsigned char[bytes]);
    std::memset(block.get(), 0, bytes);
    benchmark::DoNotOptimize(block.get());
}

// --- Ours ----------------------------------------------------------------------

void change_map(const std::string& map) { engine_load_world(map); }

// Every element in, every sprite loaded, no error reported.
bool load_was_complete(int count) {
    if (list_count(engine.world_objects) != count || engine.error_count != 0) return false;
    for (const world_object& o : engine.world_objects.items)
        if (!sprite_exists(o.sprite) || o.width != picture_w || o.height != picture_h) return false;
    return true;
}

double resident_mb() {
    long pages_total = 0, pages_resident = 0;
    std::FILE* f = std::fopen("/proc/self/statm", "r");
    if (f) {
        if (std::fscanf(f, "%ld %ld", &pages_total, &pages_resident) != 2) pages_resident = 0;
        std::fclose(f);
    }
    return double(pages_resident) * double(::sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// A child's sample: the start map shown, then one timed map change (or the
// plain work) on `map`. Prints the time, and the peak memory the change
// added to the process.
int run_sample(const fs::path& folder, const std::string& side, const std::string& map, int count) {
    if (!bench_open_screen(output_w, output_h) || !start_engine(folder)) return 2;
    change_map(start_map);
    if (list_count(engine.world_objects) != start_count || engine.error_count != 0) return 2;
    const double resident_before = resident_mb();
    double ms = 0;
    if (side == "plain") {
        bool ok = true;
        ms = bench_time_ms([&] { ok = plain_work(map); });
        if (!ok) return 2;
    } else if (side == "screen") {
        // The loading screen and the records; the read and the decodes are
        // the other plain sample's.
        bare_loading_screen bare;
        if (!bare_loading_screen_open(bare)) return 2;
        bool ok = true;
        const double screen_ms = bench_time_ms([&] { ok = bare_loading_screen_show(bare); });
        const double records_ms = bench_time_ms([&] { write_record_block(count); });
        if (!ok) return 2;
        bench_print_sample({screen_ms, records_ms});
        return 0;
    } else {
        ms = bench_time_ms([&] { change_map(map); });
        if (!load_was_complete(count)) return 2;
    }
    bench_print_sample({ms, bench_peak_memory_mb() - resident_before, bench_peak_memory_mb()});
    return 0;
}

struct first_samples {
    bench_ratio ratio;          // against the whole plain work: the goal
    bench_ratio read_and_decode;  // against the read and the decodes alone
    double memory_mb = 0;  // median peak memory the change added
    double peak_mb = 0;
    double screen_ms = 0, records_ms = 0;  // medians of the plain calls
    bool ok = true;
};

first_samples first_in_process(const fs::path& folder, const std::string& map, int count, int rounds) {
    first_samples s;
    std::vector<double> decode, ours, memory, peak, screen, records, plain;
    const std::string n = std::to_string(count);
    for (int r = 0; r < rounds && s.ok; ++r) {
        std::vector<double> d = bench_child_sample({"--sample", folder.string(), "plain", map, n});
        std::vector<double> o = bench_child_sample({"--sample", folder.string(), "engine", map, n});
        std::vector<double> f = bench_child_sample({"--sample", folder.string(), "screen", map, n});
        s.ok = d.size() == 3 && o.size() == 3 && f.size() == 2;
        if (!s.ok) break;
        decode.push_back(d[0]);
        ours.push_back(o[0]);
        memory.push_back(o[1]);
        peak.push_back(o[2]);
        screen.push_back(f[0]);
        records.push_back(f[1]);
        plain.push_back(d[0] + f[0] + f[1]);
    }
    s.ratio = bench_ratio_of(plain, ours);
    s.read_and_decode = bench_ratio_of(decode, ours);
    s.screen_ms = bench_median(screen);
    s.records_ms = bench_median(records);
    s.memory_mb = bench_median(memory);
    s.peak_mb = bench_median(peak);
    return s;
}

struct warm_samples {
    bench_ratio ratio;            // against the whole plain work: the goal
    bench_ratio read_and_decode;  // against the read and the decodes alone
};

// The plain sides in their turn: the read and the decodes, then the
// loading screen, each timed.
warm_samples warm_reload(const std::string& map, bare_loading_screen& bare, int rounds) {
    change_map(map);
    std::vector<double> decode, plain, ours;
    for (int r = 0; r < rounds; ++r) {
        const double d = bench_time_ms([&] { plain_work(map); });
        const double screen = bench_time_ms([&] { bare_loading_screen_show(bare); });
        decode.push_back(d);
        plain.push_back(d + screen);
        ours.push_back(bench_time_ms([&] { change_map(map); }));
    }
    return warm_samples{bench_ratio_of(plain, ours), bench_ratio_of(decode, ours)};
}

// --- Google Benchmark views ----------------------------------------------------

void BM_PlainReadAndDecode(benchmark::State& state) {
    for (auto _ : state) plain_work(small_map);
}

void BM_WarmMapChange(benchmark::State& state) {
    for (auto _ : state) change_map(small_map);
    state.counters["objects"] = double(list_count(engine.world_objects));
}

void BM_UnloadWorld(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        change_map(small_map);
        state.ResumeTiming();
        engine_unload_world();
    }
}

BENCHMARK(BM_PlainReadAndDecode)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WarmMapChange)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UnloadWorld)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (argc == 6 && std::strcmp(argv[1], "--sample") == 0)
        return run_sample(argv[2], argv[3], argv[4], std::atoi(argv[5]));

    std::string pattern = (fs::temp_directory_path() / "map_load_bench_XXXXXX").string();
    if (!mkdtemp(pattern.data())) return 2;
    const fs::path folder = pattern;
    const fs::path previous_dir = fs::current_path();
    auto clean_up = [&] {
        fs::current_path(previous_dir);
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    };
    if (!build_start_folder(folder) || !bench_open_screen(output_w, output_h) || !start_engine(folder)) {
        std::fprintf(stderr, "could not build the start folder\n");
        clean_up();
        return 2;
    }
    change_map(small_map);
    if (!load_was_complete(small_count)) {
        std::fprintf(stderr, "the world did not load whole: %lld objects, %d errors\n",
                     static_cast<long long>(list_count(engine.world_objects)), int(engine.error_count));
        clean_up();
        return 2;
    }

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();

    bare_loading_screen bare;
    if (!bare_loading_screen_open(bare)) {
        std::fprintf(stderr, "could not draw the loading screen with SDL\n");
        clean_up();
        return 2;
    }
    const warm_samples warm_small = warm_reload(small_map, bare, 15);
    const warm_samples warm_large = warm_reload(large_map, bare, 5);
    change_map(start_map);
    const first_samples first_small = first_in_process(folder, small_map, small_count, 9);
    const first_samples first_large = first_in_process(folder, large_map, large_count, 5);
    if (!first_small.ok || !first_large.ok) {
        std::fprintf(stderr, "a sample process failed\n");
        clean_up();
        return 2;
    }

    std::printf("\n%d and %d objects, %d definitions, %d pictures of %d x %d\n", small_count, large_count,
                definition_count, definition_count, picture_w, picture_h);
    std::printf("plain work of a first change at 10k: the read and decodes %.2f ms, the loading screen %.2f ms "
                "(bare SDL), %.1f MB of records written once %.2f ms\n",
                first_small.read_and_decode.base_ms, first_small.screen_ms,
                double(small_count) * sizeof(world_object) / (1024.0 * 1024.0), first_small.records_ms);
    bench_goal("map_change_first_10k", first_small.ratio, 2.0);
    bench_goal("map_change_warm_10k", warm_small.ratio, 2.0);
    auto print_against_decode = [](const char* what, const bench_ratio& r) {
        std::printf("%s against the read and decodes alone: %.2fx [min %.2fx, max %.2fx]\n", what, r.median, r.min,
                    r.max);
    };
    print_against_decode("first change at 10k", first_small.read_and_decode);
    print_against_decode("warm change at 10k", warm_small.read_and_decode);
    // Per object, the 100,000 case against the 10,000 one.
    auto per_object = [](double large_ms, double small_ms) {
        bench_ratio r;
        r.ours_ms = large_ms;
        r.base_ms = small_ms;
        r.median = r.min = r.max = (large_ms / large_count) / (small_ms / small_count);
        return r;
    };
    std::printf("first map change: %.2f ms at 10k, %.2f ms at 100k; warm: %.2f ms at 10k, %.2f ms at 100k\n",
                first_small.ratio.ours_ms, first_large.ratio.ours_ms, warm_small.ratio.ours_ms,
                warm_large.ratio.ours_ms);
    bench_goal("map_change_first_100k_per_object", per_object(first_large.ratio.ours_ms, first_small.ratio.ours_ms),
               1.2);
    bench_goal("map_change_warm_100k_per_object", per_object(warm_large.ratio.ours_ms, warm_small.ratio.ours_ms),
               1.2);
    std::printf("map change against the plain work at 100k: first %.2fx [min %.2fx, max %.2fx], warm %.2fx [min "
                "%.2fx, max %.2fx]\n",
                first_large.ratio.median, first_large.ratio.min, first_large.ratio.max, warm_large.ratio.median,
                warm_large.ratio.min, warm_large.ratio.max);
    std::printf("process peak with the 100k map loaded: %.1f MB\n", first_large.peak_mb);
    bench_goal_value("map_load_100k_peak_memory", first_large.memory_mb, large_load_memory_budget_mb, "MB");

    benchmark::Shutdown();
    clean_up();
    return bench_exit_code();
}
