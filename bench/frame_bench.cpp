// One frame of a 5,000-object map with 1,000 objects in view, against a
// bare loop that draws the same 1,000 sprites and presents them the same
// way (capture, clear, scaled draw, flip). The walk's own work (visiting
// every record, blink, visibility, active list, the per-object steps)
// should keep the frame within 1.5 times the bare loop.
//
// Every frame ends by reading one pixel back, so that the renderer has done
// the drawing before the time is taken.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench_util.h"
#include "engine.h"
#include "engine_state.h"
#include "frame_drawing.h"
#include "platform/draw.h"
#include "platform/image.h"
#include "platform/list.h"
#include "platform/runtime.h"
#include "platform/screen.h"
#include "platform/sprite.h"
#include "platform/text.h"
#include "platform/window.h"

namespace {

namespace fs = std::filesystem;

constexpr int object_count = 5000;
constexpr int in_view_count = 1000;
constexpr int picture_count = 20;
constexpr int view_w = 640;
constexpr int view_h = 480;
constexpr int output_w = 1280;
constexpr int output_h = 960;

struct drawn_sprite {
    pf_handle sprite;
    std::int64_t x, y;
};

// The sprites of the objects in view, in list order, for the bare loop.
std::vector<drawn_sprite> in_view;
fs::path folder;

bool write_picture(const std::string& path, int i) {
    pf_picture p;
    p.width = p.height = 16;
    p.rgba.assign(16 * 16 * 4, 255);
    for (std::size_t k = 0; k < p.rgba.size(); k += 4) {
        p.rgba[k] = std::uint8_t(i * 12);
        p.rgba[k + 1] = std::uint8_t(255 - i * 12);
        p.rgba[k + 3] = (k / 4) % 16 < 2 ? 0 : 255;  // a transparent edge, as tiles have
    }
    return picture_encode_png(path, p);
}

bool build_world() {
    std::string pattern = (fs::temp_directory_path() / "frame_bench_XXXXXX").string();
    if (!mkdtemp(pattern.data())) return false;
    folder = pattern;
    std::vector<std::string> pictures;
    for (int i = 0; i < picture_count; ++i) {
        pictures.push_back((folder / ("tile" + std::to_string(i) + ".png")).string());
        if (!write_picture(pictures.back(), i)) return false;
    }

    engine_state_reset();
    engine.view_width = float(view_w);
    engine.view_height = float(view_h);
    engine.output_width = float(output_w);
    engine.output_height = float(output_h);
    engine.scaled_view_height = float(output_h);
    engine.scaled_view_top = 0.0f;

    // Every fifth object lies in view, spread over it; the others far to
    // the right, as a long map is.
    for (int i = 0; i < object_count; ++i) {
        world_object* o = list_add_element(engine.world_objects);
        o->sprite = sprite_load(pf_auto, pictures[std::size_t(i % picture_count)], sprite_flag_alpha | sprite_flag_mask);
        if (!o->sprite) return false;
        o->width = 16;
        o->height = 16;
        o->intensity = 255;
        o->is_active = 1;
        o->alive = 1;
        o->internal_name = i % 7 == 0 ? "#WALL" : "#TILE";
        o->dynamic = i % 3 == 0 ? 1 : 0;
        o->facing = facing_none;
        o->direction = facing_none;
        if (i % 5 == 0) {
            int k = i / 5;
            o->x = (k * 37) % (view_w - 16);
            o->y = (k * 53) % (view_h - 16);
            in_view.push_back({o->sprite, o->x, o->y});
        } else {
            o->x = 2000 + i * 20;
            o->y = (i * 13) % view_h;
        }
    }
    engine.wall_display_on = 1;  // walls drawn too, so all 1,000 are drawn
    return int(in_view.size()) == in_view_count;
}

void finish_frame() { benchmark::DoNotOptimize(screen_pixel(0, 0)); }

// What one frame cannot avoid: the 1,000 draws and the presentation.
void bare_frame() {
    for (const drawn_sprite& s : in_view) sprite_draw_blended(s.sprite, s.x, s.y, 255);
    pf_handle capture = sprite_capture(pf_auto, 0, 0, view_w, view_h);
    screen_clear(color_pack_rgb(0, 0, 0));
    sprite_scale_to(capture, output_w, output_h);
    sprite_draw_opaque(capture, 0, 0);
    screen_flip();
    sprite_free(capture);
    finish_frame();
}

void engine_frame_once() {
    engine_run_frame();
    finish_frame();
}

// The walk and the draws alone, without presenting.
void bare_draws() {
    for (const drawn_sprite& s : in_view) sprite_draw_blended(s.sprite, s.x, s.y, 255);
    finish_frame();
}

void engine_walk_once() {
    engine_draw_world();
    finish_frame();
}

void BM_BareDrawLoop(benchmark::State& state) {
    for (auto _ : state) bare_frame();
}

void BM_EngineRunFrame(benchmark::State& state) {
    for (auto _ : state) engine_frame_once();
    state.counters["in_view"] = engine.objects_in_view;
}

BENCHMARK(BM_BareDrawLoop)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EngineRunFrame)->Unit(benchmark::kMillisecond);

// Median of rounds, each the mean of a batch of frames; the two kinds of
// frame alternate so that both see the same machine.
template <typename A, typename B>
std::pair<double, double> side_by_side_ms(A a, B b, int rounds, int frames) {
    std::vector<double> ta, tb;
    for (int r = 0; r < rounds; ++r) {
        auto t0 = std::chrono::steady_clock::now();
        for (int i = 0; i < frames; ++i) a();
        auto t1 = std::chrono::steady_clock::now();
        for (int i = 0; i < frames; ++i) b();
        auto t2 = std::chrono::steady_clock::now();
        ta.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count() / frames);
        tb.push_back(std::chrono::duration<double, std::milli>(t2 - t1).count() / frames);
    }
    std::sort(ta.begin(), ta.end());
    std::sort(tb.begin(), tb.end());
    return {ta[ta.size() / 2], tb[tb.size() / 2]};
}

}  // namespace

int main(int argc, char** argv) {
    // Flip mode 0 and no pacing: presents do not wait for a display
    // refresh, so the times are the work alone.
    if (!bench_open_screen(output_w, output_h)) return 2;
    sprite_set_smoothing(1);
    if (!build_world()) {
        std::fprintf(stderr, "could not build the world\n");
        return 2;
    }

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();

    for (int i = 0; i < 20; ++i) engine_frame_once();  // warm up both paths
    for (int i = 0; i < 20; ++i) bare_frame();
    auto [bare, frame] = side_by_side_ms(bare_frame, engine_frame_once, 9, 20);
    auto [draws, walk] = side_by_side_ms(bare_draws, engine_walk_once, 9, 20);
    const double limit = 1.5;
    std::printf("\n%d objects, %d in view (objects_in_view %d, active %lld)\n", object_count, in_view_count,
                engine.objects_in_view, static_cast<long long>(list_count(engine.active_objects)));
    std::printf("bare loop (draws + presentation): %.3f ms, engine_run_frame: %.3f ms, ratio %.2f (limit %.2f)\n",
                bare, frame, frame / bare, limit);
    std::printf("draws alone: %.3f ms, engine_draw_world alone: %.3f ms, ratio %.2f\n", draws, walk, walk / draws);
    const bool within = frame <= limit * bare;
    std::printf("%s\n", within ? "within budget" : "OVER BUDGET");

    benchmark::Shutdown();
    std::error_code ignored;
    fs::remove_all(folder, ignored);
    return within ? 0 : 1;
}
