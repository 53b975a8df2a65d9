// The editor's windows, its menu built from the menu file, and the events
// of the main window and its menu reaching their actions; ending with a
// start-up on a small resource folder driven by real clicks.
#include <SDL.h>

#include <filesystem>
#include <string>
#include <vector>

#include "dk_window_fixture.h"
#include "platform/menu.h"
#include "platform/testing.h"

namespace {

// Fixture helpers that drive the main window's menu: choosing an id by posting its event, listing
// which ids the menu shows, and opening or closing a drop-down with real clicks.
class dk_windows : public dk_window_fixture {
protected:
    // Posts a menu choice of the main window and handles it.
    void choose(std::int64_t id) {
        // The id travels as the event's data, so a choice reaches its action without the menu
        // being drawn or clicked.
        event_test_post(event_menu, dk.main_window, id);
        run_events();
    }

    // Which of the ids 0 to 70 the main window's menu shows now (the
    // items of the bar and of the open drop-down).
    static std::vector<std::int64_t> shown_items() {
        // Each id from 0 to 70 is probed, and an id counts as shown when menu_test_item_rect
        // reports a rectangle for it; ids outside that range are never listed.
        std::vector<std::int64_t> ids;
        float r[4];
        for (std::int64_t id = 0; id <= 70; ++id)
            if (menu_test_item_rect(dk.main_window, id, r)) ids.push_back(id);
        return ids;
    }

    // The bar is redrawn first so the title has a rectangle to find; after the click, three more
    // redraws come before the caller reads shown_items.
    void open_title(const std::string& title) {
        window_redraw_all();
        float r[4];
        // ASSERT_TRUE in a void helper returns from this helper only, so the calling test goes on
        // after a missing title.
        ASSERT_TRUE(menu_test_title_rect(dk.main_window, title, r)) << title;
        // The click lands at the midpoint of r[0] and r[2] and of r[1] and r[3]; for r = {10, 0,
        // 50, 20} that is (30, 10).
        click_window_point(dk.main_window, (r[0] + r[2]) / 2, (r[1] + r[3]) / 2);
        events();
        for (int i = 0; i < 3; ++i) window_redraw_all();
    }

    void close_menus() {
        // The fixed point must stay off every drop-down item, or the click would choose one
        // instead of closing the menu.
        click(dk.main_window, 390, 290);  // beside the drop-down: only closes it
        events();
        for (int i = 0; i < 3; ++i) window_redraw_all();
    }
};

// At scale 1.5 the main height becomes 300 * 1.5 = 450 and the desktop 700 * 1.5 by 300 * 1.5 =
// 1050 by 450, while client widths stay as asked.
TEST_F(dk_windows, windows_open_with_their_sizes_styles_and_captions) {
    struct row {
        double scale;
        std::int64_t height;          // logical: the main height at the scale
        std::int64_t screen_width;    // physical: the whole desktop
        std::int64_t screen_height;
    };
    const row rows[] = {{1.0, 300, 700, 300}, {1.5, 450, 1050, 450}};
    for (const row& r : rows) {
        SCOPED_TRACE(r.scale);
        // Each scale restarts the fixture so the windows of the previous row are gone before the
        // new scale is set.
        TearDown();
        SetUp();
        // The scale is set before open_windows, so the windows open under it.
        display_test_set_scale(r.scale, r.scale);
        open_windows(400, 300, 262, 1);  // at (1, 1) as the start-up opens it

        EXPECT_EQ(window_caption(dk.main_window), "DRAVIK MAIN WINDOW");
        EXPECT_EQ(window_client_width(dk.main_window), 400) << "widths are not scaled";
        EXPECT_EQ(window_client_height(dk.main_window), r.height);
        EXPECT_TRUE(window_has_close_box(dk.main_window));
        EXPECT_GT(window_client_top(dk.main_window), 0) << "a menu bar above the client area";
        EXPECT_TRUE(screen_is_open());
        EXPECT_EQ(screen_width(), r.screen_width);
        EXPECT_EQ(screen_height(), r.screen_height);

        EXPECT_EQ(window_caption(dk.source_window), "WORLD OBJECTS");
        EXPECT_EQ(window_client_width(dk.source_window), 262);
        EXPECT_EQ(window_client_height(dk.source_window), r.height);
        EXPECT_FALSE(window_has_close_box(dk.source_window));
        EXPECT_EQ(window_client_top(dk.source_window), 0);
        std::vector<std::uint8_t> rgba;
        int width = 0, height = 0;
        ASSERT_TRUE(gui_test_read_window(dk.source_window, rgba, width, height));
        // The pixel at the middle of the source window: row height / 2 and column width / 2, four
        // bytes each. At 262 by 300 that is byte (150 * 262 + 131) * 4.
        const std::uint8_t* p = &rgba[(std::size_t(height / 2) * width + width / 2) * 4];
        EXPECT_EQ((std::vector<int>{p[0], p[1], p[2]}), (std::vector<int>{50, 50, 50})) << "the background";

        // Positions are checked only at scale 1.0; the source window's x of 401 is the main
        // window's x of 1 plus its width of 400.
        if (r.scale == 1.0) {
            int x = 0, y = 0;
            SDL_GetWindowPosition(window_sdl(dk.main_window), &x, &y);
            EXPECT_EQ((std::vector<int>{x, y}), (std::vector<int>{1, 1}));
            SDL_GetWindowPosition(window_sdl(dk.source_window), &x, &y);
            EXPECT_EQ((std::vector<int>{x, y}), (std::vector<int>{401, 1})) << "right of the main window";
        }
    }
}

// Each row gives one keyword and caption pair to dk_menu_entry_of. A keyword matches only as
// written: lower case or a trailing space yields no entry. " #DK_MENU_TEMPLATE_SHOW" with its
// leading space gives id 57, while the same keyword without the space gives none. Without sound
// hardware the add-sound item disappears, and the remove, play and stop items keep their ids but
// show "NO SOUND HARDWARE FOUND".
TEST_F(dk_windows, menu_file_pairs_become_titles_and_items) {
    struct row {
        std::string keyword;
        std::string caption;
        std::int8_t sound_hardware;
        int kind;
        std::int64_t id;
        std::string shown;
    };
    const std::vector<row> rows = {
        {"#DK_MENU_TITLE", "FILE", 1, dk_menu_entry_title, 0, "FILE"},
        {"#DK_MENU_LOAD_MAP", "&Load map...\tCtrl+L", 1, dk_menu_entry_item, 1, "&Load map...\tCtrl+L"},
        {"#DK_MENU_SET_RESURCE", "Resources", 1, dk_menu_entry_item, 4, "Resources"},
        {"#DK_MENU_NEW", "New", 1, dk_menu_entry_item, 8, "New"},
        {"#DK_LAYER_M1", "-1", 1, dk_menu_entry_item, 9, "-1"},
        {"#DK_LAYER_M5", "-5", 1, dk_menu_entry_item, 13, "-5"},
        {"#DK_LAYER_0", "0", 1, dk_menu_entry_item, 14, "0"},
        {"#DK_LAYER_10", "10", 1, dk_menu_entry_item, 24, "10"},
        {"#DK_MENU_DO_NOT_SHOW_LAYER_ID", "no ids", 1, dk_menu_entry_item, 30, "no ids"},
        {"#DK_DO_NOT_USE_AUTO_LAYER", "no auto", 1, dk_menu_entry_item, 41, "no auto"},
        {"#DK_MENU_BLANK", "", 1, dk_menu_entry_item, 44, ""},
        {"#DK_FLIP_MAP_H", "flip", 1, dk_menu_entry_item, 54, "flip"},
        {" #DK_MENU_TEMPLATE_SHOW", "show", 1, dk_menu_entry_item, 57, "show"},
        {"#DK_MENU_TEMPLATE_SHOW", "show", 1, dk_menu_entry_none, 0, ""},
        {"#DK_TEMPLATE_TRANSPARENCY_REMOVE", "less", 1, dk_menu_entry_item, 60, "less"},
        {"#DK_VIEW_1920_1080", "1920", 1, dk_menu_entry_item, 66, "1920"},
        {"#dk_menu_quit", "Quit", 1, dk_menu_entry_none, 0, ""},
        {"#DK_MENU_QUIT ", "Quit", 1, dk_menu_entry_none, 0, ""},
        {"", "", 1, dk_menu_entry_none, 0, ""},
        {"#DK_ADD_SOUND_TO_MAP", "Add sound", 1, dk_menu_entry_item, 34, "Add sound"},
        {"#DK_REMOVE_SOUND_FROM_MAP", "Remove", 1, dk_menu_entry_item, 35, "Remove"},
        {"#DK_ADD_SOUND_TO_MAP", "Add sound", 0, dk_menu_entry_none, 0, ""},
        {"#DK_REMOVE_SOUND_FROM_MAP", "Remove", 0, dk_menu_entry_item, 35, "NO SOUND HARDWARE FOUND"},
        {"#DK_SOUND_PLAY", "Play", 0, dk_menu_entry_item, 36, "NO SOUND HARDWARE FOUND"},
        {"#DK_SOUND_STOP", "Stop", 0, dk_menu_entry_item, 37, "NO SOUND HARDWARE FOUND"},
        {"#DK_MENU_TITLE", "SOUND", 0, dk_menu_entry_title, 0, "SOUND"},
        {"#DK_VIEW_800_450", "800", 0, dk_menu_entry_item, 61, "800"},
    };
    for (const row& r : rows) {
        SCOPED_TRACE("\"" + r.keyword + "\" sound " + std::to_string(r.sound_hardware));
        // The flag is read by dk_menu_entry_of, so it is set before each row's call.
        dk.sound_hardware = r.sound_hardware;
        const dk_menu_entry e = dk_menu_entry_of(r.keyword, r.caption);
        EXPECT_EQ(e.kind, r.kind);
        EXPECT_EQ(e.id, r.id);
        EXPECT_EQ(e.caption, r.shown);
    }
}

// The file holds alternating keyword and caption lines. Id 43, listed before any title, sits on
// the bar and so appears in every probe. An unknown keyword adds nothing. The last keyword has no
// caption line yet still yields item 61. Without sound hardware the SOUND drop-down loses only 34.
TEST_F(dk_windows, the_menu_file_fills_the_bar_in_file_order) {
    const std::vector<std::string> menu = {
        "#DK_MENU_INFO", "Info",  // before any title: on the bar
        "#DK_MENU_TITLE", "FILE",
        "#DK_MENU_LOAD_MAP", "Load map...",
        "#DK_MENU_QUIT", "Quit",
        "#DK_MENU_QUIT", "Quit again",
        "#DK_UNKNOWN", "nothing",
        "#DK_MENU_TITLE", "LAYER & VIEW",
        "#DK_LAYER_M5", "Layer -5",
        "#DK_LAYER_10", "Layer 10",
        " #DK_MENU_TEMPLATE_SHOW", "Template",
        "#DK_VIEW_1920_1080", "1920 x 1080",
        "#DK_MENU_TITLE", "SOUND",
        "#DK_ADD_SOUND_TO_MAP", "Add",
        "#DK_SOUND_PLAY", "Play",
        "#DK_VIEW_800_450",  // the last caption line is missing
    };
    const struct {
        std::int8_t sound_hardware;
        std::vector<std::int64_t> file, layer, sound;
    } rows[] = {
        {1, {1, 3, 43}, {13, 24, 43, 57, 66}, {34, 36, 43, 61}},
        {0, {1, 3, 43}, {13, 24, 43, 57, 66}, {36, 43, 61}},
    };
    // Each row restarts the fixture, so the file is written again after SetUp; the build reads
    // that second copy.
    write_file("dk/menu.dk", menu);
    for (const auto& r : rows) {
        SCOPED_TRACE(int(r.sound_hardware));
        TearDown();
        SetUp();
        write_file("dk/menu.dk", menu);
        open_windows();
        dk.sound_hardware = r.sound_hardware;
        dk_build_menu(start + "dk/menu.dk");
        // A readable menu file raises no dialog.
        EXPECT_TRUE(calls().empty());
        window_redraw_all();
        EXPECT_EQ(shown_items(), (std::vector<std::int64_t>{43})) << "only the bar's own item before a title opens";
        // The drop-downs are opened and closed in turn, so each probe sees one drop-down and the
        // bar.
        open_title("FILE");
        EXPECT_EQ(shown_items(), r.file);
        close_menus();
        open_title("LAYER & VIEW");
        EXPECT_EQ(shown_items(), r.layer);
        close_menus();
        open_title("SOUND");
        EXPECT_EQ(shown_items(), r.sound);
        close_menus();
    }
}

// Layer ids run from 14 for layer 0 up to 24 for layer 10, and from 9 for -1 up to 13 for -5, so
// 11 is -3 and 21 is 7. Id 25 copies the work layer into show_layer, and 65 sets the 1600 by 900
// view.
TEST_F(dk_windows, a_chosen_item_reaches_its_action) {
    write_file("dk/menu.dk", {"#DK_MENU_TITLE", "LAYER", "#DK_LAYER_M3", "Layer -3", "#DK_LAYER_7", "Layer 7",
                              "#DK_SHOW_ACTUAL_LAYER", "Show it", "#DK_MENU_TITLE", "VIEW", "#DK_VIEW_1600_900",
                              "1600"});
    open_windows();
    dk_build_menu(start + "dk/menu.dk");
    ASSERT_TRUE(choose_menu_item("LAYER", 11));
    // events() only reads the queue, so the -3 choice is checked as an event and never run;
    // work_layer later comes from the 21 choice alone.
    EXPECT_EQ(events(), (std::vector<dk_test_event>{{event_menu, dk.main_window, 11}}));
    ASSERT_TRUE(choose_menu_item("LAYER", 21));
    run_events();
    EXPECT_EQ(dk.work_layer, 7);
    ASSERT_TRUE(choose_menu_item("LAYER", 25));
    run_events();
    ASSERT_TRUE(choose_menu_item("VIEW", 65));
    run_events();
    // show_layer is 7 because 25 ran after 21 had set the work layer.
    EXPECT_EQ(dk.show_layer, 7);
    EXPECT_EQ(dk.view_width, 1600);
    EXPECT_EQ(dk.view_height, 900);
    EXPECT_EQ(list_count(dk.map_objects), 0) << "a menu click places nothing";
}

// Yes keeps the editor with an empty bar, No ends the program. The expected box text has two
// spaces after "File".
TEST_F(dk_windows, a_missing_menu_file_asks_whether_to_go_on) {
    const struct {
        int answer;
        bool ends;
    } rows[] = {{dialog_answer_yes, false}, {dialog_answer_no, true}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.answer);
        TearDown();
        SetUp();
        open_windows();
        dialog_script_answer(r.answer);
        // ends_program turns the No row's end of the program into a result the test can compare
        // instead of stopping the run.
        EXPECT_EQ(ends_program([this] { dk_build_menu(start + "dk/none.dk"); }), r.ends);
        EXPECT_EQ(call_summary(), (std::vector<std::string>{"Error|File  " + start +
                                                            "dk/none.dk not found\r Continue EXE?|4"}));
        if (!r.ends) {
            window_redraw_all();
            EXPECT_EQ(shown_items(), std::vector<std::int64_t>{}) << "an empty menu bar";
        }
    }
}

// The state the menu's switches set.
struct switches {
    // The ten dk fields the menu switches touch; operator== compares all of them, so a row fails
    // on any stray change.
    int work_layer, show_layer, show_layer_id, show_engine_area, move_per_pixel, auto_layer_on;
    std::string auto_layer_label, auto_layer_value;
    int view_width, view_height;
    bool operator==(const switches& o) const {
        return work_layer == o.work_layer && show_layer == o.show_layer && show_layer_id == o.show_layer_id &&
               show_engine_area == o.show_engine_area && move_per_pixel == o.move_per_pixel &&
               auto_layer_on == o.auto_layer_on && auto_layer_label == o.auto_layer_label &&
               auto_layer_value == o.auto_layer_value && view_width == o.view_width && view_height == o.view_height;
    }
};

// Printing every field lets a failed EXPECT_EQ show both snapshots in full.
std::ostream& operator<<(std::ostream& out, const switches& s) {
    return out << "work " << s.work_layer << " show " << s.show_layer << " ids " << s.show_layer_id << " area "
               << s.show_engine_area << " pixel " << s.move_per_pixel << " auto " << s.auto_layer_on << " \""
               << s.auto_layer_label << "\" " << s.auto_layer_value << " view " << s.view_width << "x"
               << s.view_height;
}

// The braced list is positional, so its order must follow the member order of switches.
switches current_switches() {
    return {dk.work_layer,     dk.show_layer,       dk.show_layer_id,    dk.show_engine_area, dk.move_per_pixel,
            dk.auto_layer_on,  dk.auto_layer_label, dk.auto_layer_value, dk.view_width,       dk.view_height};
}

// Each row chooses its ids in order from start_state and compares every switch afterwards. For
// example 12 then 25 gives work and show layer -4; 26 after 25 puts show_layer back to all layers;
// 31 toggles, so choosing it twice restores the start. The last row lists ids, including 1000 and
// -1, that change none of these fields.
TEST_F(dk_windows, menu_items_set_the_switches) {
    const switches start_state = {0, -127, 0, 0, 0, 0, "NO AUTO LAYER", "NO", 1280, 720};
    struct row {
        std::vector<std::int64_t> ids;
        switches after;
    };
    // with copies start_state and applies one row's change, so each row names only the fields it
    // expects to differ.
    auto with = [&](auto change) {
        switches s = start_state;
        change(s);
        return s;
    };
    const std::vector<row> rows = {
        {{9}, with([](switches& s) { s.work_layer = -1; })},
        {{13}, with([](switches& s) { s.work_layer = -5; })},
        {{14}, with([](switches& s) { s.work_layer = 0; })},
        {{17}, with([](switches& s) { s.work_layer = 3; })},
        {{24}, with([](switches& s) { s.work_layer = 10; })},
        {{17, 25, 24}, with([](switches& s) { s.work_layer = 10, s.show_layer = 3; })},
        {{12, 25}, with([](switches& s) { s.work_layer = -4, s.show_layer = -4; })},
        {{17, 25, 26}, with([](switches& s) { s.work_layer = 3; })},
        {{29}, with([](switches& s) { s.show_layer_id = 1; })},
        {{29, 30}, start_state},
        {{31}, with([](switches& s) { s.show_engine_area = 1; })},
        {{31, 31}, start_state},
        {{33}, with([](switches& s) { s.move_per_pixel = 1; })},
        {{33, 32}, start_state},
        {{40}, with([](switches& s) { s.auto_layer_on = 1, s.auto_layer_label = "******AUTO LAYER*****",
                                      s.auto_layer_value = "YES"; })},
        {{40, 41}, start_state},
        {{61}, with([](switches& s) { s.view_width = 800, s.view_height = 450; })},
        {{62}, with([](switches& s) { s.view_width = 1000, s.view_height = 564; })},
        {{63}, with([](switches& s) { s.view_width = 1280, s.view_height = 720; })},
        {{64}, with([](switches& s) { s.view_width = 1440, s.view_height = 1080; })},
        {{65}, with([](switches& s) { s.view_width = 1600, s.view_height = 900; })},
        {{66}, with([](switches& s) { s.view_width = 1920, s.view_height = 1080; })},
        {{0, 5, 27, 28, 38, 39, 42, 44, 45, 47, 48, 52, 53, 55, 57, 67, 1000, -1}, start_state},
    };
    open_windows();
    for (const row& r : rows) {
        std::string trace;
        for (std::int64_t id : r.ids) trace += std::to_string(id) + " ";
        SCOPED_TRACE(trace);
        // The windows open once for all rows, so dk is put back to start_state before each row;
        // dk_show_all_layers has to equal the -127 in start_state for the comparison to hold.
        dk.work_layer = 0;
        dk.show_layer = dk_show_all_layers;
        dk.show_layer_id = dk.show_engine_area = dk.move_per_pixel = dk.auto_layer_on = 0;
        dk.auto_layer_label = "NO AUTO LAYER";
        dk.auto_layer_value = "NO";
        dk.view_width = 1280;
        dk.view_height = 720;
        for (std::int64_t id : r.ids) choose(id);
        EXPECT_EQ(current_switches(), r.after);
        // None of these ids opens a dialog or places an object.
        EXPECT_TRUE(calls().empty());
        EXPECT_EQ(list_count(dk.map_objects), 0);
    }
}

// Each row's first dialog is compared by prefix: "kind:title|" for a requester, or the title for a
// box. Ids 2 and 49 open the same save requester, and 50 and 51 the same area requester.
TEST_F(dk_windows, menu_items_hand_over_to_their_requesters) {
    struct row {
        std::int64_t id;
        std::string first_call;  // "kind:title|" of a requester, "title|text|flags" of a box
    };
    const std::string about_title = std::string(9, ' ') + "V1.1 Build 201907091708" + std::string(9, ' ') +
                                    "USE AT YOUR OWN RISK" + std::string(35, ' ');
    const std::vector<row> rows = {
        {1, "1:LOAD MAP: |"},
        {2, "2:SAVE MAP: |"},
        {4, "3:SET RESOURCE PATH|"},
        {34, "1:ADD GLOBAL SOUND TO MAP:"},
        {43, about_title + "|"},
        {49, "2:SAVE MAP: |"},
        {50, "1:LOAD AREA: |"},
        {51, "1:LOAD AREA: |"},
        {56, "1:LOAD MAP TEMPLATE|"},
    };
    open_windows();
    dk.sound_hardware = 1;
    for (const row& r : rows) {
        SCOPED_TRACE(r.id);
        // The script is restarted for every row, so call_summary()[0] is the first dialog of this
        // row's choice.
        dialog_script_end();
        dialog_script_begin();
        choose(r.id);
        ASSERT_FALSE(call_summary().empty());
        EXPECT_EQ(call_summary()[0].substr(0, r.first_call.size()), r.first_call);
    }
}

// Id 8 clears the map, 3 quits, 54 swaps x and y, 7 undoes and 6 redoes. Undo steps cache_slot
// down from 2 and redo steps it up again; the swap turns (3, 7) into (7, 3).
TEST_F(dk_windows, menu_items_reach_the_map_edits) {
    write_definition("rock.ovra", "rock.png", 8, 8);
    struct row {
        std::string name;
        std::vector<std::int64_t> ids;
        std::vector<int> answers;  // to the boxes, in order
        std::vector<std::string> boxes;
        bool ends;
        std::vector<std::string> map;
        std::int32_t slot;
    };
    const std::string lost = "WARNING:| NOT SAVED CONTENT WILL BE LOST?|4";
    const std::string quit = "QUIT DRAVIK?|QUIT?|4";
    // The placements are not saved: the offer to save them comes first.
    const std::string unsaved = "WARNING:|THE MAP HAS CHANGES THAT ARE NOT SAVED.\rSAVE THE MAP FIRST?|3";
    const int no = dialog_answer_no, yes = dialog_answer_yes;
    const std::vector<row> rows = {
        {"new, yes", {8}, {no, yes}, {unsaved, lost}, false, {}, 2},
        {"new, no", {8}, {no, no}, {unsaved, lost}, false, {"rock.ovra 3 7 0", "rock.ovra 5 6 0"}, 2},
        {"quit, no", {3}, {no, no}, {unsaved, quit}, false, {"rock.ovra 3 7 0", "rock.ovra 5 6 0"}, 2},
        {"quit, yes", {3}, {no, yes}, {unsaved, quit}, true, {}, 2},
        {"swap x and y", {54}, {}, {}, false, {"rock.ovra 7 3 0", "rock.ovra 6 5 0"}, 2},
        {"undo", {7}, {}, {}, false, {"rock.ovra 3 7 0", "rock.ovra 5 6 0"}, 1},
        {"undo twice", {7, 7}, {}, {}, false, {"rock.ovra 3 7 0"}, 0},
        {"undo, redo", {7, 7, 6}, {}, {}, false, {"rock.ovra 3 7 0", "rock.ovra 5 6 0"}, 1},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        TearDown();
        SetUp();
        write_definition("rock.ovra", "rock.png", 8, 8);
        open_windows();
        place("rock.ovra", 3, 7, 0);
        place("rock.ovra", 5, 6, 0);
        // Two placements leave cache_slot at 2, the base the undo rows count down from.
        ASSERT_EQ(dk.cache_slot, 2);
        // The first answer, No, goes to the offer to save; the second answers the clear or quit
        // box.
        for (int answer : r.answers) dialog_script_answer(answer);
        const bool ended = ends_program([&] {
            for (std::int64_t id : r.ids) choose(id);
        });
        EXPECT_EQ(ended, r.ends);
        EXPECT_EQ(call_summary(), r.boxes);
        if (!r.ends) {
            EXPECT_EQ(map_summary(), r.map);
        }
        EXPECT_EQ(dk.cache_slot, r.slot);
    }
}

// From an intensity of 100, id 59 gives 90, id 60 gives 110 and id 58 gives 10.
TEST_F(dk_windows, template_items_change_its_intensity) {
    const struct {
        std::int64_t id;
        std::int32_t intensity;
    } rows[] = {{59, 90}, {60, 110}, {58, 10}};
    open_windows();
    for (const auto& r : rows) {
        SCOPED_TRACE(r.id);
        // Both fields are set again before each row, so every row starts from the same intensity.
        dk.template_loaded = 1;
        dk.template_intensity = 100;
        choose(r.id);
        EXPECT_EQ(dk.template_intensity, r.intensity);
    }
}

// With the mouse at (100, 50), a left button places rock 10 by 6 at (100 - 10 / 2, 50 - 6 / 2) =
// (95, 47), beside the object placed beforehand. A right button removes that earlier object under
// the pointer. The close box leads to the save offer and the quit box, both answered No. Events
// from the source window leave the map unchanged.
TEST_F(dk_windows, main_window_events_place_delete_quit_and_draw) {
    write_definition("rock.ovra", "rock.png", 10, 6);
    struct row {
        std::string name;
        int code;
        bool from_source_window;
        std::vector<std::string> boxes;
        std::vector<std::string> map;
    };
    const std::vector<row> rows = {
        {"left button places at the mouse", event_left_button_up, false, {},
         {"rock.ovra 95 47 2", "rock.ovra 95 47 2"}},
        {"right button deletes under the pointer", event_right_button_up, false, {}, {}},
        // The placement is not saved: the offer to save it comes first.
        {"the close box asks", event_close, false,
         {"WARNING:|THE MAP HAS CHANGES THAT ARE NOT SAVED.\rSAVE THE MAP FIRST?|3", "QUIT DRAVIK?|QUIT?|4"},
         {"rock.ovra 95 47 2"}},
        {"left button of the source window", event_left_button_up, true, {}, {"rock.ovra 95 47 2"}},
        {"close box of the source window", event_close, true, {}, {"rock.ovra 95 47 2"}},
        {"a key or a move", event_other, false, {}, {"rock.ovra 95 47 2"}},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        TearDown();
        SetUp();
        write_definition("rock.ovra", "rock.png", 10, 6);
        write_picture("pointer.png", 4, 4);
        open_windows();
        dk.work_layer = 2;
        dk.delete_pointer_file = start + "res/pointer.png";
        dk_load_delete_pointer();
        list_add_element(dk.sources)->graphic_path = start + "res/rock.png";
        list_first(dk.sources)->definition_file = "rock.ovra";
        dk_select_source_for_spawn();
        // The move is consumed by events() so the mouse reads (100, 50) when the posted event
        // runs.
        input_inject_mouse_move(dk.main_window, 100, 50);
        events();
        // The object at (95, 47) lies under the pointer at (100, 50), which is what the
        // right-button row deletes.
        place("rock.ovra", 95, 47, 2);
        // Two No answers wait for the close-box row: one for the save offer, one for the quit box;
        // the other rows leave them unused.
        dialog_script_answer(dialog_answer_no);
        dialog_script_answer(dialog_answer_no);
        event_test_post(r.code, r.from_source_window ? dk.source_window : dk.main_window, 0);
        run_events();
        EXPECT_EQ(call_summary(), r.boxes);
        EXPECT_EQ(map_summary(), r.map);
    }
}

// One dispatch of the maximize event already writes the caption that a frame draws.
TEST_F(dk_windows, maximize_draws_a_frame_at_once) {
    open_windows();
    event_test_post(event_maximize, dk.main_window, 0);
    // event_wait(0) takes the posted event, and dispatching it directly handles that event alone.
    dk.event_code = event_wait(0);
    ASSERT_EQ(dk.event_code, event_maximize);
    dk_dispatch_event(dk.event_code);
    EXPECT_EQ(window_caption(dk.main_window).substr(0, 17), "MAP OBJECT ID: 0 ");
}

TEST_F(dk_windows, real_clicks_in_the_main_window_place_and_delete) {
    write_definition("rock.ovra", "rock.png", 10, 6);
    write_picture("pointer.png", 4, 4);
    open_windows();
    dk.delete_pointer_file = start + "res/pointer.png";
    dk_load_delete_pointer();
    list_add_element(dk.sources)->graphic_path = start + "res/rock.png";
    list_first(dk.sources)->definition_file = "rock.ovra";
    dk_select_source_for_spawn();

    click(dk.main_window, 100, 50);
    run_events();
    EXPECT_EQ(map_summary(), (std::vector<std::string>{"rock.ovra 95 47 0"}));
    // The first placement stores cache slot 0.
    EXPECT_TRUE(exists("cache/0.cache"));
    click(dk.main_window, 100, 50, mouse_button_right);
    run_events();
    EXPECT_EQ(map_summary(), std::vector<std::string>{});
}

// With the window at (1, 1) and 400 by 300, the rows show x of 1 and 400 and y of 1 and 300 as
// outside, while 2, 399 and 299 are inside.
TEST_F(dk_windows, the_main_window_comes_forward_only_strictly_inside_its_numbers) {
    dk.main_x = 1;
    dk.main_y = 1;
    dk.main_width = 400;
    dk.main_height = 300;
    const struct {
        std::int64_t x, y;
        bool inside;
    } rows[] = {{2, 2, true},    {1, 50, false},  {50, 1, false},   {399, 299, true}, {400, 50, false},
                {50, 300, false}, {-5, 50, false}, {200, 150, true}, {0, 0, false}};
    for (const auto& r : rows) EXPECT_EQ(dk_mouse_over_main_window(r.x, r.y), r.inside) << r.x << "," << r.y;
}

TEST_F(dk_windows, start_up_opens_the_editor_on_a_resource_folder) {
    display_enumerate();
    const std::int64_t desktop_w = display_width(0), desktop_h = display_height(0);
    ASSERT_GT(desktop_w, 500);
    ASSERT_GT(desktop_h, 300);
    write_file("ini.dk", {"INIFILE", "dk/settings.dk", "DRAVIK_MENU", "dk/menu.dk"});
    // The settings ask for a main window of the desktop size less 400 by 300; the checks below
    // still expect a 400 by 300 client area.
    write_pairs("dk/settings.dk", {{"WINDOW_MAIN_W", std::to_string(desktop_w - 400)},
                                   {"WINDOW_MAIN_H", std::to_string(desktop_h - 300)},
                                   {"SOURCE_WINDOW_W", "262"},
                                   {"RESOURCE_FILE", "dk/resource.dk"},
                                   {"RESOURCE_TYP", "*.ovra"},
                                   {"DELPOINTER", "dk/del.png"},
                                   {"ENGINE_SCREEN_W", "800"},
                                   {"ENGINE_SCREEN_H", "450"},
                                   {"CACHE", "cache/"}});
    write_raw("dk/resource.dk", start + "res/");
    write_file("dk/menu.dk", {"#DK_MENU_TITLE", "FILE", "#DK_MENU_QUIT", "Quit", "#DK_MENU_TITLE", "LAYER",
                              "#DK_LAYER_2", "Layer 2"});
    write_picture("del.png", 4, 4);
    // write_picture puts del.png under res/, and it is moved to dk/, where DELPOINTER points.
    std::filesystem::rename(start_dir / "res/del.png", start_dir / "dk/del.png");
    std::filesystem::create_directories(start_dir / "LOG");
    write_definition("rock.ovra", "rock.png", 10, 6, {{"object_intensity.b", "5"}});
    write_definition("tree.ovra", "tree.png", 20, 20);

    dk_start_up();

    // A start-up that finds every file opens only the about box.
    EXPECT_EQ(call_summary().size(), 1u) << "only the about box";
    EXPECT_EQ(window_caption(dk.main_window), "DRAVIK MAIN WINDOW");
    EXPECT_EQ(window_client_width(dk.main_window), 400);
    EXPECT_EQ(window_client_height(dk.main_window), 300);
    EXPECT_EQ(window_caption(dk.source_window), "WORLD OBJECTS");
    // Rock's gadget starts at x 0 and tree's at 65.
    EXPECT_EQ(gadget_x(2), 0) << "rock first by its palette order";
    EXPECT_EQ(gadget_x(3), 65);
    EXPECT_TRUE(sprite_exists(dk.delete_pointer));
    // The log's first line counts the two definitions found in res/.
    EXPECT_EQ(dk_crlf_lines(read_file("LOG/LIST_LOG.txt"))[0], "DEBUG LOG:   LIST SIZE: 2");

    // Id 16 is layer 2 (14 + 2), which the caption later shows as WORKLAYER: 2.
    ASSERT_TRUE(choose_menu_item("LAYER", 16));
    run_events();
    click(dk.source_window, 100, 100);  // the tree
    run_events();
    EXPECT_EQ(dk.selected.definition_file, "tree.ovra");
    click(dk.main_window, 200, 100);
    run_events();
    // Where the mouse reads (see open_windows about the offscreen driver).
    const std::int64_t x = window_cursor_x(dk.main_window), y = window_cursor_y(dk.main_window);
    // Tree is 20 by 20, so it is placed half its size, 10, up and left of the cursor.
    EXPECT_EQ(map_summary(), (std::vector<std::string>{"tree.ovra " + std::to_string(x - 10) + " " +
                                                       std::to_string(y - 10) + " 2"}));
    // The caption's object id 1 follows the single placement.
    const std::string title = "MAP OBJECT ID: 1 MOUSEX: " + std::to_string(x) + "  MOUSEY: " + std::to_string(y) +
                              " WORKLAYER: 2 ";
    EXPECT_EQ(window_caption(dk.main_window).substr(0, title.size()), title);
}

}  // namespace
