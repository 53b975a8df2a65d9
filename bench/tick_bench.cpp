// The game tick with many movers: crates that run to and fro between walls
// on screen, each probing its step pixel by pixel every tick, and as many
// walls; the rest of the map lies far off screen.
//
// Three worlds, each kept in an engine state of its own and swapped in for
// its turn, so the rounds alternate between them (A B C A B C ...):
//   A: 500 crates and 500 walls on a 5,000-object map;
//   B: 5,000 crates and 5,000 walls;
//   C: the 500 crates and walls of A on a 50,000-object map.
// Goals (medians): a tick of A within 2 ms; B within 12 times A (the tick
// grows with the movers, not their square); C within 1.3 times A (the tick
// does not grow with the map). Prints one GOAL line each and exits non-zero
// when any is over. The whole-list probe of before is timed on A for
// comparison, and the first tick of each world in this fresh process, which
// builds its index; and the frame walk of A and C, for information.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "bench_util.h"
#include "engine.h"
#include "engine_state.h"
#include "platform/image.h"
#include "platform/list.h"
#include "platform/sprite.h"

namespace {

namespace fs = std::filesystem;

// A lane cell: a wall at its left, a crate running between it and the next
// cell's wall; each row of cells is closed by one more wall.
constexpr int cell_w = 64;
constexpr int cell_h = 24;
constexpr int tile = 16;
constexpr int far_x = 1000000;  // where the rest of the map lies

std::string picture_path;

double ms_since(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

world_object* add_object(const char* name, std::int64_t x, std::int64_t y) {
    list_seek_last(engine.world_objects);
    world_object* o = list_add_element(engine.world_objects);
    o->internal_name = name;
    o->x = x;
    o->y = y;
    o->sprite = sprite_load(pf_auto, picture_path, sprite_flag_alpha | sprite_flag_mask);
    o->width = tile;
    o->height = tile;
    o->intensity = 255;
    o->base_intensity = 255;
    o->collision = 1;
    o->is_active = 1;
    o->alive = 1;
    o->facing = facing_none;
    o->direction = facing_none;
    return o;
}

// Builds a world in the engine state, draws one frame to set the on-screen
// flags and the active list, and moves it out.
engine_state build_world(int crates, int map_objects) {
    engine_state_reset();
    const int columns = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(crates))));
    const int rows = (crates + columns - 1) / columns;
    engine.view_width = float(columns * cell_w + 2 * tile);
    engine.view_height = float(rows * cell_h + tile);
    engine.tick_interval = 16.0f;
    int placed = 0;
    for (int i = 0; i < crates; ++i) {
        const int cx = i % columns, cy = i / columns;
        add_object("#WALL", std::int64_t(cx) * cell_w, std::int64_t(cy) * cell_h);
        world_object* crate = add_object("#MOVING_CRATE", std::int64_t(cx) * cell_w + 20 + (i % 5) * 4,
                                         std::int64_t(cy) * cell_h);
        crate->is_enemy = 1;
        crate->dynamic = 1;
        crate->move_x = 2.0f;
        crate->move_y = 2.0f;
        crate->facing = crate->direction = (i % 2) ? facing_left : facing_right;
        const bool row_ends = cx == columns - 1 || i == crates - 1;
        if (row_ends) add_object("#WALL", std::int64_t(cx + 1) * cell_w, std::int64_t(cy) * cell_h), ++placed;
        placed += 2;
    }
    for (int i = placed; i < map_objects; ++i)
        add_object(i % 2 ? "#WALL" : "#TILE", far_x + std::int64_t(i % 200) * 40, std::int64_t(i / 200) * 40);
    engine_draw_world();
    return std::move(engine);
}

// One tick, due at once.
void tick() {
    engine.next_tick_time = -1;
    engine_game_tick();
}

// Mean time of a tick over `ticks` ticks, after one untimed tick (swapping
// a world in changes its list, so the first tick builds the index anew).
double mean_tick_ms(engine_state& world, int ticks) {
    std::swap(engine, world);
    tick();
    const auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < ticks; ++i) tick();
    const double ms = ms_since(t0) / ticks;
    std::swap(engine, world);
    return ms;
}

// The same for the frame walk (its draws included).
double mean_walk_ms(engine_state& world, int frames) {
    std::swap(engine, world);
    engine_draw_world();
    const auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < frames; ++i) engine_draw_world();
    const double ms = ms_since(t0) / frames;
    std::swap(engine, world);
    return ms;
}

double first_tick_ms(engine_state& world) {
    std::swap(engine, world);
    const auto t0 = std::chrono::steady_clock::now();
    tick();
    const double ms = ms_since(t0);
    std::swap(engine, world);
    return ms;
}

struct spread {
    double median, min, max;
};

spread spread_of(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return {v[v.size() / 2], v.front(), v.back()};
}

bool goal(const char* name, const spread& s, double budget, const char* unit) {
    const bool ok = s.median <= budget;
    std::printf("GOAL %s: %.3f%s (min %.3f, max %.3f) (budget %.2f%s) %s\n", name, s.median, unit, s.min, s.max,
                budget, unit, ok ? "OK" : "OVER");
    return ok;
}

engine_state* world_a = nullptr;

void BM_Tick500On5000(benchmark::State& state) {
    std::swap(engine, *world_a);
    for (auto _ : state) tick();
    std::swap(engine, *world_a);
}
BENCHMARK(BM_Tick500On5000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (!bench_open_screen(640, 480)) return 2;
    const std::string folder = (fs::temp_directory_path() / ("tick_bench_" + std::to_string(::getpid()))).string();
    fs::create_directories(folder);
    picture_path = folder + "/crate.png";
    pf_picture p;
    p.width = p.height = tile;
    p.rgba.assign(std::size_t(tile) * tile * 4, 255);
    if (!picture_encode_png(picture_path, p)) return 2;

    engine_state a = build_world(500, 5000);
    engine_state b = build_world(5000, 0);
    engine_state c = build_world(500, 50000);
    world_a = &a;

    // The first tick in this fresh process, index built in it.
    const double first_a = first_tick_ms(a), first_b = first_tick_ms(b), first_c = first_tick_ms(c);
    std::printf("first tick: A %.3f ms, B %.3f ms, C %.3f ms\n", first_a, first_b, first_c);

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();

    const int rounds = 31;
    std::vector<double> ta, tb, tc, ratio_b, ratio_c;
    for (int r = 0; r < rounds; ++r) {
        const double ma = mean_tick_ms(a, 100);
        const double mb = mean_tick_ms(b, 10);
        const double mc = mean_tick_ms(c, 100);
        ta.push_back(ma);
        tb.push_back(mb);
        tc.push_back(mc);
        ratio_b.push_back(mb / ma);
        ratio_c.push_back(mc / ma);
    }

    // The whole-list probe of before, on A, for comparison.
    std::vector<double> whole;
    a.index.whole_list = 1;
    for (int r = 0; r < 3; ++r) whole.push_back(mean_tick_ms(a, 3));
    a.index.whole_list = 0;
    const spread w = spread_of(whole);
    const spread sa = spread_of(ta), sb = spread_of(tb), sc = spread_of(tc);
    std::printf("tick A (500 crates, 5,000 objects): %.3f ms (min %.3f, max %.3f); whole-list probe %.3f ms\n",
                sa.median, sa.min, sa.max, w.median);
    std::printf("tick B (5,000 crates): %.3f ms (min %.3f, max %.3f)\n", sb.median, sb.min, sb.max);
    std::printf("tick C (500 crates, 50,000 objects): %.3f ms (min %.3f, max %.3f)\n", sc.median, sc.min, sc.max);

    // The frame walk of A's and C's 1,022 objects in view: it follows the
    // view, not the map (for information; the frame bench has its goal).
    std::vector<double> wa, wc, ratio_walk;
    for (int r = 0; r < 11; ++r) {
        const double ma = mean_walk_ms(a, 10);
        const double mc = mean_walk_ms(c, 10);
        wa.push_back(ma);
        wc.push_back(mc);
        ratio_walk.push_back(mc / ma);
    }
    c.index.whole_list = 1;
    const double whole_walk = mean_walk_ms(c, 3);
    c.index.whole_list = 0;
    const spread fa = spread_of(wa), fc = spread_of(wc), fr = spread_of(ratio_walk);
    std::printf("frame walk A: %.3f ms (min %.3f, max %.3f); C: %.3f ms (min %.3f, max %.3f); C/A %.2fx (min %.2f, "
                "max %.2f); C over the whole list %.3f ms\n",
                fa.median, fa.min, fa.max, fc.median, fc.min, fc.max, fr.median, fr.min, fr.max, whole_walk);

    bool ok = goal("tick_500_movers_5000_objects", sa, 2.0, " ms");
    ok = goal("tick_5000_over_500_movers", spread_of(ratio_b), 12.0, "x") && ok;
    ok = goal("tick_50000_over_5000_objects", spread_of(ratio_c), 1.3, "x") && ok;

    benchmark::Shutdown();
    std::error_code ignored;
    fs::remove_all(folder, ignored);
    return ok ? 0 : 1;
}
