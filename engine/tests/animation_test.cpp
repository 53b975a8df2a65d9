// Animation frames: loading the five frame folders of an internal name,
// the turns of LEFT, RIGHT and DOWN frames, the frame rate, the choice of
// table by facing and direction, the frame shadows, and animated objects
// in the frame walk and the definition loader.
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine_fixture.h"
#include "platform/draw.h"
#include "platform/image.h"
#include "platform/list.h"
#include "platform/runtime.h"
#include "platform/screen.h"
#include "platform/sprite.h"
#include "platform/testing.h"
#include "platform/window.h"
#include "world_test_files.h"

namespace {

// Background colour: SetUp and each row clear to it, so a pixel still white means nothing was
// drawn there.
const std::int64_t white = 0xFFFFFF;

// Packs expected colours the same way screen_pixel reports them, so they can be compared with
// EXPECT_EQ.
std::int64_t rgb(int r, int g, int b) { return color_pack_rgb(r, g, b); }

// Table order of the frame folders: LEFT, RIGHT, UP, DOWN, DEFAULT.
const char* const folders[] = {"LEFT", "RIGHT", "UP", "DOWN", "DEFAULT"};
// Indices into folders and into table_of, in the same order; t_default is the DEFAULT folder and
// the none table.
enum { t_left, t_right, t_up, t_down, t_default };

// Every frame of the choice tests has a colour of its own.
std::uint32_t frame_rgb(int table, int frame) { return std::uint32_t((50 * (table + 1)) << 16 | (frame * 200) << 8); }
// The same colour frame_rgb writes, in the packed form the screen returns: red rises 50 per table,
// green is 200 for frame 1, so DOWN frame 1 is rgb(200, 200, 0). Only frames 0 and 1 are compared,
// and for those all ten colours differ.
std::int64_t frame_colour(int table, int frame) { return rgb(50 * (table + 1), frame * 200, 0); }

// Left half red, right half blue.
bool write_halves_png(const std::string& path, int size) {
    pf_picture p;
    p.width = p.height = size;
    p.rgba.resize(std::size_t(size) * size * 4);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Row-major offset: for size 8, pixel (x=2, y=1) starts at byte (8 + 2) * 4 = 40.
            std::uint8_t* px = &p.rgba[(std::size_t(y) * size + x) * 4];
            // For size 8, columns 0 to 3 are red and columns 4 to 7 are blue.
            px[0] = x < size / 2 ? 255 : 0;
            px[1] = 0;
            px[2] = x < size / 2 ? 0 : 255;
            px[3] = 255;
        }
    // Returns whether encoding succeeded; callers assert it.
    return picture_encode_png(path, p);
}

// Fixture with a 96 x 64 popup window and screen, frame files under start_dir/data/anim, and
// helpers that add an animated object and read back its five frame tables and current frames.
class animation : public engine_fixture {
protected:
    void SetUp() override {
        engine_fixture::SetUp();
        // Codecs must be registered before any frame PNG is loaded.
        codec_register_all();
        // Window and screen must both open or no drawing check means anything, hence ASSERT rather
        // than EXPECT.
        ASSERT_NE(window_create(1, 0, 0, 96, 64, "", window_style_popup), 0);
        ASSERT_NE(screen_open_in_window(window_native_handle(1), 0, 0, 96, 64, 0, 0, 0, 0), 0);
        // Smoothing is set off; the tests compare exact frame colours at single pixels.
        sprite_set_smoothing(0);
        // Relative to start_dir, and the same path folder_of builds, so the files written there
        // are the ones loaded.
        engine.animation_path = "data/anim/";
        engine.view_width = 96.0f;
        engine.view_height = 64.0f;
        screen_clear(white);
    }

    void TearDown() override {
        screen_close();
        engine_fixture::TearDown();
    }

    std::filesystem::path folder_of(const std::string& name, int table) {
        // table must be one of t_left to t_default, since it indexes folders.
        return start_dir / "data/anim" / name / folders[table];
    }

    // Frames with these numbers in one folder of the internal name.
    void write_frames(const std::string& name, int table, const std::vector<int>& numbers) {
        std::filesystem::create_directories(folder_of(name, table));
        // Each number becomes "<n>.png", an 8 x 8 frame in frame_rgb(table, n); leaving a number
        // out makes a gap such as {0, 1, 3}.
        for (int i : numbers)
            ASSERT_TRUE(write_test_png((folder_of(name, table) / (std::to_string(i) + ".png")).string(), 8, 8,
                                       frame_rgb(table, i)));
    }

    // Numbers 0 to count - 1; first(0) is empty.
    static std::vector<int> first(int count) {
        std::vector<int> numbers;
        for (int i = 0; i < count; ++i) numbers.push_back(i);
        return numbers;
    }

    // An animated object at (10,10), current in the world object list.
    world_object* add_animated(const std::string& name) {
        list_seek_last(engine.world_objects);
        world_object* o = list_add_element(engine.world_objects);
        o->internal_name = name;
        o->graphic_type = "png";
        o->is_anim = 1;
        // The 8 x 8 object covers pixels 10 to 17 on both axes, so the probes at (11,11) and
        // (13,13) fall on it; with a shadow offset of (3,2) the shadow covers x 13 to 20, so
        // (19,13) lies under the shadow only.
        o->x = 10;
        o->y = 10;
        o->width = 8;
        o->height = 8;
        o->intensity = 255;
        o->is_active = 1;
        o->alive = 1;
        return o;
    }

    // Same order as folders; the DEFAULT frames live in the none table.
    static pf_handle* table_of(world_object& o, int table) {
        world_object_frames& f = engine_object_frames(o);
        pf_handle* tables[] = {f.left, f.right, f.up, f.down, f.none};
        return tables[table];
    }

    // Five digits in LEFT RIGHT UP DOWN DEFAULT order; with frames 0 and 1 each digit is one
    // character, so "01000" means only RIGHT is at frame 1.
    static std::string currents(const world_object& o) {
        return std::to_string(o.current_frame_left) + std::to_string(o.current_frame_right) +
               std::to_string(o.current_frame_up) + std::to_string(o.current_frame_down) +
               std::to_string(o.current_frame_default);
    }
};

// --- Loading ---------------------------------------------------------------

TEST_F(animation, LoadingStopsAtTheFirstMissingFrameAndSetsTheFrameRate) {
    // The expected rates fit 1000 ms divided by the frame count of the largest table, with integer
    // division: 2 frames give 500, 3 give 333, 8 give 125.
    struct row {
        const char* name;
        std::map<int, std::vector<int>> frames;  // table -> frame numbers present
        // Ends 0 when DEFAULT lacks frame 0 or a folder is missing, yet the other frames still
        // load and the rate is still set.
        std::int8_t is_anim;
        // With 40 files the LEFT table holds 31 frames, last index 30, and the rate is 1000 / 31 =
        // 32.
        std::int8_t last_left;
        int loaded_left;                         // non-zero entries of the LEFT table
        std::int32_t frame_delay;
    } rows[] = {
        {"frames 0, 1 and 3", {{t_left, {0, 1, 3}}, {t_right, {0}}, {t_up, {0}}, {t_down, {0}}, {t_default, {0}}},
         1, 1, 2, 500},
        {"40 frames", {{t_left, first(40)}, {t_right, {0}}, {t_up, {0}}, {t_down, {0}}, {t_default, {0}}},
         1, 30, 31, 32},
        {"largest table 8", {{t_left, {0}}, {t_right, first(8)}, {t_up, first(3)}, {t_down, {0}}, {t_default, {0}}},
         1, 0, 1, 125},
        {"largest table 3", {{t_left, first(3)}, {t_right, {0}}, {t_up, {0}}, {t_down, {0}}, {t_default, first(2)}},
         1, 2, 3, 333},
        {"DEFAULT without frame 0",
         {{t_left, first(2)}, {t_right, first(2)}, {t_up, first(2)}, {t_down, first(2)}, {t_default, {1, 2}}},
         0, 1, 2, 500},
        {"no UP folder", {{t_left, first(4)}, {t_right, {0}}, {t_down, {0}}, {t_default, {0}}}, 0, 3, 4, 250},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        // Removes the previous row's files so only this row's frames exist.
        std::filesystem::remove_all(start_dir / "data/anim");
        for (const auto& [table, numbers] : r.frames) write_frames("#HERO", table, numbers);
        list_remove_all(engine.world_objects);
        world_object* o = add_animated("#HERO");
        // Facing, direction and current frames start non-default, so the checks show that loading
        // resets them to none and 0.
        o->facing = facing_left;
        o->direction = facing_up;
        o->current_frame_left = 5;
        o->current_frame_default = 3;
        // With a fixed clock next_frame_time must become 5000 plus the delay, e.g. 5500 for the
        // first row.
        clock_test_set_ms(5000);

        engine_load_animation();

        EXPECT_EQ(o->is_anim, r.is_anim);
        EXPECT_EQ(o->last_frame_left, r.last_left);
        int loaded = 0;
        // Counts filled slots over the whole table; the next loop shows they are the first
        // loaded_left slots.
        for (int i = 0; i < engine_frame_slots; ++i) loaded += engine_object_frames(*o).left[i] != 0 ? 1 : 0;
        EXPECT_EQ(loaded, r.loaded_left);
        for (int i = 0; i < r.loaded_left; ++i) EXPECT_NE(engine_object_frames(*o).left[i], 0) << i;
        EXPECT_EQ(o->frame_delay, r.frame_delay);
        EXPECT_EQ(o->next_frame_time, 5000 + r.frame_delay);
        EXPECT_EQ(currents(*o), "00000");
        EXPECT_EQ(o->facing, facing_none);
        EXPECT_EQ(o->direction, facing_none);
    }
}

// With no frame folders at all the object becomes a plain one, and neither a rate nor a next frame
// time is set.
TEST_F(animation, NoFramesMeansNoFrameRateAndAPlainObject) {
    world_object* o = add_animated("#NOBODY");
    engine_load_animation();
    EXPECT_EQ(o->is_anim, 0);
    EXPECT_EQ(o->frame_delay, 0);
    EXPECT_EQ(o->next_frame_time, 0);
}

// A full-screen object keeps is_anim 1 and has its facing reset, but no table gets a frame and no
// rate is set.
TEST_F(animation, FullScreenObjectGetsNoFrames) {
    for (int t = t_left; t <= t_default; ++t) write_frames("#BACK", t, {0, 1});
    world_object* o = add_animated("#BACK");
    o->full_screen = 1;
    o->facing = facing_up;

    engine_load_animation();

    for (int t = t_left; t <= t_default; ++t)
        for (int i = 0; i < engine_frame_slots; ++i) EXPECT_EQ(table_of(*o, t)[i], 0);
    EXPECT_EQ(o->is_anim, 1);
    EXPECT_EQ(o->facing, facing_none);
    EXPECT_EQ(o->frame_delay, 0);
}

TEST_F(animation, LeftRightAndDownFramesAreTurnedAtLoad) {
    // Each frame is red on its left half; drawn facing its table, the red
    // half shows on the side the turn brought it to.
    for (int t = t_left; t <= t_default; ++t) {
        std::filesystem::create_directories(folder_of("#TURN", t));
        // Every table gets a single half-red frame 0.png, so each step in a table shows frame 0
        // again.
        ASSERT_TRUE(write_halves_png((folder_of("#TURN", t) / "0.png").string(), 8));
    }
    world_object* o = add_animated("#TURN");
    engine_load_animation();
    ASSERT_EQ(o->is_anim, 1);

    // Unturned, red covers x 10 to 13 and blue x 14 to 17; the rows expect LEFT, turned 270, to
    // put red at the bottom and RIGHT, turned 90, to put it at the top.
    struct row {
        int table;
        std::int32_t facing;
        double angle;
        std::int64_t red_x, red_y, blue_x, blue_y;  // centres of the two halves on screen
    } rows[] = {
        {t_left, facing_left, 270.0, 13, 16, 13, 11},   // red at the bottom
        {t_right, facing_right, 90.0, 13, 11, 13, 16},  // red at the top
        {t_up, facing_up, 0.0, 11, 13, 16, 13},         // as drawn
        {t_down, facing_down, 180.0, 16, 13, 11, 13},   // red on the right
        {t_default, facing_none, 0.0, 11, 13, 16, 13},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(folders[r.table]);
        // The turn is stored on the loaded frame itself and read back from its sprite.
        EXPECT_DOUBLE_EQ(sprite_angle(table_of(*o, r.table)[0]), r.angle);
        screen_clear(white);
        o->facing = r.facing;
        // Facing and direction are both the table under test, so that table is chosen whether or
        // not a step is due.
        o->direction = r.facing;
        o->next_frame_time = 0;
        // A next_frame_time of 0 behind a clock of 1000 makes a step due.
        clock_test_set_ms(1000);

        engine_draw_animated_object();

        EXPECT_EQ(screen_pixel(r.red_x, r.red_y), rgb(255, 0, 0));
        EXPECT_EQ(screen_pixel(r.blue_x, r.blue_y), rgb(0, 0, 255));
    }
}

// --- Drawing ---------------------------------------------------------------

TEST_F(animation, TableIsChosenByFacingWhenStepsAreDueAndByDirectionOtherwise) {
    // Two frames per table make the delay 1000 / 2 = 500, asserted below.
    for (int t = t_left; t <= t_default; ++t) write_frames("#HERO", t, {0, 1});
    // Clock offsets from next_frame_time, which every row sets to 2000.
    enum { before = -1, at = 0, after = 1 };
    struct row {
        const char* name;
        std::int32_t facing, direction;
        int clock;                    // against next_frame_time
        std::int8_t previous_advance; // left by the call before
        std::int8_t start_frame;      // current frame of every table
        std::int64_t shown;
        const char* currents_after;   // LEFT RIGHT UP DOWN DEFAULT
    } rows[] = {
        {"walking left steps LEFT", facing_left, facing_left, after, 0, 0, frame_colour(t_left, 1), "10000"},
        {"walking right steps RIGHT", facing_right, facing_right, after, 0, 0, frame_colour(t_right, 1), "01000"},
        {"walking up steps UP", facing_up, facing_up, after, 0, 0, frame_colour(t_up, 1), "00100"},
        {"walking down steps DOWN", facing_down, facing_down, after, 0, 0, frame_colour(t_down, 1), "00010"},
        {"last frame wraps to 0", facing_left, facing_left, after, 0, 1, frame_colour(t_left, 0), "01111"},
        {"idle steps DEFAULT", facing_none, facing_none, after, 0, 0, frame_colour(t_default, 1), "00001"},
        {"standing after walking left", facing_none, facing_left, after, 0, 1, frame_colour(t_left, 0), "01111"},
        {"standing after walking down", facing_none, facing_down, after, 0, 1, frame_colour(t_down, 0), "11101"},
        {"not due: by direction, no step", facing_left, facing_left, before, 1, 0, frame_colour(t_left, 0), "00000"},
        {"not due: facing does not count", facing_right, facing_up, before, 1, 1, frame_colour(t_up, 1), "11111"},
        {"not due, idle", facing_none, facing_none, before, 1, 0, frame_colour(t_default, 0), "00000"},
        {"at the time, the last call stepped", facing_left, facing_left, at, 1, 0, frame_colour(t_left, 1), "10000"},
        {"at the time, the last call did not", facing_left, facing_left, at, 0, 0, frame_colour(t_left, 0), "00000"},
        {"unknown facing draws nothing", 7, facing_none, after, 0, 0, white, "00000"},
        {"unknown direction, not due", facing_left, 9, before, 0, 0, white, "00000"},
    };
    // By the rows: when a step is due, facing picks the table, then direction if facing is none,
    // then DEFAULT if both are none. Only that table's frame advances, wrapping from 1 to 0. When
    // not due, direction alone picks the table and nothing advances.
    world_object* o = add_animated("#HERO");
    engine_load_animation();
    ASSERT_EQ(o->frame_delay, 500);
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        screen_clear(white);
        o->facing = r.facing;
        o->direction = r.direction;
        o->current_frame_left = o->current_frame_right = o->current_frame_up = o->current_frame_down =
            o->current_frame_default = r.start_frame;
        o->next_frame_time = 2000;
        clock_test_set_ms(2000 + r.clock);
        // At exactly 2000 a step happens only when the previous call left frame_advance non-zero,
        // and next_frame_time then stays 2000.
        engine.frame_advance = r.previous_advance;

        engine_draw_animated_object();

        // (13,13) lies on the 8 x 8 frame at (10,10).
        EXPECT_EQ(screen_pixel(13, 13), r.shown);
        EXPECT_EQ(currents(*o), r.currents_after);
        // A due step reschedules from the clock: 2001 + 500 = 2501, even in the row with an
        // unknown facing that drew nothing.
        EXPECT_EQ(o->next_frame_time, r.clock == after ? 2001 + 500 : 2000);
    }
}

TEST_F(animation, FrameShadowIsDrawnUnderTheFrameAndTwiceForAStandingObject) {
    for (int t = t_left; t <= t_default; ++t) write_frames("#HERO", t, {0});
    world_object* o = add_animated("#HERO");
    engine_load_animation();
    o->use_shadow = 1;
    // Intensity 128 darkens white to about 127 in one pass; the standing row's second pass halves
    // it again to about 63.
    o->shadow_intense = 128;
    o->shadow_offset_x = 3.0f;
    o->shadow_offset_y = 2.0f;

    struct row {
        const char* name;
        std::int32_t facing, direction;
        std::int64_t shadow;  // at (19,13), under the shadow only
    } rows[] = {
        {"walking", facing_left, facing_left, rgb(127, 127, 127)},
        {"standing: drawn twice", facing_none, facing_none, rgb(63, 63, 63)},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        screen_clear(white);
        o->facing = r.facing;
        o->direction = r.direction;
        engine_draw_animated_object();
        std::int64_t got = screen_pixel(19, 13);
        // Only the low two colour bytes are compared, each within 2.
        EXPECT_NEAR(got & 0xFF, r.shadow & 0xFF, 2);
        EXPECT_NEAR((got >> 8) & 0xFF, (r.shadow >> 8) & 0xFF, 2);
        // The body shows the LEFT frame while walking left and the DEFAULT frame while standing.
        EXPECT_EQ(screen_pixel(11, 11), r.facing == facing_left ? frame_colour(t_left, 0) : frame_colour(t_default, 0));
    }
}

TEST_F(animation, WalkDrawsAnimatedObjectsFromTheirFramesWithoutTheSpriteShadow) {
    for (int t = t_left; t <= t_default; ++t) write_frames("#HERO", t, {0});
    world_object* o = add_animated("#HERO");
    engine_load_animation();
    std::string plain = (start_dir / "plain.png").string();
    ASSERT_TRUE(write_test_png(plain, 8, 8, 0x0000FF));
    // Plain blue sprite, the one drawn when is_anim is 0.
    o->sprite = sprite_load(pf_auto, plain, sprite_flag_alpha | sprite_flag_mask);
    // Full intensity makes the shadow black, so one pass or two both read black at (19,13).
    o->shadow_intense = 255;
    o->shadow_offset_x = 3.0f;
    o->shadow_offset_y = 2.0f;
    o->use_shadow = 1;

    struct row {
        std::int8_t is_anim;
        std::int64_t body;
    } rows[] = {{1, frame_colour(t_default, 0)}, {0, rgb(0, 0, 255)}};
    for (const row& r : rows) {
        SCOPED_TRACE(int(r.is_anim));
        screen_clear(white);
        // The same object is toggled; loading left its facing none, so the animated body is
        // DEFAULT frame 0.
        o->is_anim = r.is_anim;
        engine_draw_world();
        EXPECT_EQ(screen_pixel(11, 11), r.body);
        EXPECT_EQ(screen_pixel(19, 13), rgb(0, 0, 0));  // one shadow or the other
    }
}

TEST_F(animation, DefinitionLoaderLoadsFramesAtTheInternalNameOfAnAnimatedObject) {
    for (int t = t_left; t <= t_default; ++t) write_frames("#HERO", t, {0, 1, 2});
    // Folder of the picture named by object_file#; hero.png is created in it below.
    engine.graphic_folder = "gfx/";
    ASSERT_TRUE(std::filesystem::create_directories(start_dir / "gfx"));
    ASSERT_TRUE(write_test_png((start_dir / "gfx/hero.png").string(), 8, 8, 0x0000FF));
    struct row {
        const char* name;
        // Key and value lines in pairs, written out as the definition file.
        std::vector<std::string> lines;
        // Frames load only when object_is_anim.b comes before object_internal_name.s; in the other
        // order is_anim still ends 1, but no frames and no rate are set.
        bool frames;
    } rows[] = {
        {"animated before the name",
         {"object_file#", "hero", "object_type#", "png", "object_is_anim.b", "1", "object_internal_name.s", "#HERO"},
         true},
        {"name before animated",
         {"object_file#", "hero", "object_type#", "png", "object_internal_name.s", "#HERO", "object_is_anim.b", "1"},
         false},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        write_file("gfx/hero.ovra", r.lines);
        list_remove_all(engine.world_objects);
        // A fresh object with only its definition path; the loader reads the rest from the file.
        world_object* o = list_add_element(engine.world_objects);
        o->definition_path = "gfx/hero.ovra";

        engine_load_all_definitions(loader_mode_normal);

        EXPECT_EQ(o->is_anim, 1);
        EXPECT_EQ(engine_object_frames(*o).none[0] != 0, r.frames);
        // Three frames per table: last index 2 and delay 1000 / 3 = 333.
        EXPECT_EQ(o->last_frame_down, r.frames ? 2 : 0);
        EXPECT_EQ(o->frame_delay, r.frames ? 333 : 0);
    }
}

}  // namespace
