// The sample game played end to end: the real start-up and main loop on a
// copy of game/, driven by arrow keys held for as many ticks as the walk
// takes. The routes follow the islands' layouts (tools/asset_gen), one
// tile 32 pixels; the beetle steps 3 pixels a tick.
#include <cstdlib>
#include <filesystem>
#include "game_e2e.h"
#include "platform/list.h"
#include "platform/screen.h"
#include "platform/testing.h"

namespace {

// The garden's five blue gems: (11,2), (21,2), (44,2), (5,15), (23,20).
const std::vector<e2e_leg> garden_gems = {
    {key_right, 11},     {key_up, 2, e2e_collect, 1},
    {key_arrow_down, 7}, {key_right, 21},
    {key_up, 2, e2e_collect, 2},
    {key_arrow_down, 7}, {key_right, 44},
    {key_up, 2, e2e_collect, 3},
    // Back along the middle and down through the gap in the wall.
    {key_arrow_down, 7}, {key_left, 7.5},
    {key_arrow_down, 15}, {key_left, 5, e2e_collect, 4},
    {key_arrow_down, 19}, {key_right, 23},
    {key_arrow_down, 20, e2e_collect, 5},
};

// From the last gem up into the middle room and into the portal (23,11).
const std::vector<e2e_leg> garden_to_portal = {
    {key_left, 20}, {key_up, 11}, {key_right, 23, e2e_leave_map},
};

// The end of the world: from the start (14,8) up and west into the portal (6,3).
const std::vector<e2e_leg> end_of_world_to_portal = {
    {key_up, 4}, {key_left, 6, e2e_leave_map},
};

// The workshop's red gems: (45,12) in the lane, (34,2) in the east room
// and (19,4) behind the crates to smash; then (23,16) beside the sliding
// crate and (3,19) in the spiders' room; then through the gate (37-39,14)
// to the golden door (35,17).
const std::vector<e2e_leg> workshop_first_gems = {
    {key_right, 5.5}, {key_arrow_down, 12}, {key_right, 45, e2e_collect, 1},
    {key_left, 32.5}, {key_up, 2}, {key_right, 34, e2e_collect, 2},
    // Through a cracked crate into the middle room.
    {key_arrow_down, 6}, {key_left, 28}, {key_up, 4}, {key_left, 19, e2e_collect, 3},
};
const std::vector<e2e_leg> workshop_last_gems = {
    // From the third gem round the cutter, down through the lane into the south rooms.
    {key_left, 13}, {key_arrow_down, 8.5}, {key_right, 18}, {key_arrow_down, 16},
    {key_right, 23, e2e_collect, 4},
    {key_arrow_down, 20}, {key_left, 3}, {key_up, 19, e2e_collect, 5},
};
const std::vector<e2e_leg> workshop_to_golden_door = {
    {key_right, 6}, {key_up, 12}, {key_right, 38}, {key_arrow_down, 17},
    {key_left, 35, e2e_leave_map},
};

std::int64_t tile(double t) {
    return static_cast<std::int64_t>(t * e2e_tile);
}

class game_e2e_test : public game_e2e {
protected:
    // Starts the game on a map and lets the first frames find what is on screen.
    void start_on(const std::string& map) {
        set_setting("ENTRYPOINT", map);
        start();
        run(2);
        ASSERT_EQ(engine.loaded_map, map);
        ASSERT_NE(player(), nullptr);
    }

    // The quest state of a freshly loaded garden.
    void expect_fresh_garden() {
        EXPECT_EQ(engine.loaded_map_file, "0.worldmap");
        EXPECT_EQ(engine.quest.total, 5);
        EXPECT_EQ(engine.quest.collected, 0);
        EXPECT_EQ(engine.quest.complete, 0);
        EXPECT_EQ(count_active("#GEM_BLUE"), 5);
        EXPECT_EQ(count_active("#STOP_GATE"), 3);
        EXPECT_EQ(objects_named("#PORTAL").size(), 1u);
        EXPECT_EQ(count_active("#PORTAL"), 0) << "the portal sleeps until the gems are found";
        ASSERT_NE(player(), nullptr);
        EXPECT_EQ(player()->x, tile(6));
        EXPECT_EQ(player()->y, tile(7));
    }

    // The looped music of the loaded map: played once on a channel of its
    // own at the settings' volume.
    void expect_music_playing() {
        ASSERT_NE(engine.global_sound, 0);
        int plays = 0;
        for (const pf_sound_call& call : sound_test_calls())
            if (call.op == "play" && call.sound == engine.global_sound) {
                ++plays;
                EXPECT_EQ(call.flags, sound_flag_loop | sound_flag_new_channel);
                EXPECT_EQ(call.volume, 50);
            }
        EXPECT_EQ(plays, 1) << engine.loaded_map;
    }
};

TEST_F(game_e2e_test, the_intro_card_leads_to_the_title_and_space_to_the_garden) {
    start();
    EXPECT_TRUE(boxes().empty());
    EXPECT_EQ(list_count(engine.world_files), 5);
    // The snapshot folder is made under the home folder, with its marker.
    EXPECT_EQ(engine.snapshot_directory_ok, 1);
    EXPECT_TRUE(std::filesystem::exists(start_dir / "home/.local/share/engine_snapshots/validdirectory.vx93"));

    // The intro card is seen for four seconds, then the title is asked for.
    run(1);
    EXPECT_EQ(engine.loaded_map, "c.worldmap");
    EXPECT_EQ(engine.requested_map, "TITLE.worldmap");
    EXPECT_GE(clock_ms_elapsed(), 4000);
    expect_music_playing();
    const pf_handle intro_music = engine.global_sound;

    sound_test_clear();
    run(1);
    EXPECT_EQ(engine.loaded_map_file, "TITLE.worldmap");
    expect_music_playing();
    // The intro's music is stopped with its map.
    ASSERT_FALSE(sound_test_calls().empty());
    EXPECT_EQ(sound_test_calls().front().op, "stop");
    EXPECT_EQ(sound_test_calls().front().sound, intro_music);
    EXPECT_FALSE(objects_named("#TITLE").empty());
    // The title waits for Space, whatever else runs on it.
    run(30);
    EXPECT_EQ(engine.loaded_map, "TITLE.worldmap");

    sound_test_clear();
    pass({key_space}, {}, pass_ms);
    EXPECT_EQ(engine.requested_map, "0.worldmap");
    pass({}, {key_space}, pass_ms);
    run(1);
    expect_fresh_garden();
    expect_music_playing();
    // The beetle stands where the map's offset puts it on the view.
    EXPECT_EQ(engine.scroll_x, 334.0f - tile(6));
    EXPECT_EQ(engine.scroll_y, 284.0f - tile(7));

    // The view is letterboxed: black above it, the overlay's green with Insert.
    const std::int64_t corner_x = screen_width() - 4;
    ASSERT_GT(engine.scaled_view_top, 8.0f);
    EXPECT_EQ(screen_pixel(corner_x, 2), 0);
    tap(key_insert);
    EXPECT_EQ(engine.debug_overlay_on, 1);
    EXPECT_EQ(screen_pixel(corner_x, 2), color_pack_rgb(0, 100, 0));

    EXPECT_TRUE(boxes().empty());
    expect_clean_log();
}

TEST_F(game_e2e_test, the_garden_gems_wake_the_portal_to_the_end_of_the_world) {
    ASSERT_NO_FATAL_FAILURE(start_on("0.worldmap"));
    expect_fresh_garden();
    sound_test_clear();

    // The first gem: taken out of play and changed into a sparkle in its place.
    world_object* first_gem = object_at("#GEM_BLUE", 11, 2);
    ASSERT_NE(first_gem, nullptr);
    const std::int64_t gem_x = first_gem->x, gem_y = first_gem->y;
    ASSERT_NO_FATAL_FAILURE(follow({garden_gems.begin(), garden_gems.begin() + 2}));
    EXPECT_EQ(first_gem->is_active, 0);
    EXPECT_EQ(first_gem->collision, 0);
    std::vector<world_object*> sparkles = objects_named("#SPARKLE");
    ASSERT_EQ(sparkles.size(), 1u);
    EXPECT_EQ(sparkles[0]->x, gem_x);
    EXPECT_EQ(sparkles[0]->y, gem_y);
    EXPECT_EQ(engine.quest.collected, 1);
    EXPECT_EQ(engine.quest.total, 5) << "the sparkle is no quest object";

    // Four of five: the way on stays shut.
    ASSERT_NO_FATAL_FAILURE(follow({garden_gems.begin() + 2, garden_gems.end() - 1}));
    EXPECT_EQ(engine.quest.collected, 4);
    EXPECT_EQ(count_active("#PORTAL"), 0);
    EXPECT_EQ(count_active("#STOP_GATE"), 3);
    ASSERT_NE(engine.quest.all_gems_sound, 0) << engine.quest.all_gems_sound_path;
    EXPECT_EQ(plays_of(engine.quest.all_gems_sound), 0);

    ASSERT_NO_FATAL_FAILURE(follow({garden_gems.back()}));
    EXPECT_EQ(engine.quest.complete, 1);
    ASSERT_EQ(plays_of(engine.quest.all_gems_sound), 1);
    for (const pf_sound_call& call : sound_test_calls())
        if (call.op == "play" && call.sound == engine.quest.all_gems_sound) {
            EXPECT_EQ(call.flags, sound_flag_new_channel);
            EXPECT_EQ(call.volume, 100);
        }
    EXPECT_EQ(count_active("#PORTAL"), 1);
    EXPECT_EQ(count_active("#STOP_GATE"), 0);

    ASSERT_NO_FATAL_FAILURE(follow(garden_to_portal));
    run(1);
    EXPECT_EQ(engine.loaded_map_file, "endofworld.worldmap");
    EXPECT_EQ(engine.quest.total, 3);
    EXPECT_EQ(count_active("#PORTAL"), 1) << "this portal is open from the start";
    EXPECT_TRUE(boxes().empty());
    expect_clean_log();
}

TEST_F(game_e2e_test, the_portal_at_the_end_of_the_world_leads_home) {
    ASSERT_NO_FATAL_FAILURE(start_on("endofworld.worldmap"));
    ASSERT_NO_FATAL_FAILURE(follow(end_of_world_to_portal));
    run(1);
    expect_fresh_garden();
    EXPECT_TRUE(boxes().empty());
    expect_clean_log();
}

TEST_F(game_e2e_test, the_open_gate_leads_to_the_workshop_where_esc_quits) {
    ASSERT_NO_FATAL_FAILURE(start_on("0.worldmap"));

    // The closed gate (38-40,10) stops the beetle.
    ASSERT_NO_FATAL_FAILURE(follow({{key_right, 38.5}}));
    press(key_arrow_down);
    run(60);
    release(key_arrow_down);
    run(1);
    EXPECT_LT(player()->y + e2e_tile, tile(10) + 4);
    EXPECT_GT(player()->y, tile(8));

    // Each gem taken from just below it.
    int taken = 0;
    for (world_object* gem : objects_named("#GEM_BLUE"))
        ASSERT_NO_FATAL_FAILURE(collect_from_near(*gem, key_up, ++taken));
    EXPECT_EQ(count_active("#STOP_GATE"), 0);

    // Through the open gate and into the exit (42,15).
    ASSERT_NO_FATAL_FAILURE(place_player(38.5, 8));
    ASSERT_NO_FATAL_FAILURE(follow({{key_arrow_down, 15}, {key_right, 42, e2e_leave_map}}));
    run(1);
    EXPECT_EQ(engine.loaded_map_file, "1.worldmap");
    EXPECT_EQ(engine.quest.total, 5);
    EXPECT_EQ(count_active("#GEM_RED"), 5);
    EXPECT_TRUE(boxes().empty());

    // Esc asks; No plays on.
    dialog_script_answer(dialog_answer_no);
    pass({key_escape}, {}, pass_ms);
    pass({}, {key_escape}, pass_ms);
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0].title, "ZUM DIALOG:");
    EXPECT_EQ(boxes()[0].text, "QUIT RUNTIME? use TAB + ENTER for select ");
    EXPECT_EQ(boxes()[0].flags, dialog_yes_no);
    const std::int64_t x = player()->x;
    ASSERT_NO_FATAL_FAILURE(follow({{key_right, double(x) / e2e_tile + 1}}));
    EXPECT_EQ(engine.loaded_map, "1.worldmap");

    // Yes ends the program.
    dialog_script_answer(dialog_answer_yes);
    EXPECT_TRUE(ends_program([this] { pass({key_escape}, {}, pass_ms); }));
    EXPECT_EQ(boxes().size(), 2u);
    expect_clean_log();
}

TEST_F(game_e2e_test, a_squashed_spider_leaves_a_stain_and_its_remains) {
    ASSERT_NO_FATAL_FAILURE(start_on("0.worldmap"));
    // The spider of the middle room (25,4), chased from the corridor.
    ASSERT_NO_FATAL_FAILURE(follow({{key_right, 23}}));
    world_object* spider = nullptr;
    for (world_object* s : objects_named("#SPIDER"))
        if (!spider || std::abs(s->x - tile(25)) + std::abs(s->y - tile(4)) <
                           std::abs(spider->x - tile(25)) + std::abs(spider->y - tile(4)))
            spider = s;
    ASSERT_NE(spider, nullptr);
    sound_test_clear();

    int held = 0;
    for (int i = 0; i < 400 && spider->is_active == 1; ++i) {
        world_object* p = player();
        const std::int64_t dx = spider->x - p->x, dy = spider->y - p->y;
        const int key = std::abs(dx) > std::abs(dy) ? (dx > 0 ? key_right : key_left)
                                                    : (dy > 0 ? key_arrow_down : key_up);
        if (key != held) {
            if (held) release(held);
            press(key);
            held = key;
        }
        run(1);
    }
    if (held) release(held);
    ASSERT_EQ(spider->is_active, 0) << "the spider got away";
    EXPECT_EQ(spider->collision, 0);
    EXPECT_EQ(plays_of(spider->remove_sound), 2) << "once from the touch, once from the kill";

    // A stain moves from its waiting place to the spider...
    std::vector<world_object*> stains;
    for (world_object* s : objects_named("#SPLASH"))
        if (s->emitter_running == 1) stains.push_back(s);
    ASSERT_EQ(stains.size(), 1u);
    EXPECT_EQ(stains[0]->x, spider->x);
    EXPECT_EQ(stains[0]->y, spider->y);
    // ...and the remains take the spider's place.
    std::vector<world_object*> remains = objects_named("#SPIDER_REMAINS");
    ASSERT_EQ(remains.size(), 1u);
    EXPECT_EQ(remains[0]->x, spider->x);
    EXPECT_EQ(remains[0]->y, spider->y);
    EXPECT_EQ(remains[0]->is_active, 1);
    EXPECT_EQ(remains[0]->collision, 0);
    expect_clean_log();
}

TEST_F(game_e2e_test, workshop_gems_lie_in_the_lane_the_east_room_and_behind_a_crate) {
    ASSERT_NO_FATAL_FAILURE(start_on("1.worldmap"));
    EXPECT_EQ(engine.quest.total, 5);
    ASSERT_NO_FATAL_FAILURE(follow(workshop_first_gems));
    EXPECT_EQ(engine.quest.collected, 3);
    EXPECT_FALSE(objects_named("#CRATE_BROKEN").empty()) << "the way to the third gem leads through a crate";
    EXPECT_EQ(count_active("#STOP_GATE"), 3);
    EXPECT_EQ(count_active("#PORTAL"), 0);
    expect_clean_log();
}

TEST_F(game_e2e_test, the_last_workshop_gems_open_the_gate_to_the_golden_door) {
    ASSERT_NO_FATAL_FAILURE(start_on("1.worldmap"));
    // The first three gems the short way (the test above walks to them).
    world_object* lane = object_at("#GEM_RED", 45, 12);
    world_object* east = object_at("#GEM_RED", 34, 2);
    world_object* middle = object_at("#GEM_RED", 19, 4);
    ASSERT_TRUE(lane && east && middle);
    ASSERT_NO_FATAL_FAILURE(collect_from_near(*lane, key_right, 1));
    ASSERT_NO_FATAL_FAILURE(collect_from_near(*east, key_up, 2));
    ASSERT_NO_FATAL_FAILURE(collect_from_near(*middle, key_left, 3));

    ASSERT_NO_FATAL_FAILURE(follow(workshop_last_gems));
    EXPECT_EQ(engine.quest.complete, 1);
    EXPECT_EQ(count_active("#STOP_GATE"), 0);
    EXPECT_EQ(count_active("#PORTAL"), 1);

    // The golden door shows the end screen; Return, pressed while it shows,
    // plays the workshop again from its start. (The screen reads the keys
    // in a loop of its own: the release is sent as it opens.)
    press(key_return);
    engine.calls.contact.show_demo_end = [] {
        input_inject_key(key_return, false);
        engine_show_demo_end();
    };
    ASSERT_NO_FATAL_FAILURE(follow(workshop_to_golden_door));
    run(1);
    EXPECT_EQ(engine.loaded_map_file, "1.worldmap");
    EXPECT_EQ(engine.quest.collected, 0);
    EXPECT_EQ(count_active("#STOP_GATE"), 3);
    EXPECT_EQ(player()->x, tile(4));
    EXPECT_EQ(player()->y, tile(3));
    EXPECT_TRUE(boxes().empty());
    expect_clean_log();
}

}  // namespace
