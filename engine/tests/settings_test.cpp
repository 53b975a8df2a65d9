// The engine settings file, the player sound settings, the release check,
// the snapshot folder, fonts and the output geometry.
#include <cmath>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include "engine_fixture.h"
#include "platform/list.h"
#include "platform/random.h"
#include "platform/screen.h"
#include "platform/sprite.h"
#include "platform/testing.h"
#include "platform/window.h"

namespace {

// One settings-file case: its test name, the file's lines as alternating keyword and value lines,
// and a check run on the engine state after loading.
struct settings_case {
    const char* name;
    std::vector<std::string> lines;
    std::function<void(const engine_state&)> check;
};

// googletest prints the case by name in failure messages instead of dumping its bytes.
void PrintTo(const settings_case& c, std::ostream* os) { *os << c.name; }

class settings_test : public engine_fixture, public ::testing::WithParamInterface<settings_case> {};

// Writes the case's lines as the settings file, loads it, expects no message box, then runs the
// case's check.
TEST_P(settings_test, applies_the_file) {
    const settings_case& c = GetParam();
    // The output size is set first because loading ENGINE_INTERNAL_SCREEN_W derives output_scale_x
    // from it: 1920 / 1280 = 1.5 in view_size.
    engine.output_width = 1920.0f;  // logical display width
    engine.output_height = 1080.0f;
    write_settings(c.lines);
    engine_load_settings(engine.start_directory + "data/ini/ini.ini");
    EXPECT_TRUE(boxes().empty()) << "a readable settings file reports nothing";
    c.check(engine);
}

// Start directory of the global engine state, used by checks on folders that are joined to it.
const std::string start() { return engine.start_directory; }

const settings_case settings_cases[] = {
    {"switch_words_on",
     {"SILENT_ERROR", "YES", "MULTICORE", "YES", "ENGINE_MODE", "STREAM", "FULL_SCREEN", "#TRUE", "QUALITY", "BEST",
      "SHOW_DEBUG", "YES"},
     [](const engine_state& e) {
         // YES, STREAM, #TRUE and BEST each switch their setting to 1.
         EXPECT_EQ(e.silent_error, 1);
         EXPECT_EQ(e.multicore_flag, 1);
         EXPECT_EQ(e.stream_mode, 1);
         EXPECT_EQ(e.full_screen_flag, 1);
         EXPECT_EQ(e.sprite_quality, 1);
         EXPECT_EQ(e.debug_overlay_on, 1);
     }},
    {"switch_words_are_exact",
     {"SILENT_ERROR", "yes", "MULTICORE", "YES ", "ENGINE_MODE", "stream", "FULL_SCREEN", "TRUE", "QUALITY", "best",
      "SHOW_DEBUG", " YES"},
     [](const engine_state& e) {
         // Matching is exact: lower case, TRUE without '#', or a blank before or after the word
         // leaves every switch at 0.
         EXPECT_EQ(e.silent_error, 0);
         EXPECT_EQ(e.multicore_flag, 0);
         EXPECT_EQ(e.stream_mode, 0);
         EXPECT_EQ(e.full_screen_flag, 0);
         EXPECT_EQ(e.sprite_quality, 0);
         EXPECT_EQ(e.debug_overlay_on, 0);
     }},
    {"later_value_wins", {"SHOW_DEBUG", "YES", "SHOW_DEBUG", "NO", "TICKS", "50", "TICKS", "25"},
     [](const engine_state& e) {
         // A repeated keyword replaces the earlier value: SHOW_DEBUG ends at NO, and TICKS 25
         // gives 1000 / 25 = 40 ms.
         EXPECT_EQ(e.debug_overlay_on, 0);
         EXPECT_FLOAT_EQ(e.tick_interval, 40.0f);
     }},
    {"ticks_absent", {"MINFPS", "30"}, [](const engine_state& e) { EXPECT_FLOAT_EQ(e.tick_interval, 16.0f); }},
    {"ticks_60", {"TICKS", "60"}, [](const engine_state& e) { EXPECT_FLOAT_EQ(e.tick_interval, 1000.0f / 60.0f); }},
    {"ticks_0", {"TICKS", "0"}, [](const engine_state& e) { EXPECT_EQ(e.tick_interval, 0.0f); }},
    {"ticks_negative", {"TICKS", "-5"}, [](const engine_state& e) { EXPECT_EQ(e.tick_interval, 0.0f); }},
    {"ticks_not_a_number", {"TICKS", "abc"}, [](const engine_state& e) { EXPECT_EQ(e.tick_interval, 0.0f); }},
    {"ticks_keyword_with_trailing_blank", {"TICKS ", "60"},
     [](const engine_state& e) { EXPECT_FLOAT_EQ(e.tick_interval, 16.0f); }},
    {"unknown_keyword_skips_its_value_line", {"SPEED", "TICKS", "TICKS", "50"},
     [](const engine_state& e) { EXPECT_FLOAT_EQ(e.tick_interval, 20.0f); }},
    {"odd_line_count_gives_last_keyword_empty_value", {"TICKS", "50", "ENTRYPOINT"},
     [](const engine_state& e) {
         // A trailing ENTRYPOINT with no value line sets requested_map to empty instead of keeping
         // TITLE.worldmap; the TICKS 50 before it still gives 20 ms.
         EXPECT_EQ(e.requested_map, "");
         EXPECT_FLOAT_EQ(e.tick_interval, 20.0f);
     }},
    {"entry_point", {"ENTRYPOINT", "c.worldmap"}, [](const engine_state& e) { EXPECT_EQ(e.requested_map, "c.worldmap"); }},
    {"entry_point_absent", {}, [](const engine_state& e) { EXPECT_EQ(e.requested_map, "TITLE.worldmap"); }},
    {"view_size", {"ENGINE_INTERNAL_SCREEN_W", "1280.9", "ENGINE_INTERNAL_SCREEN_H", "720"},
     [](const engine_state& e) {
         // 1280.9 is cut to 1280, so the scale is 1920 / 1280 = 1.5.
         EXPECT_EQ(e.view_width, 1280.0f);
         EXPECT_EQ(e.view_height, 720.0f);
         EXPECT_FLOAT_EQ(e.output_scale_x, 1.5f);
     }},
    {"view_size_of_zero_or_less_is_ignored", {"ENGINE_INTERNAL_SCREEN_W", "0", "ENGINE_INTERNAL_SCREEN_H", "-3"},
     [](const engine_state& e) {
         // Zero or negative sizes are ignored: both stay 1, and output_scale_x stays 1 instead of
         // becoming 1920 / 1.
         EXPECT_EQ(e.view_width, 1.0f);
         EXPECT_EQ(e.view_height, 1.0f);
         EXPECT_EQ(e.output_scale_x, 1.0f);
     }},
    {"view_width_not_a_number_is_ignored", {"ENGINE_INTERNAL_SCREEN_W", "wide"},
     [](const engine_state& e) {
         // A width that is not a number is ignored too; the scale only has to stay finite.
         EXPECT_EQ(e.view_width, 1.0f);
         EXPECT_TRUE(std::isfinite(e.output_scale_x));
     }},
    {"folders",
     {"GRAPHIC_PATH", "data/gfx/", "ANIM_PATH", "data/anim/", "WORLD_MAP", "*.worldmap", "WORLD_SOURCE", "data/world/",
      "SOUNDPATH", "data/sfx/", "FONT_SOURCE", "data/fonts/", "PLAYER_SFX_INI", "data/ini/player.ini"},
     [](const engine_state& e) {
         // GRAPHIC_PATH sets both the graphic and definition folders. Graphic, animation and
         // map-pattern values are kept as given, while world, sound, font and player-sound paths
         // get the start directory in front.
         EXPECT_EQ(e.graphic_folder, "data/gfx/");
         EXPECT_EQ(e.definition_folder, "data/gfx/");
         EXPECT_EQ(e.animation_path, "data/anim/");
         EXPECT_EQ(e.world_map_pattern, "*.worldmap");
         EXPECT_EQ(e.world_folder, start() + "data/world/");
         EXPECT_EQ(e.sound_folder, start() + "data/sfx/");
         EXPECT_EQ(e.font_folder, start() + "data/fonts/");
         EXPECT_EQ(e.player_sound_settings_path, start() + "data/ini/player.ini");
     }},
    {"volume", {"GLOBAL_SOUND_VOLUME", "40"}, [](const engine_state& e) { EXPECT_EQ(e.global_sound_volume, 40); }},
    {"volume_absent", {}, [](const engine_state& e) { EXPECT_EQ(e.global_sound_volume, 50); }},
    {"os_versions", {"OSVERSION", "WIN7"}, [](const engine_state& e) { EXPECT_EQ(e.required_os, 80); }},
    {"os_win8", {"OSVERSION", "WIN8"}, [](const engine_state& e) { EXPECT_EQ(e.required_os, 90); }},
    {"os_win_any", {"OSVERSION", "WIN_ANY"}, [](const engine_state& e) { EXPECT_EQ(e.required_os, 12); }},
    {"os_unknown_keeps_previous", {"OSVERSION", "WIN10", "OSVERSION", "WIN11"},
     [](const engine_state& e) { EXPECT_EQ(e.required_os, 110); }},
    {"missing_pictures_load_nothing", {"BOOTSCREEN", "data/none.png", "LOADICON", "data/none.png", "BACKSCREEN", "x.png"},
     [](const engine_state& e) {
         // Pictures that cannot be found leave every handle at 0 and load_icon_loaded at 0, and
         // they raise no message box.
         EXPECT_EQ(e.boot_screen, 0);
         EXPECT_EQ(e.load_icon, 0);
         EXPECT_EQ(e.load_icon_loaded, 0);
         EXPECT_EQ(e.back_screen, 0);
     }},
    {"accepted_without_effect",
     {"GRAPHIC_FILES", "x", "AI_GFX_PATH", "x", "SHADOW_MAP", "x", "USE_PERFORMANCE_GUARD", "1", "MINFPS", "30",
      "USE_INTELLIGENT_PERFORMANCE_SYSTEM", "1", "FRAME_SHIFT", "2", "FOCUS_TERRA_ON_PLAYER", "1", "FOCUS_SIZE", "3"},
     [](const engine_state& e) {
         // These keywords are read but change nothing: the tick interval keeps its 16 ms default,
         // graphic_folder stays empty and the map stays TITLE.worldmap.
         EXPECT_FLOAT_EQ(e.tick_interval, 16.0f);
         EXPECT_EQ(e.graphic_folder, "");
         EXPECT_EQ(e.requested_map, "TITLE.worldmap");
     }},
};

// Each case's name becomes its test name, so names must be plain identifiers.
INSTANTIATE_TEST_SUITE_P(cases, settings_test, ::testing::ValuesIn(settings_cases),
                         [](const ::testing::TestParamInfo<settings_case>& info) { return info.param.name; });

// Plain fixture for settings tests that are not driven by a table of cases.
class settings_file_test : public engine_fixture {};

// The file is written with bare LF line ends; TICKS 50 must still give 1000 / 50 = 20 ms and the
// map name must keep no stray CR.
TEST_F(settings_file_test, lf_line_ends_read_like_crlf) {
    write_file("data/ini/ini.ini", {"TICKS", "50", "ENTRYPOINT", "0.worldmap"}, "\n");
    engine_load_settings(engine.start_directory + "data/ini/ini.ini");
    EXPECT_FLOAT_EQ(engine.tick_interval, 20.0f);
    EXPECT_EQ(engine.requested_map, "0.worldmap");
}

// The draw expected under seed 7 is taken first and the generator is moved to seed 99. Applying
// BUTTERFLYEFFECT 7 must store the seed and reseed at once, bringing that draw back.
TEST_F(settings_file_test, seed_reseeds_the_generator_at_once) {
    random_reseed(7);
    std::int64_t expected = random_up_to(1000000);
    random_reseed(99);
    engine_apply_setting("BUTTERFLYEFFECT", "7");
    EXPECT_EQ(engine.random_seed, 7);
    EXPECT_EQ(random_up_to(1000000), expected);
}

// With a seed above zero, each engine_seed_random restarts the same sequence.
TEST_F(settings_file_test, seed_above_zero_repeats_the_sequence) {
    engine.random_seed = 7;
    engine_seed_random();
    std::int64_t first = random_up_to(1000000);
    engine_seed_random();
    EXPECT_EQ(random_up_to(1000000), first);
}

TEST_F(settings_file_test, seed_of_zero_differs_from_run_to_run) {
    // The millisecond clock stands still here, as it does at start-up.
    engine.random_seed = 0;
    // With seed 0, two seedings in a row must still give different first draws.
    engine_seed_random();
    std::int64_t first = random_up_to(1000000000);
    engine_seed_random();
    EXPECT_NE(random_up_to(1000000000), first);
}

// The scripted Yes answers the missing-file box. The box is Yes/No, carries error 4 and the
// continue question, counts one error, and the start values stay.
TEST_F(settings_file_test, missing_file_asks_to_continue_with_start_values) {
    dialog_script_answer(dialog_answer_yes);
    engine_load_settings(engine.start_directory + "data/ini/ini.ini");
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0].flags, dialog_yes_no);
    EXPECT_NE(boxes()[0].text.find("ENGINERERROR:4\r"), std::string::npos);
    EXPECT_NE(boxes()[0].text.find("\rXXXX\rContinue Runtime?"), std::string::npos);
    EXPECT_EQ(engine.error_count, 1);
    EXPECT_EQ(engine.requested_map, "TITLE.worldmap");
    EXPECT_FLOAT_EQ(engine.tick_interval, 16.0f);
}

TEST_F(settings_file_test, missing_file_answered_no_ends_the_program) {
    dialog_script_answer(dialog_answer_no);
    // Answering No must end the program from inside engine_load_settings.
    EXPECT_TRUE(ends_program([] { engine_load_settings(engine.start_directory + "data/ini/ini.ini"); }));
}

// --- Release check ----------------------------------------------------------

struct release_case {
    const char* os_version;  // nullptr: no OSVERSION line
    // Windows release the stubbed system information reports.
    int release;
    // Whether one warning box is expected.
    bool warns;
};

// Prints the case as its OSVERSION value and release for failure messages.
void PrintTo(const release_case& c, std::ostream* os) {
    *os << (c.os_version ? c.os_version : "no OSVERSION") << " on " << c.release;
}

class release_test : public engine_fixture, public ::testing::WithParamInterface<release_case> {};

TEST_P(release_test, warns_only_below_the_required_release) {
    const release_case& c = GetParam();
    sysinfo_set_windows_release(c.release);
    // Resetting after setting the stub drops any required_os that earlier tests applied.
    engine_state_reset();
    if (c.os_version) engine_apply_setting("OSVERSION", c.os_version);
    engine_check_release();
    if (!c.warns) {
        EXPECT_TRUE(boxes().empty());
        return;
    }
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0].title, "Engine Information:");
    // The whole text is compared exactly, blanks and \r separators included.
    EXPECT_EQ(boxes()[0].text, " Wrong OS Version detected\r          \r Starting  Engine With other OS than expected.");
    EXPECT_EQ(boxes()[0].flags, dialog_ok);
}

// WIN10 warns on releases 80 and 90 but not on 110, and WIN8 warns on 80. WIN7, WIN_ANY, the
// unknown WIN11 and no OSVERSION line at all give no warning on 80.
INSTANTIATE_TEST_SUITE_P(cases, release_test,
                         ::testing::Values(release_case{"WIN10", 80, true}, release_case{"WIN10", 90, true},
                                           release_case{"WIN10", 110, false}, release_case{"WIN8", 80, true},
                                           release_case{"WIN7", 80, false}, release_case{"WIN_ANY", 80, false},
                                           release_case{"WIN11", 80, false}, release_case{nullptr, 80, false}));

// --- Player sound settings ----------------------------------------------------

class player_sound_test : public engine_fixture {};

// Lines that are not keywords, such as "any text" and "junk", are skipped. A keyword takes the
// next line as its value and puts the sound folder in front of it.
TEST_F(player_sound_test, keyword_lines_take_the_next_line_as_value) {
    engine.sound_folder = engine.start_directory + "data/sfx/";
    engine.player_sound_settings_path = engine.start_directory + "data/ini/player.ini";
    write_file("data/ini/player.ini", {"any text", "PLAYER_SOUND_ON_DEATH", "PLAYER_SOUND_ON_LEVEL_UP", "junk",
                                       "PLAYER_SOUND_ON_FOUND_ALL_GEMS", "gems.ogg"});
    engine_load_player_sound_settings();
    // The value line of a keyword is never read as a keyword itself.
    EXPECT_EQ(engine.quest.death_sound_path, engine.sound_folder + "PLAYER_SOUND_ON_LEVEL_UP");
    // PLAYER_SOUND_ON_LEVEL_UP was taken as a value, so the level-up path is never set.
    EXPECT_EQ(engine.quest.level_up_sound_path, "");
    EXPECT_EQ(engine.quest.all_gems_sound_path, engine.sound_folder + "gems.ogg");
    // data/sfx/gems.ogg is never written, so loading it leaves the handle at 0.
    EXPECT_EQ(engine.quest.all_gems_sound, 0) << "no such sound file";
}

// An empty settings path, and then a path to a missing file, both leave every sound path empty and
// raise no box.
TEST_F(player_sound_test, missing_file_or_path_leaves_everything_empty) {
    engine_load_player_sound_settings();  // empty path
    engine.player_sound_settings_path = engine.start_directory + "data/ini/none.ini";
    engine_load_player_sound_settings();
    EXPECT_EQ(engine.quest.death_sound_path, "");
    EXPECT_EQ(engine.quest.all_gems_sound_path, "");
    EXPECT_TRUE(boxes().empty());
}

// --- Snapshot folder ----------------------------------------------------------

struct snapshot_case {
    const char* name;
    // Whether "snaps" exists under the profile folder before the setting is applied.
    bool folder_exists;
    // Setting value, relative to the profile folder.
    const char* value;
    // Expected snapshot_directory_ok.
    int ok;
    // Whether the marker file validdirectory.vx93 is expected in the folder afterwards.
    bool marker_made;
};

void PrintTo(const snapshot_case& c, std::ostream* os) { *os << c.name; }

class snapshot_test : public engine_fixture, public ::testing::WithParamInterface<snapshot_case> {};

// The snapshot folder is always the profile folder plus the value. The marker appears only when
// the folder had to be created, and a missing parent gives 0 with nothing made.
TEST_P(snapshot_test, checks_or_creates_the_folder_under_the_profile) {
    const snapshot_case& c = GetParam();
    std::filesystem::create_directories(start_dir / "home");
    engine.profile_directory = (start_dir / "home").string() + "/";
    if (c.folder_exists) std::filesystem::create_directories(start_dir / "home" / "snaps");
    engine_apply_setting("ENGINE_SNAP_SHOT", c.value);
    EXPECT_EQ(engine.snapshot_directory, engine.profile_directory + c.value);
    EXPECT_EQ(engine.snapshot_directory_ok, c.ok);
    EXPECT_EQ(std::filesystem::exists(engine.snapshot_directory + "validdirectory.vx93"), c.marker_made);
}

INSTANTIATE_TEST_SUITE_P(
    cases, snapshot_test,
    ::testing::Values(snapshot_case{"exists", true, "snaps/", 1, false},
                      snapshot_case{"created", false, "snaps/", 1, true},
                      snapshot_case{"parent_missing", false, "no/such/", 0, false}),
    [](const ::testing::TestParamInfo<snapshot_case>& info) { return info.param.name; });

// The second value replaces the first and is checked on its own, so the missing "two/" is created
// with a marker.
TEST_F(settings_file_test, snapshot_given_twice_checks_twice_under_the_profile) {
    engine.profile_directory = start_dir.string() + "/";
    std::filesystem::create_directories(start_dir / "one");
    engine_apply_setting("ENGINE_SNAP_SHOT", "one/");
    engine_apply_setting("ENGINE_SNAP_SHOT", "two/");
    EXPECT_EQ(engine.snapshot_directory, engine.profile_directory + "two/");
    EXPECT_TRUE(std::filesystem::exists(start_dir / "two" / "validdirectory.vx93"));
}

// Every file and folder under a folder, with the text of each file.
std::map<std::string, std::string> tree_of(const std::filesystem::path& root) {
    // Keys are paths relative to root with forward slashes; folders map to empty text. Two trees
    // compare equal only if no file or folder was added, removed or changed.
    std::map<std::string, std::string> tree;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        std::string text;
        if (entry.is_regular_file()) {
            std::ifstream in(entry.path(), std::ios::binary);
            // The file is read whole in binary, so a changed line end also counts as a change.
            text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        tree[std::filesystem::relative(entry.path(), root).generic_string()] = text;
    }
    return tree;
}

// A value that is absolute or climbs out of the home folder is refused
// like a folder that cannot be made: nothing is made or emptied anywhere,
// and the flag says not valid, even after a folder that was.
TEST_F(settings_file_test, snapshot_folder_stays_inside_the_profile) {
    struct row {
        const char* name;
        std::string value;  // "@" stands for the start folder (absolute)
        int ok;
        const char* made;  // marker made under the start folder, "" none
    };
    // Relative values, even ones that go down and up again, are accepted. Absolute values, "..",
    // values that climb out further down and backslash climbs are refused.
    const row rows[] = {
        {"relative", "made/", 1, "home/made/validdirectory.vx93"},
        {"down and up again", "snaps/../more/", 1, "home/more/validdirectory.vx93"},
        {"absolute", "@/outside/", 0, ""},
        {"absolute to an existing folder", "@/kept/", 0, ""},
        {"parent", "..", 0, ""},
        {"parent's folder", "../escaped/", 0, ""},
        {"existing parent's folder", "../kept/", 0, ""},
        {"climbs out further down", "a/../../b/", 0, ""},
        {"Windows separators", "..\\escaped\\", 0, ""},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        // Each row rebuilds home/snaps and also a "kept" folder beside home that holds a marker
        // file, so a refused value that reaches "kept" would show up as a change.
        std::filesystem::remove_all(start_dir / "home");
        std::filesystem::create_directories(start_dir / "home/snaps");
        std::filesystem::create_directories(start_dir / "kept");
        write_file("kept/validdirectory.vx93", {"kept"});
        engine.profile_directory = (start_dir / "home").string() + "/";
        // A valid folder first: a refused one must not leave its flag set.
        engine_apply_setting("ENGINE_SNAP_SHOT", "snaps/");
        // The valid folder must be accepted, or the reset checked below proves nothing.
        ASSERT_EQ(engine.snapshot_directory_ok, 1);
        // Tree taken after the valid folder, so only the second value's effects are compared.
        const auto before = tree_of(start_dir);

        std::string value = r.value;
        // '@' becomes the absolute start folder, e.g. "@/kept/" becomes start_dir + "/kept/".
        if (value[0] == '@') value = start_dir.string() + value.substr(1);
        engine_apply_setting("ENGINE_SNAP_SHOT", value);

        // Even a refused value is stored, joined to the profile folder.
        EXPECT_EQ(engine.snapshot_directory, engine.profile_directory + value);
        EXPECT_EQ(engine.snapshot_directory_ok, r.ok);
        auto after = tree_of(start_dir);
        // For accepted rows, the new marker and its folder, e.g. "home/made", are removed from the
        // second tree; everything else must match the first tree.
        if (*r.made) {
            EXPECT_EQ(after.erase(r.made), 1u) << "marker made";
            after.erase(std::filesystem::path(r.made).parent_path().generic_string());
        }
        EXPECT_EQ(after, before);
    }
}

// --- Fonts --------------------------------------------------------------------

TEST_F(settings_file_test, fonts_lists_every_ttf_file_of_the_font_folder) {
    // Only regular .ttf files count: the .txt file and a folder named folder.ttf are left out.
    write_file("data/fonts/Plain.ttf", {"not really a font"});
    write_file("data/fonts/readme.txt", {"skipped"});
    std::filesystem::create_directories(start_dir / "data/fonts/folder.ttf");
    engine.font_folder = engine.start_directory + "data/fonts/";
    engine_load_fonts();
    ASSERT_EQ(list_count(engine.fonts), 1);
    list_rewind(engine.fonts);
    font_record* font = list_advance(engine.fonts);
    EXPECT_EQ(font->file_name, "Plain.ttf");
    // The face name is the file name without ".ttf", and every font gets size 20.
    EXPECT_EQ(font->face_name, "Plain");
    EXPECT_EQ(font->path, engine.font_folder + "Plain.ttf");
    EXPECT_EQ(font->size, 20);
}

TEST_F(settings_file_test, fonts_of_a_missing_folder_leave_the_list_empty) {
    engine.font_folder = engine.start_directory + "data/none/";
    // A folder that does not exist gives an empty list.
    engine_load_fonts();
    EXPECT_EQ(list_count(engine.fonts), 0);
}

// --- Output geometry ------------------------------------------------------------

struct geometry_case {
    const char* name;
    float display_w, display_h;
    double scale;
    // View width and height as setting strings, applied through engine_apply_setting.
    const char* view_w;
    const char* view_h;
    // Expected results after engine_compute_output_geometry.
    float output_scale_x, scaled_view_height, scaled_view_top, output_w, output_h;
};

void PrintTo(const geometry_case& c, std::ostream* os) { *os << c.name; }

class geometry_test : public engine_fixture, public ::testing::WithParamInterface<geometry_case> {};

// The display size is set before the view sizes, because applying them derives output_scale_x from
// it.
TEST_P(geometry_test, scales_the_view_into_the_output) {
    const geometry_case& c = GetParam();
    engine.output_width = c.display_w;
    engine.output_height = c.display_h;
    engine_apply_setting("ENGINE_INTERNAL_SCREEN_W", c.view_w);
    engine_apply_setting("ENGINE_INTERNAL_SCREEN_H", c.view_h);
    engine_compute_output_geometry(c.scale, c.scale);
    EXPECT_FLOAT_EQ(engine.output_scale_x, c.output_scale_x);
    EXPECT_FLOAT_EQ(engine.scaled_view_height, c.scaled_view_height);
    EXPECT_FLOAT_EQ(engine.scaled_view_top, c.scaled_view_top);
    EXPECT_FLOAT_EQ(engine.output_width, c.output_w);
    EXPECT_FLOAT_EQ(engine.output_height, c.output_h);
}

// In "fits" the scale is 1920 / 1280 = 1.5 and the view height is 720 x 1.5 = 1080, so the top is
// 0. A taller 800 view gives 1200 with top (1080 - 1200) / 2 = -60. With scale 1.5 the output is
// 2880 x 1620 and the view is 800 x 1.5 x 1.5 = 1800, so the top is -90. Without a view size,
// height 1 gives top 539.5.
INSTANTIATE_TEST_SUITE_P(
    cases, geometry_test,
    ::testing::Values(
        geometry_case{"fits", 1920, 1080, 1.0, "1280", "720", 1.5f, 1080, 0, 1920, 1080},
        geometry_case{"taller_view_is_cut", 1920, 1080, 1.0, "1280", "800", 1.5f, 1200, -60, 1920, 1080},
        geometry_case{"lower_view_is_centred", 1280, 960, 1.0, "640", "400", 2.0f, 800, 80, 1280, 960},
        geometry_case{"scale_1_5", 1920, 1080, 1.5, "1280", "720", 1.5f, 1620, 0, 2880, 1620},
        geometry_case{"scale_1_5_taller_view", 1920, 1080, 1.5, "1280", "800", 1.5f, 1800, -90, 2880, 1620},
        geometry_case{"no_view_size", 1920, 1080, 1.0, "0", "0", 1.0f, 1, 539.5f, 1920, 1080}),
    [](const ::testing::TestParamInfo<geometry_case>& info) { return info.param.name; });

}  // namespace

namespace {

// --- The whole start-up ---------------------------------------------------------

class start_up_test : public engine_fixture {};

// A full start-up with a settings file and one world map: it expects no box, one listed world
// file, the settings applied, "noworld" still loaded, the keyboard and sprite system ready, and
// the scroll borders for a 640 x 480 view.
TEST_F(start_up_test, reads_the_settings_and_writes_the_log_header) {
    write_settings({"TICKS", "50", "ENGINE_INTERNAL_SCREEN_W", "640", "ENGINE_INTERNAL_SCREEN_H", "480", "ENTRYPOINT",
                    "0.worldmap", "WORLD_SOURCE", "data/world/", "WORLD_MAP", "*.worldmap"});
    write_file("data/world/0.worldmap", {"MAP"});
    engine_start_up();
    EXPECT_TRUE(boxes().empty());
    EXPECT_EQ(list_count(engine.world_files), 1);
    EXPECT_FLOAT_EQ(engine.tick_interval, 20.0f);
    EXPECT_EQ(engine.requested_map, "0.worldmap");
    EXPECT_EQ(engine.loaded_map, "noworld");
    EXPECT_EQ(engine.keyboard_ok, 1);
    EXPECT_EQ(engine.sprite_system_ok, 1);
    EXPECT_EQ(engine.scroll_border_left, 200.0f);
    EXPECT_EQ(engine.scroll_border_top, 200.0f);
    EXPECT_EQ(engine.scroll_border_right, 500.0f);
    EXPECT_EQ(engine.scroll_border_bottom, 400.0f);
    float logical_width = static_cast<float>(display_width(0));
    // The scale is the logical display width over the 640 view; the output width is that width
    // times the display scale.
    EXPECT_FLOAT_EQ(engine.output_scale_x, logical_width / 640.0f);
    EXPECT_FLOAT_EQ(engine.output_width, logical_width * static_cast<float>(display_scale_x()));
    EXPECT_TRUE(screen_is_open());
    // The log is flushed so the file on disk holds everything before it is read.
    file_flush(engine.log_file);
    std::vector<std::string> log = read_lines_crlf("data/LOG/engine_log_file.txt");
    // The header is exactly three lines: the first begins with the fixed title, and the third is a
    // single blank.
    ASSERT_EQ(log.size(), 3u);
    // rfind at position 0 tests that the line begins with the text.
    EXPECT_EQ(log[0].rfind("ENGINE  -  ERROR LOG FILE --- DEBUGSYSTEM  LOGID:", 0), 0u);
    EXPECT_EQ(log[2], " ");
}

TEST_F(start_up_test, without_settings_asks_and_goes_on_with_start_values) {
    engine_start_up();  // every box answered Yes or OK
    // The world folder (none) cannot be listed either: error 9 follows.
    ASSERT_GE(boxes().size(), 1u);
    // The first box is the missing-settings error 4.
    EXPECT_NE(boxes()[0].text.find("ENGINERERROR:4\r"), std::string::npos);
    EXPECT_EQ(engine.requested_map, "TITLE.worldmap");
    EXPECT_FLOAT_EQ(engine.tick_interval, 16.0f);
    // The error is in the log under the header.
    file_flush(engine.log_file);
    std::vector<std::string> log = read_lines_crlf("data/LOG/engine_log_file.txt");
    // Below the three header lines come an empty line and the error text, trailing blanks
    // included.
    ASSERT_GE(log.size(), 6u);
    EXPECT_EQ(log[3], "");
    EXPECT_EQ(log[4], "OVRA FILE NOT FOUND   ");
}

// Without the LOG folder no log file opens (handle 0), yet the settings are still read.
TEST_F(start_up_test, without_a_log_folder_runs_without_a_log) {
    std::filesystem::remove_all(start_dir / "data/LOG");
    write_settings({"TICKS", "50"});
    engine_start_up();
    EXPECT_EQ(engine.log_file, 0);
    EXPECT_FLOAT_EQ(engine.tick_interval, 20.0f);
}

}  // namespace
