// One engine frame (engine_run_frame: the walk over the world object list
// into the view, the scaled presentation, the flip) in the OpenGL renderer
// the engine uses, against a bare SDL loop that makes the same picture with
// plain SDL calls: the same 1,000 pictures drawn with SDL_RenderCopy into a
// view-size target texture, one scaled copy to the window, present.
//
// Goals, one line each ("GOAL <name>: <figure> (budget <budget>) OK|OVER"),
// and a non-zero exit when any is over:
// - frame_vs_bare_sdl: a 5,000-object map with 1,000 objects in view costs
//   at most 1.5 times the bare loop;
// - frame_50k_vs_5k: a 50,000-object map with the same 1,000 in view costs
//   at most 1.2 times the 5,000-object map (the walk should find what is
//   in view without visiting the whole map).
// Each figure is the median of the per-round ratios; the two sides
// alternate inside every round (A B, then B A in the next). The first frame
// of each side in this fresh process is reported too (--bare-first swaps
// which side draws first).
//
// Both maps are written as the world editor writes them and loaded through
// engine_load_world, so the frame sees what a loaded map gives it. Every
// frame ends by reading one pixel back, so that the card has done the
// drawing before the time is taken.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <SDL.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "bench_util.h"
#include "engine.h"
#include "engine_state.h"
#include "formats/worldmap.h"
#include "platform/image.h"
#include "platform/list.h"
#include "platform/screen.h"
#include "platform/sprite.h"
#include "platform/window.h"

namespace {

namespace fs = std::filesystem;

constexpr int small_map_count = 5000;
constexpr int large_map_count = 50000;
constexpr int in_view_count = 1000;
constexpr int picture_count = 20;
constexpr int picture_size = 16;
constexpr int view_w = 640;
constexpr int view_h = 480;
constexpr int output_w = 1280;
constexpr int output_h = 960;
constexpr int rounds = 21;
constexpr int frames_per_side = 5;
const char* const small_map = "FIVE.worldmap";
const char* const large_map = "FIFTY.worldmap";

fs::path start_folder;

// The two loaded worlds; the one a frame runs on is swapped into `engine`.
engine_state small_world;
engine_state large_world;

// Picture i: a colour of its own with a transparent left edge, as tiles have.
pf_picture tile_picture(int i) {
    pf_picture p;
    p.width = p.height = picture_size;
    p.rgba.assign(std::size_t(picture_size) * picture_size * 4, 255);
    for (std::size_t k = 0; k < p.rgba.size(); k += 4) {
        p.rgba[k] = std::uint8_t(i * 12);
        p.rgba[k + 1] = std::uint8_t(255 - i * 12);
        p.rgba[k + 3] = (k / 4) % picture_size < 2 ? 0 : 255;
    }
    return p;
}

std::string definition_name(int i) { return "tile" + std::to_string(i) + ".ovra"; }

// Every seventh picture is a wall (drawn: the wall display is on), every
// third one moves and so is dynamic (listed as active when in view).
std::string definition_text(int i) {
    std::string t;
    auto pair = [&t](const std::string& k, const std::string& v) { t += k + "\r\n" + v + "\r\n"; };
    pair("object_file#", "tile" + std::to_string(i));
    pair("object_type#", "png");
    pair("object_transparency.l", "0");
    pair("object_is_active.b", "1");
    pair("object_move_x.f", i % 3 == 0 ? "0.5" : "0");
    pair("object_internal_name.s", i % 7 == 0 ? "#WALL" : "#TILE");
    return t;
}

// Where the k-th object in view lies, and its picture.
std::int64_t in_view_x(int k) { return (k * 37) % (view_w - picture_size); }
std::int64_t in_view_y(int k) { return (k * 53) % (view_h - picture_size); }

// 1,000 objects spread over the view, the rest far to the right, as a long
// map is; the ones in view are the same in both maps, in the same order.
bool write_map(const char* name, int count) {
    const int stride = count / in_view_count;
    std::vector<std::string> lines = worldmap_preamble_lines(count);
    auto append = [&lines](const std::vector<std::string>& more) { lines.insert(lines.end(), more.begin(), more.end()); };
    append(worldmap_view_lines(view_w, view_h));
    append(worldmap_global_sound_lines(""));
    append(worldmap_layout_lines(worldmap_auto_layer_no, 0, 0));
    for (int i = 0; i < count; ++i) {
        worldmap_element e;
        if (i % stride == 0) {
            const int k = i / stride;
            e.definition_file = definition_name(k % picture_count);
            e.x = in_view_x(k);
            e.y = in_view_y(k);
        } else {
            e.definition_file = definition_name(i % picture_count);
            e.x = 2000 + std::int64_t(i) * 20;
            e.y = (i * 13) % view_h;
        }
        e.layer = 0;
        e.width = picture_size;
        e.height = picture_size;
        append(worldmap_element_lines(e));
    }
    append(worldmap_questbook_lines(0));
    std::ofstream map(start_folder / "data/world" / name, std::ios::binary);
    for (const std::string& line : lines) map << line << "\r\n";
    return bool(map);
}

bool build_start_folder() {
    std::string pattern = (fs::temp_directory_path() / "frame_bench_XXXXXX").string();
    if (!mkdtemp(pattern.data())) return false;
    start_folder = pattern;
    for (const char* sub : {"data/world", "data/gfx", "data/LOG"}) fs::create_directories(start_folder / sub);
    fs::current_path(start_folder);
    for (int i = 0; i < picture_count; ++i) {
        const fs::path gfx = start_folder / "data/gfx";
        if (!picture_encode_png((gfx / ("tile" + std::to_string(i) + ".png")).string(), tile_picture(i))) return false;
        std::ofstream(gfx / definition_name(i), std::ios::binary) << definition_text(i);
    }
    return write_map(small_map, small_map_count) && write_map(large_map, large_map_count);
}

// A world loaded as the map chain loads it, shown as the start-up's output
// geometry would show a 640 x 480 view on a 1280 x 960 display.
bool load_world(engine_state& world, const char* name, int count) {
    engine_state_reset();
    engine.world_folder = engine.start_directory + "data/world/";
    engine.world_map_pattern = "*.worldmap";
    engine.graphic_folder = "data/gfx/";
    engine.definition_folder = "data/gfx/";
    engine.silent_error = 1;
    engine.output_width = float(output_w);
    engine.output_height = float(output_h);
    engine_build_world_file_list();
    engine_load_world(name);
    engine.scaled_view_height = float(output_h);
    engine.scaled_view_top = 0.0f;
    engine.wall_display_on = 1;
    const bool loaded = list_count(engine.world_objects) == count && engine.error_count == 0 &&
                        engine.view_width == float(view_w) && engine.view_height == float(view_h);
    std::swap(engine, world);
    return loaded;
}

void finish_frame() { benchmark::DoNotOptimize(screen_pixel(0, 0)); }

void engine_frame_on(engine_state& world) {
    std::swap(engine, world);
    engine_run_frame();
    finish_frame();
    std::swap(engine, world);
}

void small_map_frame() { engine_frame_on(small_world); }
void large_map_frame() { engine_frame_on(large_world); }

// --- The bare SDL loop -------------------------------------------------------

struct bare_loop {
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* view = nullptr;
    std::vector<SDL_Texture*> pictures;
    std::vector<SDL_Rect> places;  // of the 1,000 in view, in map order
    std::vector<int> picture_of;
};
bare_loop bare;

bool build_bare_loop(SDL_Renderer* renderer) {
    bare.renderer = renderer;
    for (int i = 0; i < picture_count; ++i) {
        pf_picture p = tile_picture(i);
        SDL_Texture* t = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, p.width, p.height);
        if (!t) return false;
        SDL_UpdateTexture(t, nullptr, p.rgba.data(), p.width * 4);
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        bare.pictures.push_back(t);
    }
    for (int k = 0; k < in_view_count; ++k) {
        bare.places.push_back({int(in_view_x(k)), int(in_view_y(k)), picture_size, picture_size});
        bare.picture_of.push_back(k % picture_count);
    }
    bare.view = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, view_w, view_h);
    if (!bare.view) return false;
    SDL_SetTextureScaleMode(bare.view, SDL_ScaleModeLinear);  // the engine smooths once a definition is read
    SDL_SetTextureBlendMode(bare.view, SDL_BLENDMODE_NONE);
    return true;
}

void bare_frame() {
    SDL_Renderer* r = bare.renderer;
    SDL_SetRenderTarget(r, bare.view);
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_RenderClear(r);
    for (std::size_t k = 0; k < bare.places.size(); ++k)
        SDL_RenderCopy(r, bare.pictures[std::size_t(bare.picture_of[k])], nullptr, &bare.places[k]);
    SDL_SetRenderTarget(r, nullptr);
    SDL_RenderClear(r);
    const SDL_Rect out = {0, 0, output_w, output_h};
    SDL_RenderCopy(r, bare.view, nullptr, &out);
    SDL_RenderPresent(r);
    std::uint8_t pixel[4];
    const SDL_Rect one = {0, 0, 1, 1};
    SDL_RenderReadPixels(r, &one, SDL_PIXELFORMAT_RGBA32, pixel, 4);
    benchmark::DoNotOptimize(pixel[0]);
}

// --- Timing ------------------------------------------------------------------

double frame_ms(void (*frame)()) {
    auto t0 = std::chrono::steady_clock::now();
    frame();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

double batch_ms(void (*frame)()) {
    auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < frames_per_side; ++i) frame();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count() / frames_per_side;
}

struct comparison {
    double median, low, high;   // of the per-round ratios b / a
    double a_ms, b_ms;          // medians of the per-frame times
};

// Rounds of a batch of each side, the side that goes first alternating.
comparison compare(void (*a)(), void (*b)()) {
    std::vector<double> ratios, ta, tb;
    for (int r = 0; r < rounds; ++r) {
        double time_a = 0, time_b = 0;
        if (r % 2 == 0) {
            time_a = batch_ms(a);
            time_b = batch_ms(b);
        } else {
            time_b = batch_ms(b);
            time_a = batch_ms(a);
        }
        ta.push_back(time_a);
        tb.push_back(time_b);
        ratios.push_back(time_b / time_a);
    }
    auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    return {median(ratios), *std::min_element(ratios.begin(), ratios.end()),
            *std::max_element(ratios.begin(), ratios.end()), median(ta), median(tb)};
}

bool report_goal(const char* name, const comparison& c, double budget, const char* a_name, const char* b_name) {
    std::printf("%s: %s %.3f ms, %s %.3f ms a frame; ratio median %.2f (min %.2f, max %.2f) over %d rounds\n", name,
                a_name, c.a_ms, b_name, c.b_ms, c.median, c.low, c.high, rounds);
    const bool ok = c.median <= budget;
    std::printf("GOAL %s: %.2f (budget %.2f) %s\n", name, c.median, budget, ok ? "OK" : "OVER");
    return ok;
}

// --- Google Benchmark cases --------------------------------------------------

void BM_BareSdlFrame(benchmark::State& state) {
    for (auto _ : state) bare_frame();
}

void BM_EngineFrame5k(benchmark::State& state) {
    for (auto _ : state) small_map_frame();
    state.counters["in_view"] = small_world.objects_in_view;
}

void BM_EngineFrame50k(benchmark::State& state) {
    for (auto _ : state) large_map_frame();
    state.counters["in_view"] = large_world.objects_in_view;
}

BENCHMARK(BM_BareSdlFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EngineFrame5k)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EngineFrame50k)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // The engine's renderer, headless as the tests run it.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("SDL_RENDER_DRIVER", "opengl", 1);
    bool bare_first = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--bare-first") != 0) continue;
        bare_first = true;
        for (int j = i; j + 1 < argc; ++j) argv[j] = argv[j + 1];
        --argc;
        break;
    }

    // Flip mode 0 and no pacing: presents do not wait for a display
    // refresh, so the times are the work alone.
    if (!bench_open_screen(output_w, output_h)) return 2;
    SDL_Renderer* renderer = SDL_GetRenderer(reinterpret_cast<SDL_Window*>(window_native_handle(1)));
    SDL_RendererInfo info;
    if (!renderer || SDL_GetRendererInfo(renderer, &info) != 0 || std::strcmp(info.name, "opengl") != 0) {
        std::fprintf(stderr, "not the OpenGL renderer (%s)\n", renderer ? info.name : "none");
        return 2;
    }
    if (!build_start_folder() || !load_world(small_world, small_map, small_map_count) ||
        !load_world(large_world, large_map, large_map_count) || !build_bare_loop(renderer)) {
        std::fprintf(stderr, "could not build the worlds\n");
        return 2;
    }

    // The first frame of each side in this process: the view target is made,
    // the card's programs are set up.
    double first_bare = 0, first_small = 0;
    if (bare_first) {
        first_bare = frame_ms(bare_frame);
        first_small = frame_ms(small_map_frame);
    } else {
        first_small = frame_ms(small_map_frame);
        first_bare = frame_ms(bare_frame);
    }
    const double first_large = frame_ms(large_map_frame);
    std::printf("renderer %s; first frame in this process (%s first): bare SDL %.3f ms, engine 5k %.3f ms, "
                "engine 50k %.3f ms\n",
                info.name, bare_first ? "bare" : "engine", first_bare, first_small, first_large);

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();

    for (int i = 0; i < 5; ++i) {  // warm every side
        bare_frame();
        small_map_frame();
        large_map_frame();
    }
    std::printf("\nmaps of %d and %d objects, %d in view (objects_in_view %d and %d, active %lld)\n",
                small_map_count, large_map_count, in_view_count, small_world.objects_in_view,
                large_world.objects_in_view, static_cast<long long>(list_count(small_world.active_objects)));
    bool ok = report_goal("frame_vs_bare_sdl", compare(bare_frame, small_map_frame), 1.5, "bare SDL", "engine 5k");
    ok = report_goal("frame_50k_vs_5k", compare(small_map_frame, large_map_frame), 1.2, "engine 5k", "engine 50k") &&
         ok;

    benchmark::Shutdown();
    fs::current_path(fs::temp_directory_path());
    std::error_code ignored;
    fs::remove_all(start_folder, ignored);
    return ok ? 0 : 1;
}
