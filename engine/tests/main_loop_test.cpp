// The game tick: its timing, the walk over the active objects, pausing,
// the auto scroll and the quit dialog.
#include <algorithm>
#include "engine_fixture.h"
#include "platform/list.h"
#include "platform/testing.h"

namespace {

// Counts only whole trace entries equal to entry, so "move 6" matches that exact text and not
// longer entries that begin with it.
int count_of(const std::string& entry) {
    return static_cast<int>(std::count(engine_test_trace.begin(), engine_test_trace.end(), entry));
}

// --- Tick timing ------------------------------------------------------------

struct timing_case {
    const char* name;
    float tick_interval;
    std::int64_t start_ms;
    std::vector<std::int64_t> frames_ms;  // clock advance before each pass
    // Expected number of "restore" entries. The single active object leaves one per tick run, so
    // restores count ticks while "frame" entries count passes.
    int ticks;
};

void PrintTo(const timing_case& c, std::ostream* os) { *os << c.name; }

class tick_timing_test : public engine_fixture, public ::testing::WithParamInterface<timing_case> {};

TEST_P(tick_timing_test, runs_at_most_one_tick_per_pass) {
    const timing_case& c = GetParam();
    use_recorders();
    add_active_object();
    engine.tick_interval = c.tick_interval;
    // The clock starts here, and each pass then advances it by the next value of frames_ms before
    // running.
    clock_test_set_ms(c.start_ms);
    for (std::int64_t ms : c.frames_ms) pass({}, {}, ms);
    EXPECT_EQ(count_of("restore"), c.ticks);
    EXPECT_EQ(count_of("frame"), static_cast<int>(c.frames_ms.size())) << "every pass draws a frame";
}

std::vector<std::int64_t> frames(int count, std::int64_t ms) {
    return std::vector<std::int64_t>(static_cast<std::size_t>(count), ms);
}

// Traces for these cases: with 5 ms frames and a 16 ms interval, ticks fall at 5, 25, 45 and so
// on, one every four passes, so 32 passes give 8. With 20 ms frames and a 20 ms interval, the tick
// at 20 sets 40, but 40 is not past 40, so the next tick is at 60. A 200 ms first frame sets the
// next tick to 216, and only the pass at 220 ticks again.
INSTANTIATE_TEST_SUITE_P(
    cases, tick_timing_test,
    ::testing::Values(
        // 16 ms ticks in 50 ms frames: one tick a frame, the game at a third of its speed.
        timing_case{"slow_frames_one_tick_each", 16.0f, 0, frames(10, 50), 10},
        timing_case{"fast_frames_wait_for_the_interval", 16.0f, 0, frames(32, 5), 8},
        // The tick is due only once the clock has passed the time, not at it.
        timing_case{"frames_equal_to_the_interval_tick_every_other_pass", 20.0f, 0, frames(10, 20), 5},
        timing_case{"zero_interval_every_millisecond", 0.0f, 0, frames(10, 1), 10},
        timing_case{"zero_interval_clock_standing_still", 0.0f, 1, frames(5, 0), 1},
        // A long frame is not made up by extra ticks afterwards.
        timing_case{"missed_ticks_are_not_made_up", 16.0f, 0, {200, 5, 5, 5, 5}, 2}),
    [](const ::testing::TestParamInfo<timing_case>& info) { return info.param.name; });

struct next_tick_case {
    float tick_interval;
    std::int64_t clock_ms;
    std::int64_t next_tick_time;
};

void PrintTo(const next_tick_case& c, std::ostream* os) {
    *os << c.tick_interval << " ms at " << c.clock_ms;
}

class next_tick_test : public engine_fixture, public ::testing::WithParamInterface<next_tick_case> {};

// A single direct tick sets next_tick_time from the clock read at that moment plus tick_interval,
// with no pass around it.
TEST_P(next_tick_test, is_the_clock_plus_the_interval_rounded) {
    const next_tick_case& c = GetParam();
    engine.tick_interval = c.tick_interval;
    clock_test_set_ms(c.clock_ms);
    engine_game_tick();
    EXPECT_EQ(engine.next_tick_time, c.next_tick_time);
}

INSTANTIATE_TEST_SUITE_P(cases, next_tick_test,
                         ::testing::Values(next_tick_case{1000.0f / 60.0f, 5, 22}, next_tick_case{16.0f, 5, 21},
                                           next_tick_case{16.5f, 1, 18}, next_tick_case{16.5f, 2, 18},
                                           next_tick_case{0.0f, 7, 7}));

// --- The walk over the active objects ------------------------------------------

struct walk_case {
    const char* name;
    // Only is_active equal to exactly 1 with a nonzero on_screen_x is walked. The player and enemy
    // flags choose which movement steps run.
    std::int8_t is_active, on_screen_x, is_player, is_enemy;
    const char* trace;
};

void PrintTo(const walk_case& c, std::ostream* os) { *os << c.name; }

class tick_walk_test : public engine_fixture, public ::testing::WithParamInterface<walk_case> {};

TEST_P(tick_walk_test, runs_the_steps_of_each_object_in_order) {
    const walk_case& c = GetParam();
    use_recorders();
    world_object* object = add_active_object(c.is_player, c.is_enemy);
    object->is_active = c.is_active;
    object->on_screen_x = c.on_screen_x;
    tick();
    EXPECT_EQ(engine_test_trace_text(), c.trace);
}

// A player moves with "move 6" and an enemy with "move 7", each followed by hook 12. An object
// that is both moves twice, one that is neither only animates, and a skipped object leaves no
// trace at all.
INSTANTIATE_TEST_SUITE_P(
    cases, tick_walk_test,
    ::testing::Values(
        walk_case{"player", 1, 1, 1, 0, "restore,move 6,hook 12,animate,hook -1"},
        walk_case{"enemy", 1, 1, 0, 1, "restore,move 7,hook 12,animate,hook -1"},
        walk_case{"player_and_enemy_move_twice", 1, 1, 1, 1, "restore,move 6,hook 12,move 7,hook 12,animate,hook -1"},
        walk_case{"neither", 1, 1, 0, 0, "restore,animate,hook -1"},
        walk_case{"inactive", 0, 1, 1, 0, ""},
        walk_case{"active_other_than_1", 2, 1, 1, 0, ""},
        walk_case{"off_screen", 1, 0, 1, 0, ""}),
    [](const ::testing::TestParamInfo<walk_case>& info) { return info.param.name; });

class tick_test : public engine_fixture {};

// The lambdas given to engine.calls capture nothing, so they reach the test's objects through
// these file-scope variables.
world_object* other_record = nullptr;
std::vector<world_object*> animated;

TEST_F(tick_test, the_mover_is_current_again_after_its_movement) {
    use_recorders();
    world_object* first = add_active_object(1, 1);
    other_record = add_active_object();
    // Kept inactive so the walk never visits it itself. It only serves as the record a movement
    // leaves current.
    other_record->is_active = 0;
    animated.clear();
    // A movement that leaves another record current, as a collision does.
    engine.calls.loop.move_object = [](std::int32_t) { list_make_current(engine.world_objects, other_record); };
    engine.calls.loop.animate_object = [] { animated.push_back(list_current(engine.world_objects)); };
    tick();
    ASSERT_EQ(animated.size(), 1u);
    EXPECT_EQ(animated[0], first);
    EXPECT_EQ(engine.mover_record, first);
}

TEST_F(tick_test, objects_are_walked_in_active_list_order) {
    use_recorders();
    animated.clear();
    engine.calls.loop.animate_object = [] { animated.push_back(list_current(engine.world_objects)); };
    world_object* a = add_active_object();
    world_object* b = add_active_object();
    world_object* c = add_active_object();
    tick();
    // Animation order follows the order in which the objects were added to the list.
    EXPECT_EQ(animated, (std::vector<world_object*>{a, b, c}));
}

TEST_F(tick_test, the_moved_player_sets_its_place_on_the_view) {
    use_recorders();
    world_object* player = add_active_object(1, 0);
    player->x = 300;
    player->y = 240;
    engine.scroll_x = -100.0f;
    engine.scroll_y = 20.5f;
    tick();
    // The player's place on the view is its world position plus the scroll: 300 + -100 gives 200,
    // and 240 + 20.5 gives 260.5.
    EXPECT_FLOAT_EQ(engine.player_screen_x, 200.0f);
    EXPECT_FLOAT_EQ(engine.player_screen_y, 260.5f);
}

TEST_F(tick_test, auto_scroll_moves_the_world_each_running_tick) {
    use_recorders();
    engine.world_auto_scroll_x = 1.5f;
    engine.world_auto_scroll_y = -2.0f;
    tick();
    tick();
    // Each running tick adds the auto scroll once, so two ticks give 2 × 1.5 = 3 and 2 × -2 = -4.
    EXPECT_FLOAT_EQ(engine.scroll_x, 3.0f);
    EXPECT_FLOAT_EQ(engine.scroll_y, -4.0f);
}

// --- Pause --------------------------------------------------------------------

TEST_F(tick_test, p_pauses_and_a_second_p_resumes) {
    use_recorders();
    add_active_object(1, 0);
    engine.world_auto_scroll_x = 1.0f;

    tap(key_p);  // the release pauses; the press tick still ran
    EXPECT_EQ(engine.game_state, engine_paused);
    engine_test_trace.clear();
    float scroll = engine.scroll_x;

    // Paused ticks leave no trace entries and no scroll change.
    tick();
    tick();
    EXPECT_EQ(engine_test_trace_text(), "") << "no movement, behaviour or sound while paused";
    EXPECT_EQ(engine.scroll_x, scroll) << "no auto scroll while paused";

    // While paused, the press of P does nothing. The release resumes, and that same tick runs the
    // object walk and the auto scroll once.
    tick({key_p});
    EXPECT_EQ(engine_test_trace_text(), "");
    tick({}, {key_p});
    EXPECT_EQ(engine.game_state, engine_running);
    EXPECT_EQ(engine_test_trace_text(), "restore,move 6,hook 12,animate,hook -1");
    EXPECT_EQ(engine.scroll_x, scroll + 1.0f);
}

TEST_F(tick_test, m_works_while_paused) {
    use_recorders();
    engine.game_state = engine_paused;
    // M toggles sound on its release even while paused, and pausing is left as it was.
    tap(key_m);
    EXPECT_EQ(engine.global_sound_on, 0);
    EXPECT_EQ(engine_test_trace_text(), "global sound");
    EXPECT_EQ(engine.game_state, engine_paused);
}

TEST_F(tick_test, a_paused_tick_ignores_esc_and_the_title_keys) {
    use_recorders();
    engine.loaded_map = "TITLE.worldmap";
    engine.game_state = engine_paused;
    // Neither key has any effect while paused: Esc opens no box, and Space on the title requests
    // no map.
    tick({key_escape, key_space});
    EXPECT_TRUE(boxes().empty());
    EXPECT_EQ(engine.requested_map, "TITLE.worldmap");
}

// --- Quit dialog --------------------------------------------------------------

struct quit_case {
    const char* name;
    const char* map;
    int answer;
    bool ends;
};

void PrintTo(const quit_case& c, std::ostream* os) { *os << c.name; }

class quit_dialog_test : public engine_fixture, public ::testing::WithParamInterface<quit_case> {};

TEST_P(quit_dialog_test, esc_asks_once_per_tick) {
    const quit_case& c = GetParam();
    use_recorders();
    add_active_object(1, 0);
    engine.loaded_map = c.map;
    engine.requested_map = c.map;
    // The scripted answer is consumed by the box that Esc opens. ends_program reports whether the
    // tick ended the program.
    dialog_script_answer(c.answer);

    bool ended = ends_program([&] { tick({key_escape}); });

    EXPECT_EQ(ended, c.ends);
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0].title, "ZUM DIALOG:");
    EXPECT_EQ(boxes()[0].text, "QUIT RUNTIME? use TAB + ENTER for select ");
    EXPECT_EQ(boxes()[0].flags, dialog_yes_no);
    if (!c.ends) {
        // With No the tick goes on, so the player still moves exactly once in it.
        EXPECT_EQ(count_of("move 6"), 1) << "No goes on with the tick";
    }
}

INSTANTIATE_TEST_SUITE_P(cases, quit_dialog_test,
                         ::testing::Values(quit_case{"title_yes", "TITLE.worldmap", dialog_answer_yes, true},
                                           quit_case{"title_no", "TITLE.worldmap", dialog_answer_no, false},
                                           quit_case{"play_map_yes", "0.worldmap", dialog_answer_yes, true},
                                           quit_case{"play_map_no", "0.worldmap", dialog_answer_no, false},
                                           quit_case{"end_map_no", "endofworld.worldmap", dialog_answer_no, false}),
                         [](const ::testing::TestParamInfo<quit_case>& info) { return info.param.name; });

TEST_F(tick_test, esc_held_asks_again_on_the_next_tick) {
    use_recorders();
    engine.loaded_map = engine.requested_map = "0.worldmap";
    dialog_script_answer(dialog_answer_no);
    // One scripted answer for each of the two boxes the two Esc ticks open.
    dialog_script_answer(dialog_answer_no);
    tick({key_escape});
    // A box forgets the keys held when it opened; the key pressed again asks again.
    tick({key_escape});
    EXPECT_EQ(boxes().size(), 2u);
}

// A key code other than engine_quit_key_code is ignored, and with these arguments the dialog opens
// no box. Only the quit key code reaches the dialog, and a yes answer ends the program.
TEST_F(tick_test, quit_key_and_dialog_act_only_on_their_own_codes) {
    engine_on_quit_key(engine_quit_key_code + 1);
    engine_show_quit_dialog(1, "QUIT");
    EXPECT_TRUE(boxes().empty());
    dialog_script_answer(dialog_answer_yes);
    EXPECT_TRUE(ends_program([] { engine_on_quit_key(engine_quit_key_code); }));
}

}  // namespace
