// A map saved by the editor and read by the engine's own map readers (normal
// and stream mode) gives the engine the objects the editor saved, in the
// same order; read back by the editor it gives the same map and saves to
// the same bytes.
#include <string>
#include <vector>

#include "dk_fixture.h"
#include "engine_state.h"
#include "platform/testing.h"

namespace {

// Fixture holding one resource folder that serves both the editor and the engine readers: three
// definitions with pictures, a world folder for saved maps and a sound folder, with the engine
// state reset before and after each test.
class dk_engine_round_trip : public dk_fixture {
protected:
    void SetUp() override {
        dk_fixture::SetUp();
        std::filesystem::create_directories(start_dir / "world");
        std::filesystem::create_directories(start_dir / "snd");
        // One folder holds the definitions and their pictures for both programs.
        write_picture("rock.png", 32, 16);
        write_picture("tree.png", 20, 20);
        write_picture("forest.png", 16, 16);
        // The transparency of 55 gives each placed rock an intensity of 255 - 55 = 200.
        write_pairs("res/rock.ovra", {{"object_file#", "rock"}, {"object_type#", "png"},
                                      {"object_source#", "rock.png"}, {"object_transparency.l", "55"},
                                      {"object_is_active.b", "1"}});
        // Tree is marked for quests, and it is placed twice, which is where the expected quest
        // total of 2 comes from.
        write_pairs("res/tree.ovra", {{"object_file#", "tree"}, {"object_type#", "png"},
                                      {"object_source#", "C:\\art\\tree.png"}, {"object_add_to_quest.b", "1"},
                                      {"object_is_active.b", "1"}});
        // Forest is a procedural base, so editor_objects drops it and the engine must never
        // receive it.
        write_pairs("res/forest.ovra", {{"object_file#", "forest"}, {"object_type#", "png"},
                                        {"object_source#", "forest.png"}, {"object_is_procedural_base.b", "1"}});
        engine_state_reset();
    }

    void TearDown() override {
        engine_state_reset();
        dk_fixture::TearDown();
    }

    // Called once per read mode, so each reader starts from reset engine state. Definitions and
    // pictures both come from res/, matching the editor's single resource folder.
    void use_engine_folders() {
        engine_state_reset();
        engine.world_folder = start + "world/";
        engine.graphic_folder = start + "res/";
        engine.definition_folder = start + "res/";
        engine.sound_folder = start + "snd/";
        engine.output_width = 640.0f;
        engine.output_height = 480.0f;
        engine.silent_error = 1;
    }

    // The map: objects on several layers, placed out of layer order, a
    // procedural base the engine must not see, scrolled and resized.
    void build_and_save(const std::string& name, bool with_base) {
        // View size, scroll and sound path are set before saving so the tests can check that the
        // engine and a reload give them back.
        dk.view_width = 800;
        dk.view_height = 450;
        dk.scroll_x = -40;
        dk.scroll_y = 12;
        dk.global_sound_path = "/home/designer/sounds/wind.ogg";
        // The layers are placed out of order (3, -1, 0, 3, 10, -5). The list is kept sorted by
        // layer, so the saved order runs from -5 to 10.
        place("rock.ovra", 84, 42, 3);
        place("tree.ovra", 190, 90, -1);
        if (with_base) place("forest.ovra", 300, 300, 0);
        // A y near the top of int32 checks that large positions survive; seen_object holds
        // positions as int64.
        place("rock.ovra", -7, 2000000000, 3);
        place("tree.ovra", 5, 6, 10);
        place("rock.ovra", 11, 12, -5);
        // dk_code_requester makes the save ask for a file name, and the path set here is the one
        // it receives.
        dialog_script_path(start + "world/" + name);
        dk_save_map(dk_code_requester);
    }

    // What both sides are compared on. The editor's width and height are its sprite's current
    // size, and the engine's come from its world object.
    struct seen_object {
        std::string definition_path;
        std::int64_t x;
        std::int64_t y;
        int layer;
        std::int32_t width;
        std::int32_t height;
        bool operator==(const seen_object& o) const {
            return definition_path == o.definition_path && x == o.x && y == o.y && layer == o.layer &&
                   width == o.width && height == o.height;
        }
    };

    // What the engine should hold: the editor's saved objects in list order.
    std::vector<seen_object> editor_objects() {
        std::vector<seen_object> all;
        for (const dk_map_object& o : dk.map_objects.items) {
            // do_not_save objects are left out of every file, and procedural bases are hidden from
            // the engine, so neither belongs in the expected list.
            if (o.do_not_save == 1 || o.procedural_base != 0) continue;
            all.push_back({start + "res/" + o.definition_file, o.x, o.y, o.layer,
                           static_cast<std::int32_t>(sprite_current_width(o.sprite)),
                           static_cast<std::int32_t>(sprite_current_height(o.sprite))});
        }
        return all;
    }

    std::vector<seen_object> engine_objects() {
        std::vector<seen_object> all;
        for (const world_object& o : engine.world_objects.items)
            all.push_back({o.definition_path, o.x, o.y, o.layer, o.width, o.height});
        return all;
    }
};

TEST_F(dk_engine_round_trip, engine_reads_the_saved_map_in_both_modes) {
    build_and_save("0.worldmap", true);
    const std::vector<seen_object> expected = editor_objects();
    // Six placements minus the procedural base leave 5. The sorted list starts at layer -5 and
    // ends at layer 10.
    ASSERT_EQ(expected.size(), 5u);
    ASSERT_EQ(expected.front().layer, -5);
    ASSERT_EQ(expected.back().layer, 10);

    struct mode_row {
        const char* name;
        void (*read)(const std::string&);
    };
    // Both readers run in turn, and SCOPED_TRACE names the mode in any failure.
    const mode_row modes[] = {{"normal", engine_read_world_map}, {"stream", engine_read_world_map_stream}};
    for (const mode_row& mode : modes) {
        SCOPED_TRACE(mode.name);
        use_engine_folders();
        mode.read("0.worldmap");
        EXPECT_TRUE(engine_objects() == expected);
        EXPECT_EQ(engine.view_width, 800.0f);
        EXPECT_EQ(engine.view_height, 450.0f);
        EXPECT_EQ(engine.scroll_x, -40.0f);
        EXPECT_EQ(engine.scroll_y, 12.0f);
        // Normal mode counts the definitions, stream mode takes the editor's count.
        EXPECT_EQ(engine.quest.total, 2);
        EXPECT_EQ(engine.error_count, 0);
    }
}

TEST_F(dk_engine_round_trip, editor_reads_its_map_back_and_saves_the_same_bytes) {
    build_and_save("0.worldmap", false);
    const std::vector<std::string> before = map_summary();
    const std::string first = read_file("world/0.worldmap");

    // Clearing the map and changing the view, scroll and sound means the load must restore each of
    // them from the file.
    dk_clear_map();
    dk.view_width = 1;
    dk.scroll_x = 0;
    dk.scroll_y = 0;
    dk.global_sound_path = "";
    dialog_script_path(start + "world/0.worldmap");
    dk_load_map(dk_code_requester);
    EXPECT_EQ(map_summary(), before);
    EXPECT_EQ(dk.view_width, 800);
    EXPECT_EQ(dk.view_height, 450);
    EXPECT_EQ(dk.scroll_x, -40);
    EXPECT_EQ(dk.scroll_y, 12);
    EXPECT_EQ(dk.global_sound_path, "/home/designer/sounds/wind.ogg");
    EXPECT_EQ(dk.quest_total, 2);

    // Saving the reloaded map under a new name and getting identical bytes shows that loading and
    // saving lose nothing.
    dialog_script_path(start + "world/1.worldmap");
    dk_save_map(dk_code_requester);
    const std::string second = read_file("world/1.worldmap");
    EXPECT_EQ(second, first);
}

}  // namespace
