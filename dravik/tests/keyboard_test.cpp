// The keys of the main window: arrow-key scrolling in both stepping modes,
// Enter placing at the mouse, U and R for undo and redo, keypad plus and
// minus fading the map template; keys of other windows' events do nothing.
#include <string>
#include <vector>

#include "dk_fixture.h"
#include "platform/input.h"
#include "platform/menu.h"
#include "platform/testing.h"
#include "platform/window.h"

namespace {

constexpr int key_u = 22;
constexpr int key_r = 19;

class dk_keyboard : public dk_fixture {
protected:
    pf_handle source_window = 0;

    void SetUp() override {
        dk_fixture::SetUp();
        ASSERT_EQ(keyboard_attach(), 1);
        dk.main_window = window_create(pf_auto, 0, 0, 640, 480, "DRAVIK MAIN WINDOW",
                                       window_style_caption | window_style_sysmenu);
        source_window = window_create(pf_auto, 641, 0, 262, 480, "WORLD OBJECTS", window_style_caption);
        ASSERT_NE(dk.main_window, 0);
        ASSERT_NE(source_window, 0);
        ASSERT_NE(menu_bar_create(pf_auto, window_native_handle(dk.main_window)), 0);
        menu_add_title("FILE");
        input_inject_mouse_move(dk.main_window, 100, 50);
        keyboard_poll();
    }

    // One handled event after the key went down or up.
    void press(int key, pf_handle window) {
        input_inject_key(key, true);
        dk_on_keyboard(window);
    }
    void release(int key, pf_handle window) {
        input_inject_key(key, false);
        dk_on_keyboard(window);
    }
    // Lets a key go without an event handled by the editor.
    void let_go(int key) {
        input_inject_key(key, false);
        keyboard_poll();
        keyboard_poll();
    }

    // A selected picture of this size, as a click on a source gadget leaves it.
    void select_picture(int width, int height) {
        if (width == 0) return;  // nothing selected
        write_definition("sel.ovra", "sel.png", width, height);
        dk.resource_pattern = "*.ovra";
        dk_scan_resource_folder();
        dk_read_source_definitions();
        list_first(dk.sources);
        dk_select_source_for_spawn();
    }
};

enum stroke { tap, hold };  // tap: down and up, one event each; hold: down for three events

struct scroll_row {
    std::string name;
    std::int8_t move_per_pixel;
    int width, height;  // selected picture, 0 x 0 for none
    int key;
    stroke how;
    bool main_window;
    std::int32_t scroll_x, scroll_y;  // from 0, 0
};

TEST_F(dk_keyboard, arrow_keys_scroll_by_the_selected_size_by_one_pixel_or_while_held) {
    const std::vector<scroll_row> rows = {
        {"size mode, left released", 0, 32, 16, key_left, tap, true, 32, 0},
        {"size mode, right released", 0, 32, 16, key_right, tap, true, -32, 0},
        {"size mode, up released", 0, 32, 16, key_up, tap, true, 0, 16},
        {"size mode, down released", 0, 32, 16, key_arrow_down, tap, true, 0, -16},
        {"size mode, right held: nothing", 0, 32, 16, key_right, hold, true, 0, 0},
        {"pixel mode, left released", 1, 32, 16, key_left, tap, true, 1, 0},
        {"pixel mode, right released", 1, 32, 16, key_right, tap, true, -1, 0},
        {"pixel mode, up released", 1, 32, 16, key_up, tap, true, 0, 1},
        {"pixel mode, down released", 1, 32, 16, key_arrow_down, tap, true, 0, -1},
        {"pixel mode, up held: nothing", 1, 32, 16, key_up, hold, true, 0, 0},
        {"no selection, left held", 0, 0, 0, key_left, hold, true, 3, 0},
        {"no selection, right held", 1, 0, 0, key_right, hold, true, -3, 0},
        {"no selection, up held", 0, 0, 0, key_up, hold, true, 0, 3},
        {"no selection, down held", 1, 0, 0, key_arrow_down, hold, true, 0, -3},
        // The press counts as held; the release steps by the size, 0.
        {"no selection, size mode, left tapped", 0, 0, 0, key_left, tap, true, 1, 0},
        {"no selection, pixel mode, left tapped", 1, 0, 0, key_left, tap, true, 2, 0},
        {"1 x 1 selection, left held", 0, 1, 1, key_left, hold, true, 3, 0},
        {"1 x 1 selection, right held", 0, 1, 1, key_right, hold, true, -3, 0},
        {"1 x 1 selection, up held: height 1 is no tiny one", 0, 1, 1, key_up, hold, true, 0, 0},
        {"1 x 1 selection, down held", 0, 1, 1, key_arrow_down, hold, true, 0, 0},
        {"an event of the source window", 0, 32, 16, key_left, tap, false, 0, 0},
        {"held, events of the source window", 0, 0, 0, key_left, hold, false, 0, 0},
    };
    for (const scroll_row& row : rows) {
        SCOPED_TRACE(row.name);
        dk.scroll_x = 0;
        dk.scroll_y = 0;
        if (sprite_exists(dk.selected.sprite)) sprite_free(dk.selected.sprite);
        dk.selected = dk_selected_source{};
        dk.selected_width = 0;
        dk.selected_height = 0;
        select_picture(row.width, row.height);
        dk.move_per_pixel = row.move_per_pixel;
        ASSERT_EQ(dk.selected_width, row.width);
        const pf_handle window = row.main_window ? dk.main_window : source_window;
        press(row.key, window);
        if (row.how == tap) {
            release(row.key, window);
        } else {
            dk_on_keyboard(window);
            dk_on_keyboard(window);
            let_go(row.key);
        }
        EXPECT_EQ(dk.scroll_x, row.scroll_x);
        EXPECT_EQ(dk.scroll_y, row.scroll_y);
    }
}

TEST_F(dk_keyboard, enter_places_the_selected_source_at_the_mouse) {
    select_picture(32, 16);
    dk.scroll_x = 10;
    input_inject_mouse_move(dk.main_window, 100, 50);
    press(key_return, source_window);
    release(key_return, source_window);
    EXPECT_EQ(list_count(dk.map_objects), 0);  // keys of the source window's events

    press(key_return, dk.main_window);
    EXPECT_EQ(list_count(dk.map_objects), 0);  // on the release, not the press
    release(key_return, dk.main_window);
    EXPECT_EQ(map_summary(), std::vector<std::string>{"sel.ovra 74 42 0"});
    EXPECT_TRUE(exists("cache/0.cache"));

    // The mouse outside the client area: placed as if at -1, -1.
    input_inject_mouse_move(dk.main_window, 10, -2);  // on the menu bar
    ASSERT_EQ(window_cursor_x(dk.main_window), -1);
    press(key_return, dk.main_window);
    release(key_return, dk.main_window);
    EXPECT_EQ(map_summary(), (std::vector<std::string>{"sel.ovra 74 42 0", "sel.ovra -27 -9 0"}));
}

struct undo_key_row {
    std::string name;
    std::int8_t move_per_pixel;
    int key;
    bool main_window;
    std::int32_t slot;  // after two placements (slot 2) and one undo (slot 1)
    std::size_t objects;
};

TEST_F(dk_keyboard, u_undoes_and_r_redoes_only_in_size_mode) {
    write_definition("rock.ovra", "rock.png", 8, 8);
    const std::vector<undo_key_row> rows = {
        {"U, size mode", 0, key_u, true, 0, 1},
        {"U, pixel mode", 1, key_u, true, 0, 1},
        {"R, size mode", 0, key_r, true, 2, 2},
        {"R, pixel mode: nothing", 1, key_r, true, 1, 2},
        {"U, source window: nothing", 0, key_u, false, 1, 2},
        {"R, source window: nothing", 0, key_r, false, 1, 2},
    };
    for (const undo_key_row& row : rows) {
        SCOPED_TRACE(row.name);
        dk_clear_map();
        dk.cache_slot = 0;
        dk.cache_top = 0;
        place("rock.ovra", 1, 1, 0);
        place("rock.ovra", 2, 2, 0);
        dk_undo();  // slot 1, the file of both
        ASSERT_EQ(dk.cache_slot, 1);
        dk.move_per_pixel = row.move_per_pixel;
        const pf_handle window = row.main_window ? dk.main_window : source_window;
        press(row.key, window);
        EXPECT_EQ(dk.cache_slot, 1);  // nothing on the press
        release(row.key, window);
        EXPECT_EQ(dk.cache_slot, row.slot);
        EXPECT_EQ(list_count(dk.map_objects), static_cast<std::int64_t>(row.objects));
    }
}

TEST_F(dk_keyboard, keypad_plus_fades_and_minus_unfades_the_template) {
    write_picture("template.png", 4, 4);
    const struct {
        int key;
        int times;
        std::int32_t intensity;
    } steps[] = {{key_pad_plus, 1, 245}, {key_pad_plus, 3, 215}, {key_pad_minus, 1, 225}, {key_pad_minus, 5, 255}};
    dk_load_map_template(start + "res/template.png");
    for (const auto& step : steps) {
        for (int i = 0; i < step.times; ++i) {
            press(step.key, dk.main_window);
            release(step.key, dk.main_window);
        }
        EXPECT_EQ(dk.template_intensity, step.intensity) << step.key << " x " << step.times;
    }
    press(key_pad_plus, source_window);
    release(key_pad_plus, source_window);
    EXPECT_EQ(dk.template_intensity, 255);
}

}  // namespace
