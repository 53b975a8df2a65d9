// Frame drawing: the walk's draw order, shadows, light copies, hidden and
// blinking objects, the wall display, full-screen objects, the visibility
// edges, stream-mode loading, the active object list, the cleared view,
// spawns during the walk, and the scaled presentation with its bands.
// Pixels are read back headless: after a walk from the view, where it draws
// the world one pixel per world pixel; after a presentation from the back
// buffer.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine_fixture.h"
#include "platform/draw.h"
#include "platform/list.h"
#include "platform/runtime.h"
#include "platform/screen.h"
#include "platform/sprite.h"
#include "platform/testing.h"
#include "platform/window.h"
#include "world_test_files.h"

namespace {

// What the recording frame calls saw: "life A", "quest B"...
std::vector<std::string> frame_trace;

std::string current_name() {
    world_object* o = engine_current_object();
    return o ? o->internal_name : "<none>";
}
void record_stream_load(std::int64_t mode) { frame_trace.push_back("load" + std::to_string(mode) + " " + current_name()); }
void record_life_time() { frame_trace.push_back("life " + current_name()); }
void record_random_change() { frame_trace.push_back("random " + current_name()); }
void record_quest() { frame_trace.push_back("quest " + current_name()); }
void record_emitter() { frame_trace.push_back("emitter " + current_name()); }
void record_overlay() { frame_trace.push_back("overlay"); }

std::string trace_text() {
    std::string all;
    for (const std::string& s : frame_trace) all += (all.empty() ? "" : ",") + s;
    return all;
}

const std::int64_t white = 0xFFFFFF;
const std::int64_t black = 0x000000;

std::int64_t rgb(int r, int g, int b) { return color_pack_rgb(r, g, b); }

// True when each channel is within tolerance.
bool near_colour(std::int64_t got, std::int64_t want, int tolerance = 2) {
    if (got < 0) return false;
    for (int shift = 0; shift <= 16; shift += 8) {
        int a = int((got >> shift) & 0xFF), b = int((want >> shift) & 0xFF);
        if (std::abs(a - b) > tolerance) return false;
    }
    return true;
}

class frame_drawing : public engine_fixture {
protected:
    static constexpr int screen_w = 160;
    static constexpr int screen_h = 200;

    void SetUp() override {
        engine_fixture::SetUp();
        codec_register_all();
        frame_trace.clear();
        ASSERT_NE(window_create(1, 0, 0, screen_w, screen_h, "", window_style_popup), 0);
        // Flip mode 0: presenting does not wait.
        ASSERT_NE(screen_open_in_window(window_native_handle(1), 0, 0, screen_w, screen_h, 0, 0, 0, 0), 0);
        sprite_set_smoothing(0);
        // A 64 x 48 view drawn 2.5 times as large, 40 pixels from the top.
        engine.view_width = 64.0f;
        engine.view_height = 48.0f;
        engine.output_width = 160.0f;
        engine.output_height = 200.0f;
        engine.scaled_view_height = 120.0f;
        engine.scaled_view_top = 40.0f;
        screen_clear(white);
    }

    void TearDown() override {
        screen_close();
        engine_fixture::TearDown();
    }

    // Swaps every call into other modules for a recorder.
    void record_frame_calls() {
        engine.calls.frame.load_definition_stream = record_stream_load;
        engine.calls.frame.check_life_time = record_life_time;
        engine.calls.frame.random_change = record_random_change;
        engine.calls.frame.update_quest_objects = record_quest;
        engine.calls.frame.check_emitter_life = record_emitter;
        engine.calls.frame.call_debug_overlay = record_overlay;
    }

    pf_handle picture(const std::string& name, int w, int h, std::uint32_t rgb_value) {
        std::string path = (start_dir / name).string();
        EXPECT_TRUE(write_test_png(path, w, h, rgb_value));
        return sprite_load(pf_auto, path, sprite_flag_alpha | sprite_flag_mask);
    }

    // An object drawn as a plain sprite, appended to the world object list.
    world_object* add_object(const std::string& name, std::int64_t x, std::int64_t y, pf_handle sprite) {
        list_seek_last(engine.world_objects);
        world_object* o = list_add_element(engine.world_objects);
        o->internal_name = name;
        o->x = x;
        o->y = y;
        o->sprite = sprite;
        o->width = std::int32_t(sprite_current_width(sprite));
        o->height = std::int32_t(sprite_current_height(sprite));
        o->is_active = 1;
        o->alive = 1;
        o->intensity = 255;
        o->facing = facing_none;
        o->direction = facing_none;
        o->definition_read = 1;
        return o;
    }

    // A white full-screen object first in the list, as a map's backdrop:
    // what the walk draws then shows over white.
    void add_white_backdrop() {
        pf_handle backdrop = picture("white.png", 8, 8, 0xFFFFFF);
        sprite_scale_to(backdrop, 64, 48);
        add_object("BACKDROP", 0, 0, backdrop)->full_screen = 1;
    }

    std::int64_t pixel(std::int64_t x, std::int64_t y) { return screen_pixel(x, y); }
};

// --- The walk --------------------------------------------------------------

TEST_F(frame_drawing, LaterObjectsInTheListLieOnTopWhateverTheirLayer) {
    struct row {
        const char* name;
        std::int8_t first_layer;
        std::int8_t second_layer;
    } rows[] = {{"higher layer first", 1, 0}, {"lower layer first", 0, 1}, {"negative layer last", 3, -5}};
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        list_remove_all(engine.world_objects);
        screen_clear(white);
        add_object("RED", 10, 10, picture("red.png", 8, 8, 0xFF0000))->layer = r.first_layer;
        add_object("GREEN", 14, 14, picture("green.png", 8, 8, 0x00FF00))->layer = r.second_layer;

        engine_draw_world();

        EXPECT_EQ(pixel(16, 16), rgb(0, 255, 0));  // overlap: the one listed later
        EXPECT_EQ(pixel(11, 11), rgb(255, 0, 0));
        EXPECT_EQ(engine.objects_in_view, 2);
    }
}

TEST_F(frame_drawing, ShadowIsOffsetAndTintedBlackAndTheLightCopyIsNot) {
    // An 8 x 8 red object at (10,10); shadow offset (3,2), light 8 down:
    // (11,11) only the body, (19,13) only the shadow, (19,23) only the light.
    struct row {
        const char* name;
        std::int8_t use_shadow;
        std::int8_t light_on;
        std::int8_t do_not_show;
        std::int32_t shadow_intense;
        std::int64_t body, shadow, light;
    } rows[] = {
        {"shadow at full", 1, 0, 0, 255, rgb(255, 0, 0), black, white},
        {"shadow at half", 1, 0, 0, 128, rgb(255, 0, 0), rgb(127, 127, 127), white},
        {"light copy", 0, 1, 0, 255, rgb(255, 0, 0), white, rgb(255, 0, 0)},
        {"light copy at half", 0, 1, 0, 128, rgb(255, 0, 0), white, rgb(255, 127, 127)},
        {"hidden body keeps shadow and light", 1, 1, 1, 255, white, black, rgb(255, 0, 0)},
        {"no shadow, no light", 0, 0, 0, 255, rgb(255, 0, 0), white, white},
    };
    pf_handle red = picture("red.png", 8, 8, 0xFF0000);
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        list_remove_all(engine.world_objects);
        add_white_backdrop();
        world_object* o = add_object("RED", 10, 10, red);
        o->use_shadow = r.use_shadow;
        o->light_on = r.light_on;
        o->do_not_show = r.do_not_show;
        o->shadow_intense = r.shadow_intense;
        o->shadow_offset_x = 3.0f;
        o->shadow_offset_y = 2.0f;

        engine_draw_world();

        EXPECT_TRUE(near_colour(pixel(11, 11), r.body)) << std::hex << pixel(11, 11);
        EXPECT_TRUE(near_colour(pixel(19, 13), r.shadow)) << std::hex << pixel(19, 13);
        EXPECT_TRUE(near_colour(pixel(19, 23), r.light)) << std::hex << pixel(19, 23);
        EXPECT_EQ(engine.objects_in_view, 1);  // a hidden object still counts
        EXPECT_EQ(o->intensity, r.do_not_show ? 0 : 255);
    }
}

TEST_F(frame_drawing, ScreenPositionAddsTheScrollRoundedHalfToEven) {
    struct row {
        float scroll_x;
        std::int64_t left_edge;  // first column drawn
    } rows[] = {{2.5f, 12}, {3.5f, 14}, {-0.5f, 10}, {0.4f, 10}};
    pf_handle red = picture("red.png", 4, 4, 0xFF0000);
    for (const row& r : rows) {
        SCOPED_TRACE(r.scroll_x);
        list_remove_all(engine.world_objects);
        add_white_backdrop();
        add_object("RED", 10, 10, red);
        engine.scroll_x = r.scroll_x;

        engine_draw_world();

        EXPECT_EQ(pixel(r.left_edge - 1, 11), white);
        EXPECT_EQ(pixel(r.left_edge, 11), rgb(255, 0, 0));
    }
}

TEST_F(frame_drawing, BlinkingObjectTogglesEveryBlinkTimerOnTheTestClock) {
    pf_handle red = picture("red.png", 8, 8, 0xFF0000);
    add_white_backdrop();
    world_object* blinking = add_object("BLINK", 10, 10, red);
    blinking->blink_timer = 200;
    blinking->dynamic = 1;
    world_object* steady = add_object("STEADY", 30, 10, red);
    steady->dynamic = 1;

    struct row {
        std::int64_t clock_ms;
        bool visible;
        std::int8_t on_screen_x;  // normal mode keeps the flag of the last tested frame
    } rows[] = {
        {1000, false, 0},  // the first frame that walks it turns it off
        {1200, false, 0},  // not yet past the next toggle
        {1201, true, 1},
        {1401, true, 1},   // 1401 is the toggle time itself
        {1402, false, 1},
        {1500, false, 1},
        {1603, true, 1},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.clock_ms);
        clock_test_set_ms(r.clock_ms);

        engine_draw_world();

        EXPECT_EQ(pixel(12, 12), r.visible ? rgb(255, 0, 0) : white);
        EXPECT_EQ(pixel(32, 12), rgb(255, 0, 0));  // blink timer 0: never blinks
        EXPECT_EQ(engine.objects_in_view, r.visible ? 2 : 1);
        EXPECT_EQ(list_count(engine.active_objects), r.visible ? 2 : 1);
        EXPECT_EQ(blinking->on_screen_x, r.on_screen_x);
    }
}

TEST_F(frame_drawing, WallDisplayShowsWallsAtFullIntensityOrHidesThem) {
    struct row {
        std::int8_t wall_display_on;
        const char* name;
        std::int64_t colour;
        std::int32_t intensity;
    } rows[] = {
        {1, "#WALL", rgb(255, 0, 0), 255},
        {0, "#WALL", white, 0},
        {1, "#WALLS", rgb(255, 127, 127), 128},  // only "#WALL" is a wall
        {0, "#WALLS", rgb(255, 127, 127), 128},
    };
    pf_handle red = picture("red.png", 8, 8, 0xFF0000);
    for (const row& r : rows) {
        SCOPED_TRACE(std::string(r.name) + " " + std::to_string(r.wall_display_on));
        list_remove_all(engine.world_objects);
        add_white_backdrop();
        world_object* wall = add_object(r.name, 10, 10, red);
        wall->intensity = 128;
        wall->dynamic = 1;
        engine.wall_display_on = r.wall_display_on;

        engine_draw_world();

        EXPECT_TRUE(near_colour(pixel(12, 12), r.colour)) << std::hex << pixel(12, 12);
        EXPECT_EQ(wall->intensity, r.intensity);
        // Shown or not, a wall counts as in view and, dynamic, as active.
        EXPECT_EQ(engine.objects_in_view, 1);
        EXPECT_EQ(list_count(engine.active_objects), 1);
    }
}

TEST_F(frame_drawing, FullScreenObjectsCoverTheViewAndAreNeverCountedOrListed) {
    struct row {
        const char* name;
        std::int8_t stream_mode;
        std::int8_t is_active;
        std::int8_t alive;
        bool drawn;
        const char* trace;
    } rows[] = {
        {"normal, active", 0, 1, 1, true, "quest BG,emitter BG"},
        {"normal, inactive", 0, 0, 1, false, "quest BG,emitter BG"},
        {"normal, blinked off", 0, 1, 0, false, "quest BG,emitter BG"},
        {"stream, active", 1, 1, 1, true, "load0 BG,quest BG,emitter BG"},
        {"stream, inactive", 1, 0, 0, true, "load0 BG,quest BG,emitter BG"},
    };
    pf_handle blue = picture("blue.png", 16, 16, 0x0000FF);
    sprite_scale_to(blue, 64, 48);
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        list_remove_all(engine.world_objects);
        screen_clear(white);
        frame_trace.clear();
        record_frame_calls();
        world_object* bg = add_object("BG", 500, 500, blue);  // its position does not matter
        bg->full_screen = 1;
        bg->is_active = r.is_active;
        bg->alive = r.alive;
        bg->dynamic = 1;
        engine.stream_mode = r.stream_mode;

        engine_run_frame();

        EXPECT_EQ(trace_text(), r.trace);  // no life time, random change...
        EXPECT_EQ(engine.objects_in_view, 0);
        EXPECT_EQ(list_count(engine.active_objects), 0);
        // The view's corners after the presentation; the view is cleared
        // black before the walk.
        EXPECT_EQ(pixel(1, 41), r.drawn ? rgb(0, 0, 255) : black);
        EXPECT_EQ(pixel(158, 158), r.drawn ? rgb(0, 0, 255) : black);
    }
}

TEST_F(frame_drawing, VisibilityEdgesOfTheView) {
    // An 8 x 8 object in a 64 x 48 view.
    struct row {
        const char* name;
        std::int64_t x, y;
        float scroll_x;
        bool on_screen;
    } rows[] = {
        {"right edge at -1", -9, 10, 0.0f, false},
        {"right edge at 0", -8, 10, 0.0f, true},
        {"right edge at -0.5 by scroll", 0, 10, -8.5f, true},
        {"right edge at -1 by scroll", 0, 10, -9.0f, false},
        {"left edge at view_width", 64, 10, 0.0f, true},
        {"left edge at view_width + 1", 65, 10, 0.0f, false},
        {"bottom edge at -1", 10, -9, 0.0f, false},
        {"bottom edge at 0", 10, -8, 0.0f, true},
        {"top edge at view_height", 10, 48, 0.0f, true},
        {"top edge at view_height + 1", 10, 49, 0.0f, false},
    };
    pf_handle red = picture("red.png", 8, 8, 0xFF0000);
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        list_remove_all(engine.world_objects);
        screen_clear(white);
        world_object* o = add_object("RED", r.x, r.y, red);
        o->dynamic = 1;
        engine.scroll_x = r.scroll_x;

        engine_draw_world();

        EXPECT_EQ(o->on_screen_x, r.on_screen ? 1 : 0);
        EXPECT_EQ(o->on_screen_y, r.on_screen ? 1 : 0);
        EXPECT_EQ(engine.objects_in_view, r.on_screen ? 1 : 0);
        EXPECT_EQ(list_count(engine.active_objects), r.on_screen ? 1 : 0);
    }

    // At the right edge the object is drawn beyond the view, which holds
    // the view's pixels only.
    list_remove_all(engine.world_objects);
    engine.scroll_x = 0.0f;
    add_object("RED", 64, 10, red);
    engine_draw_world();
    EXPECT_EQ(pixel(63, 12), black);
    EXPECT_EQ(pixel(66, 12), -1);
    engine_present_frame();
    EXPECT_EQ(pixel(159, 40 + 12 * 5 / 2), black);  // the view's last column, world x 63
}

TEST_F(frame_drawing, InactiveObjectsKeepTheirOnScreenFlagsOnlyInNormalMode) {
    struct row {
        std::int8_t stream_mode;
        std::int8_t flags_after;
    } rows[] = {{0, 1}, {1, 0}};
    pf_handle red = picture("red.png", 8, 8, 0xFF0000);
    for (const row& r : rows) {
        SCOPED_TRACE(int(r.stream_mode));
        list_remove_all(engine.world_objects);
        world_object* o = add_object("RED", 10, 10, red);
        o->is_active = 0;
        o->on_screen_x = 1;
        o->on_screen_y = 1;
        engine.stream_mode = r.stream_mode;

        engine_run_frame();

        EXPECT_EQ(o->on_screen_x, r.flags_after);
        EXPECT_EQ(o->on_screen_y, r.flags_after);
    }
}

TEST_F(frame_drawing, ActiveListHoldsTheOnScreenDynamicObjectsOfThisFrameInListOrder) {
    pf_handle red = picture("red.png", 8, 8, 0xFF0000);
    world_object* a = add_object("A", 10, 10, red);
    a->dynamic = 1;
    add_object("STATIC", 20, 10, red);
    add_object("FAR", 500, 10, red)->dynamic = 1;
    world_object* b = add_object("B", 30, 10, red);
    b->dynamic = 1;
    world_object* hidden = add_object("HIDDEN", 40, 10, red);
    hidden->dynamic = 1;
    hidden->is_active = 0;

    for (int frame = 0; frame < 2; ++frame) {  // rebuilt, not added to
        engine_draw_world();
        std::vector<world_object*> listed;
        for (const active_object& entry : engine.active_objects.items) listed.push_back(entry.object_pointer);
        EXPECT_EQ(listed, (std::vector<world_object*>{a, b}));
        EXPECT_EQ(engine.objects_in_view, 3);
    }
}

TEST_F(frame_drawing, StepsRunInOrderAndQuestAndEmitterStepsForEveryObject) {
    record_frame_calls();
    pf_handle red = picture("red.png", 8, 8, 0xFF0000);
    add_object("ON", 10, 10, red);
    add_object("OFF", 500, 10, red);
    add_object("INACTIVE", 10, 10, red)->is_active = 0;

    struct row {
        std::int8_t stream_mode;
        const char* trace;
    } rows[] = {
        {0, "life ON,random ON,quest ON,emitter ON,quest OFF,emitter OFF,quest INACTIVE,emitter INACTIVE"},
        {1, "load0 ON,life ON,random ON,quest ON,emitter ON,quest OFF,emitter OFF,quest INACTIVE,emitter INACTIVE"},
    };
    for (const row& r : rows) {
        frame_trace.clear();
        engine.stream_mode = r.stream_mode;
        engine_run_frame();
        EXPECT_EQ(trace_text(), r.trace);
    }
}

// --- Spawns during the walk ------------------------------------------------

// A's life time has run out: the real kill handling deactivates it and
// spawns its alternative, "copy.ovra" (a green 8 x 8 picture), at A's place.
// B and C are the records the old hand-over to the copy skipped.
TEST_F(frame_drawing, ASpawnLeavesEveryOtherRecordWalkedOnceAndTheCopyComesNextFrame) {
    engine.graphic_folder = "gfx/";
    engine.definition_folder = "gfx/";
    std::filesystem::create_directories(start_dir / "gfx");
    ASSERT_TRUE(write_test_png((start_dir / "gfx/green.png").string(), 8, 8, 0x00FF00));
    const std::vector<std::string> copy_definition = {"object_file#", "green", "object_type#", "png",
                                                      "object_transparency.l", "0", "object_is_active.b", "1",
                                                      "object_internal_name.s", "COPY"};
    pf_handle red = picture("red.png", 8, 8, 0xFF0000);

    struct row {
        const char* name;
        std::int8_t stream_mode;
        std::int8_t layer_a, layer_b, layer_c;
        const char* copy_layer;  // the copy's own layer, or "" for A's
        const char* order_after;  // the list after the frame
    } rows[] = {
        {"copy on A's layer", 0, 0, 0, 1, "", "A,B,COPY,C"},
        {"copy on a lower layer", 0, 0, 0, 1, "-1", "COPY,A,B,C"},
        {"list not in layer order", 0, 2, 0, 1, "", "B,C,A,COPY"},
        {"stream mode", 1, 0, 0, 1, "", "A,B,COPY,C"},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        std::vector<std::string> definition = copy_definition;
        if (*r.copy_layer) {
            // In a spawn the life-time line gives the copy its auto layer.
            definition.insert(definition.end(), {"object_auto_layer.b", r.copy_layer, "object_life_time.l", "0"});
        }
        write_file("gfx/copy.ovra", definition);
        list_remove_all(engine.world_objects);
        engine.stream_mode = r.stream_mode;
        clock_test_set_ms(1000);
        world_object* a = add_object("A", 10, 10, red);
        a->layer = r.layer_a;
        a->life_time = 1;
        a->expiry_time = 500;
        a->change_on_collision = 1;
        a->removable = 1;
        a->alternative = "copy.ovra";
        a->definition_path = "gfx/a.ovra";
        const std::int8_t layers[] = {r.layer_b, r.layer_c};
        const char* names[] = {"B", "C"};
        for (int i = 0; i < 2; ++i) add_object(names[i], 25 + 15 * i, 10, red)->layer = layers[i];
        for (world_object& o : engine.world_objects.items) {
            o.dynamic = 1;
            o.definition_loaded = 1;
        }
        frame_trace.clear();
        engine.calls.frame.update_quest_objects = record_quest;
        auto walk = [&r] { r.stream_mode == 1 ? engine_draw_world_stream() : engine_draw_world(); };

        walk();

        // Every record once, in the order the walk started with; A, though
        // killed, is still drawn in this frame, and the copy is not yet.
        EXPECT_EQ(trace_text(), "quest A,quest B,quest C");
        EXPECT_EQ(a->is_active, 0);
        EXPECT_EQ(pixel(12, 12), rgb(255, 0, 0));
        EXPECT_EQ(pixel(27, 12), rgb(255, 0, 0));
        EXPECT_EQ(pixel(42, 12), rgb(255, 0, 0));
        EXPECT_EQ(engine.objects_in_view, 3);
        EXPECT_EQ(list_count(engine.active_objects), 3);
        std::string order, walk_in_order;
        for (const world_object& o : engine.world_objects.items) {
            order += (order.empty() ? "" : ",") + o.internal_name;
            walk_in_order += (walk_in_order.empty() ? "quest " : ",quest ") + o.internal_name;
        }
        EXPECT_EQ(order, r.order_after);  // sorted by layer once the walk was done

        frame_trace.clear();
        walk();

        EXPECT_EQ(trace_text(), walk_in_order);  // the next frame walks the copy too
        EXPECT_EQ(pixel(12, 12), rgb(0, 255, 0));  // the copy, at A's place
        EXPECT_EQ(pixel(27, 12), rgb(255, 0, 0));
        EXPECT_EQ(pixel(42, 12), rgb(255, 0, 0));
        EXPECT_EQ(engine.objects_in_view, 3);  // B, C and the copy
    }
}

// A step that adds a record right after the walked one (where the list
// adds when it is current) and leaves it current, as a spawn leaves its copy.
void add_copy_after_a() {
    frame_trace.push_back("life " + current_name());
    if (current_name() != "A") return;
    const pf_handle sprite = engine_current_object()->sprite;
    world_object* copy = list_add_element(engine.world_objects);
    copy->internal_name = "COPY";
    copy->x = 40;
    copy->y = 10;
    copy->sprite = sprite;
    copy->width = 8;
    copy->height = 8;
    copy->is_active = 1;
    copy->alive = 1;
    copy->intensity = 255;
}

TEST_F(frame_drawing, ACopyAddedNextToItsSpawnerWaitsForTheNextFrame) {
    record_frame_calls();
    engine.calls.frame.check_life_time = add_copy_after_a;
    pf_handle red = picture("red.png", 8, 8, 0xFF0000);
    add_object("A", 10, 10, red);
    add_object("B", 25, 10, red);

    engine_draw_world();

    EXPECT_EQ(trace_text(), "life A,random A,quest A,emitter A,life B,random B,quest B,emitter B");
    EXPECT_EQ(pixel(12, 12), rgb(255, 0, 0));
    EXPECT_EQ(pixel(27, 12), rgb(255, 0, 0));
    EXPECT_EQ(pixel(42, 12), black);
    EXPECT_EQ(engine.objects_in_view, 2);

    frame_trace.clear();
    engine.calls.frame.check_life_time = record_life_time;
    engine_draw_world();

    EXPECT_EQ(trace_text(),
              "life A,random A,quest A,emitter A,life COPY,random COPY,quest COPY,emitter COPY,"
              "life B,random B,quest B,emitter B");
    EXPECT_EQ(pixel(42, 12), rgb(255, 0, 0));
    EXPECT_EQ(engine.objects_in_view, 3);
}

// --- Stream mode -----------------------------------------------------------

class stream_frame : public frame_drawing {
protected:
    void SetUp() override {
        frame_drawing::SetUp();
        engine.stream_mode = 1;
        engine.graphic_folder = "gfx/";
        engine.definition_folder = "gfx/";
        std::filesystem::create_directories(start_dir / "gfx");
        ASSERT_TRUE(write_test_png((start_dir / "gfx/block.png").string(), 8, 8, 0xFF0000));
        write_file("gfx/block.ovra", {"object_file#", "block", "object_type#", "png", "object_transparency.l", "0",
                                      "object_is_active.b", "1", "object_internal_name.s", "#BLOCK"});
    }

    // A record as the stream-mode map reader leaves it.
    world_object* add_map_record(std::int64_t x, std::int64_t y, std::int32_t w, std::int32_t h) {
        list_seek_last(engine.world_objects);
        world_object* o = list_add_element(engine.world_objects);
        o->x = x;
        o->y = y;
        o->definition_path = engine.definition_folder + "block.ovra";
        o->is_active = 1;
        o->alive = 1;
        o->width = w;
        o->height = h;
        o->definition_loaded = 0;
        return o;
    }
};

TEST_F(stream_frame, DefinitionIsReadWhenTheObjectFirstComesIntoView) {
    struct row {
        const char* name;
        std::int64_t x;
        std::int32_t map_width;  // size from the map record until read
        bool read;
        std::int64_t at_12_12;   // read and drawn in the same frame
    } rows[] = {
        {"in view", 10, 1, true, rgb(255, 0, 0)},
        {"far away", 3000, 1, false, black},
        {"left of the view, wide record", -10, 16, true, black},
        {"left of the view, narrow record", -10, 1, false, black},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        list_remove_all(engine.world_objects);
        engine.streamed_object_count = 0;
        screen_clear(white);
        world_object* o = add_map_record(r.x, 10, r.map_width, 1);

        engine_draw_world_stream();

        EXPECT_EQ(o->definition_loaded, r.read ? 1 : 0);
        EXPECT_EQ(o->sprite != 0, r.read);
        EXPECT_EQ(o->width, r.read ? 8 : r.map_width);
        EXPECT_EQ(engine.streamed_object_count, r.read ? 1 : 0);
        EXPECT_EQ(engine.objects_in_view, r.read ? 1 : 0);
        EXPECT_EQ(pixel(12, 12), r.at_12_12);
    }
}

TEST_F(stream_frame, ScrollingAFarObjectIntoViewReadsItOnce) {
    world_object* near = add_map_record(10, 10, 1, 1);
    world_object* far = add_map_record(3000, 10, 1, 1);

    engine_draw_world_stream();
    pf_handle near_sprite = near->sprite;
    EXPECT_EQ(far->definition_read, 0);

    engine.scroll_x = -2990.0f;
    screen_clear(white);
    engine_draw_world_stream();
    EXPECT_EQ(far->definition_loaded, 1);
    EXPECT_EQ(pixel(12, 12), rgb(255, 0, 0));  // far, now at screen x 10
    EXPECT_EQ(engine.streamed_object_count, 2);

    engine.scroll_x = 0.0f;
    engine_draw_world_stream();
    EXPECT_EQ(near->sprite, near_sprite);  // not read again
    EXPECT_EQ(engine.streamed_object_count, 2);
}

// --- Presentation ----------------------------------------------------------

// A map without a background: what the last frame showed must not come
// back under the next one. A 16 x 16 square moving 2 world pixels a frame
// stays one square (40 x 40 on the output) after 10 frames. The view is
// shown from the output's top, where the view's own pixels lay in the
// buffer the world was once drawn over.
TEST_F(frame_drawing, AMovingObjectOverNoBackgroundShowsOneSquare) {
    pf_handle red = picture("red16.png", 16, 16, 0xFF0000);
    engine.scaled_view_top = 0.0f;
    for (std::int8_t stream_mode : {0, 1}) {
        SCOPED_TRACE(int(stream_mode));
        list_remove_all(engine.world_objects);
        engine.stream_mode = stream_mode;
        screen_clear(white);
        world_object* square = add_object("SQUARE", 4, 4, red);
        for (int frame = 0; frame < 10; ++frame) {
            square->x = 4 + 2 * frame;
            engine_run_frame();
        }

        std::vector<std::uint8_t> rgba;
        std::int64_t w = 0, h = 0;
        ASSERT_TRUE(screen_read_pixels(rgba, w, h));
        std::int64_t count = 0, left = w, right = -1, top = h, bottom = -1;
        for (std::int64_t y = 0; y < h; ++y) {
            for (std::int64_t x = 0; x < w; ++x) {
                const std::uint8_t* p = &rgba[std::size_t((y * w + x) * 4)];
                if (p[0] < 128 || p[1] > 64 || p[2] > 64) continue;
                ++count;
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
        // World (22, 4) to (37, 19) at 2.5 output pixels each.
        EXPECT_EQ(left, 55);
        EXPECT_EQ(right, 94);
        EXPECT_EQ(top, 10);
        EXPECT_EQ(bottom, 49);
        EXPECT_EQ(count, 40 * 40);
        EXPECT_EQ(pixel(52, 30), black);  // where the square was a frame before
        EXPECT_EQ(pixel(20, 30), black);  // where it started
    }
}

// The debug overlay is drawn over the presented frame, at output size: none
// of it may come back inside the view of later frames. Rows from 46 down
// hold only the overlay's fixed lines, drawn alone here as the reference.
TEST_F(frame_drawing, OverlayTextIsNotDrawnIntoTheView) {
    engine.debug_overlay_on = 1;
    screen_clear(black);
    engine_call_debug_overlay();
    std::vector<std::uint8_t> overlay;
    std::int64_t w = 0, h = 0;
    ASSERT_TRUE(screen_read_pixels(overlay, w, h));

    for (int frame = 0; frame < 5; ++frame) engine_run_frame();

    std::vector<std::uint8_t> shown;
    ASSERT_TRUE(screen_read_pixels(shown, w, h));
    int text_pixels = 0, stray_pixels = 0;
    for (std::int64_t y = 46; y < 160; ++y) {
        for (std::int64_t x = 0; x < w; ++x) {
            const std::size_t i = std::size_t((y * w + x) * 4);
            const bool text = overlay[i] != 0 || overlay[i + 1] != 0 || overlay[i + 2] != 0;
            const bool lit = shown[i] != 0 || shown[i + 1] != 0 || shown[i + 2] != 0;
            if (text) ++text_pixels;
            else if (lit) ++stray_pixels;
        }
    }
    EXPECT_GT(text_pixels, 0);  // the overlay's own lines are there
    EXPECT_EQ(stray_pixels, 0);  // and nothing else but the cleared view
}

TEST_F(frame_drawing, PresentationScalesTheViewIntoTheOutputBetweenBands) {
    struct row {
        std::int8_t overlay;
        std::int64_t band;
        const char* trace;
    } rows[] = {{0, black, ""}, {1, rgb(0, 100, 0), "overlay"}};
    pf_handle red = picture("red.png", 8, 8, 0xFF0000);
    pf_handle green = picture("green.png", 8, 8, 0x00FF00);
    for (const row& r : rows) {
        SCOPED_TRACE(int(r.overlay));
        list_remove_all(engine.world_objects);
        engine.calls.frame.call_debug_overlay = record_overlay;
        frame_trace.clear();
        screen_clear(white);
        add_object("RED", 0, 0, red);
        add_object("GREEN", 60, 44, green);  // its lower right part lies outside the view
        engine.debug_overlay_on = r.overlay;

        engine_run_frame();

        // Rows 0..39 and 160..199 are bands; world pixel (x, y) shows at
        // (2.5 x, 40 + 2.5 y).
        EXPECT_EQ(pixel(80, 0), r.band);
        EXPECT_EQ(pixel(80, 39), r.band);
        EXPECT_EQ(pixel(80, 160), r.band);
        EXPECT_EQ(pixel(80, 199), r.band);
        EXPECT_EQ(pixel(0, 40), rgb(255, 0, 0));
        EXPECT_EQ(pixel(19, 59), rgb(255, 0, 0));
        EXPECT_EQ(pixel(20, 60), black);  // the cleared view
        EXPECT_EQ(pixel(150, 150), rgb(0, 255, 0));  // world (60, 44)
        EXPECT_EQ(pixel(159, 159), rgb(0, 255, 0));  // world (63, 47)
        EXPECT_EQ(trace_text(), r.trace);
    }
}

TEST_F(frame_drawing, CaptureOfAnImpossibleViewWaitsARefreshOrIsClamped) {
    struct row {
        const char* name;
        float view_w, view_h;
        std::int64_t waited_ms;
        const char* trace;
    } rows[] = {
        {"no view", 0.0f, 48.0f, engine_unpresented_frame_wait_ms, ""},
        {"negative view", -3.0f, -3.0f, engine_unpresented_frame_wait_ms, ""},
        {"view as large as the buffer", 160.0f, 200.0f, 0, "overlay"},
        {"view larger than the buffer", 400.0f, 300.0f, 0, "overlay"},
    };
    pf_handle red = picture("red.png", 8, 8, 0xFF0000);
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        list_remove_all(engine.world_objects);
        engine.calls.frame.call_debug_overlay = record_overlay;
        frame_trace.clear();
        screen_clear(white);
        add_object("RED", 100, 100, red);
        engine.view_width = r.view_w;
        engine.view_height = r.view_h;
        engine.debug_overlay_on = 1;
        std::int64_t before = clock_ms_elapsed();

        engine_run_frame();

        EXPECT_EQ(clock_ms_elapsed() - before, r.waited_ms);
        EXPECT_EQ(trace_text(), r.trace);
        EXPECT_EQ(pixel(0, 0), rgb(0, 100, 0));  // cleared in either case
    }

    // The larger view keeps its scale (160 / 400 across, 120 / 300 down):
    // the part the buffer held fills 64 x 80 pixels, the rest is band.
    EXPECT_EQ(pixel(41, 40 + 41), rgb(255, 0, 0));  // world (102, 102)
    EXPECT_EQ(pixel(63, 100), black);
    EXPECT_EQ(pixel(64, 100), rgb(0, 100, 0));
    EXPECT_EQ(pixel(30, 119), black);
    EXPECT_EQ(pixel(30, 120), rgb(0, 100, 0));
}

}  // namespace
