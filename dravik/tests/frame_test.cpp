// The frame, read back from the screen's pixels and the main window's
// title: layer order, blend factors, intensities, shadows, full-screen
// objects, the shown layer, the selected source and the delete pointer at
// the mouse, the layer-id texts, the engine-area outline and the status line.
#include <cstdlib>
#include <string>
#include <vector>

#include "dk_window_fixture.h"
#include "platform/draw.h"
#include "platform/testing.h"

namespace {

// Follows the map name in the expected status line; the caption carries this text, with its three
// leading spaces, directly after the map's file name.
const std::string rights = "   DRAVIK WORLD EDITOR (C) ITS AUTHORS";

// Expected channels on the 0 to 255 scale; expect_near accepts each channel within 2 of these.
struct colour {
    int r, g, b;
};

// Every test starts with the windows open at the default 400 x 300 main size, the pictures below
// written into the resource folder, and the mouse off the client area.
class dk_frame : public dk_window_fixture {
protected:
    void SetUp() override {
        dk_window_fixture::SetUp();
        open_windows();
        write_solid("red.png", 20, 20, 200, 0, 0);
        write_solid("green.png", 20, 20, 0, 200, 0);
        write_solid("white.png", 100, 100, 255, 255, 255);
        write_solid("blue.png", 5, 5, 0, 0, 200);
        write_solid("wide.png", 65, 4, 0, 0, 200);
        write_solid("pointer.png", 6, 6, 200, 0, 200);
        write_solid("mix_low.png", 20, 20, 200, 100, 0);
        write_solid("mix_high.png", 20, 20, 0, 100, 200);
        // Called last so the first frame has no mouse position: the cursor reads -1, which the
        // start row of the status-line test expects.
        mouse_outside();
    }

    // Seeks the last element before adding, so each new object comes after those already added;
    // the list-order test depends on this. A failed load is only reported with the picture's name,
    // and the object is still added. Intensity starts at 255, which draws the picture fully.
    dk_map_object* add(const std::string& picture, std::int32_t x, std::int32_t y, std::int8_t layer) {
        list_seek_last(dk.map_objects);
        dk_map_object* o = list_add_element(dk.map_objects);
        o->definition_file = picture;
        o->sprite = sprite_load(pf_auto, start + "res/" + picture, sprite_flag_alpha);
        EXPECT_NE(o->sprite, 0) << picture;
        o->x = x;
        o->y = y;
        o->layer = layer;
        o->intensity = 255;
        return o;
    }

    // Loads the picture as the selected source, which the frame draws centred on the mouse.
    void select(const std::string& picture) {
        dk.selected.sprite = sprite_load(pf_auto, start + "res/" + picture, sprite_flag_alpha);
        ASSERT_NE(dk.selected.sprite, 0);
    }

    // events() empties the queue so the injected move takes effect; the asserts check that the
    // cursor reads back as the same client pixel.
    void mouse_at(std::int64_t x, std::int64_t y) {
        input_inject_mouse_move(dk.main_window, x, y);
        events();
        ASSERT_EQ(window_cursor_x(dk.main_window), x);
        ASSERT_EQ(window_cursor_y(dk.main_window), y);
    }

    // y = -2 lies above the client area on the menu bar, so the window reports no cursor (-1).
    void mouse_outside() {
        input_inject_mouse_move(dk.main_window, 10, -2);  // on the menu bar
        events();
        ASSERT_EQ(window_cursor_x(dk.main_window), -1);
    }

    // Unlike rgb_at, this reads red from the low byte of screen_pixel. The tolerance of 2 per
    // channel absorbs rounding in blending; a negative pixel means the read failed.
    static void expect_near(std::int64_t x, std::int64_t y, colour want) {
        const std::int64_t got = screen_pixel(x, y);
        ASSERT_GE(got, 0);
        // For example, got = 0x0000C8 gives r = 200, g = 0, b = 0: plain red.
        const int r = int(got & 0xFF), g = int((got >> 8) & 0xFF), b = int((got >> 16) & 0xFF);
        EXPECT_TRUE(std::abs(r - want.r) <= 2 && std::abs(g - want.g) <= 2 && std::abs(b - want.b) <= 2)
            << "at (" << x << ", " << y << "): " << r << "," << g << "," << b << " wanted " << want.r << ","
            << want.g << "," << want.b;
    }
};

const colour black = {0, 0, 0};
const colour red = {200, 0, 0};
const colour green = {0, 200, 0};
const colour white = {255, 255, 255};
const colour blue = {0, 0, 200};

// Each row draws two 20 x 20 pictures at (10, 10). Row one lists red on layer 3 before green on
// layer -5: the sort puts green first and red is drawn over it. (15, 15) lies inside both
// pictures; (5, 5) lies outside both and stays black.
TEST_F(dk_frame, objects_are_drawn_in_ascending_layer_order_keeping_list_order) {
    struct item {
        std::string picture;
        std::int8_t layer;
    };
    struct row {
        std::string name;
        std::vector<item> items;  // all at (10, 10), in list order
        colour on_top;
        std::vector<std::string> sorted;
    };
    const std::vector<row> rows = {
        {"a lower layer first though listed later", {{"red.png", 3}, {"green.png", -5}}, red,
         {"green.png", "red.png"}},
        {"one layer keeps the list order", {{"red.png", 0}, {"green.png", 0}}, green, {"red.png", "green.png"}},
        {"layer -5 before layer 0", {{"green.png", 0}, {"red.png", -5}}, green, {"red.png", "green.png"}},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        dk_clear_map();
        for (const item& i : r.items) add(i.picture, 10, 10, i.layer);
        dk_draw_frame();
        expect_near(15, 15, r.on_top);
        expect_near(5, 5, black);
        std::vector<std::string> order;
        for (const dk_map_object& o : dk.map_objects.items) order.push_back(o.definition_file);
        EXPECT_EQ(order, r.sorted) << "the sort stays for saving";
        // The list keeps the sorted order afterwards, and its current position ends on the last
        // object.
        EXPECT_EQ(list_current(dk.map_objects), &dk.map_objects.items.back()) << "the walk ends on the last object";
    }
}

// The object's blend selects the destination factor and the source factor stays alpha. For blend
// 1: (0,100,200)*1 + (200,100,0)*1 = (200,200,200). For blend 2 (source colour), green is 100 +
// 100*100/255 ≈ 139.
TEST_F(dk_frame, blend_constants_are_the_destination_factor) {
    // mix_high (0, 100, 200) over mix_low (200, 100, 0), source factor alpha.
    struct row {
        // 0 and the unknown -1 give the same result as 7, inverse source alpha.
        std::int32_t blend;
        int intensity;
        colour result;
    };
    // At intensity 128 the high picture is weighted about one half: (0,100,200)/2 + (200,100,0)/2
    // ≈ (100,100,100). At intensity 0 only mix_low shows.
    const row rows[] = {
        {0, 255, {0, 100, 200}},      // "BlendZero" and no key: plain alpha blending
        {-1, 255, {0, 100, 200}},     // unknown name
        {1, 255, {200, 200, 200}},    // one
        {2, 255, {0, 139, 200}},      // source colour
        {3, 255, {200, 161, 200}},    // inverse source colour
        {4, 255, {157, 139, 200}},    // destination colour
        {6, 255, {200, 200, 200}},    // source alpha
        {7, 255, {0, 100, 200}},      // inverse source alpha
        {8, 255, {200, 200, 200}},    // destination alpha: the buffer's alpha is one
        {0, 128, {100, 100, 100}},    // half the intensity
        {0, 0, {200, 100, 0}},        // invisible
    };
    for (const row& r : rows) {
        SCOPED_TRACE("blend " + std::to_string(r.blend) + " intensity " + std::to_string(r.intensity));
        dk_clear_map();
        add("mix_low.png", 10, 10, 0);
        dk_map_object* high = add("mix_high.png", 10, 10, 1);
        high->blend = r.blend;
        high->intensity = r.intensity;
        dk_draw_frame();
        expect_near(15, 15, r.result);
    }
}

// The green object is drawn last, and its blend also applies to the selected blue source at the
// mouse. With blend 1, blue adds onto green: (0,200,200).
TEST_F(dk_frame, the_last_objects_factors_stay_for_the_selected_source) {
    const struct {
        std::int32_t blend;
        colour at_mouse;
    } rows[] = {{0, blue}, {1, {0, 200, 200}}};
    select("blue.png");
    mouse_at(50, 50);
    for (const auto& r : rows) {
        SCOPED_TRACE(r.blend);
        dk_clear_map();
        // Layer -1 sorts it before the green object, so green's factors are the last ones set
        // before the source is drawn.
        add("white.png", 200, 200, -1);  // out of the way, drawn first
        add("green.png", 40, 40, 0)->blend = r.blend;
        dk_draw_frame();
        expect_near(50, 50, r.at_mouse);
    }
}

// Red covers (20, 20) to (39, 39), and its shadow covers (36, 36) to (55, 55). A half-intensity
// shadow over white gives about 127 per channel.
TEST_F(dk_frame, shadows_fall_sixteen_pixels_down_and_right) {
    struct row {
        std::string name;
        std::int8_t use_shadow;
        std::int32_t shadow_intense;
        std::int8_t show_layer;
        colour in_shadow;
    };
    const std::vector<row> rows = {
        {"a full shadow", 1, 255, dk_show_all_layers, black},
        {"half a shadow", 1, 128, dk_show_all_layers, {127, 127, 127}},
        {"shadow intensity 0 is invisible", 1, 0, dk_show_all_layers, white},
        {"use_shadow 2 is none", 2, 255, dk_show_all_layers, white},
        {"no shadows when one layer is shown", 1, 255, 1, white},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        dk_clear_map();
        dk.show_layer = r.show_layer;
        add("white.png", 0, 0, 1);
        dk_map_object* o = add("red.png", 20, 20, 1);
        o->use_shadow = r.use_shadow;
        o->shadow_intense = r.shadow_intense;
        dk_draw_frame();
        expect_near(30, 30, red);
        // The shadow covers (36, 36) to (55, 55), under the red object.
        for (auto p : std::vector<std::pair<int, int>>{{45, 45}, {55, 55}, {55, 36}, {41, 55}})
            expect_near(p.first, p.second, r.in_shadow);
        // Each of these points lies one pixel outside the shadow's edge: right, above, below and
        // left.
        for (auto p : std::vector<std::pair<int, int>>{{56, 55}, {55, 35}, {55, 56}, {35, 50}})
            expect_near(p.first, p.second, white);
    }
}

// With scroll (30, 40), an object at (10, 10) lands at (40, 50). A full-screen object stays at
// (10, 10) only while all layers are shown.
TEST_F(dk_frame, the_scroll_offset_moves_every_object_but_full_screen_ones_on_all_layers) {
    struct row {
        std::string name;
        std::int8_t full_screen;
        std::int8_t show_layer;
        std::int64_t x, y;  // where the picture lands
    };
    const std::vector<row> rows = {
        {"an object scrolls", 0, dk_show_all_layers, 40, 50},
        {"a full-screen object stays", 1, dk_show_all_layers, 10, 10},
        {"a full-screen object on the shown layer scrolls", 1, 3, 40, 50},
        {"an object on the shown layer scrolls", 0, 3, 40, 50},
    };
    // Set once for all rows; each row only changes the object and the shown layer.
    dk.scroll_x = 30;
    dk.scroll_y = 40;
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        dk_clear_map();
        dk.show_layer = r.show_layer;
        dk_map_object* o = add("red.png", 10, 10, 3);
        o->full_screen = r.full_screen;
        o->use_shadow = 1;
        o->shadow_intense = 255;
        dk_draw_frame();
        expect_near(r.x, r.y, red);
        expect_near(r.x + 19, r.y + 19, red);
        // The shadow falls down and right, so the pixel left of the picture must stay black.
        expect_near(r.x - 1, r.y, black);
    }
}

// The two objects are added once and shared by every row. Showing layer 5 matches neither object,
// so both spots stay black.
TEST_F(dk_frame, only_the_shown_layer_is_drawn) {
    const struct {
        std::int8_t show_layer;
        colour at_layer_0, at_layer_3;
    } rows[] = {{dk_show_all_layers, red, green}, {3, black, green}, {0, red, black}, {5, black, black}};
    add("red.png", 10, 10, 0);
    add("green.png", 50, 10, 3);
    for (const auto& r : rows) {
        SCOPED_TRACE(int(r.show_layer));
        dk.show_layer = r.show_layer;
        dk_draw_frame();
        expect_near(15, 15, r.at_layer_0);
        expect_near(55, 15, r.at_layer_3);
    }
}

// The mouse stays at (100, 50). The 5 x 5 source spans x and y from mouse - 2: (98, 48) to (102,
// 52). The 65 x 4 source spans 100 - 32 = 68 to 132 across and 48 to 51 down. The 6 x 6 pointer
// spans (100, 50) to (105, 55).
TEST_F(dk_frame, the_selected_source_is_centred_and_the_pointer_hangs_at_the_mouse) {
    struct row {
        std::string name;
        std::string selected;       // "" none
        bool pointer;
        std::vector<std::pair<std::int64_t, std::int64_t>> covered, free;
    };
    const std::vector<row> rows = {
        {"nothing selected", "", false, {}, {{100, 50}, {98, 48}}},
        {"5 x 5 from mouse - 2", "blue.png", false, {{98, 48}, {102, 52}}, {{97, 48}, {98, 47}, {103, 52}}},
        {"65 wide from mouse x - 32", "wide.png", false, {{68, 48}, {132, 51}}, {{67, 48}, {133, 48}}},
        {"the pointer's top-left at the mouse", "", true, {{100, 50}, {105, 55}}, {{99, 50}, {106, 55}}},
    };
    mouse_at(100, 50);
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        // Each row starts without a selected source, so only that row's picture can be drawn.
        if (sprite_exists(dk.selected.sprite)) sprite_free(dk.selected.sprite);
        dk.selected.sprite = 0;
        if (!r.selected.empty()) select(r.selected);
        // Only the pointer row sets a delete pointer, so the other rows draw none.
        dk.delete_pointer = 0;
        if (r.pointer) {
            dk.delete_pointer_file = start + "res/pointer.png";
            dk_load_delete_pointer();
        }
        dk_draw_frame();
        const colour drawn = r.pointer ? colour{200, 0, 200} : blue;
        for (const auto& p : r.covered) expect_near(p.first, p.second, drawn);
        for (const auto& p : r.free) expect_near(p.first, p.second, black);
    }
}

TEST_F(dk_frame, layer_id_texts_show_the_auto_layer_of_every_object) {
    // A white object at (20, 20); the text goes on the window's client
    // area, which the screen covers from (1, 1): its box starts at (19, 19)
    // of the screen.
    struct row {
        std::string name;
        std::int8_t show_layer_id;
        std::int8_t show_layer;
        std::int8_t auto_layer;
        bool box_shown;
        colour right_of_short_text;  // past the width of "-3"
    };
    // One pixel column to the right of the box that "-3" needs, starting from screen x 19.
    const std::int64_t past = 19 + draw_text_width("-3") + 2;
    const std::vector<row> rows = {
        {"off", 0, dk_show_all_layers, -3, false, white},
        {"on", 1, dk_show_all_layers, -3, true, white},
        {"a wider number", 1, dk_show_all_layers, 100, true, black},
        {"also for objects not drawn", 1, 5, -3, true, black},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        dk_clear_map();
        dk.show_layer_id = r.show_layer_id;
        dk.show_layer = r.show_layer;
        add("white.png", 20, 20, 0)->auto_layer = r.auto_layer;
        dk_draw_frame();
        int black_pixels = 0, white_pixels = 0;
        // The scan covers the inside of the text box. An exactly black pixel can only come from
        // the box, because the white object fills the rest.
        for (std::int64_t y = 20; y < 19 + draw_text_height("-3"); ++y) {
            for (std::int64_t x = 20; x < 19 + draw_text_width("-3"); ++x) {
                black_pixels += screen_pixel(x, y) == 0;
                white_pixels += screen_pixel(x, y) == 0xFFFFFF;
            }
        }
        // With the layer shown as 5 the object is not drawn, yet the box still appears.
        EXPECT_EQ(black_pixels > 0, r.box_shown) << "the opaque text box";
        EXPECT_GT(white_pixels, 0) << "white text, or the white object";
        // The text 100 is wider than "-3", so its box reaches past and the pixel there is black.
        // Otherwise the white object shows through.
        expect_near(past, 20, r.right_of_short_text);  // the box's second row holds no glyph
    }
}

// The view is 100 x 50. Its outline runs along rows 0 and 49 and columns 0 and 99 of the screen,
// while the inside and the pixels just beyond stay black.
TEST_F(dk_frame, the_engine_area_outline_marks_the_view) {
    dk.view_width = 100;
    dk.view_height = 50;
    // It lies to the right of the outline and covers none of the pixels checked.
    add("white.png", 200, 0, 0);
    const struct {
        std::int8_t show;
        colour edge;
    } rows[] = {{0, black}, {1, {200, 200, 200}}};
    for (const auto& r : rows) {
        SCOPED_TRACE(int(r.show));
        dk.show_engine_area = r.show;
        dk_draw_frame();
        // Drawn at (1, 1) of the client area: (0, 0) of the screen.
        for (auto p : std::vector<std::pair<int, int>>{{0, 0}, {99, 0}, {0, 49}, {99, 49}, {50, 0}, {0, 25}})
            expect_near(p.first, p.second, r.edge);
        expect_near(50, 25, black);
        expect_near(100, 25, black);
        expect_near(50, 50, black);
    }
}

// The blue template fills (100, 100). The red object on layer -5 is still drawn over the template.
TEST_F(dk_frame, the_template_lies_behind_the_objects) {
    write_solid("template.png", 300, 200, 0, 0, 200);
    dk_load_map_template(start + "res/template.png");
    add("red.png", 10, 10, -5);
    dk_draw_frame();
    expect_near(15, 15, red);
    expect_near(100, 100, blue);
}

// The status line replaces the caption only when a frame is drawn. In the second row, MOUSEX 91
// and MOUSEY 30 are the mouse at (101, 50) less the scroll (10, 20). MAP OBJECT ID 2 matches the
// two objects added, and the map shows only its file name.
TEST_F(dk_frame, the_title_is_the_status_line) {
    struct row {
        std::string name;
        bool mouse_inside;
        std::string caption;
    };
    const std::vector<row> rows = {
        {"the start state, the mouse outside", false,
         "MAP OBJECT ID: 0 MOUSEX: -1  MOUSEY: -1 WORKLAYER: 0  SHOWLAYER: -127  CHACHE ID: 0  CACHE USED: 0   "
         "FOVW: 1280  FOVH: 720 QUESTS: 0   MAP:   " + rights + "   NO AUTO LAYER"},
        {"a scrolled map with objects", true,
         "MAP OBJECT ID: 2 MOUSEX: 91  MOUSEY: 30 WORKLAYER: -1  SHOWLAYER: 3  CHACHE ID: 4  CACHE USED: 6   "
         "FOVW: 800  FOVH: 450 QUESTS: 2   MAP:   a.worldmap" + rights + "   ******AUTO LAYER*****"},
    };
    // Before any frame is drawn, the caption is still the one the window opened with.
    EXPECT_EQ(window_caption(dk.main_window), "DRAVIK MAIN WINDOW") << "until the first frame";
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        if (r.mouse_inside) {
            mouse_at(101, 50);
            add("red.png", 0, 0, 0);
            add("red.png", 0, 0, 3);
            dk.scroll_x = 10;
            dk.scroll_y = 20;
            dk.work_layer = -1;
            dk.show_layer = 3;
            dk.cache_slot = 4;
            dk.cache_top = 6;
            dk.view_width = 800;
            dk.view_height = 450;
            dk.quest_total = 2;
            dk.map_path = start + "maps/a.worldmap";
            dk.auto_layer_label = "******AUTO LAYER*****";
        }
        dk_draw_frame();
        EXPECT_EQ(window_caption(dk.main_window), r.caption);
    }
}

TEST_F(dk_frame, the_delete_pointer_must_load) {
    struct row {
        std::string file;
        bool ends;
    };
    // The empty name loads the start folder itself, which must fail like the missing file.
    const std::vector<row> rows = {{"res/pointer.png", false}, {"res/none.png", true}, {"", true}};
    for (const row& r : rows) {
        SCOPED_TRACE(r.file);
        // Restarts the dialog script so that calls() holds only this row's dialogs.
        dialog_script_end();
        dialog_script_begin();
        dk.delete_pointer_file = start + r.file;
        // A failed load shows one error box with the full path and then ends the program. A
        // successful load shows no dialog and gives a 6-pixel-wide sprite.
        EXPECT_EQ(ends_program([] { dk_load_delete_pointer(); }), r.ends);
        if (r.ends) {
            EXPECT_EQ(call_summary(), (std::vector<std::string>{"ERROR:|CAN NOT LOAD: " + start + r.file + "|0"}));
        } else {
            EXPECT_TRUE(calls().empty());
            EXPECT_TRUE(sprite_exists(dk.delete_pointer));
            EXPECT_EQ(sprite_current_width(dk.delete_pointer), 6);
        }
    }
}

}  // namespace
