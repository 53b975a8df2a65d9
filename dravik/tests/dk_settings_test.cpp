// The bootstrap file "ini.dk", the settings file, the resource file and the
// folder requester, and the start-up's chain of reports when files are
// missing.
#include <string>
#include <vector>

#include "dk_fixture.h"
#include "platform/testing.h"
#include "platform/text.h"
#include "platform/window.h"

namespace {

// SetUp resets the editor state again after the base setup, so the folders hold the state's start
// values and not the fixture's res/ and cache/. The desktop size is then fixed for the window-size
// rows.
class dk_settings : public dk_fixture {
protected:
    void SetUp() override {
        dk_fixture::SetUp();
        dk_state_reset();  // the start values, not the fixture's folders
        // The window offsets are taken from this size: WINDOW_MAIN_W 400 gives main_width 1920 -
        // 400 = 1520.
        dk.desktop_width = 1920;
        dk.desktop_height = 1080;
    }
};

// --- Bootstrap file -------------------------------------------------------

struct bootstrap_row {
    std::string name;
    std::vector<std::string> lines;
    std::string settings_file;  // relative to the start directory, "-" for empty
    std::string menu_file;
};

// Pairs are read two lines at a time and keywords match case-sensitively. In "unknown pair
// ignored", COMMENT/INIFILE form one unknown pair, and then INIFILE/s.dk sets the file. A lone
// INIFILE with no value leaves the settings file as the start directory alone.
TEST_F(dk_settings, bootstrap_file_names_the_settings_and_menu_files) {
    const std::vector<bootstrap_row> rows = {
        {"both", {"INIFILE", "dk/settings.dk", "DRAVIK_MENU", "dk/menu.dk"}, "dk/settings.dk", "dk/menu.dk"},
        {"menu first", {"DRAVIK_MENU", "m.dk", "INIFILE", "s.dk"}, "s.dk", "m.dk"},
        {"unknown pair ignored", {"COMMENT", "INIFILE", "INIFILE", "s.dk"}, "s.dk", "-"},
        {"case differs", {"inifile", "s.dk"}, "-", "-"},
        {"odd line count", {"INIFILE"}, "", "-"},
    };
    for (const bootstrap_row& row : rows) {
        SCOPED_TRACE(row.name);
        // The reset keeps a file named by an earlier row from carrying over.
        dk_state_reset();
        write_file("ini.dk", row.lines);
        dk_read_bootstrap_file();
        // Names are joined to the start directory; "-" means the field stays empty.
        EXPECT_EQ(dk.settings_file, row.settings_file == "-" ? "" : start + row.settings_file);
        EXPECT_EQ(dk.menu_file, row.menu_file == "-" ? "" : start + row.menu_file);
        // A bootstrap file that exists produces no box, whatever pairs it holds.
        EXPECT_TRUE(calls().empty());
    }
}

// A missing ini.dk shows a Yes/No "Error" box whose text has two spaces after "File". Yes returns
// with settings_file still empty, and No ends the program.
TEST_F(dk_settings, missing_bootstrap_file_asks_whether_to_go_on) {
    dialog_script_answer(dialog_answer_yes);
    EXPECT_FALSE(ends_program([] { dk_read_bootstrap_file(); }));
    ASSERT_EQ(calls().size(), 1u);
    EXPECT_EQ(calls()[0].title, "Error");
    EXPECT_EQ(calls()[0].text, "File  " + start + "ini.dk not found\r Continue EXE?");
    EXPECT_EQ(calls()[0].flags, dialog_yes_no);
    EXPECT_EQ(dk.settings_file, "");

    // The same read answered No reaches runtime_end.
    dialog_script_answer(dialog_answer_no);
    EXPECT_TRUE(ends_program([] { dk_read_bootstrap_file(); }));
}

// --- Settings file ----------------------------------------------------------

struct settings_row {
    std::string name;
    std::vector<std::string> lines;
    // The main size is the desktop size minus the offset read, computed in 32-bit arithmetic.
    std::int32_t main_width;
    std::int32_t main_height;
    std::int32_t source_window_width;
    std::string resource_file;
    std::string resource_pattern;
    std::string delete_pointer;  // relative to the start directory, "-" for empty
    std::int32_t view_width;
    std::int32_t view_height;
    std::string cache_folder;    // relative to the start directory, "-" for empty
    int clean_cache;
};

TEST_F(dk_settings, settings_pairs_set_their_fields) {
    const std::vector<std::string> full = {
        "WINDOW_MAIN_W", "400", "WINDOW_MAIN_H", "100", "SOURCE_WINDOW_W", "262", "SOURCE_WINDOW_H", "9",
        "RESOURCE_FILE", "dk/resource.dk", "RESOURCE_TYP", "*.ovra", "DELPOINTER", "dk/del.png",
        "ENGINE_SCREEN_W", "1280", "ENGINE_SCREEN_H", "720", "CACHE", "cache/", "CLEAN_CACHE", "1"};
    // CLEAN_CACHE 257 keeps its low byte, 257 - 256 = 1. In "unknown keyword costs its pair", FOO
    // and ENGINE_SCREEN_W form one pair, so the width stays 0 while ENGINE_SCREEN_H reads 5. A
    // value with no number reads 0. An empty file leaves clean_cache at its start value 1.
    const std::vector<settings_row> rows = {
        {"every key", full, 1520, 980, 262, "dk/resource.dk", "*.ovra", "dk/del.png", 1280, 720, "cache/", 1},
        {"empty file keeps start values", {}, 0, 0, 0, "", "", "-", 0, 0, "-", 1},
        {"window offset 0 is the desktop", {"WINDOW_MAIN_W", "0", "WINDOW_MAIN_H", "0"},
         1920, 1080, 0, "", "", "-", 0, 0, "-", 1},
        // The difference wraps like the 32-bit value itself (the sanitizer build catches an overflow).
        {"window offsets at the 32-bit limits wrap", {"WINDOW_MAIN_W", "-2147483000", "WINDOW_MAIN_H", "-2147483648"},
         -2147482376, -2147482568, 0, "", "", "-", 0, 0, "-", 1},
        {"clean cache low byte 257", {"CLEAN_CACHE", "257"}, 0, 0, 0, "", "", "-", 0, 0, "-", 1},
        {"clean cache 2", {"CLEAN_CACHE", "2"}, 0, 0, 0, "", "", "-", 0, 0, "-", 2},
        {"clean cache 0", {"CLEAN_CACHE", "0"}, 0, 0, 0, "", "", "-", 0, 0, "-", 0},
        {"lower-case keyword ignored", {"cache", "x/", "engine_screen_w", "5"}, 0, 0, 0, "", "", "-", 0, 0, "-", 1},
        {"last keyword without value", {"ENGINE_SCREEN_W", "800", "DELPOINTER"},
         0, 0, 0, "", "", "", 800, 0, "-", 1},
        {"later pair wins", {"ENGINE_SCREEN_W", "800", "ENGINE_SCREEN_W", "1024"},
         0, 0, 0, "", "", "-", 1024, 0, "-", 1},
        {"unknown keyword costs its pair", {"FOO", "ENGINE_SCREEN_W", "ENGINE_SCREEN_H", "5"},
         0, 0, 0, "", "", "-", 0, 5, "-", 1},
        {"no number reads 0", {"ENGINE_SCREEN_W", "wide"}, 0, 0, 0, "", "", "-", 0, 0, "-", 1},
        {"resource file kept unjoined", {"RESOURCE_FILE", "/abs/res.dk"}, 0, 0, 0, "/abs/res.dk", "", "-", 0, 0,
         "-", 1},
    };
    for (const settings_row& row : rows) {
        SCOPED_TRACE(row.name);
        // The desktop size is set again after the reset, as in SetUp.
        dk_state_reset();
        dk.desktop_width = 1920;
        dk.desktop_height = 1080;
        write_file("dk/settings.dk", row.lines);
        // Names in the file are joined to the start directory, except RESOURCE_FILE, which is kept
        // as written.
        dk_read_settings_file(start + "dk/settings.dk");
        // Wrap example: 1920 - (-2147483000) = 2147484920, minus 2^32 gives -2147482376; likewise
        // 1080 - (-2147483648) gives -2147482568.
        EXPECT_EQ(dk.main_width, row.main_width);
        EXPECT_EQ(dk.main_height, row.main_height);
        EXPECT_EQ(dk.source_window_width, row.source_window_width);
        EXPECT_EQ(dk.resource_file, row.resource_file);
        EXPECT_EQ(dk.resource_pattern, row.resource_pattern);
        // A DELPOINTER with no following line becomes the start directory alone, which is why that
        // row expects "" joined to start.
        EXPECT_EQ(dk.delete_pointer_file, row.delete_pointer == "-" ? "" : start + row.delete_pointer);
        EXPECT_EQ(dk.view_width, row.view_width);
        EXPECT_EQ(dk.view_height, row.view_height);
        EXPECT_EQ(dk.cache_folder, row.cache_folder == "-" ? "" : start + row.cache_folder);
        EXPECT_EQ(dk.clean_cache, row.clean_cache);
        // No box is shown for an existing settings file, even with unknown or malformed pairs.
        EXPECT_TRUE(calls().empty());
    }
}

TEST_F(dk_settings, cache_setting_creates_its_folder_at_once) {
    write_file("dk/settings.dk", {"CACHE", "undo/"}, "\n");  // LF line ends read as well
    dk_read_settings_file(start + "dk/settings.dk");
    EXPECT_EQ(dk.cache_folder, start + "undo/");
    // The folder exists right after reading, before anything is written into it.
    EXPECT_TRUE(std::filesystem::is_directory(start_dir / "undo"));
}

TEST_F(dk_settings, missing_settings_file_keeps_start_values_after_yes) {
    // A value set beforehand shows that a missing file leaves the fields untouched after Yes.
    dk.view_width = 33;
    dialog_script_answer(dialog_answer_yes);
    EXPECT_FALSE(ends_program([&] { dk_read_settings_file(start + "nothing.dk"); }));
    ASSERT_EQ(calls().size(), 1u);
    // This is the same "not found" box as for the bootstrap file, showing the full path that was
    // passed.
    EXPECT_EQ(calls()[0].text, "File  " + start + "nothing.dk not found\r Continue EXE?");
    EXPECT_EQ(dk.view_width, 33);

    dialog_script_answer(dialog_answer_no);
    EXPECT_TRUE(ends_program([&] { dk_read_settings_file(start + "nothing.dk"); }));
}

// --- Resource folder -----------------------------------------------------------

TEST_F(dk_settings, resource_file_gives_the_folder_in_its_first_line) {
    // Only the first line counts, with its CR LF dropped, and the folder is taken as written, not
    // joined to the start directory.
    write_raw("dk/resource.dk", "/data/pictures/\r\nsecond line\r\n");
    dk.resource_file = "dk/resource.dk";
    dk_read_resource_folder();
    EXPECT_EQ(dk.resource_folder, "/data/pictures/");
    EXPECT_TRUE(calls().empty());
}

struct missing_resource_row {
    std::string name;
    // dk.ignore_errors before the read.
    int ignore_errors;
    int warning_answer;            // answer to "WARNING! NO GFX / OBJECT SOURCE"
    std::string chosen_folder;     // "" cancels the folder requester
    bool ends;
    std::vector<std::string> calls;
    int ignore_errors_after;
    std::string resource_file_content;  // "-": no file written
};

TEST_F(dk_settings, missing_resource_file_warns_and_asks_for_the_folder) {
    const std::string pictures = "PICS/";  // replaced by start + "pics/" below
    // No to the warning ends at once. Yes with a cancelled requester shows the NOT DEFINED box and
    // sets ignore_errors to 1. Yes with a chosen folder writes it to the resource file and ends so
    // the editor restarts. When errors are already ignored, nothing is shown and the flag stays 1.
    const std::vector<missing_resource_row> rows = {
        {"warning answered No ends", 0, dialog_answer_no, "", true,
         {"WARNING:|WARNING! NO GFX / OBJECT SOURCE|4"}, 0, "-"},
        {"requester cancelled", 0, dialog_answer_yes, "", false,
         {"WARNING:|WARNING! NO GFX / OBJECT SOURCE|4", "3:SET RESOURCE PATH||",
          "DRAVIK: RESOURCE FILES:|NOT DEFINED/NOT CHANGED\r******IGNORE NEXT ERROR*****|0"},
         1, "-"},
        {"folder chosen ends for a restart", 0, dialog_answer_yes, pictures, true,
         {"WARNING:|WARNING! NO GFX / OBJECT SOURCE|4", "3:SET RESOURCE PATH||",
          "DRAVIK: RESOURCE FILES:|PICS/\rDRAVIK MUST QUIT AND RESTART|0"},
         0, pictures},
        {"errors ignored: nothing shown", 1, dialog_answer_yes, "", false, {}, 1, "-"},
    };
    for (const missing_resource_row& row : rows) {
        SCOPED_TRACE(row.name);
        dialog_script_begin();
        dk_state_reset();
        // The file is removed on every row because the chosen-folder row writes it.
        std::filesystem::remove(start_dir / "dk/resource.dk");
        dk.resource_file = "dk/resource.dk";
        dk.ignore_errors = static_cast<std::int8_t>(row.ignore_errors);
        // The dk folder exists, so only the resource file itself is missing.
        std::filesystem::create_directories(start_dir / "dk");
        // An empty string leaves the requester unscripted, so it cancels.
        const std::string chosen = row.chosen_folder.empty() ? "" : start + "pics/";
        dialog_script_answer(row.warning_answer);
        if (!chosen.empty()) dialog_script_path(chosen);

        EXPECT_EQ(ends_program([] { dk_read_resource_folder(); }), row.ends);
        std::vector<std::string> expected = row.calls;
        for (std::string& c : expected) c = text_replace(c, pictures, chosen);
        EXPECT_EQ(call_summary(), expected);
        EXPECT_EQ(dk.ignore_errors, row.ignore_errors_after);
        if (row.resource_file_content == "-") {
            EXPECT_FALSE(exists("dk/resource.dk"));
        } else {
            // Exactly the chosen folder, no line end; the next start reads it back.
            EXPECT_EQ(read_file("dk/resource.dk"), chosen);
            // Reading again as a fresh start would gives back the written folder unchanged.
            dk_state_reset();
            dk.resource_file = "dk/resource.dk";
            dk_read_resource_folder();
            EXPECT_EQ(dk.resource_folder, chosen);
        }
    }
}

// With no resource file set, the write target is the start directory itself. With a failed write,
// the old contents survive. Either way the second box names the target, ignore_errors becomes 1,
// and the editor goes on.
TEST_F(dk_settings, folder_that_cannot_be_written_down_is_reported_and_the_editor_goes_on) {
    const struct {
        const char* name;
        std::string resource_file;  // "" for none set: the start folder itself
        bool full_disk;
    } rows[] = {
        {"no resource file set", "", false},
        {"a disk that fills up keeps the old file", "dk/resource.dk", true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        dk_state_reset();
        dk.resource_file = row.resource_file;
        if (!row.resource_file.empty()) write_raw(row.resource_file, "/old/res/");
        dialog_script_begin();
        dialog_script_path(start + "pics/");
        // The next file write fails, standing for a disk that fills up during the write.
        if (row.full_disk) file_test_fail_next_write();
        EXPECT_FALSE(ends_program([] { dk_set_resource_folder(); }));
        ASSERT_EQ(calls().size(), 2u);
        EXPECT_EQ(calls()[1].title, "DRAVIK: RESOURCE FILES:");
        // The box names start + resource_file, which is the start directory alone when no file is
        // set.
        EXPECT_EQ(calls()[1].text, "CAN NOT WRITE: " + start + row.resource_file +
                                       "\rNOT DEFINED/NOT CHANGED\r******IGNORE NEXT ERROR*****");
        EXPECT_EQ(dk.ignore_errors, 1);
        if (!row.resource_file.empty()) {
            EXPECT_EQ(read_file(row.resource_file), "/old/res/");
            // A failed write leaves no ".part" file beside the old one.
            EXPECT_FALSE(exists(row.resource_file + ".part"));
        }
    }
}

// Only the first call is checked: a folder requester whose default path is the current resource
// folder.
TEST_F(dk_settings, folder_requester_offers_the_current_folder) {
    dk.resource_folder = "/old/res/";
    dk_set_resource_folder();  // cancelled
    ASSERT_FALSE(calls().empty());
    EXPECT_EQ(calls()[0].kind, dialog_kind_folder);
    EXPECT_EQ(calls()[0].default_path, "/old/res/");
}

// --- Start-up ----------------------------------------------------------------

TEST_F(dk_settings, start_up_without_any_file_reports_each_and_ends_without_a_delete_pointer) {
    // Yes throughout, the folder requester cancelled.
    // The missing menu file follows, and no delete pointer can be loaded.
    EXPECT_TRUE(ends_program([] { dk_start_up(); }));
    // Collects "title|text" of every call, in order.
    std::vector<std::string> titles;
    for (const pf_dialog_call& c : calls()) titles.push_back(c.title + "|" + c.text);
    // The eight calls are the about box, four reports, the folder requester, the cancel box and
    // one more report before the end.
    ASSERT_EQ(titles.size(), 8u);
    // The about box title is padded with 35 spaces to 96 characters, and it carries the
    // information icon flag.
    EXPECT_EQ(calls()[0].title, "         V1.1 Build 201907091708         USE AT YOUR OWN RISK" + std::string(35, ' '));
    EXPECT_EQ(calls()[0].title.size(), 96u);
    EXPECT_EQ(calls()[0].flags, dialog_icon_information);
    EXPECT_EQ(titles[1], "Error|File  " + start + "ini.dk not found\r Continue EXE?");
    // No ini.dk named a settings file, so the name is empty and nothing stands between "File" and
    // "not found".
    EXPECT_EQ(titles[2], "Error|File   not found\r Continue EXE?");
    EXPECT_EQ(titles[3], "WARNING:|WARNING! NO GFX / OBJECT SOURCE");
    EXPECT_EQ(titles[4], "SET RESOURCE PATH|");
    EXPECT_EQ(titles[5], "DRAVIK: RESOURCE FILES:|NOT DEFINED/NOT CHANGED\r******IGNORE NEXT ERROR*****");
    // The menu file name is likewise empty.
    EXPECT_EQ(titles[6], "Error|File   not found\r Continue EXE?");
    // The delete-pointer box names an empty file, since no settings set DELPOINTER; the program
    // ends after it.
    EXPECT_EQ(titles[7], "ERROR:|CAN NOT LOAD: ");
    EXPECT_EQ(dk.resource_folder, "");
    EXPECT_EQ(list_count(dk.sources), 0);
    // No settings were read, so clean_cache keeps its start value 1 and show_layer keeps -127.
    EXPECT_EQ(dk.clean_cache, 1);
    EXPECT_EQ(dk.show_layer, -127);
}

TEST_F(dk_settings, start_up_reads_every_file_and_the_source_list) {
    write_file("ini.dk", {"INIFILE", "dk/settings.dk", "DRAVIK_MENU", "dk/menu.dk"});
    write_file("dk/settings.dk", {"WINDOW_MAIN_W", "400", "WINDOW_MAIN_H", "100", "RESOURCE_FILE", "dk/resource.dk",
                                  "RESOURCE_TYP", "*.ovra", "ENGINE_SCREEN_W", "1280", "ENGINE_SCREEN_H", "720",
                                  "CACHE", "undo/", "CLEAN_CACHE", "1", "DELPOINTER", "res/notes.txt"});
    // The resource file is written raw with no line end, holding start + "res/".
    write_raw("dk/resource.dk", start + "res/");
    write_file("dk/menu.dk", {"#DK_MENU_TITLE", "FILE", "#DK_MENU_QUIT", "Quit"});
    write_definition("b.ovra", "b.png", 4, 4, {{"object_intensity.b", "10"}});
    write_definition("a.ovra", "a.png", 4, 4);
    write_picture("notes.txt", 1, 1);  // not matched by the pattern
    EXPECT_FALSE(ends_program([] { dk_start_up(); }));
    EXPECT_EQ(calls().size(), 1u);  // the about box only
    EXPECT_EQ(dk.resource_folder, start + "res/");
    EXPECT_EQ(dk.view_width, 1280);
    // Start-up creates the CACHE setting's folder.
    EXPECT_TRUE(std::filesystem::is_directory(start_dir / "undo"));
    std::vector<std::string> order;
    for (const dk_source_entry& e : dk.sources.items) order.push_back(e.definition_file);
    // b.ovra has palette order 10 from object_intensity.b and a.ovra has 0, so b comes first.
    EXPECT_EQ(order, (std::vector<std::string>{"b.ovra", "a.ovra"}));
    // Start-up takes the desktop width from display 0, so main_width is that width minus
    // WINDOW_MAIN_W 400, not 1920 - 400.
    EXPECT_EQ(dk.main_width, display_width(0) - 400);
}

}  // namespace
