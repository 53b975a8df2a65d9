// The world editor's undo steps, against what each must cost at least:
//
// - a procedural run that places 2,000 children, against writing the map
//   it leaves once (the one cache file the run cannot avoid): at most 2x;
// - one undo on a 10,000-object map (reading a cache file back), against
//   one placement on it (writing a cache file): at most 1.5x.
//
// The two sides alternate inside every round; each goal is the median of
// the per-round ratios, with their minimum and maximum, and the first round
// (in a fresh process) is shown on its own. Everything lives in a temporary
// start folder: 20 definitions as the object definition editor writes them,
// each with a picture of its own, in "res/", and the cache in "cache/".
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
#include "dravik.h"
#include "dravik_state.h"
#include "platform/dialog.h"
#include "platform/files.h"
#include "platform/list.h"
#include "platform/random.h"
#include "platform/runtime.h"
#include "platform/sprite.h"
#include "platform/testing.h"

namespace {

namespace fs = std::filesystem;

constexpr int map_objects = 10000;
constexpr int definition_count = 20;
constexpr int picture_w = 64;
constexpr int picture_h = 48;
constexpr int procedural_children = 2000;
constexpr int rounds = 21;
constexpr double run_budget = 2.0;
constexpr double undo_budget = 1.5;

fs::path start_folder;

std::string definition_name(int i) { return "def" + std::to_string(i) + ".ovra"; }

// The tree that the base spawns, the base, and a plain stone without an
// internal name by which every child becomes done at its own try.
bool write_procedural_definitions(const fs::path& res) {
    auto write = [&res](const std::string& name, const std::string& text) {
        std::ofstream out(res / name, std::ios::binary);
        out << text;
        return bool(out);
    };
    auto pair = [](const std::string& k, const std::string& v) { return k + "\r\n" + v + "\r\n"; };
    return bench_write_tile_picture((res / "tree.png").string(), 1, 24, 32) &&
           bench_write_tile_picture((res / "forest.png").string(), 2, 16, 16) &&
           write("tree.ovra", pair("object_source#", "tree.png") + pair("object_internal_name.s", "#TREE") +
                                  pair("object_auto_layer.b", "2") + pair("object_transparency.l", "0")) &&
           write("forest.ovra", pair("object_source#", "forest.png") + pair("object_is_procedural_base.b", "1") +
                                    pair("object_procedural_source_name.s", "#TREE") +
                                    pair("object_procedural_seed.l", "0") +
                                    pair("object_procedural_max_objects.l", std::to_string(procedural_children)) +
                                    pair("object_procedural_x_offset.f", "900") +
                                    pair("object_procedural_y_offset.f", "700"));
}

bool build_start_folder() {
    std::string pattern = (fs::temp_directory_path() / "dravik_bench_XXXXXX").string();
    if (!mkdtemp(pattern.data())) return false;
    start_folder = pattern;
    fs::create_directories(start_folder / "res");
    fs::create_directories(start_folder / "cache");
    fs::current_path(start_folder);
    for (int i = 0; i < definition_count; ++i) {
        const std::string picture = "tile" + std::to_string(i);
        if (!bench_write_tile_picture((start_folder / "res" / (picture + ".png")).string(), i, picture_w, picture_h))
            return false;
        std::ofstream(start_folder / "res" / definition_name(i), std::ios::binary)
            << bench_definition_text(picture, i, i * 2, i == 7);
    }
    if (!write_procedural_definitions(start_folder / "res")) return false;

    dk_state_reset();
    dk.resource_folder = dk.start_directory + "res/";
    dk.cache_folder = dk.start_directory + "cache/";
    dk.resource_pattern = "*.ovra";
    dk.view_width = 1280;
    dk.view_height = 720;
    dk.ignore_errors = 1;
    dk_scan_resource_folder();
    dk_read_source_definitions();
    dk_sort_source_list();
    return list_count(dk.sources) == definition_count + 2;
}

// An object at the end of the list, its definition not read yet.
void add_object(const std::string& definition, std::int32_t x, std::int32_t y, std::int8_t layer) {
    list_seek_last(dk.map_objects);
    dk_map_object* o = list_add_element(dk.map_objects);
    o->definition_file = definition;
    o->x = x;
    o->y = y;
    o->layer = layer;
}

template <typename F>
double time_ms(F run) {
    auto start = std::chrono::steady_clock::now();
    run();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

struct goal_figures {
    double first = 0, median = 0, low = 0, high = 0;
    double a_ms = 0, b_ms = 0;  // medians of the two sides
};

double median_of(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

goal_figures figures_of(const std::vector<double>& a, const std::vector<double>& b) {
    std::vector<double> ratios;
    for (std::size_t i = 0; i < a.size(); ++i) ratios.push_back(a[i] / b[i]);
    goal_figures f;
    f.first = ratios.front();
    f.median = median_of(ratios);
    f.low = *std::min_element(ratios.begin(), ratios.end());
    f.high = *std::max_element(ratios.begin(), ratios.end());
    f.a_ms = median_of(a);
    f.b_ms = median_of(b);
    return f;
}

bool report_goal(const char* name, const goal_figures& f, double budget, const char* a, const char* b) {
    std::printf("%s: %s %.2f ms, %s %.2f ms; ratio median %.2f (min %.2f, max %.2f, first round %.2f)\n", name, a,
                f.a_ms, b, f.b_ms, f.median, f.low, f.high, f.first);
    const bool ok = f.median <= budget;
    std::printf("GOAL %s: %.2f (budget %.2f) %s\n", name, f.median, budget, ok ? "OK" : "OVER");
    return ok;
}

// --- A procedural run against one write of the map it leaves ----------------

// The map before a run: the base alone, not done, at slot 0.
void prepare_procedural_map() {
    dk_clear_map();
    add_object("forest.ovra", 2000, 2000, 0);
    dk_load_map_object_definitions();
    dk.cache_slot = 0;
    dk.cache_top = 0;
    random_reseed(11);
}

bool run_was_complete() {
    return list_count(dk.map_objects) == 1 + procedural_children && dk.cache_slot == 1;
}

goal_figures measure_procedural(bool& complete) {
    std::vector<double> run, write;
    complete = true;
    for (int r = 0; r < rounds; ++r) {
        prepare_procedural_map();
        run.push_back(time_ms([] { dk_run_procedural(); }));
        complete = complete && run_was_complete();
        dk.cache_slot = 0;  // the same cache file written again
        write.push_back(time_ms([] { dk_save_map(dk_code_cache); }));
    }
    return figures_of(run, write);
}

// --- One undo against one placement on a 10,000-object map ------------------

// 10,000 objects of 20 definitions, read as a load reads them; slot 0
// holds them, so an undo from slot 1 loads them back.
bool prepare_undo_map() {
    dk_clear_map();
    for (int i = 0; i < map_objects; ++i)
        add_object(definition_name(i % definition_count), (i % 100) * picture_w, (i / 100) * picture_h,
                   static_cast<std::int8_t>(i % 5 - 2));
    dk_load_map_object_definitions();
    dk_sort_map_objects();
    dk.cache_slot = 0;
    dk_save_map(dk_code_cache);
    // The stone is selected: a click places it.
    for (dk_source_entry& entry : dk.sources.items) {
        if (entry.definition_file != definition_name(3)) continue;
        list_make_current(dk.sources, &entry);
        dk_select_source_for_spawn();
    }
    return dk.cache_slot == 1 && sprite_exists(dk.selected.sprite) && list_count(dk.map_objects) == map_objects;
}

goal_figures measure_undo(bool& complete) {
    std::vector<double> place, undo;
    complete = true;
    for (int r = 0; r < rounds; ++r) {
        // The placement writes slot 1 with 10,001 objects; the undo from
        // slot 1 loads slot 0's 10,000 back, ready for the next round.
        dk.cache_slot = 1;
        place.push_back(time_ms([] { dk_place_object(dk_code_place); }));
        complete = complete && list_count(dk.map_objects) == map_objects + 1 && dk.cache_slot == 2;
        dk.cache_slot = 1;
        undo.push_back(time_ms([] { dk_undo(); }));
        complete = complete && list_count(dk.map_objects) == map_objects && dk.cache_slot == 0;
    }
    return figures_of(undo, place);
}

void BM_ProceduralRun(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        prepare_procedural_map();
        state.ResumeTiming();
        dk_run_procedural();
    }
}

BENCHMARK(BM_ProceduralRun)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv) {
    if (!bench_open_screen(640, 480)) return 2;
    dialog_script_begin();  // no box may wait for an answer
    const fs::path previous_dir = fs::current_path();
    auto clean_up = [&previous_dir] {
        fs::current_path(previous_dir);
        std::error_code ignored;
        fs::remove_all(start_folder, ignored);
    };
    if (!build_start_folder()) {
        std::fprintf(stderr, "could not build the start folder\n");
        clean_up();
        return 2;
    }

    bool run_complete = false;
    const goal_figures run = measure_procedural(run_complete);
    if (!prepare_undo_map()) {
        std::fprintf(stderr, "the 10,000-object map could not be built\n");
        clean_up();
        return 2;
    }
    bool undo_complete = false;
    const goal_figures undo = measure_undo(undo_complete);
    if (!run_complete || !undo_complete || !dialog_script_calls().empty()) {
        std::fprintf(stderr, "a run or an undo did not do its work (run %d, undo %d, boxes %zu)\n", run_complete,
                     undo_complete, dialog_script_calls().size());
        clean_up();
        return 2;
    }

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    std::printf("\n%d children in one procedural run; %d map objects of %d definitions, %d rounds\n",
                procedural_children, map_objects, definition_count, rounds);
    bool ok = report_goal("procedural_run_vs_one_map_write", run, run_budget, "run", "write");
    ok = report_goal("undo_vs_one_placement", undo, undo_budget, "undo", "placement") && ok;
    clean_up();
    return ok ? 0 : 1;
}
