// The source window: picture gadgets on the grid below UP and DOWN, their
// tooltips and picture sizes, selecting a source by clicking its picture,
// and paging the pictures with UP and DOWN.
#include <string>
#include <vector>

#include "dk_window_fixture.h"
#include "platform/gui_image.h"
#include "platform/testing.h"

namespace {

// Builds a small palette of sources and reads their grid cells back. Each test opens the windows
// before building gadgets; UP and DOWN take gadget handles 0 and 1, and the picture gadgets follow
// from handle 2.
class dk_source_window : public dk_window_fixture {
protected:
    // Source entries as the start-up reads them, one per name, in this
    // order (each "name.ovra" naming "name.png"); a name in `missing`
    // gets no picture.
    void make_sources(int count, const std::vector<int>& missing = {}) {
        // Names run s10, s11 and so on, so each entry's files are easy to tell apart, and each
        // picture gets its own width.
        for (int k = 0; k < count; ++k) {
            const std::string name = "s" + std::to_string(10 + k);
            bool has_picture = true;
            // has_picture stays true unless some value in missing equals k. Repeated values change
            // nothing, and values at or past count have no effect.
            for (int m : missing) has_picture = has_picture && m != k;
            // The definition below is written even without a picture, so the entry still exists
            // and keeps its grid cell.
            if (has_picture) write_solid(name + ".png", 20 + k, 10, 200, 40, 40);
            write_pairs("res/" + name + ".ovra", {{"object_source#", name + ".png"}});
        }
        // The pattern must be set before the scan so the scan finds the .ovra files; scan, read
        // and sort follow in start-up order.
        dk.resource_pattern = "*.ovra";
        dk_scan_resource_folder();
        dk_read_source_definitions();
        dk_sort_source_list();
    }

    // Returns each entry's stored gadget_y in list order, so a whole column of cells can be
    // compared at once.
    std::vector<std::int32_t> recorded_y() const {
        std::vector<std::int32_t> all;
        for (const dk_source_entry& e : dk.sources.items) all.push_back(e.gadget_y);
        return all;
    }
};

// Cells are 65 apart, four to a row, and the first row starts at y 65, below the 32-high buttons.
// The gadget stays 64 wide at any scale while the loaded image scales, for example 64 * 1.5 = 96.
TEST_F(dk_source_window, pictures_stand_on_a_grid_of_four_below_the_buttons) {
    struct row {
        double scale;
        std::int64_t image_size;  // physical pixels of a palette picture
    };
    const row rows[] = {{1.0, 64}, {1.5, 96}};
    for (const row& r : rows) {
        SCOPED_TRACE(r.scale);
        // A fresh fixture for each scale, so the scale is set before the windows open.
        TearDown();
        SetUp();
        display_test_set_scale(r.scale, r.scale);
        open_windows();
        make_sources(7, {3});  // the fourth has no picture
        dk_build_source_gadgets();

        EXPECT_EQ(gadget_read_text(0), "UP");
        EXPECT_EQ(gadget_read_text(1), "DOWN");
        EXPECT_EQ((std::vector<std::int64_t>{gadget_x(0), gadget_y(0), gadget_width(0), gadget_height(0)}),
                  (std::vector<std::int64_t>{1, 1, 62, 32}));
        EXPECT_EQ((std::vector<std::int64_t>{gadget_x(1), gadget_y(1), gadget_width(1), gadget_height(1)}),
                  (std::vector<std::int64_t>{64, 1, 62, 32}));

        // Entry 4 wraps to column 0 of the second row: x = (4 % 4) * 65 = 0 and y = 65 + (4 / 4) *
        // 65 = 130.
        const std::vector<std::pair<std::int64_t, std::int64_t>> cells = {
            {0, 65}, {65, 65}, {130, 65}, {195, 65}, {0, 130}, {65, 130}, {130, 130}};
        std::int64_t k = 0;
        for (const dk_source_entry& e : dk.sources.items) {
            SCOPED_TRACE(e.definition_file);
            // The handle is the entry's index plus 2, even after an entry without a picture.
            // Handle 5 is never created here, and entry 4 still gets handle 6.
            const pf_handle gadget = k + 2;
            EXPECT_EQ(e.gadget_x, cells[k].first);
            EXPECT_EQ(e.gadget_y, cells[k].second);
            if (k == 3) {
                EXPECT_EQ(e.palette_image, 0);
                EXPECT_FALSE(gadget_exists(gadget)) << "an entry without a picture leaves its cell empty";
            } else {
                EXPECT_TRUE(gadget_exists(gadget));
                EXPECT_EQ(gadget_x(gadget), cells[k].first);
                EXPECT_EQ(gadget_y(gadget), cells[k].second);
                EXPECT_EQ(gadget_width(gadget), 64);
                EXPECT_EQ(gadget_height(gadget), 64);
                EXPECT_EQ(image_width(e.palette_image), r.image_size);
                EXPECT_EQ(image_height(e.palette_image), r.image_size);
            }
            ++k;
        }
    }
}

TEST_F(dk_source_window, the_tooltip_names_the_picture) {
    open_windows();
    make_sources(2);
    dk_build_source_gadgets();
    const struct {
        int x, y;
        std::string tooltip;
    } rows[] = {{10, 70, start + "res/s10.png"}, {100, 100, start + "res/s11.png"}, {200, 200, ""}};
    for (const auto& r : rows) {
        // Mouse move, event pump and redraw all run before the tooltip is read.
        input_inject_mouse_move(dk.source_window, r.x, r.y);
        events();
        window_redraw_all();
        EXPECT_EQ(gui_test_tooltip(dk.source_window), r.tooltip) << r.x << "," << r.y;
    }
}

TEST_F(dk_source_window, clicking_a_picture_selects_its_source) {
    open_windows();
    write_solid("rock.png", 33, 17, 10, 200, 10);
    // The definition names a picture in another folder, yet graphic_path comes back as start plus
    // res/rock.png, so the picture is looked up by its file name under res. The .b value 257 comes
    // back as full_screen 1.
    write_pairs("res/rock.ovra", {{"object_source#", "C:\\art\\rock.png"},
                                  {"object_transparency.l", "55"},
                                  {"object_full_screen.b", "257"},
                                  {"object_auto_layer.b", "2"},
                                  {"object_alpha_blend.l", "#GX_Sprite_BlendOne"},
                                  {"object_is_procedural_base.b", "1"},
                                  {"object_procedural_seed.l", "3"},
                                  {"object_procedural_source_name.s", "#TREE"},
                                  {"object_procedural_x_offset.f", "10.5"},
                                  {"object_procedural_y_offset.f", "2"},
                                  {"object_procedural_max_objects.l", "4"},
                                  {"object_use_random_angle.f", "45"},
                                  {"object_use_shadow.b", "1"},
                                  {"object_shadow_intense.l", "80"},
                                  {"object_is_area.b", "1"},
                                  {"object_area_path.s", "grove.area"},
                                  {"object_add_to_quest.b", "1"},
                                  {"object_intensity.b", "9"}});
    write_solid("tree.png", 20, 20, 10, 10, 200);
    write_pairs("res/tree.ovra", {{"object_source#", "tree.png"}});
    dk.resource_pattern = "*.ovra";
    dk_scan_resource_folder();
    dk_read_source_definitions();
    dk_sort_source_list();  // rock (order 9) first, gadget 2; tree gadget 3
    dk_build_source_gadgets();

    // (100, 100) lies in the second cell, which holds tree's gadget 3.
    click(dk.source_window, 100, 100);  // the tree's picture
    run_events();
    EXPECT_EQ(dk.selected.definition_file, "tree.ovra");
    const pf_handle tree_sprite = dk.selected.sprite;
    // With no object_transparency.l in the definition, the selection gets 255.
    EXPECT_EQ(dk.selected.transparency, 255) << "no transparency in the definition";

    click(dk.source_window, 30, 100);  // the rock's picture
    run_events();
    const dk_selected_source& s = dk.selected;
    // The tree's sprite handle was kept only to check here that selecting another source frees it.
    EXPECT_FALSE(sprite_exists(tree_sprite)) << "the earlier selection's picture is freed";
    EXPECT_TRUE(sprite_exists(s.sprite));
    EXPECT_EQ(dk.selected_width, 33);
    EXPECT_EQ(dk.selected_height, 17);
    EXPECT_EQ(s.graphic_path, start + "res/rock.png");
    EXPECT_EQ(s.definition_file, "rock.ovra");
    EXPECT_EQ(s.full_screen, 1);
    EXPECT_EQ(s.transparency, 55);
    EXPECT_EQ(s.auto_layer, 2);
    // The name #GX_Sprite_BlendOne in the definition is read as blend 1.
    EXPECT_EQ(s.blend, 1);
    EXPECT_EQ(s.procedural_base, 1);
    EXPECT_EQ(s.procedural_seed, 3);
    EXPECT_EQ(s.procedural_source_name, "#TREE");
    EXPECT_EQ(s.procedural_x_offset, 10.5f);
    EXPECT_EQ(s.procedural_y_offset, 2.0f);
    EXPECT_EQ(s.procedural_max_objects, 4);
    EXPECT_EQ(s.random_angle, 45.0f);
    EXPECT_EQ(s.use_shadow, 1);
    EXPECT_EQ(s.shadow_intense, 80);
    EXPECT_EQ(s.is_area, 1);
    EXPECT_EQ(s.area_file, "grove.area");
    EXPECT_EQ(s.add_to_quest, 1);
    EXPECT_EQ(list_count(dk.map_objects), 0) << "selecting places nothing";
}

// Each row posts one event, and the selection stays empty until the last row. Only an event_gadget
// whose source is an existing picture gadget selects; with two entries, that means handles 2 and
// 3.
TEST_F(dk_source_window, only_gadget_events_of_pictures_select) {
    open_windows();
    make_sources(2);
    dk_build_source_gadgets();
    const struct {
        int code;
        std::int64_t source;
        std::string selected;
    } rows[] = {
        {event_left_button_up, 2, ""},  // not a gadget event
        {event_menu, 3, ""},
        {event_gadget, 0, ""},           // UP
        {event_gadget, 1, ""},           // DOWN
        {event_gadget, 4, ""},           // no third entry
        {event_gadget, 3, "s11.ovra"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(std::to_string(r.code) + " " + std::to_string(r.source));
        // The event is posted to the queue, and run_events dispatches it.
        event_test_post(r.code, dk.source_window, r.source);
        run_events();
        EXPECT_EQ(dk.selected.definition_file, r.selected);
    }
}

// row_base counts the rows paged away, and each cell's y is 65 + 65 * row_base. For seven entries
// in two rows, UP takes row_base from 0 to -1 and then to -2, which brings the last row to y 0;
// further presses of UP stop there. DOWN stops at 0, and with no entries row_base stays 0.
TEST_F(dk_source_window, up_and_down_page_the_pictures_by_rows) {
    struct row {
        std::string name;
        int entries;
        std::vector<int> missing;
        std::vector<int> presses;  // 0 UP, 1 DOWN
        std::int32_t row_base;
        std::int32_t first_y;      // the first entry's cell
    };
    const std::vector<row> rows = {
        {"down at the start only re-places", 7, {}, {1}, 0, 65},
        {"up while the last entry lies below the top", 7, {}, {0}, -1, 0},
        {"up stops with the last entry at the top", 7, {}, {0, 0, 0, 0}, -2, -65},
        {"down brings the rows back", 7, {}, {0, 0, 1}, -1, 0},
        {"down stops with the first row in place", 7, {}, {0, 0, 1, 1, 1, 1}, 0, 65},
        {"a last entry without a picture still scrolls", 7, {6}, {0}, -1, 0},
        {"two entries come back down", 2, {}, {0, 1}, 0, 65},
        {"one entry goes up once", 1, {}, {0, 0}, -1, 0},
        {"no entries", 0, {}, {0, 1}, 0, 0},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        TearDown();
        SetUp();
        open_windows();
        make_sources(r.entries, r.missing);
        dk_build_source_gadgets();
        for (int button : r.presses) dk_scroll_source_window(button);
        EXPECT_EQ(dk.source_row_base, r.row_base);
        // With no entries there is no front item to read, so only row_base is checked.
        if (r.entries == 0) continue;
        EXPECT_EQ(dk.sources.items.front().gadget_y, r.first_y);
        std::int64_t k = 0;
        for (const dk_source_entry& e : dk.sources.items) {
            EXPECT_EQ(e.gadget_x, (k % 4) * 65);
            EXPECT_EQ(e.gadget_y, r.first_y + (k / 4) * 65);
            // Entries without a picture have no gadget, so only existing handles are compared.
            if (gadget_exists(k + 2)) {
                EXPECT_EQ(gadget_x(k + 2), e.gadget_x);
                EXPECT_EQ(gadget_y(k + 2), e.gadget_y);
                EXPECT_EQ(gadget_width(k + 2), 64) << "the size stays";
            }
            ++k;
        }
        EXPECT_EQ(gadget_y(0), 1) << "the buttons never move";
        EXPECT_EQ(gadget_x(1), 64);
    }
}

// After one UP the first row lies at y 0, under the buttons, which span y 1 to 32. A click at
// (100, 20) still gives DOWN's event, source 1, while (100, 50), below the button, reaches picture
// gadget 3.
TEST_F(dk_source_window, buttons_stay_clickable_over_scrolled_pictures) {
    open_windows();
    make_sources(6);
    dk_build_source_gadgets();
    // (30, 15) lies inside UP, which spans x 1 to 62.
    click(dk.source_window, 30, 15);  // UP
    run_events();
    ASSERT_EQ(dk.source_row_base, -1);
    ASSERT_EQ(gadget_y(2), 0) << "the first row now lies under the buttons";

    click(dk.source_window, 100, 20);  // DOWN, over the second picture
    EXPECT_EQ(events(), (std::vector<dk_test_event>{{event_gadget, dk.source_window, 1}}));
    click(dk.source_window, 100, 50);  // the second picture below the button
    EXPECT_EQ(events(), (std::vector<dk_test_event>{{event_gadget, dk.source_window, 3}}));
}

}  // namespace
