// The definition lines kept for one map load: the objects of a load get
// what they would have got reading their files one by one, a file is read
// once per load, and a file changed between two loads (or after a load) is
// read anew.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine_fixture.h"
#include "platform/list.h"
#include "platform/sprite.h"
#include "platform/testing.h"
#include "world_test_files.h"

namespace {

const char* const map_name = "CACHE.worldmap";

// The definition fields of an object, one per line, so that a difference
// names the field. Position and layer come from the map; sprite numbers
// differ from load to load.
std::string describe(const world_object& o) {
    std::ostringstream t;
    t << "graphic " << o.graphic_path << " type " << o.graphic_type << " sprite " << (sprite_exists(o.sprite) != 0)
      << " size " << o.width << "x" << o.height << "\n"
      << "shadow " << o.use_shadow << " " << o.shadow_intense << " " << o.shadow_offset_x << " "
      << o.shadow_offset_y << "\n"
      << "intensity " << o.intensity << " base " << o.base_intensity << " full screen " << int(o.full_screen) << "\n"
      << "active " << int(o.is_active) << " alive " << int(o.alive) << " read " << int(o.definition_read)
      << " dynamic " << int(o.dynamic) << "\n"
      << "collision " << int(o.collision) << " touch " << int(o.touch_collision) << " move " << o.move_x << ","
      << o.move_y << "\n"
      << "name [" << o.internal_name << "] ai " << int(o.ai_kind) << " anim " << int(o.is_anim) << "\n"
      << "alternative " << o.alternative << " create " << engine_object_extras_read(o).create_new << "\n"
      << "volume " << o.sound_volume << " life " << o.life_time << " expiry " << o.expiry_time << "\n";
    return t.str();
}

std::vector<std::string> describe_world() {
    std::vector<std::string> all;
    for (const world_object& o : engine.world_objects.items) all.push_back(describe(o));
    return all;
}

std::string rewritten_path;
std::string rewritten_text;
int animation_calls = 0;

// The animation call comes in the middle of an object's reading: the test
// changes the definition file there.
void rewrite_definition() {
    ++animation_calls;
    std::ofstream(rewritten_path, std::ios::binary | std::ios::trunc) << rewritten_text;
}

class definition_cache : public engine_fixture {
protected:
    void SetUp() override {
        engine_fixture::SetUp();
        codec_register_all();
        engine.world_folder = engine.start_directory + "data/world/";
        engine.world_map_pattern = "*.worldmap";
        engine.graphic_folder = "data/gfx/";
        engine.definition_folder = "data/gfx/";
        engine.sound_folder = engine.start_directory + "data/sfx/";
        engine.output_width = 640.0f;
        engine.output_height = 480.0f;
        engine.silent_error = 1;
        std::filesystem::create_directories(start_dir / "data/world");
        std::filesystem::create_directories(start_dir / "data/gfx");
        ASSERT_TRUE(write_test_png((start_dir / "data/gfx/wall.png").string(), 32, 16, 0x808080));
        ASSERT_TRUE(write_test_png((start_dir / "data/gfx/hero.png").string(), 24, 40, 0x00FF00));
        animation_calls = 0;
    }

    void definition(const std::string& name, const std::string& text) {
        std::ofstream(start_dir / "data/gfx" / name, std::ios::binary | std::ios::trunc) << text;
    }

    // A map naming the definitions in this order, listed and loaded.
    void load_map(const std::vector<std::string>& sources) {
        std::vector<test_element> elements;
        for (std::size_t i = 0; i < sources.size(); ++i)
            elements.push_back({sources[i], std::to_string(i * 10), "0", "0"});
        write_file("data/world/" + std::string(map_name), test_editor_map(elements));
        list_remove_all(engine.world_files);
        engine_build_world_file_list();
        engine.loaded_map = "noworld";
        engine_load_world(map_name);
    }

    // The same objects read one by one outside a map load, as the bench and
    // the stream mode do.
    void load_without_map(const std::vector<std::string>& sources) {
        engine_unload_world();
        for (const std::string& source : sources) {
            list_seek_last(engine.world_objects);
            list_add_element(engine.world_objects)->definition_path = engine.definition_folder + source;
        }
        engine_load_all_definitions(loader_mode_normal);
    }
};

TEST_F(definition_cache, ALoadGivesTheRecordsOfReadingEachFileAlone) {
    // Trimmed and untrimmed keywords, stray lines, blank values, numbers
    // that wrap, CR LF and LF line ends, a keyword on the last line without
    // its value, a file of stray lines only.
    definition("full.ovra",
               "object_file#\nwall\nobject_type#\npng\nobject_transparency.l\n55\n  object_collision.b  \n1\n"
               "stray line\nobject_internal_name.s\n  #WALL  \nobject_use_ai.s\n#AI_RANDOM_MOVE\n"
               "object_alternative_gfx_ai.s\nrubble.ovra\nobject_move_x.f\n1.5\nobject_sound_volume.l\n300\n"
               "object_shadow_intense.l\n4294967397\nobject_life_time.l\n2500\nobject_create_new.s\nspark.ovra\n");
    definition("crlf.ovra",
               "object_file#\r\nhero\r\n\r\nobject_type#\r\npng\r\nobject_is_active.b\r\n\r\n"
               "object_full_screen.b\r\n257\r\nobject_use_shadow.b\r\n200\r\nobject_touch_collision.b");
    definition("stray.ovra", "nothing\nthe engine\nknows\n");
    const std::vector<std::string> sources = {"full.ovra", "crlf.ovra", "stray.ovra", "missing.ovra",
                                              "full.ovra", "crlf.ovra", "stray.ovra", "missing.ovra"};

    load_map(sources);
    const std::vector<std::string> loaded = describe_world();
    const std::int32_t load_errors = engine.error_count;

    engine.error_count = 0;
    load_without_map(sources);
    const std::vector<std::string> alone = describe_world();

    ASSERT_EQ(loaded.size(), sources.size());
    for (std::size_t i = 0; i < sources.size(); ++i) EXPECT_EQ(loaded[i], alone[i]) << sources[i] << " at " << i;
    // A file that cannot be opened is tried, and reported, for every object.
    EXPECT_EQ(load_errors, 2);
    EXPECT_EQ(engine.error_count, 2);
    // The rows are not trivially alike.
    EXPECT_NE(loaded[0], loaded[1]);
    EXPECT_NE(loaded[1], loaded[2]);
}

TEST_F(definition_cache, AFileIsReadOncePerLoadAndAnewAfterIt) {
    const std::string before = "object_file#\nwall\nobject_type#\npng\nobject_is_anim.b\n1\n"
                               "object_internal_name.s\n#ANIM\nobject_collision.b\n0\n";
    const std::string after = "object_file#\nhero\nobject_type#\npng\nobject_collision.b\n1\n";
    definition("anim.ovra", before);
    rewritten_path = (start_dir / "data/gfx/anim.ovra").string();
    rewritten_text = after;
    engine.calls.loader.load_animation = rewrite_definition;

    // The first object changes the file while it is read; the others of
    // the same load still get the lines of the load's first reading, and
    // each makes its own animation call.
    load_map({"anim.ovra", "anim.ovra", "anim.ovra"});
    ASSERT_EQ(list_count(engine.world_objects), 3);
    for (const world_object& o : engine.world_objects.items) {
        EXPECT_EQ(o.collision, 0);
        EXPECT_EQ(o.internal_name, "#ANIM");
        EXPECT_EQ(o.width, 32);
    }
    EXPECT_EQ(animation_calls, 3);

    // Outside a load (stream mode, the spawn) the file is read as it is now.
    load_without_map({"anim.ovra"});
    ASSERT_EQ(list_count(engine.world_objects), 1);
    EXPECT_EQ(engine.world_objects.items.front().collision, 1);
    EXPECT_EQ(engine.world_objects.items.front().width, 24);

    // So is it by the next load.
    definition("anim.ovra", before);
    load_map({"anim.ovra"});
    definition("anim.ovra", after);
    load_map({"anim.ovra", "anim.ovra"});
    ASSERT_EQ(list_count(engine.world_objects), 2);
    for (const world_object& o : engine.world_objects.items) {
        EXPECT_EQ(o.collision, 1);
        EXPECT_EQ(o.width, 24);
        EXPECT_EQ(o.height, 40);
    }
}

TEST_F(definition_cache, AProgramEndDuringALoadLeavesNoCacheBehind) {
    // Answering "no" to the error question ends the program in the middle
    // of a load; the next reading outside a load sees the file as it is.
    definition("wall.ovra", "object_file#\nwall\nobject_type#\npng\nobject_collision.b\n0\n");
    engine.silent_error = 0;
    dialog_script_answer(dialog_answer_no);
    EXPECT_TRUE(ends_program([&] { load_map({"wall.ovra", "missing.ovra"}); }));

    definition("wall.ovra", "object_file#\nwall\nobject_type#\npng\nobject_collision.b\n1\n");
    engine.silent_error = 1;
    load_without_map({"wall.ovra"});
    ASSERT_EQ(list_count(engine.world_objects), 1);
    EXPECT_EQ(engine.world_objects.items.front().collision, 1);
}

TEST_F(definition_cache, AResetLeavesNoCacheAndNoSwappedCallBehind) {
    // A test, or a bench, that resets the state in the middle of a load
    // starts on a state that reads every file anew and makes the real calls.
    const std::string path = (start_dir / "data/gfx/wall.ovra").string();
    definition("wall.ovra", "object_collision.b\n0\n");
    engine_definition_cache_begin();
    engine_definition_lines scratch;
    ASSERT_NE(engine_definition_read(path, scratch), nullptr);
    engine.calls.loader.load_animation = rewrite_definition;

    engine_state_reset();
    definition("wall.ovra", "object_collision.b\n1\n");
    const engine_definition_lines* lines = engine_definition_read(path, scratch);
    ASSERT_NE(lines, nullptr);
    ASSERT_EQ(lines->size(), 1u);
    EXPECT_EQ(lines->front().keyword, ovra_kw_collision);
    EXPECT_EQ(lines->front().value, "1");
    EXPECT_EQ(engine.calls.loader.load_animation, engine_load_animation);
}

}  // namespace
