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

// A definition as the object definition editor writes it: the form's
// keywords in order, CR LF line ends, a few the engine does not read.
std::string definition_text(int i) {
    std::string picture = "tile" + std::to_string(i % picture_count);
    std::string t;
    auto pair = [&t](const std::string& k, const std::string& v) { t += k + "\r\n" + v + "\r\n"; };
    pair("object_source#", "C:\\art\\" + picture + ".png");
    pair("object_file#", picture);
    pair("object_type#", "png");
    pair("object_name#", "tile " + std::to_string(i));
    pair("object_full_screen.b", "0");
    pair("object_transparency.l", std::to_string(i % 50));
    pair("object_touch_collision.b", "0");
    pair("object_use_shadow.b", "1");
    pair("object_shadow_intense.l", "120");
    pair("object_do_not_show.b", "0");
    pair("object_is_active.b", "1");
    pair("object_add_to_quest.b", i % 97 == 0 ? "1" : "0");
    pair("object_is_player.b", "0");
    pair("object_move_x.f", "0");
    pair("object_move_y.f", "0");
    pair("object_collision.b", i % 3 == 0 ? "1" : "0");
    pair("object_internal_name.s", "#WALL");
    pair("object_alpha_blend.l", "#GX_Sprite_BlendOne");
    pair("object_is_enemy.b", "0");
    pair("object_use_ai.s", "#AI_NO_MOVE");
    pair("object_is_anim.b", "0");
    pair("object_light_on.b", "0");
    pair("object_random_rotate.f", "0");
    pair("object_auto_rotate.f", "0");
    pair("object_is_emitter.b", "0");
    pair("object_blink_timer.l", "0");
    pair("object_alternative_gfx_ai.s", "rubble.ovra");
    pair("object_change_on_collision.b", "0");
    pair("object_auto_layer.b", "0");
    pair("object_sound_volume.l", "80");
    pair("object_is_procedural_base.b", "0");
    pair("object_procedural_seed.l", "0");
    pair("object_life_time.l", "0");
    return t;
}

const bench_folder& folder() {
    static bench_folder f = [] {
        bench_folder b;
        fs::path root = fs::temp_directory_path() / ("definition_load_bench_" + std::to_string(::getpid()));
        fs::create_directories(root / "gfx");
        b.gfx = (root / "gfx").string() + "/";
        for (int p = 0; p < picture_count; ++p) {
            pf_picture pic;
            pic.width = 128;
            pic.height = 96;
            pic.rgba.resize(std::size_t(pic.width) * pic.height * 4);
            for (std::size_t k = 0; k < pic.rgba.size(); ++k) pic.rgba[k] = std::uint8_t((k * 7 + p * 13) & 0xFF);
            std::string path = b.gfx + "tile" + std::to_string(p) + ".png";
            picture_encode_png(path, pic);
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
