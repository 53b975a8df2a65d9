// Placing the selected source at the mouse of the main window, deleting
// under the delete pointer, clearing the map and swapping the axes.
#include <algorithm>
#include <string>
#include <vector>

#include "dk_fixture.h"
#include "platform/event.h"
#include "platform/input.h"
#include "platform/menu.h"
#include "platform/testing.h"
#include "platform/text.h"
#include "platform/window.h"

namespace {

// Selects sources through the same scan, read, sort and select calls a gadget click makes, moves
// the injected mouse over the main window and checks what dk_place_object,
// dk_delete_objects_under_pointer, dk_clear_map and dk_swap_map_axes leave in dk.map_objects, the
// undo slot and the cache folder. A placed object sits at the mouse minus half the picture size
// minus the scroll offset; a deletion hits work-layer objects whose drawn rectangle overlaps the
// delete pointer's rectangle at the mouse. A placement of a plain source writes a cache file and
// advances dk.cache_slot; area placements, deletions, swaps and clears leave both alone.
class dk_placing : public dk_fixture {
protected:
    // The pattern lets the scans in select find the written .ovra definitions.
    void SetUp() override {
        dk_fixture::SetUp();
        dk.resource_pattern = "*.ovra";
        dk.main_window = window_create(pf_auto, 0, 0, 640, 480, "DRAVIK MAIN WINDOW",
                                       window_style_caption | window_style_sysmenu);
        ASSERT_NE(dk.main_window, 0);
        // The menu bar lies outside the client area, as in the editor.
        ASSERT_NE(menu_bar_create(pf_auto, window_native_handle(dk.main_window)), 0);
        menu_add_title("FILE");
    }

    // Client-area pixels of the main window; a negative position puts the
    // mouse on the menu bar, outside the client area, where window_cursor_*
    // give -1.
    void mouse_at(std::int64_t x, std::int64_t y) {
        // Either coordinate negative sends the mouse to 10, -2 and expects -1 for both, so a row
        // can only ask for -1, -1 outside the client area.
        if (x < 0 || y < 0) {
            input_inject_mouse_move(dk.main_window, 10, -2);
            x = y = -1;
        } else {
            input_inject_mouse_move(dk.main_window, x, y);
        }
        ASSERT_EQ(window_cursor_x(dk.main_window), x);
        ASSERT_EQ(window_cursor_y(dk.main_window), y);
    }

    // A click on the source gadget of this definition.
    void select(const std::string& definition) {
        // Rescanning on each call picks up definitions written since the last selection; a fatal
        // FAIL here ends only the helper.
        dk_scan_resource_folder();
        dk_read_source_definitions();
        dk_sort_source_list();
        for (dk_source_entry& entry : dk.sources.items) {
            if (entry.definition_file != definition) continue;
            list_make_current(dk.sources, &entry);
            dk_select_source_for_spawn();
            return;
        }
        FAIL() << definition << " is not in the source list";
    }

    void load_delete_pointer(int width, int height) {
        write_picture("del.png", width, height);
        dk.delete_pointer = sprite_load(pf_auto, start + "res/del.png");
        ASSERT_TRUE(sprite_exists(dk.delete_pointer));
    }
};

// Inputs first, then the expected object: position, layer, intensity and the drawn size of its
// sprite.
struct place_row {
    std::string name;
    int width, height;  // of the picture
    dk_test_pairs pairs;
    std::int64_t mouse_x, mouse_y;  // negative: outside the client area
    std::int32_t scroll_x, scroll_y;
    std::int8_t work_layer;
    std::int8_t auto_layer_on;
    std::int32_t x, y;
    std::int8_t layer;
    std::int32_t intensity;
    std::int64_t drawn_width, drawn_height;
};

// Worked rows: 32 x 16 at mouse 100, 50 gives 100 - 16 = 84 and 50 - 8 = 42, and transparency 55
// gives intensity 255 - 55 = 200; 5 x 7 at 10, 10 gives 10 - 2 = 8 and 10 - 3 = 7; scroll -100, 20
// gives 84 + 100 = 184 and 42 - 20 = 22; the outside mouse gives -1 - 16 = -17 and -1 - 8 = -9.
// The auto layer replaces the work layer only when auto_layer_on is set, and a full-screen object
// ignores mouse and scroll.
TEST_F(dk_placing, places_the_selected_picture_centred_under_the_mouse) {
    const std::vector<place_row> rows = {
        {"centred", 32, 16, {{"object_transparency.l", "55"}}, 100, 50, 0, 0, 3, 0, 84, 42, 3, 200, 32, 16},
        // No transparency key: intensity 0, invisible, as the definition says.
        {"odd sizes halve toward zero", 5, 7, {}, 10, 10, 0, 0, 0, 0, 8, 7, 0, 0, 5, 7},
        {"scroll offset", 32, 16, {{"object_transparency.l", "0"}}, 100, 50, -100, 20, 0, 0, 184, 22, 0, 255, 32, 16},
        {"mouse outside counts as -1", 32, 16, {}, -30, -30, 0, 0, 0, 0, -17, -9, 0, 0, 32, 16},
        {"auto layer on", 8, 8, {{"object_auto_layer.b", "7"}}, 20, 20, 0, 0, 3, 1, 16, 16, 7, 0, 8, 8},
        {"auto layer off", 8, 8, {{"object_auto_layer.b", "7"}}, 20, 20, 0, 0, 3, 0, 16, 16, 3, 0, 8, 8},
        {"negative work layer", 8, 8, {}, 20, 20, 0, 0, -5, 0, 16, 16, -5, 0, 8, 8},
        {"full screen: the view size at the origin", 32, 16, {{"object_full_screen.b", "1"}}, 100, 50, 5, 5, 2, 0,
         0, 0, 2, 0, 1280, 720},
    };
    int n = 0;
    for (const place_row& row : rows) {
        SCOPED_TRACE(row.name);
        // Each row gets its own definition and picture name, so a selection never reuses an
        // earlier row's source.
        const std::string definition = "o" + std::to_string(n) + ".ovra";
        write_definition(definition, "o" + std::to_string(n) + ".png", row.width, row.height, row.pairs);
        ++n;
        dk_clear_map();
        dk.scroll_x = row.scroll_x;
        dk.scroll_y = row.scroll_y;
        dk.work_layer = row.work_layer;
        dk.auto_layer_on = row.auto_layer_on;
        select(definition);
        mouse_at(row.mouse_x, row.mouse_y);
        // The slot before placing names the cache file the placement writes; cache_slot then
        // advances by one.
        const std::int32_t slot = dk.cache_slot;

        dk_place_object(dk_code_place);

        ASSERT_EQ(list_count(dk.map_objects), 1);
        const dk_map_object& o = dk.map_objects.items.front();
        EXPECT_EQ(o.definition_file, definition);
        EXPECT_EQ(o.x, row.x);
        EXPECT_EQ(o.y, row.y);
        EXPECT_EQ(o.layer, row.layer);
        EXPECT_EQ(o.intensity, row.intensity);
        EXPECT_EQ(sprite_current_width(o.sprite), row.drawn_width);
        EXPECT_EQ(sprite_current_height(o.sprite), row.drawn_height);
        EXPECT_EQ(dk.work_layer, row.work_layer);  // auto layer leaves it alone
        // The undo step: the cache file of the slot, holding the object.
        EXPECT_EQ(dk.cache_slot, slot + 1);
        const std::vector<std::string> cache = dk_crlf_lines(read_file("cache/" + std::to_string(slot) + ".cache"));
        const std::vector<std::string> record = {"OBJECTSOURCE:", definition,          "OBJECT_X:",
                                                 text_from_int(row.x), "OBJECT_Y:",    text_from_int(row.y),
                                                 "OBJECTLAYER:", text_from_int(row.layer)};
        // The four key and value pairs must appear as one contiguous run somewhere in the file.
        EXPECT_NE(std::search(cache.begin(), cache.end(), record.begin(), record.end()), cache.end());
    }
}

// The placed object has its own sprite beside the selected one and copies the definition's fields:
// transparency 100 becomes intensity 155, the blend name becomes 1, and procedural_done and
// do_not_save start at 0.
TEST_F(dk_placing, the_object_copies_the_selected_source_with_a_picture_of_its_own) {
    write_definition("base.ovra", "base.png", 16, 16,
                     {{"object_transparency.l", "100"},
                      {"object_auto_layer.b", "4"},
                      {"object_alpha_blend.l", "#GX_Sprite_BlendOne"},
                      {"object_is_procedural_base.b", "1"},
                      {"object_procedural_seed.l", "3"},
                      {"object_procedural_max_objects.l", "5"},
                      {"object_procedural_source_name.s", "#TREE"},
                      {"object_procedural_x_offset.f", "12.5"},
                      {"object_procedural_y_offset.f", "-3"},
                      {"object_use_shadow.b", "1"},
                      {"object_shadow_intense.l", "80"},
                      {"object_add_to_quest.b", "1"}});
    select("base.ovra");
    mouse_at(50, 50);
    dk_place_object(dk_code_place);

    ASSERT_EQ(list_count(dk.map_objects), 1);
    const dk_map_object& o = dk.map_objects.items.front();
    EXPECT_NE(o.sprite, dk.selected.sprite);
    EXPECT_TRUE(sprite_exists(o.sprite));
    EXPECT_TRUE(sprite_exists(dk.selected.sprite));
    EXPECT_EQ(o.intensity, 155);
    EXPECT_EQ(o.auto_layer, 4);
    EXPECT_EQ(o.blend, 1);
    EXPECT_EQ(o.procedural_base, 1);
    EXPECT_EQ(o.procedural_seed, 3);
    EXPECT_EQ(o.procedural_max_objects, 5);
    EXPECT_EQ(o.procedural_source_name, "#TREE");
    EXPECT_FLOAT_EQ(o.procedural_x_offset, 12.5f);
    EXPECT_FLOAT_EQ(o.procedural_y_offset, -3.0f);
    EXPECT_EQ(o.procedural_done, 0);
    EXPECT_EQ(o.use_shadow, 1);
    EXPECT_EQ(o.shadow_intense, 80);
    EXPECT_EQ(o.add_to_quest, 1);
    EXPECT_EQ(o.do_not_save, 0);
    EXPECT_EQ(dk.quest_total, 1);  // counted by the cache save
}

TEST_F(dk_placing, the_random_angle_turns_each_picture_by_whole_degrees_up_to_the_rounded_value) {
    const struct {
        std::string angle;
        double largest;
    } rows[] = {{"0", 0}, {"0.5", 0}, {"1.5", 2}, {"45", 45}, {"-30", 0}, {"1e30", 1e30}};
    int n = 0;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.angle);
        const std::string definition = "a" + std::to_string(n++) + ".ovra";
        write_definition(definition, "a.png", 8, 8, {{"object_use_random_angle.f", row.angle}});
        select(definition);
        mouse_at(10, 10);
        for (int i = 0; i < 5; ++i) {
            dk_place_object(dk_code_place);
            const double angle = sprite_angle(dk.map_objects.items.back().sprite);
            EXPECT_GE(angle, 0);
            EXPECT_LE(angle, row.largest);
            EXPECT_EQ(angle, static_cast<double>(static_cast<std::int64_t>(angle)));
        }
        EXPECT_EQ(sprite_angle(dk.selected.sprite), 0);  // the selected picture stays unturned
    }
}

TEST_F(dk_placing, nothing_is_placed_without_a_selected_picture) {
    // The definition names a picture file that does not exist, so selecting it leaves no loaded
    // picture.
    write_file("res/nopicture.ovra", {"object_source#", "missing.png"});
    const struct {
        std::string name;
        std::string select;  // "" selects nothing
    } rows[] = {{"no source selected", ""}, {"the selected picture did not load", "nopicture.ovra"}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        if (!row.select.empty()) select(row.select);
        mouse_at(10, 10);
        dk_place_object(dk_code_place);
        // Nothing placed also means no undo slot and no cache file.
        EXPECT_EQ(list_count(dk.map_objects), 0);
        EXPECT_EQ(dk.cache_slot, 0);
        EXPECT_FALSE(exists("cache/0.cache"));
    }
}

TEST_F(dk_placing, codes_other_than_place_and_procedural_do_nothing) {
    write_definition("rock.ovra", "rock.png", 8, 8);
    select("rock.ovra");
    mouse_at(10, 10);
    // Each of these codes is ignored, leaving the map and the cache folder untouched.
    for (int code : {0, 42, 46, 49, 52, -1}) dk_place_object(code);
    EXPECT_EQ(list_count(dk.map_objects), 0);
    EXPECT_FALSE(exists("cache/0.cache"));
}

// With an 8 x 8 picture each click at x, 14 places at x - 4, 10.
TEST_F(dk_placing, a_new_object_lies_above_the_older_objects_of_its_layer) {
    write_definition("rock.ovra", "rock.png", 8, 8);
    select("rock.ovra");
    const struct {
        std::int8_t layer;
        std::int64_t mouse_x;
    } clicks[] = {{3, 14}, {-1, 24}, {3, 34}, {0, 44}};
    for (const auto& click : clicks) {
        dk.work_layer = click.layer;
        mouse_at(click.mouse_x, 14);
        dk_place_object(dk_code_place);
    }
    // Sorted by layer for the cache file, stable within a layer.
    const std::vector<std::string> expected = {"rock.ovra 20 10 -1", "rock.ovra 40 10 0", "rock.ovra 10 10 3",
                                               "rock.ovra 30 10 3"};
    EXPECT_EQ(map_summary(), expected);
    // One cache slot per placement.
    EXPECT_EQ(dk.cache_slot, 4);
}

// An area source puts the objects listed in its area file on the map instead of itself, and
// neither writes a cache file nor advances the slot.
TEST_F(dk_placing, an_area_source_adds_its_area_without_a_cache_file) {
    write_definition("rock.ovra", "rock.png", 8, 8);
    write_definition("grove.ovra", "grove.png", 40, 20,
                     {{"object_is_area.b", "1"}, {"object_area_path.s", "grove.area"}});
    write_file("res/grove.area", {"AREA_START:", "NEXTELEMENT:", "OBJECTSOURCE:", "rock.ovra", "OBJECT_X:", "0",
                                  "OBJECT_Y:", "0", "OBJECTLAYER:", "1"});
    select("grove.ovra");
    mouse_at(100, 100);
    dk_place_object(dk_code_place);
    ASSERT_EQ(list_count(dk.map_objects), 1);
    EXPECT_EQ(dk.map_objects.items.front().definition_file, "rock.ovra");  // the area's object, not the area source
    EXPECT_EQ(dk.cache_slot, 0);
    EXPECT_FALSE(exists("cache/0.cache"));
}

// --- Deleting ---------------------------------------------------------------------

struct placed {
    std::string definition;
    std::int32_t x, y;
    std::int8_t layer;
};

// The objects to add, the view and the mouse, then the map summary expected after the deletion.
struct delete_row {
    std::string name;
    std::vector<placed> objects;
    std::int32_t scroll_x, scroll_y;
    std::int8_t work_layer;
    std::int64_t mouse_x, mouse_y;
    std::vector<std::string> left;  // map_summary after the right click
};

// The 8 x 8 pointer spans mouse to mouse + 7; a 32 x 16 rock at 84, 42 spans 84..115 by 42..57 and
// overlaps it at 90, 45, while one at 98 starts just past 97 and one at 60, 53 just below 52, so
// neither is hit. Objects draw at their position plus the scroll offset: with scroll 90, 45 the
// rock at 0, 0 is hit, and the one at 84, 42, drawn at 174, 87, is not. A full-screen object
// covers the view from the origin whatever the scroll.
TEST_F(dk_placing, deletes_the_work_layer_objects_under_the_delete_pointer) {
    write_definition("rock.ovra", "rock.png", 32, 16);
    write_definition("screen.ovra", "screen.png", 64, 64, {{"object_full_screen.b", "1"}});
    dk.ignore_errors = 1;  // "missing.ovra" has no definition and so no picture
    load_delete_pointer(8, 8);
    const std::vector<delete_row> rows = {
        {"only the work layer; touching is no overlap",
         {{"rock.ovra", 84, 42, 3}, {"rock.ovra", 84, 42, 0}, {"rock.ovra", 98, 42, 3}},
         0, 0, 3, 90, 45,
         {"rock.ovra 84 42 0", "rock.ovra 98 42 3"}},
        {"the first and the last record",
         {{"rock.ovra", 84, 42, 3}, {"rock.ovra", 300, 300, 3}, {"rock.ovra", 86, 40, 3}},
         0, 0, 3, 90, 45,
         {"rock.ovra 300 300 3"}},
        {"the pointer ends where the object begins", {{"rock.ovra", 60, 53, 0}}, 0, 0, 0, 90, 45,
         {"rock.ovra 60 53 0"}},
        {"drawn with the scroll offset", {{"rock.ovra", 0, 0, 0}, {"rock.ovra", 84, 42, 0}}, 90, 45, 0, 90, 45,
         {"rock.ovra 84 42 0"}},
        {"full-screen objects are drawn without it", {{"screen.ovra", 0, 0, 0}}, 1000, 1000, 0, 5, 5, {}},
        {"an object without a picture stays", {{"missing.ovra", 84, 42, 0}}, 0, 0, 0, 90, 45,
         {"missing.ovra 84 42 0"}},
        {"the mouse outside the window is at -1, -1", {{"rock.ovra", -10, -10, 0}}, 0, 0, 0, -20, -20, {}},
        {"an empty map", {}, 0, 0, 0, 90, 45, {}},
    };
    for (const delete_row& row : rows) {
        SCOPED_TRACE(row.name);
        dk_clear_map();
        // add_object leaves the undo slot at 0, which the checks after the loop rely on.
        for (const placed& p : row.objects) add_object(p.definition, p.x, p.y, p.layer);
        dk.scroll_x = row.scroll_x;
        dk.scroll_y = row.scroll_y;
        dk.work_layer = row.work_layer;
        mouse_at(row.mouse_x, row.mouse_y);
        dk_delete_objects_under_pointer();
        EXPECT_EQ(map_summary(), row.left);
    }
    EXPECT_EQ(dk.cache_slot, 0);  // a deletion is no undo step of its own
    EXPECT_FALSE(exists("cache/0.cache"));
}

// Only the overlapped object's sprite is freed; the rock at 200, 42 lies beyond the pointer and
// keeps its own.
TEST_F(dk_placing, a_deleted_object_takes_its_picture_along) {
    write_definition("rock.ovra", "rock.png", 32, 16);
    load_delete_pointer(8, 8);
    const pf_handle doomed = add_object("rock.ovra", 84, 42, 0)->sprite;
    const pf_handle kept = add_object("rock.ovra", 200, 42, 0)->sprite;
    mouse_at(90, 45);
    dk_delete_objects_under_pointer();
    EXPECT_FALSE(sprite_exists(doomed));
    EXPECT_TRUE(sprite_exists(kept));
}

// No delete pointer was loaded here, so even an object under the mouse remains.
TEST_F(dk_placing, without_a_delete_pointer_nothing_is_deleted) {
    write_definition("rock.ovra", "rock.png", 32, 16);
    add_object("rock.ovra", 84, 42, 0);
    mouse_at(90, 45);
    dk_delete_objects_under_pointer();
    EXPECT_EQ(list_count(dk.map_objects), 1);
}

TEST_F(dk_placing, a_left_click_places_and_a_right_click_deletes) {
    write_definition("rock.ovra", "rock.png", 32, 16);
    select("rock.ovra");
    load_delete_pointer(8, 8);
    dk.work_layer = 1;
    // The button releases reach the editor as window events of the main window.
    auto click = [](int button, std::int64_t x, std::int64_t y) {
        input_inject_mouse_move(dk.main_window, x, y);
        input_inject_mouse_button(dk.main_window, button, true);
        input_inject_mouse_button(dk.main_window, button, false);
        // Drains every pending event through the editor's dispatcher until event_wait(0) returns
        // 0.
        for (int code = event_wait(0); code != 0; code = event_wait(0)) dk_dispatch_event(code);
    };
    // Left clicks at 100, 50 and 300, 50 place at 84, 42 and 284, 42 on work layer 1, writing
    // cache files 0 and 1.
    click(mouse_button_left, 100, 50);
    click(mouse_button_left, 300, 50);
    EXPECT_EQ(map_summary(), (std::vector<std::string>{"rock.ovra 84 42 1", "rock.ovra 284 42 1"}));
    EXPECT_TRUE(exists("cache/1.cache"));

    // The right click at 90, 45 hits only the first rock; the slot stays at 2.
    click(mouse_button_right, 90, 45);
    EXPECT_EQ(map_summary(), std::vector<std::string>{"rock.ovra 284 42 1"});
    EXPECT_EQ(dk.cache_slot, 2);
}

// --- Map-wide edits -------------------------------------------------------------

TEST_F(dk_placing, clearing_the_map_frees_the_objects_and_keeps_everything_else) {
    // Two quest objects are placed through the undo path, giving slot 2 and quest total 2, both of
    // which survive the clear.
    write_definition("rock.ovra", "rock.png", 32, 16, {{"object_add_to_quest.b", "1"}});
    write_picture("template.png", 4, 4);
    const pf_handle a = place("rock.ovra", 1, 2, 0)->sprite;
    const pf_handle b = place("rock.ovra", 3, 4, 5)->sprite;
    dk_load_map_template(start + "res/template.png");
    dk.map_path = start + "maps/a.worldmap";
    dk.global_sound_path = start + "wind.ogg";
    dk.scroll_x = 7;
    dk.scroll_y = -8;

    dk_clear_map();

    EXPECT_EQ(list_count(dk.map_objects), 0);
    EXPECT_FALSE(sprite_exists(a));
    EXPECT_FALSE(sprite_exists(b));
    EXPECT_EQ(dk.map_path, start + "maps/a.worldmap");
    EXPECT_EQ(dk.global_sound_path, start + "wind.ogg");
    EXPECT_EQ(dk.scroll_x, 7);
    EXPECT_EQ(dk.scroll_y, -8);
    EXPECT_EQ(dk.cache_slot, 2);
    EXPECT_EQ(dk.quest_total, 2);
    EXPECT_EQ(dk.template_loaded, 1);
    EXPECT_TRUE(sprite_exists(dk.template_sprite));

    // The list takes new objects as before.
    write_definition("tree.ovra", "tree.png", 8, 8);
    select("tree.ovra");
    mouse_at(20, 20);
    dk_place_object(dk_code_place);
    // 8 x 8 at 20, 20 minus scroll 7, -8: 20 - 4 - 7 = 9 and 20 - 4 + 8 = 24.
    EXPECT_EQ(map_summary(), std::vector<std::string>{"tree.ovra 9 24 0"});  // scrolled by 7, -8
}

// Each object swaps x and y and keeps its layer and list position; a swap advances no undo slot,
// two swaps restore the summary, and an empty map passes unchanged.
TEST_F(dk_placing, swapping_the_axes_exchanges_x_and_y_and_twice_restores_them) {
    write_definition("rock.ovra", "rock.png", 32, 16);
    add_object("rock.ovra", 10, -20, 2);
    add_object("rock.ovra", 300, 40, -1);
    add_object("rock.ovra", 5, 5, 7);
    const std::vector<std::string> before = map_summary();

    dk_swap_map_axes();
    EXPECT_EQ(map_summary(), (std::vector<std::string>{"rock.ovra -20 10 2", "rock.ovra 40 300 -1", "rock.ovra 5 5 7"}));
    EXPECT_EQ(dk.cache_slot, 0);  // no undo step
    EXPECT_FALSE(exists("cache/0.cache"));

    dk_swap_map_axes();
    EXPECT_EQ(map_summary(), before);

    dk_clear_map();
    dk_swap_map_axes();  // an empty map: nothing to do
    EXPECT_EQ(list_count(dk.map_objects), 0);
}

}  // namespace
