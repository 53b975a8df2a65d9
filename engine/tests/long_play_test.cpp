// Long runs of the real main loop on a small world written by the test:
// a killed object changes into its alternative once, however often it is
// touched again or woken by the completed quest, so the world object list
// stays bounded.
#include <string>
#include <vector>

#include "engine_fixture.h"
#include "platform/list.h"
#include "platform/runtime.h"
#include "platform/screen.h"
#include "platform/sound.h"
#include "platform/testing.h"
#include "platform/window.h"
#include "world_test_files.h"

namespace {

// Every object is the same 16 x 16 opaque block.
const std::string block = "object_file#\nblock\nobject_type#\npng\nobject_transparency.l\n0\n";

struct definition_file {
    const char* name;
    std::string text;
};

const definition_file definitions[] = {
    {"player.ovra", block + "object_is_active.b\n1\nobject_collision.b\n1\nobject_is_player.b\n1\n"
                            "object_move_x.f\n4\nobject_move_y.f\n4\nobject_internal_name.s\n#PLAYER\n"},
    // Keeps its collision when it changes: the player stays pushing it.
    {"crate.ovra", block + "object_is_active.b\n1\nobject_collision.b\n1\nobject_add_to_quest.b\n1\n"
                           "object_alternative_gfx_ai.s\ncrate_broken.ovra\nobject_internal_name.s\n#CRATE_OPEN\n"},
    {"crate_broken.ovra", block + "object_is_active.b\n1\nobject_internal_name.s\n#DECOR\n"},
    // Opened by the completed quest; a second after the load its time is up.
    {"portal.ovra", block + "object_is_active.b\n0\nobject_collision.b\n1\nobject_life_time.l\n1000\n"
                            "object_change_on_collision.b\n1\nobject_alternative_gfx_ai.s\nportal_open.ovra\n"
                            "object_internal_name.s\n#PORTAL\n"},
    {"portal_open.ovra", block + "object_is_active.b\n1\nobject_internal_name.s\n#DECOR\n"},
};

class long_play : public engine_fixture {
protected:
    static constexpr std::int64_t pass_ms = 20;  // one game tick a pass
    pf_handle quest_sound = 0;

    void SetUp() override {
        engine_fixture::SetUp();
        codec_register_all();
        ASSERT_NE(window_create(1, 0, 0, 640, 480, "", window_style_popup), 0);
        ASSERT_NE(screen_open_in_window(window_native_handle(1), 0, 0, 640, 480, 0, 0, 0, 0), 0);
        std::filesystem::create_directories(start_dir / "data/world");
        std::filesystem::create_directories(start_dir / "data/gfx");
        ASSERT_TRUE(write_test_png((start_dir / "data/gfx/block.png").string(), 16, 16, 0x808080));
        for (const definition_file& d : definitions) write_file("data/gfx/" + std::string(d.name), {d.text});
        sound_test_record(true);
        const std::string sound_path = (start_dir / "gems.ogg").string();
        ASSERT_TRUE(write_test_ogg(sound_path));
        quest_sound = sound_load(pf_auto, sound_path);
        ASSERT_NE(quest_sound, 0);
    }

    // A fresh engine whose main loop will load "0.worldmap" holding `map`.
    void start_world(const std::vector<test_element>& map) {
        engine_state_reset();
        engine.world_folder = engine.start_directory + "data/world/";
        engine.world_map_pattern = "*.worldmap";
        engine.graphic_folder = "data/gfx/";
        engine.definition_folder = "data/gfx/";
        engine.view_width = engine.output_width = engine.scaled_view_height = 640.0f;
        engine.view_height = engine.output_height = 480.0f;
        engine_set_scroll_borders();
        engine.silent_error = 1;
        engine.quest.all_gems_sound = quest_sound;
        write_file("data/world/0.worldmap", test_editor_map(map));
        engine_build_world_file_list();
        engine.requested_map = "0.worldmap";
        sound_test_clear();
    }

    void TearDown() override {
        sound_test_record(false);
        sound_test_clear();
        screen_close();
        engine_fixture::TearDown();
    }

    int quest_sound_plays() {
        int n = 0;
        for (const pf_sound_call& call : sound_test_calls())
            if (call.op == "play" && call.sound == quest_sound) ++n;
        return n;
    }
};

TEST_F(long_play, AKilledObjectChangesOnce) {
    struct row {
        const char* name;
        std::vector<test_element> map;
        int push_passes;  // the player pushes right into the crate
        int idle_passes;  // then stands
        std::int64_t objects_before;
        std::int64_t objects_after;
    };
    // The player is blocked by the crate after its first step.
    const test_element player{"player.ovra", "300", "100", "1"};
    const test_element crate{"crate.ovra", "320", "100", "1"};
    const test_element portal{"portal.ovra", "300", "200", "1"};
    const row rows[] = {
        {"600 frames after the quest is complete", {player, crate, portal}, 10, 600, 3, 5},
        {"60 ticks pushing a crate", {player, crate}, 60, 0, 2, 3},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        start_world(r.map);

        pass();  // loads the map
        ASSERT_EQ(engine.loaded_map_file, "0.worldmap");
        EXPECT_EQ(list_count(engine.world_objects), r.objects_before);
        EXPECT_EQ(engine.quest.total, 1);

        input_inject_key(key_right, true);
        for (int i = 0; i < r.push_passes; ++i) pass({}, {}, pass_ms);
        input_inject_key(key_right, false);
        for (int i = 0; i < r.idle_passes; ++i) pass({}, {}, pass_ms);

        EXPECT_EQ(list_count(engine.world_objects), r.objects_after);
        EXPECT_EQ(engine.quest.collected, 1);
        EXPECT_EQ(engine.quest.complete, 1);
        EXPECT_EQ(quest_sound_plays(), 1);
        EXPECT_EQ(engine.error_count, 0);
        // Every spawned copy stands where its original stood, and the
        // portal that handed over stays closed.
        for (const world_object& o : engine.world_objects.items) {
            if (o.internal_name == "#DECOR") {
                EXPECT_TRUE(o.x == 320 || o.x == 300) << o.x;
            }
            if (o.internal_name == "#PORTAL") {
                EXPECT_EQ(o.is_active, 0);
            }
        }
    }
}

}  // namespace
