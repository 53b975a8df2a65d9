// Every key of the game tick, with the conditions under which it acts.
#include <functional>
#include "engine_fixture.h"

namespace {

// released cases go through tap, a press tick then a release tick, because most keys act on the
// release. held cases send one tick with the key down, which is how Space is driven and how M is
// shown to need its release.
enum key_action { released, held };

// One row of the key table. setup puts the engine into the state the key should meet, check
// asserts the outcome, and name is used both when the case is printed and as the generated test
// name.
struct key_case {
    const char* name;
    int key;
    key_action action;
    int modifier;  // held through the whole action, 0 for none
    std::function<void(engine_state&)> setup;
    std::function<void(const engine_state&)> check;
};

// Lets gtest print a case by its name instead of dumping the struct, whose std::function members
// have no useful printout.
void PrintTo(const key_case& c, std::ostream* os) { *os << c.name; }

class key_test : public engine_fixture, public ::testing::WithParamInterface<key_case> {};

TEST_P(key_test, has_its_effect_only_when_it_should) {
    const key_case& c = GetParam();
    use_recorders();
    // Both map names start on the first play map, so a case can tell a new request or a reload
    // ("noworld") from no change at all.
    engine.loaded_map = engine.requested_map = "0.worldmap";
    // Known view sizes that view_unchanged and the keypad cases compare against; each keypad step
    // moves all four by exactly one.
    engine.view_width = 640.0f;
    engine.view_height = 480.0f;
    engine.output_width = 1920.0f;
    engine.scaled_view_height = 1440.0f;
    // setup runs after these defaults, so a case can override any of them, for example moving to
    // the title map.
    c.setup(engine);
    // The modifier goes down in a tick of its own, so it is already held when the key's press and
    // release arrive.
    if (c.modifier) tick({c.modifier});
    if (c.action == held)
        tick({c.key});
    else
        tap(c.key);
    c.check(engine);
}

void nothing(engine_state&) {}
void overlay_on(engine_state& e) { e.debug_overlay_on = 1; }
void paused(engine_state& e) { e.game_state = engine_paused; }
void paused_overlay_on(engine_state& e) {
    e.game_state = engine_paused;
    e.debug_overlay_on = 1;
}

// Shared check for the keypad cases without the overlay: every size still equals the value set in
// the test body.
void view_unchanged(const engine_state& e) {
    EXPECT_EQ(e.view_width, 640.0f);
    EXPECT_EQ(e.view_height, 480.0f);
    EXPECT_EQ(e.output_width, 1920.0f);
    EXPECT_EQ(e.scaled_view_height, 1440.0f);
}

// Most keys act only with the debug overlay on, and several not while paused. Each effect is
// paired with a case where the same key must leave the state alone.
const key_case key_cases[] = {
    {"m_switches_music_off", key_m, released, 0, nothing,
     [](const engine_state& e) {
         EXPECT_EQ(e.global_sound_on, 0);
         // The trace entry shows that turning sound off also reaches the recorded sound call. Only
         // this case checks the trace.
         EXPECT_EQ(engine_test_trace_text(), "global sound");
     }},
    {"m_switches_music_on", key_m, released, 0, [](engine_state& e) { e.global_sound_on = 0; },
     [](const engine_state& e) { EXPECT_EQ(e.global_sound_on, 1); }},
    {"m_held_does_nothing", key_m, held, 0, nothing, [](const engine_state& e) { EXPECT_EQ(e.global_sound_on, 1); }},
    {"p_pauses", key_p, released, 0, nothing, [](const engine_state& e) { EXPECT_EQ(e.game_state, engine_paused); }},
    {"p_resumes", key_p, released, 0, paused, [](const engine_state& e) { EXPECT_EQ(e.game_state, engine_running); }},
    {"f1_switches_full_screen_flag", key_f1, released, 0, nothing,
     [](const engine_state& e) { EXPECT_EQ(e.full_screen_flag, 1); }},
    {"f1_switches_it_back", key_f1, released, 0, [](engine_state& e) { e.full_screen_flag = 1; },
     [](const engine_state& e) { EXPECT_EQ(e.full_screen_flag, 0); }},
    {"f1_while_paused", key_f1, released, 0, paused, [](const engine_state& e) { EXPECT_EQ(e.full_screen_flag, 0); }},
    {"insert_shows_overlay", key_insert, released, 0, nothing,
     [](const engine_state& e) { EXPECT_EQ(e.debug_overlay_on, 1); }},
    {"insert_hides_overlay", key_insert, released, 0, overlay_on,
     [](const engine_state& e) { EXPECT_EQ(e.debug_overlay_on, 0); }},
    {"insert_while_paused", key_insert, released, 0, paused,
     [](const engine_state& e) { EXPECT_EQ(e.debug_overlay_on, 0); }},
    {"w_shows_walls", key_w, released, 0, overlay_on, [](const engine_state& e) { EXPECT_EQ(e.wall_display_on, 1); }},
    {"w_hides_walls", key_w, released, 0,
     [](engine_state& e) {
         // W acts only with the overlay on, so the overlay must be switched on together with the
         // walls to show W turning them off.
         e.debug_overlay_on = 1;
         e.wall_display_on = 1;
     },
     [](const engine_state& e) { EXPECT_EQ(e.wall_display_on, 0); }},
    {"w_without_overlay", key_w, released, 0, nothing, [](const engine_state& e) { EXPECT_EQ(e.wall_display_on, 0); }},
    {"w_while_paused", key_w, released, 0, paused_overlay_on,
     [](const engine_state& e) { EXPECT_EQ(e.wall_display_on, 0); }},
    {"s_switches_stream_mode", key_s, released, 0, overlay_on, [](const engine_state& e) { EXPECT_EQ(e.stream_mode, 1); }},
    {"s_switches_back", key_s, released, 0,
     [](engine_state& e) {
         e.debug_overlay_on = 1;
         e.stream_mode = 1;
     },
     [](const engine_state& e) { EXPECT_EQ(e.stream_mode, 0); }},
    {"s_without_overlay", key_s, released, 0, nothing, [](const engine_state& e) { EXPECT_EQ(e.stream_mode, 0); }},
    {"pad_plus_grows_view_and_output", key_pad_plus, released, 0, overlay_on,
     [](const engine_state& e) {
         // One keypad-plus release adds 1 to each size: 640 to 641, 480 to 481, 1920 to 1921, 1440
         // to 1441.
         EXPECT_EQ(e.view_width, 641.0f);
         EXPECT_EQ(e.view_height, 481.0f);
         EXPECT_EQ(e.output_width, 1921.0f);
         EXPECT_EQ(e.scaled_view_height, 1441.0f);
     }},
    {"pad_minus_shrinks_view_and_output", key_pad_minus, released, 0, overlay_on,
     [](const engine_state& e) {
         EXPECT_EQ(e.view_width, 639.0f);
         EXPECT_EQ(e.view_height, 479.0f);
         EXPECT_EQ(e.output_width, 1919.0f);
         EXPECT_EQ(e.scaled_view_height, 1439.0f);
     }},
    {"pad_minus_has_no_lower_limit", key_pad_minus, released, 0,
     [](engine_state& e) {
         // From width 0 and height 1, one minus step gives -1 and 0, which shows that nothing
         // stops the sizes at zero.
         e.debug_overlay_on = 1;
         e.view_width = 0.0f;
         e.view_height = 1.0f;
     },
     [](const engine_state& e) {
         EXPECT_EQ(e.view_width, -1.0f);
         EXPECT_EQ(e.view_height, 0.0f);
     }},
    {"pad_plus_without_overlay", key_pad_plus, released, 0, nothing, view_unchanged},
    {"pad_minus_without_overlay", key_pad_minus, released, 0, nothing, view_unchanged},
    {"c_switches_multicore_flag", key_c, released, 0, overlay_on,
     [](const engine_state& e) { EXPECT_EQ(e.multicore_flag, 1); }},
    {"c_without_overlay", key_c, released, 0, nothing, [](const engine_state& e) { EXPECT_EQ(e.multicore_flag, 0); }},
    {"ctrl_n_reloads_the_map", key_n, released, key_left_control, overlay_on,
     [](const engine_state& e) { EXPECT_EQ(e.loaded_map, "noworld"); }},
    {"n_without_ctrl", key_n, released, 0, overlay_on,
     [](const engine_state& e) { EXPECT_EQ(e.loaded_map, "0.worldmap"); }},
    {"ctrl_n_without_overlay", key_n, released, key_left_control, nothing,
     [](const engine_state& e) { EXPECT_EQ(e.loaded_map, "0.worldmap"); }},
    {"space_on_title_requests_first_map", key_space, held, 0,
     [](engine_state& e) { e.loaded_map = e.requested_map = "TITLE.worldmap"; },
     [](const engine_state& e) { EXPECT_EQ(e.requested_map, "0.worldmap"); }},
    {"space_on_play_map_does_nothing", key_space, held, 0, nothing,
     [](const engine_state& e) { EXPECT_EQ(e.requested_map, "0.worldmap"); }},
    {"space_on_end_map_does_nothing", key_space, held, 0,
     [](engine_state& e) { e.loaded_map = e.requested_map = "endofworld.worldmap"; },
     [](const engine_state& e) { EXPECT_EQ(e.requested_map, "endofworld.worldmap"); }},
};

// Each row's name becomes the test name, so names must be unique and may hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(cases, key_test, ::testing::ValuesIn(key_cases),
                         [](const ::testing::TestParamInfo<key_case>& info) { return info.param.name; });

}  // namespace
