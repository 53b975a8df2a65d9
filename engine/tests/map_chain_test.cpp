// The map chain: loads through the main loop, the title and timed maps,
// exits, portals and the demo end screen.
#include <algorithm>
#include "engine_fixture.h"
#include "platform/screen.h"
#include "platform/sprite.h"
#include "platform/testing.h"
#include "platform/window.h"

namespace {

int loads() {
    // rfind at position 0 matches only entries that begin with "load ", so every map load is
    // counted whatever the map's name.
    return static_cast<int>(std::count_if(engine_test_trace.begin(), engine_test_trace.end(),
                                          [](const std::string& s) { return s.rfind("load ", 0) == 0; }));
}

// --- Exits and portals ----------------------------------------------------------

enum chain_event { portal, exit_1, exit_2, exit_3, exit_4 };

struct chain_case {
    const char* name;
    const char* loaded;
    chain_event event;
    const char* requested;
};

void PrintTo(const chain_case& c, std::ostream* os) { *os << c.name; }

class map_chain_test : public engine_fixture, public ::testing::WithParamInterface<chain_case> {};

TEST_P(map_chain_test, leads_to_the_next_map) {
    const chain_case& c = GetParam();
    engine.loaded_map = engine.requested_map = c.loaded;
    // Exit numbers come from the enum, so exit_1 gives 1 and exit_4 gives 4.
    if (c.event == portal)
        engine_enter_portal();
    else
        engine_exit_right(c.event - exit_1 + 1);
    EXPECT_EQ(engine.requested_map, c.requested);
    // The exit or portal only sets the request. The load happens in a later pass.
    EXPECT_EQ(engine.loaded_map, c.loaded) << "a request takes effect at the next pass";
}

// Only exit 1 on the first map advances, to 1.worldmap. Exit 1 on any other map, and exits 2 to 4,
// request the map already loaded. A portal leads to the end map from every map but the end map,
// where it leads back to 0.worldmap.
INSTANTIATE_TEST_SUITE_P(
    cases, map_chain_test,
    ::testing::Values(chain_case{"exit_1_on_first_map", "0.worldmap", exit_1, "1.worldmap"},
                      chain_case{"exit_1_on_second_map", "1.worldmap", exit_1, "1.worldmap"},
                      chain_case{"exit_1_on_title", "TITLE.worldmap", exit_1, "TITLE.worldmap"},
                      chain_case{"exit_2_on_first_map", "0.worldmap", exit_2, "0.worldmap"},
                      chain_case{"exit_3_on_first_map", "0.worldmap", exit_3, "0.worldmap"},
                      chain_case{"exit_4_on_first_map", "0.worldmap", exit_4, "0.worldmap"},
                      chain_case{"portal_on_first_map", "0.worldmap", portal, "endofworld.worldmap"},
                      chain_case{"portal_on_second_map", "1.worldmap", portal, "endofworld.worldmap"},
                      chain_case{"portal_on_title", "TITLE.worldmap", portal, "endofworld.worldmap"},
                      chain_case{"portal_on_end_map", "endofworld.worldmap", portal, "0.worldmap"}),
    [](const ::testing::TestParamInfo<chain_case>& info) { return info.param.name; });

// --- Loads through the main loop ---------------------------------------------------

class main_loop_chain_test : public engine_fixture {};

TEST_F(main_loop_chain_test, loads_the_requested_map_once) {
    use_recorders();
    pass();
    // The first pass loads the map the fixture requests, then sets sound, then draws. Later passes
    // only draw, because the requested map is already loaded.
    EXPECT_EQ(engine_test_trace_text(), "load TITLE.worldmap,global sound,frame");
    engine_test_trace.clear();
    pass();
    pass();
    EXPECT_EQ(engine_test_trace_text(), "frame,frame");
}

TEST_F(main_loop_chain_test, space_on_title_loads_first_map_once_at_the_next_pass) {
    use_recorders();
    pass();
    engine_test_trace.clear();
    pass({key_space});
    EXPECT_EQ(engine.requested_map, "0.worldmap");
    // Space sets the request during this pass, but the load waits for the start of the next pass,
    // where it comes before that pass's frame.
    EXPECT_EQ(engine_test_trace_text(), "frame") << "the pass that sees Space ends with its frame";
    pass();
    pass();
    pass();
    EXPECT_EQ(engine_test_trace_text(), "frame,load 0.worldmap,global sound,frame,frame,frame");
}

TEST_F(main_loop_chain_test, holding_space_on_title_loads_once) {
    use_recorders();
    // Space is down only in the first pass, and the title load plus one first-map load make two
    // loads.
    for (int i = 0; i < 6; ++i) pass(i == 0 ? std::initializer_list<int>{key_space} : std::initializer_list<int>{});
    EXPECT_EQ(loads(), 2);  // the title, then the first map
    EXPECT_EQ(engine.loaded_map, "0.worldmap");
}

TEST_F(main_loop_chain_test, ctrl_n_loads_the_same_map_again) {
    use_recorders();
    engine.requested_map = "1.worldmap";
    engine.debug_overlay_on = 1;
    pass();
    pass({key_left_control, key_n});
    // N is released here with the overlay on and Ctrl held from the pass before, which marks the
    // map for reloading. The pass after this one loads it again.
    pass({}, {key_n});
    engine_test_trace.clear();
    pass();
    EXPECT_EQ(engine_test_trace_text(), "load 1.worldmap,global sound,frame");
}

// File-scope because the run_frame lambda captures nothing.
std::vector<std::int64_t> frame_times;

TEST_F(main_loop_chain_test, timed_map_shows_a_frame_waits_four_seconds_then_requests_title) {
    use_recorders();
    frame_times.clear();
    engine.calls.loop.run_frame = [] { frame_times.push_back(clock_ms_elapsed()); };
    engine.requested_map = "c.worldmap";
    pass({}, {}, 20);
    EXPECT_EQ(engine.requested_map, "TITLE.worldmap");
    // One frame before the wait, so the map is seen, and the pass's own after it.
    EXPECT_EQ(frame_times, (std::vector<std::int64_t>{20, 4020}));
    pass();
    EXPECT_EQ(engine.loaded_map, "TITLE.worldmap");
    EXPECT_EQ(frame_times.size(), 3u) << "the title map does not wait";
}

TEST_F(main_loop_chain_test, timed_map_waits_only_in_a_running_tick) {
    use_recorders();
    engine.loaded_map = engine.requested_map = "c.worldmap";
    engine.game_state = engine_paused;
    tick();
    // Only the tick's own 20 ms pass. The four-second wait and the request for the title are
    // skipped while paused.
    EXPECT_EQ(clock_ms_elapsed(), 20);
    EXPECT_EQ(engine.requested_map, "c.worldmap");
}

// --- Demo end screen -----------------------------------------------------------------

// A key held in the last keyboard snapshot and released since.
void hold_then_release(int key) {
    // The press is taken into the keyboard snapshot by the poll, and the release is injected after
    // it, so the end screen sees a key released since the last snapshot.
    input_inject_key(key, true);
    keyboard_poll();
    input_inject_key(key, false);
}

TEST_F(main_loop_chain_test, return_on_end_screen_restarts_the_current_map) {
    use_recorders();
    engine.requested_map = "1.worldmap";
    pass();
    hold_then_release(key_return);
    engine_show_demo_end();
    // The end screen marks the map as unloaded, so the next pass loads the still-requested
    // 1.worldmap again.
    EXPECT_EQ(engine.loaded_map, "noworld");
    engine_test_trace.clear();
    pass();
    EXPECT_EQ(engine_test_trace_text(), "load 1.worldmap,global sound,frame");
}

TEST_F(main_loop_chain_test, esc_on_end_screen_ends_the_program) {
    hold_then_release(key_escape);
    EXPECT_TRUE(ends_program([] { engine_show_demo_end(); }));
}

struct turn_case {
    const char* name;
    std::vector<std::pair<int, bool>> before_first_poll;  // key, down
    std::vector<std::pair<int, bool>> before_second_turn;
    bool first_leaves;
    bool second_leaves;
    bool ends;
};

void PrintTo(const turn_case& c, std::ostream* os) { *os << c.name; }

class demo_end_turn_test : public engine_fixture, public ::testing::WithParamInterface<turn_case> {};

TEST_P(demo_end_turn_test, return_leaves_esc_ends) {
    const turn_case& c = GetParam();
    bool first = false;
    bool second = false;
    bool ended = ends_program([&] {
        for (auto [key, down] : c.before_first_poll) input_inject_key(key, down);
        // The first turn only sees a press, so it never leaves. A Return released before the
        // second turn makes that turn return true.
        first = engine_demo_end_key_turn();
        for (auto [key, down] : c.before_second_turn) input_inject_key(key, down);
        second = engine_demo_end_key_turn();
        engine_demo_end_key_turn();  // Esc released in the second turn ends here
    });
    EXPECT_EQ(first, c.first_leaves);
    EXPECT_EQ(second, c.second_leaves);
    EXPECT_EQ(ended, c.ends);
}

// Return leaves only after a press and a release. Holding it, pressing nothing, or releasing
// another key never leaves, and only a released Esc ends the program.
INSTANTIATE_TEST_SUITE_P(
    cases, demo_end_turn_test,
    ::testing::Values(
        turn_case{"return_press_and_release", {{key_return, true}}, {{key_return, false}}, false, true, false},
        turn_case{"return_held", {{key_return, true}}, {}, false, false, false},
        turn_case{"no_key", {}, {}, false, false, false},
        turn_case{"esc_press_and_release", {{key_escape, true}}, {{key_escape, false}}, false, false, true},
        turn_case{"other_key_released", {{key_space, true}}, {{key_space, false}}, false, false, false}),
    [](const ::testing::TestParamInfo<turn_case>& info) { return info.param.name; });

TEST_F(main_loop_chain_test, end_screen_turns_do_not_spin) {
    std::int64_t before = clock_ms_elapsed();
    engine_demo_end_key_turn();
    // The clock must move during one turn, which shows that each turn sleeps.
    EXPECT_GT(clock_ms_elapsed(), before) << "each turn sleeps a little";
}

TEST_F(main_loop_chain_test, end_screen_draws_its_text_on_black) {
    ASSERT_NE(sprite_system_attach(), 0);
    // The sprite system is attached and flagged before the display opens, so the end screen can
    // draw its text.
    engine.sprite_system_ok = 1;
    engine_open_display(0.0f, 0.0f, 800.0f, 300.0f, "", window_style_popup);
    ASSERT_TRUE(screen_is_open());
    engine_draw_demo_end();
    EXPECT_EQ(screen_pixel(10, 10), 0) << "cleared black";
    bool text_seen = false;
    // Scans x 32 to 399 and y 128 to 149 for any pixel above zero, stopping at the first one
    // found.
    for (std::int64_t y = 128; y < 150 && !text_seen; ++y)
        for (std::int64_t x = 32; x < 400 && !text_seen; ++x) text_seen = screen_pixel(x, y) > 0;
    EXPECT_TRUE(text_seen) << "the first line stands at y 128 from x 32";
}

}  // namespace
