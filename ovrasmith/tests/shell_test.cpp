// The editor shell: settings, messages, start-up, the menu file and the
// menu bar, event dispatch with the quit question, and the start log.
#include "smith_fixture.h"
#include "platform/input.h"
#include "platform/menu.h"
#include "platform/testing.h"
#include "platform/text.h"

namespace {

// Uses smith_fixture unchanged, so every test starts from its working folder and scripted dialogs.
class Shell : public smith_fixture {};

// The state fields the settings file sets, in one line.
std::string settings_summary() {
    // Puts every state field that the settings file can set into one line, so each row is compared
    // with a single string.
    return "w=" + std::to_string(smith.window_width) + " h=" + std::to_string(smith.window_height) + " title=" +
           smith.title_base + " dna=" + smith.dna_file_name + " wait=" + std::to_string(smith.wait_time) +
           " menu=" + smith.menu_file_path + " fields=" + std::to_string(smith.field_count);
}

TEST_F(Shell, SettingsFile) {
    display_enumerate();
    // window_w and window_h are fractions of the first display, rounded half to even, so the
    // display list is read before sizes are taken.
    const std::string half_w = std::to_string(round_half_even(0.5 * double(display_width(0))));
    const std::string quarter_h = std::to_string(round_half_even(0.25 * double(display_height(0))));
    // The title a state keeps when the settings file gives no window_name.
    const std::string no_title = "INFORMATION IS MISSING!INISCRIPT MAY BE DAMAGED...";
    // The summary of a state that only these settings changed.
    auto changed = [&](const std::string& title, std::int64_t wait, std::int32_t fields) {
        // Builds the summary of a reset state in which only the title, wait time and field count
        // may differ.
        return "w=0 h=0 title=" + title + " dna= wait=" + std::to_string(wait) + " menu= fields=" +
               std::to_string(fields);
    };
    // A reset state has wait 0 and a field count of 1, which gives no fields.
    const std::string untouched = changed(no_title, 0, 1);
    // The wait time is 255 minus the priority: 200 gives 55, 0 or empty gives 255, and 255 or more
    // gives 0; a priority below the 32-bit minimum is held at -2147483648, so the wait becomes 255
    // + 2147483648 instead of wrapping.
    const struct {
        const char* label;
        smith_lines lines;
        std::string expected;
    } rows[] = {
        {"empty file keeps the start values", {}, untouched},
        {"every key",
         {"window_w", "0.5", "window_h", "0.25", "window_name", "MY EDITOR", "ovra_source", "dna/base.ovra",
          "ovra_priority", "200", "ovra_menu", "menu.txt", "ai_max_dna_gadgets", "62"},
         "w=" + half_w + " h=" + quarter_h + " title=MY EDITOR dna=dna/base.ovra wait=55 menu=menu.txt fields=62"},
        {"priority 255 or more polls", {"ovra_priority", "300"}, changed(no_title, 0, 1)},
        {"priority 0 waits 255 ms", {"ovra_priority", "0"}, changed(no_title, 255, 1)},
        {"empty priority waits 255 ms", {"ovra_priority", ""}, changed(no_title, 255, 1)},
        {"a huge negative priority does not wrap",
         {"ovra_priority", "-99999999999999999999"},
         changed(no_title, 255 + 2147483648LL, 1)},
        {"a missing last value line reads as empty", {"window_name", "A", "ovra_priority"},
         changed("A", 255, 1)},
        {"empty window name", {"window_name", ""}, changed("", 0, 1)},
        {"the last of a repeated key wins", {"window_name", "A", "window_name", "B"},
         changed("B", 0, 1)},
        {"hexadecimal field count", {"ai_max_dna_gadgets", "$20"}, changed(no_title, 0, 32)},
        {"field count 0 gives no fields", {"ai_max_dna_gadgets", "0"}, untouched},
        {"field count beyond the numbers of preview and frame", {"ai_max_dna_gadgets", "100000"},
         changed(no_title, 0, 513)},
        {"keys that have no effect, unknown and differently cased keys",
         {"ovra_width", "9", "ovra_height", "9", "ovra_span", "9", "sound_type", "9", "Window_w", "0.5", "WINDOW_NAME",
          "X", " window_name", "Y"},
         untouched},
        {"keys are read in pairs: a value that is a key is no key", {"nothing", "window_name", "Z", "W"}, untouched},
    };
    for (const auto& r : rows) {
        // Each row starts from the start values, so no row inherits another row's settings.
        smith_state_reset();
        write_file("ini.ini", r.lines);
        // The file is read through the start directory, the same place write_file put it.
        smith_read_settings(start + "ini.ini");
        EXPECT_EQ(settings_summary(), r.expected) << r.label;
    }
    // No settings file, however malformed, ever shows a box.
    EXPECT_TRUE(dialog_script_calls().empty());
}

// A second start in the same process (as the tests make) must not keep
// anything of the first: every field goes back to its start value.
TEST_F(Shell, StateResetGivesEveryStartValue) {
    // Every field is first set away from its start value, so the reset has something to undo in
    // each one.
    smith.start_directory = "/elsewhere/";
    smith.settings_file_name = "other.ini";
    smith.title_base = "T";
    smith.quit_flag = smith_quit_now;
    smith.last_event = event_menu;
    smith.dna_file_name = "dna.ovra";
    smith.wait_time = 20;
    smith.menu_file_path = "menu.txt";
    smith.field_count = 40;
    smith.window_width = 640;
    smith.window_height = 480;
    smith.current_definition_path = "a/b.ovra";
    smith.current_definition_name = "b";
    smith.picked_source = "a/b.png";
    smith.picked_name = "b";
    smith.picked_type = "png";
    smith.default_extension = ".txt";
    smith.form_font = 7;
    smith.open_requester_title = "OPEN";
    smith_state_reset();

    const struct {
        const char* field;
        std::string value;
        std::string expected;
    } rows[] = {
        {"start_directory", smith.start_directory, path_working_dir()},
        {"settings_file_name", smith.settings_file_name, "ini.ini"},
        {"title_base", smith.title_base, "INFORMATION IS MISSING!INISCRIPT MAY BE DAMAGED..."},
        {"quit_flag", std::to_string(smith.quit_flag), "0"},
        {"last_event", std::to_string(smith.last_event), "0"},
        {"dna_file_name", smith.dna_file_name, ""},
        {"wait_time", std::to_string(smith.wait_time), "0"},
        {"menu_file_path", smith.menu_file_path, ""},
        {"field_count", std::to_string(smith.field_count), "1"},
        {"window_width", std::to_string(smith.window_width), "0"},
        {"window_height", std::to_string(smith.window_height), "0"},
        {"current_definition_path", smith.current_definition_path, ""},
        {"current_definition_name", smith.current_definition_name, ""},
        {"picked_source", smith.picked_source, ""},
        {"picked_name", smith.picked_name, ""},
        {"picked_type", smith.picked_type, ""},
        {"default_extension", smith.default_extension, ".ovra"},
        {"form_font", std::to_string(smith.form_font), "0"},
        {"open_requester_title", smith.open_requester_title, ""},
    };
    for (const auto& r : rows) EXPECT_EQ(r.value, r.expected) << r.field;
    EXPECT_EQ(smith.start_directory, start);
}

TEST_F(Shell, ReportCodes) {
    const struct {
        int code;
        std::string text;
        // An empty shown means no box is expected; flags are the box's flags as a number.
        std::string shown;  // "title|text|flags", "" for no box
        bool ends;
    } rows[] = {
        {0, "x", "ERROR_ OVRA:|COULD NOT OPEN WINDOW|0", true},
        {1, "x", "ERROR_ OVRA:|MISSING: INI FILE|0", true},
        {3, "/tmp/a.ovra", "ERROR_ OVRA:|Can not create file:/tmp/a.ovra|0", false},
        {3, "", "ERROR_ OVRA:|Can not create file:|0", false},
        {6, "/tmp/a.ovra", "Information OVRA:|/tmp/a.ovra\nCreated|0", false},
        {7, "dna.ovra", "Information OVRA:|dna.ovra\nLoaded|0", false},
        {11, "tree.png", "ERROR_OVRA|NO IMMAGE/CNA NOT LOAD IMMAGE|0", false},
        {2, "x", "", false},
        {4, "x", "", false},
        {-1, "x", "", false},
    };
    for (const auto& r : rows) {
        // Clearing the calls per row lets the summary hold only this code's box.
        clear_calls();
        // ends_program runs the call and reports whether it tried to end the program.
        EXPECT_EQ(ends_program([&] { smith_report(r.code, r.text); }), r.ends) << r.code;
        smith_lines expected;
        if (!r.shown.empty()) expected.push_back(r.shown);
        EXPECT_EQ(call_summary(), expected) << r.code;
    }
}

TEST_F(Shell, WithoutSettingsTheProgramEndsBeforeAnyWindow) {
    // Without the settings file the start ends with code 1, before a window or a log exists.
    EXPECT_TRUE(ends_program([] { smith_start_up(); }));
    EXPECT_EQ(call_summary(), smith_lines{"ERROR_ OVRA:|MISSING: INI FILE|0"});
    EXPECT_FALSE(exists("ovra_log.txt"));
}

TEST_F(Shell, WithoutAMenuFileTheProgramEndsAsIfNoWindowOpened) {
    // The settings, template and menu are written with 11 fields, and then only the menu file is
    // taken away.
    write_setup({"object_file#", "tree"}, 11);
    std::filesystem::remove(start_dir / "menu.txt");
    // A missing menu file ends the start with code 0, the same box as a window that could not
    // open, and no log is written.
    EXPECT_TRUE(ends_program([] { smith_start_up(); }));
    EXPECT_EQ(call_summary(), smith_lines{"ERROR_ OVRA:|COULD NOT OPEN WINDOW|0"});
    EXPECT_FALSE(exists("ovra_log.txt"));
}

TEST_F(Shell, StartUpOpensTheWindowWithTheTemplateAndWritesTheLog) {
    // The extra settings pair sets priority 235, which gives a wait time of 255 - 235 = 20.
    write_setup({"object_source#", "", "object_file#", "", "object_type#", "png", "object_is_active.b", "1"}, 11,
                {"ovra_priority", "235"});
    ASSERT_FALSE(ends_program([] { smith_start_up(); }));

    ASSERT_TRUE(window_exists(smith_main_window));
    display_enumerate();
    // window_w from write_setup gives half of the first display's width, rounded half to even.
    EXPECT_EQ(window_client_width(smith_main_window), round_half_even(0.5 * double(display_width(0))));
    // The title: the base, a blank and the free memory in bytes.
    std::string title = window_caption(smith_main_window);
    ASSERT_EQ(title.rfind("OVRA TEST ", 0), 0u) << title;
    // The text after "OVRA TEST " must be a positive number, and printing it again must give the
    // same text, so it holds only digits with no padding.
    EXPECT_GT(text_to_int(title.substr(10)), 0) << title;
    EXPECT_EQ(text_from_int(text_to_int(title.substr(10))), title.substr(10)) << title;

    // Eleven as the count gives ten fields; the eight template lines fill the first eight, and the
    // last two stay empty.
    EXPECT_EQ(form_texts(), (smith_lines{"object_source#", "", "object_file#", "", "object_type#", "png",
                                        "object_is_active.b", "1", "", ""}));
    EXPECT_EQ(smith.current_definition_path, "dna.ovra");
    EXPECT_EQ(smith.open_requester_title, "OPEN DEFINITION");
    EXPECT_NE(smith.form_font, 0);
    EXPECT_TRUE(gadget_exists(smith_preview_gadget));
    EXPECT_TRUE(gadget_exists(smith_form_frame));
    // The only box of a good start is the Loaded information for the template.
    EXPECT_EQ(call_summary(), smith_lines{"Information OVRA:|dna.ovra\nLoaded|0"});

    // A record is seven lines; OVRA PRIORITY records the wait time of 20, not the 235 in the
    // settings, and the stamp comes from the clock the fixture sets.
    EXPECT_EQ(smith_crlf_lines(read_file("ovra_log.txt")),
              (smith_lines{"***************************", "HOME: " + start, "INIFILE: ini.ini", "WINDOW_ID: 0",
                          "WINDOWTITLE: OVRA TEST", "OVRA PRIORITY: 20", "LOG CREATED: 2024/03/05 TIME 07:08:09"}));
}

TEST_F(Shell, AMissingTemplateLeavesTheFormEmptyWithoutAMessage) {
    // A count of 5 gives four fields, all empty once the template is missing.
    write_setup({}, 5);
    std::filesystem::remove(start_dir / "dna.ovra");
    ASSERT_FALSE(ends_program([] { smith_start_up(); }));
    EXPECT_EQ(form_texts(), (smith_lines{"", "", "", ""}));
    // A missing template shows no box at all, unlike a missing settings or menu file.
    EXPECT_TRUE(dialog_script_calls().empty());
}

TEST_F(Shell, StartLogAppendsARecordAtEveryStart) {
    // The existing line must stay first: records are appended to the file.
    write_raw("ovra_log.txt", "older record\r\n");
    smith.title_base = "T";
    // The logged priority is the wait time, so 255 here appears as OVRA PRIORITY: 255.
    smith.wait_time = 255;
    smith_write_start_log();
    // The clock moves by one day, one hour, one minute and one second, so each part of the second
    // record's stamp is one higher than the first's.
    clock_test_set_now(1709622489 + 86400 + 3600 + 60 + 1);
    smith_write_start_log();
    smith_lines lines = smith_crlf_lines(read_file("ovra_log.txt"));
    // One old line plus two records of seven lines each gives 15.
    ASSERT_EQ(lines.size(), 15u);
    EXPECT_EQ(lines[0], "older record");
    EXPECT_EQ(lines[1], "***************************");
    EXPECT_EQ(lines[6], "OVRA PRIORITY: 255");
    EXPECT_EQ(lines[7], "LOG CREATED: 2024/03/05 TIME 07:08:09");
    EXPECT_EQ(lines[8], "***************************");
    EXPECT_EQ(lines[14], "LOG CREATED: 2024/03/06 TIME 08:09:10");
}

TEST_F(Shell, MenuFileRecords) {
    // Writes T: for a menu title, the id and caption for an item, and R: for the requester title,
    // which is how smith_read_menu_file sorts the records.
    auto summary = [](const std::vector<smith_menu_entry>& entries) {
        std::string all;
        for (const smith_menu_entry& e : entries) {
            if (!all.empty()) all += ",";
            if (e.kind == smith_menu_title) all += "T:" + e.caption;
            if (e.kind == smith_menu_item) all += std::to_string(e.id) + ":" + e.caption;
            if (e.kind == smith_menu_requester_title) all += "R:" + e.caption;
        }
        return all;
    };
    const struct {
        const char* label;
        std::string bytes;
        std::string expected;
    } rows[] = {
        {"every keyword",
         "#_MENUE_PROJECT\r\nP\r\n\r\n#_MENUE_SAVE_AS\r\nSave as\r\n\r\n#_MENUE_SAVE\r\nSave\r\n\r\n"
         "#_MENUE_LOAD_OVRA\r\nOpen\r\n\r\n#_LOAD_DEFAULT_DNA\r\nLoad dna\r\n\r\n#_SAVE_DEFAULT_DNA\r\nSave dna\r\n\r\n"
         "#_MENUE_QUIT\r\nQuit\r\n\r\n_open_file_title$\r\nOPEN IT\r\n\r\n#_MENUE_OBJECT\r\nO\r\n\r\n"
         "#_MENUE_OBJECT_LOAD\r\nPick\r\n\r\n#_MENUE_INFO\r\nI\r\n\r\n#_INFO\r\nAbout\r\n\r\n"
         "#_MENUE_CREATE_GX_SNIP\r\nSnip\r\n\r\n#_MENUE_FONT_SYSTEM\r\nF\r\n\r\n#_MENUE_LOAD_DEFAULT_BASE\r\nBase\r\n\r\n",
         "T:P,1:Save as,2:Save,4:Open,9:Load dna,10:Save dna,3:Quit,R:OPEN IT,T:O,13:Pick,T:I,14:About,17:Snip,T:F,"
         "20:Base"},
        {"the third line is read and ignored, whatever it holds",
         "#_MENUE_PROJECT\nP\n#_MENUE_QUIT\n#_MENUE_QUIT\nQ\n\n", "T:P,3:Q"},
        {"unknown keywords add nothing, duplicates add twice",
         "#_MENUE_PROJECT\nP\n\n#_MENUE_FOO\nFoo\n\n#_menue_quit\nq\n\n#_MENUE_QUIT\nQ\n\n#_MENUE_QUIT\nQ2\n\n",
         "T:P,3:Q,3:Q2"},
        {"a last record of only its keyword line adds an item without caption", "#_MENUE_PROJECT\rP\r\r#_INFO",
         "T:P,14:"},
        {"a last record without its third line", "#_MENUE_INFO\r\nInfo\r\n", "T:Info"},
        {"captions are taken as written", "#_MENUE_PROJECT\r\n &File_1 \r\n\r\n", "T: &File_1 "},
        {"an empty file", "", ""},
    };
    for (const auto& r : rows) {
        write_raw("menu.txt", r.bytes);
        std::vector<smith_menu_entry> entries;
        // Any file that exists reads as a success, an empty one included.
        ASSERT_TRUE(smith_read_menu_file("menu.txt", entries)) << r.label;
        EXPECT_EQ(summary(entries), r.expected) << r.label;
    }
    std::vector<smith_menu_entry> entries;
    // A missing file and an empty path are failures, not empty menus.
    EXPECT_FALSE(smith_read_menu_file("missing.txt", entries));
    EXPECT_FALSE(smith_read_menu_file("", entries));
}

// Clicks a point of window 0 given in the window's own pixels.
void click_window_point(float x, float y) {
    // Only y changes from window to client pixels, by the client top; the caller handles the
    // events the click leaves.
    std::int64_t cx = std::int64_t(x), cy = std::int64_t(y) - window_client_top(smith_main_window);
    input_inject_mouse_move(smith_main_window, cx, cy);
    input_inject_mouse_button(smith_main_window, mouse_button_left, true);
    input_inject_mouse_button(smith_main_window, mouse_button_left, false);
}

TEST_F(Shell, TheMenuBarChoosesItsItems) {
    write_setup({"object_file#", "tree"}, 5);
    // Two titles, each followed by one item: Quit editor under PROJECT and About under INFO.
    write_file("menu.txt", {"#_MENUE_PROJECT", "PROJECT", "", "#_MENUE_QUIT", "Quit editor", "", "#_MENUE_INFO",
                            "INFO", "", "#_INFO", "About", ""});
    ASSERT_FALSE(ends_program([] { smith_start_up(); }));
    clear_calls();
    // The title rects come from a drawn frame, so the window is drawn once before they are asked
    // for.
    window_redraw_all();
    float title[4];
    EXPECT_TRUE(menu_test_title_rect(smith_main_window, "INFO", title));
    ASSERT_TRUE(menu_test_title_rect(smith_main_window, "PROJECT", title));
    click_window_point((title[0] + title[2]) / 2, (title[1] + title[3]) / 2);
    drain_events();  // opening a drop-down is no event
    // Several draws let the opened drop-down show before its item rect is asked for.
    for (int i = 0; i < 3; ++i) window_redraw_all();
    float item[4];
    ASSERT_TRUE(menu_test_item_rect(smith_main_window, smith_item_quit, item));
    click_window_point((item[0] + item[2]) / 2, (item[1] + item[3]) / 2);

    // The click on "Quit editor" reaches the dispatch: the question, answered Yes.
    dialog_script_answer(dialog_answer_yes);
    // Events are handled one at a time until the quit flag is set, with 1000 passes as a bound.
    for (int pass = 0; pass < 1000 && smith.quit_flag != smith_quit_now; ++pass) smith_on_event(event_wait(0));
    EXPECT_EQ(smith.quit_flag, smith_quit_now);
    EXPECT_EQ(call_summary(), smith_lines{"                 OVRA QUESTION:               | DO YOU WANT TO QUIT?\n ALL "
                                         "UNSAVED DATA WILL BE LOST|4"});
}

TEST_F(Shell, EventDispatch) {
    const std::string quit = "                 OVRA QUESTION:               | DO YOU WANT TO QUIT?\n ALL UNSAVED DATA "
                             "WILL BE LOST|4";
    const struct {
        const char* label;
        int code;
        std::int64_t source;
        // The answer must be queued before the event is dispatched, because the box is shown
        // during smith_on_event.
        int answer;  // of the one box, 0 for none scripted
        std::string box;
        int quit_flag;
    } rows[] = {
        {"close box, No", event_close, 0, dialog_answer_no, quit, 0},
        {"close box, Yes", event_close, 0, dialog_answer_yes, quit, smith_quit_now},
        {"quit item, No", event_menu, smith_item_quit, dialog_answer_no, quit, 0},
        {"quit item, Yes", event_menu, smith_item_quit, dialog_answer_yes, quit, smith_quit_now},
        {"about item", event_menu, smith_item_about, 0, "", 0},
        {"an id no keyword creates", event_menu, 8, 0, "", 0},
        {"gadget event", event_gadget, 3, 0, "", 0},
        {"maximize", event_maximize, 0, 0, "", 0},
        {"left button", event_left_button_up, 0, 0, "", 0},
        {"anything else", event_other, 0, 0, "", 0},
    };
    for (const auto& r : rows) {
        // The flag is cleared per row, so a Yes in one row does not carry into the next.
        smith.quit_flag = 0;
        clear_calls();
        // Only rows that show a box get an answer, so no answer stays queued for a later row.
        if (r.answer) dialog_script_answer(r.answer);
        event_test_post(r.code, smith_main_window, r.source);
        // Waiting with 0 returns the posted event at once, and the check confirms it is the one
        // just posted.
        int code = event_wait(0);
        ASSERT_EQ(code, r.code) << r.label;
        smith_on_event(code);
        EXPECT_EQ(smith.quit_flag, r.quit_flag) << r.label;
        smith_lines boxes = call_summary();
        // The about box's text is not fixed here; only its title and information icon are checked.
        if (r.source == smith_item_about) {
            ASSERT_EQ(boxes.size(), 1u) << r.label;
            EXPECT_EQ(dialog_script_calls()[0].title, "INFO");
            EXPECT_EQ(dialog_script_calls()[0].flags, dialog_icon_information);
        } else {
            EXPECT_EQ(boxes, r.box.empty() ? smith_lines{} : smith_lines{r.box}) << r.label;
        }
    }
}

TEST_F(Shell, TheLoopRunsUntilTheQuestionIsAnsweredYes) {
    // Close answered No, the about box, the quit item answered Yes; the event
    // after it is never handled.
    dialog_script_answer(dialog_answer_no);
    // The second answer closes the about box, so the three answers match the three boxes in order.
    dialog_script_answer(dialog_answer_ok);
    dialog_script_answer(dialog_answer_yes);
    event_test_post(event_close, smith_main_window);
    event_test_post(event_menu, smith_main_window, smith_item_about);
    event_test_post(event_menu, smith_main_window, smith_item_quit);
    event_test_post(event_menu, smith_main_window, smith_item_about);
    // The loop returns once the quit question is answered Yes.
    smith_run_event_loop();
    EXPECT_EQ(smith.quit_flag, smith_quit_now);
    // The last handled event is the quit item's menu event, not the about event posted after it.
    EXPECT_EQ(smith.last_event, event_menu);
    ASSERT_EQ(dialog_script_calls().size(), 3u);
    EXPECT_EQ(dialog_script_calls()[1].title, "INFO");
    // The fourth event is left waiting, and event_source gives the source of the event just waited
    // for.
    EXPECT_EQ(event_wait(0), event_menu) << "the last event is still waiting";
    EXPECT_EQ(event_source(), smith_item_about);
}

}  // namespace
