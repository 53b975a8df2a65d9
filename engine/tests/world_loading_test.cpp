// World loading: the world file list, the exact lookup and error 9, the
// summary box, unloading, the loading screen, the progress of long loads
// and the sort by layer.
#include <algorithm>
#include <string>
#include <vector>

#include "test_support/fifo_guard.h"
#include "engine_fixture.h"
#include "platform/list.h"
#include "platform/runtime.h"
#include "platform/screen.h"
#include "platform/sound.h"
#include "platform/sprite.h"
#include "platform/testing.h"
#include "platform/window.h"
#include "world_test_files.h"

namespace {

// The title of the load summary box; summary_boxes counts the recorded boxes whose title matches
// it exactly, and several tests check the last box against it.
const char* const summary_title = "!ATTENTION! ****ENGINE INFORMATION*****";

class world_loading : public engine_fixture {
protected:
    // The world and sound folders are given with the start directory in front, while the graphic
    // and definition folders stay relative. The three folders are created under start_dir so that
    // write_map, load_picture and load_sound have somewhere to write.
    void SetUp() override {
        engine_fixture::SetUp();
        codec_register_all();
        // Recording is switched on and emptied here, so sound_test_calls in a test sees only the
        // calls that test made.
        sound_test_record(true);
        sound_test_clear();
        engine.world_folder = engine.start_directory + "data/world/";
        engine.world_map_pattern = "*.worldmap";
        engine.graphic_folder = "data/gfx/";
        engine.definition_folder = "data/gfx/";
        engine.sound_folder = engine.start_directory + "data/sfx/";
        engine.output_width = 640.0f;
        engine.output_height = 480.0f;
        std::filesystem::create_directories(start_dir / "data/world");
        std::filesystem::create_directories(start_dir / "data/sfx");
        std::filesystem::create_directories(start_dir / "data/gfx");
    }
    // Recording is switched off and the screen closed before the base fixture's teardown runs, so
    // no state from one test reaches the next.
    void TearDown() override {
        sound_test_record(false);
        sound_test_clear();
        screen_close();
        engine_fixture::TearDown();
    }

    // The path is relative to the start folder and matches the world folder that SetUp set, so
    // engine_build_world_file_list finds what this writes.
    void write_map(const std::string& name, const std::vector<std::string>& lines) {
        write_file("data/world/" + name, lines);
    }

    // A screen of the output size that presents at once.
    void open_screen() {
        // A popup window of the output size, then a screen inside it; each ASSERT_NE ends the
        // helper if the call returns 0.
        ASSERT_NE(window_create(1, 0, 0, 640, 480, "", window_style_popup), 0);
        ASSERT_NE(screen_open_in_window(window_native_handle(1), 0, 0, 640, 480, 0, 0, 0, 0), 0);
    }

    // Writes a one-colour PNG of w by h under data/gfx and loads it with the given sprite flags;
    // the handle may be 0, and callers check it.
    pf_handle load_picture(const std::string& name, int w, int h, std::uint32_t rgb, int flags = 0) {
        std::string path = (start_dir / "data/gfx" / name).string();
        EXPECT_TRUE(write_test_png(path, w, h, rgb));
        return sprite_load(pf_auto, path, flags);
    }

    // Writes a test OGG under data/sfx and loads it; the handle is returned for callers to check
    // or keep.
    pf_handle load_sound(const std::string& name) {
        std::string path = (start_dir / "data/sfx" / name).string();
        EXPECT_TRUE(write_test_ogg(path));
        return sound_load(pf_auto, path);
    }

    // Names in list order, so comparisons check the order and not only which names are present.
    std::vector<std::string> listed_maps() {
        std::vector<std::string> names;
        for (const world_file& f : engine.world_files.items) names.push_back(f.map_file_name);
        return names;
    }

    // Each test map gives its records distinct x values, so this list shows which lines were
    // loaded and in what order.
    std::vector<std::int64_t> object_xs() {
        std::vector<std::int64_t> xs;
        for (const world_object& o : engine.world_objects.items) xs.push_back(o.x);
        return xs;
    }

    // Counts every recorded dialog call whose title is summary_title.
    int summary_boxes() const {
        return int(std::count_if(boxes().begin(), boxes().end(),
                                 [](const pf_dialog_call& c) { return c.title == summary_title; }));
    }
};

// --- World file list -----------------------------------------------------

TEST_F(world_loading, WorldFileListHoldsTheMatchingFilesInListingOrder) {
    // Three names match the pattern; notes.txt and the .bak file do not. The folder created next
    // matches the pattern too, but it is a directory and must stay out of the list.
    for (const char* name : {"b.worldmap", "TITLE.worldmap", "0.worldmap", "notes.txt", "c.worldmap.bak"})
        write_map(name, {"x"});
    std::filesystem::create_directories(start_dir / "data/world/folder.worldmap");

    engine_build_world_file_list();

    // The expected order comes from the same directory scan, keeping only files, so the test holds
    // whatever order the file system lists them in.
    std::vector<std::string> expected;
    pf_handle scan = dir_scan_begin(pf_auto, engine.world_folder, "*.worldmap");
    while (dir_scan_next(scan))
        if (dir_scan_entry_kind(scan) == dir_entry_file) expected.push_back(dir_scan_entry_name(scan));
    dir_scan_end(scan);

    EXPECT_EQ(listed_maps(), expected);
    // Sorted, the list must be exactly the three matching files, with no directory and no
    // near-miss names.
    std::vector<std::string> sorted = listed_maps();
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<std::string>{"0.worldmap", "TITLE.worldmap", "b.worldmap"}));
    // After the build, the list's current record is the first one listed.
    ASSERT_NE(list_current(engine.world_files), nullptr);
    EXPECT_EQ(list_current(engine.world_files)->map_file_name, expected.front());
    EXPECT_TRUE(boxes().empty());
}

// Each row leaves no map to list: the folder is missing, holds only a non-matching file, or is
// empty. Each gives an OK box with the error text naming the world folder, then a yes/no box.
TEST_F(world_loading, WorldFileListWithoutAMapIsError9WithTheWorldFolder) {
    struct row {
        const char* name;
        const char* folder;   // world folder under the start folder
        std::vector<std::string> files;
    } rows[] = {
        {"folder missing", "data/none/", {}},
        {"no matching file", "data/world/", {"notes.txt"}},
        {"empty folder", "data/empty/", {}},
    };
    std::filesystem::create_directories(start_dir / "data/empty");
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        // Recorded boxes start again for each row, so the two counted boxes are this row's own.
        dialog_script_begin();
        // The list is emptied so that records from an earlier row cannot hide the error.
        list_remove_all(engine.world_files);
        // For "data/none/" there are no files, so the folder stays missing.
        for (const std::string& f : r.files) write_file(std::string(r.folder) + f, {"x"});
        engine.world_folder = engine.start_directory + r.folder;

        engine_build_world_file_list();

        EXPECT_TRUE(listed_maps().empty());
        ASSERT_EQ(boxes().size(), 2u);
        EXPECT_EQ(boxes()[0].text, engine_error_box_text(engine_error_world_folder, engine.world_folder, false));
        EXPECT_EQ(boxes()[0].flags, dialog_ok);
        EXPECT_EQ(boxes()[1].flags, dialog_yes_no);
    }
}

// --- Lookup ----------------------------------------------------------------

TEST_F(world_loading, TheRequestedNameMustMatchARecordExactly) {
    // With stream mode set, a.ovra is never opened, so the missing definition file raises no
    // error.
    engine.stream_mode = 1;  // no definitions to read
    // The two maps hold different x values, so object_xs tells which map was loaded.
    write_map("0.worldmap", test_editor_map({{"a.ovra", "1", "0", "0"}}));
    write_map("TITLE.worldmap", test_editor_map({{"a.ovra", "2", "0", "0"}, {"a.ovra", "3", "0", "0"}}));
    engine_build_world_file_list();
    open_log();

    // Only the exact name is found: a change of case, a trailing space, a missing extension or an
    // empty name all fail.
    struct row {
        const char* requested;
        bool found;
        std::vector<std::int64_t> xs;
    } rows[] = {
        {"TITLE.worldmap", true, {2, 3}},
        {"0.worldmap", true, {1}},
        {"title.worldmap", false, {}},
        {"TITLE.worldmap ", false, {}},
        {"TITLE", false, {}},
        {"", false, {}},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(std::string("\"") + r.requested + "\"");
        dialog_script_begin();
        // The log before the load is kept so that only the text this load adds is compared.
        std::string log_before = read_file("data/LOG/engine_log_file.txt");

        engine_load_world(r.requested);

        // loaded_map takes the requested name whether or not it was found.
        EXPECT_EQ(engine.loaded_map, r.requested);
        EXPECT_EQ(object_xs(), r.xs);
        if (r.found) {
            EXPECT_EQ(engine.loaded_map_file, r.requested);
            EXPECT_TRUE(boxes().empty());
            EXPECT_EQ(engine.error_flag, 0);
            continue;
        }
        // Never another map in its place; error 9 names what was asked for.
        EXPECT_EQ(engine.loaded_map_file, "");
        EXPECT_EQ(engine.error_count, 1);
        ASSERT_EQ(boxes().size(), 3u);
        EXPECT_EQ(boxes()[0].text, engine_error_box_text(engine_error_world_folder, r.requested, false));
        EXPECT_EQ(boxes()[2].title, summary_title);
        // The log names the map asked for, not another one.
        std::string added = read_file("data/LOG/engine_log_file.txt").substr(log_before.size());
        // The log entry is the requested name followed by two fixed, space-padded lines, each
        // ended by CRLF.
        EXPECT_EQ(added, std::string(r.requested) + "\r\nOVRA FILE NOT FOUND   \r\nGFX NOT FOUND         \r\n");
    }
}

// No world file list was built here, so every request fails the same way in both modes: no
// records, error 9 naming the map, and one summary box.
TEST_F(world_loading, AnEmptyWorldFileListLeavesAnEmptyWorld) {
    for (int stream : {0, 1}) {
        SCOPED_TRACE(stream ? "stream" : "normal");
        dialog_script_begin();
        engine.stream_mode = std::int8_t(stream);
        engine_load_world("TITLE.worldmap");
        EXPECT_EQ(engine.loaded_map, "TITLE.worldmap");
        EXPECT_EQ(list_count(engine.world_objects), 0);
        ASSERT_EQ(boxes().size(), 3u);
        EXPECT_EQ(boxes()[0].text, engine_error_box_text(engine_error_world_folder, "TITLE.worldmap", false));
        EXPECT_EQ(summary_boxes(), 1);
    }
}

// With silent errors the log is the only trace of a map that is not there:
// its entry names the map, and no path that failed in an earlier load.
TEST_F(world_loading, TheLogEntryOfAMissingMapNamesIt) {
    // Only 0.worldmap exists, and the test asks for 1.worldmap.
    write_map("0.worldmap", test_editor_map({{"a.ovra", "1", "0", "0"}}));
    std::filesystem::create_directories(start_dir / "data/empty");
    const struct {
        const char* name;
        const char* world_folder;
        std::int8_t silent;
        std::size_t boxes;  // error 9's two, then the summary
    } rows[] = {
        {"other maps listed, silent", "data/world/", 1, 1},
        {"other maps listed, asking", "data/world/", 0, 3},
        {"no map listed, silent", "data/empty/", 1, 1},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        // The list is built with silent errors, so the empty folder's own error 9 from the build
        // adds no boxes before the load.
        list_remove_all(engine.world_files);
        engine.silent_error = 1;
        engine.world_folder = engine.start_directory + r.world_folder;
        engine_build_world_file_list();
        engine.silent_error = r.silent;
        // The loaded name and both failed paths are set as if an earlier load had used them; the
        // log entry must carry none of them.
        engine.loaded_map = "0.worldmap";
        engine.failed_definition_path = "data/gfx/earlier.ovra";
        engine.failed_graphic_path = "data/gfx/earlier.png";
        open_log();
        dialog_script_begin();
        // One scripted yes for each box before the summary: a row of three boxes gets two answers,
        // and a row of one gets none.
        for (std::size_t i = 1; i < r.boxes; ++i) dialog_script_answer(dialog_answer_yes);

        engine_load_world("1.worldmap");

        EXPECT_EQ(engine.error_count, 1);
        EXPECT_EQ(boxes().size(), r.boxes);
        // Flushed so the file read below holds everything written; only the last three of its six
        // lines are checked.
        file_flush(engine.log_file);
        const std::vector<std::string> log = read_lines_crlf("data/LOG/engine_log_file.txt");
        ASSERT_EQ(log.size(), 6u);
        EXPECT_EQ(std::vector<std::string>(log.begin() + 3, log.end()),
                  (std::vector<std::string>{"1.worldmap", "OVRA FILE NOT FOUND   ", "GFX NOT FOUND         "}));
        // Released so the next row's open_log starts a fresh log.
        file_release(engine.log_file);
    }
}

// --- Summary box -------------------------------------------------------------

TEST_F(world_loading, SummaryBoxFollowsEveryLoadWithErrors) {
    // One map names a definition that does not exist, and the other has no lines, so only the
    // first can fail.
    write_map("missing.worldmap", test_editor_map({{"missing.ovra", "1", "0", "0"}}));
    write_map("empty.worldmap", test_editor_map({}));
    engine_build_world_file_list();

    // A summary follows only a load that had errors. Silent errors drop the question but keep the
    // summary, and stream mode reads definitions later, so its load has no errors.
    struct row {
        const char* map;
        int stream;
        int silent;
        int summaries;
        int questions;  // error boxes asking whether to go on
    } rows[] = {
        {"missing.worldmap", 0, 0, 1, 1},
        {"missing.worldmap", 0, 1, 1, 0},  // silent errors still raise the flag
        {"missing.worldmap", 1, 0, 0, 0},  // stream mode reads definitions later
        {"empty.worldmap", 0, 0, 0, 0},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(std::string(r.map) + (r.stream ? " stream" : " normal") + (r.silent ? " silent" : ""));
        dialog_script_begin();
        engine.stream_mode = std::int8_t(r.stream);
        engine.silent_error = std::int8_t(r.silent);
        // The error count and flag are preset: the empty map must still give no summary and leave
        // the count at 0, so each load counts its own errors.
        engine.error_count = 5;
        engine.error_flag = 1;  // earlier errors do not count for this load

        engine_load_world(r.map);

        EXPECT_EQ(summary_boxes(), r.summaries);
        int questions = int(std::count_if(boxes().begin(), boxes().end(),
                                          [](const pf_dialog_call& c) { return c.flags == dialog_yes_no; }));
        EXPECT_EQ(questions, r.questions);
        if (r.summaries) {
            const pf_dialog_call& last = boxes().back();
            EXPECT_EQ(last.title, summary_title);
            // The summary text separates its lines with CR and names the log path under the start
            // directory.
            EXPECT_EQ(last.text, "*****ERRORS DETECTED******\rNOT ALL MAP ELEMENTS LOADED\rCHECK:" +
                                     engine.start_directory + "data/LOG/engine_log_file.txt");
            EXPECT_EQ(last.flags, dialog_ok);
        } else {
            EXPECT_EQ(engine.error_count, 0);
        }
    }
}

// --- Unload ------------------------------------------------------------------

TEST_F(world_loading, UnloadFreesEverySpriteAndSoundAndEmptiesTheLists) {
    open_screen();
    std::vector<pf_handle> sprites;
    std::vector<pf_handle> sounds;
    auto sprite = [&](const char* name) {
        // The flag value 12 is passed to sprite_load unchanged.
        pf_handle h = load_picture(name, 4, 4, 0xFF0000, 12);
        EXPECT_NE(h, 0);
        sprites.push_back(h);
        return h;
    };
    auto sound = [&](const char* name) {
        pf_handle h = load_sound(name);
        EXPECT_NE(h, 0);
        sounds.push_back(h);
        return h;
    };

    // This record holds a body sprite, frames at scattered indices in each of the five direction
    // tables, and all six sounds; unload must free every one of them.
    world_object* full = list_add_element(engine.world_objects);
    full->sprite = sprite("body.png");
    engine_object_frames(*full).down[0] = sprite("d0.png");
    engine_object_frames(*full).up[1] = sprite("u1.png");
    engine_object_frames(*full).left[17] = sprite("l17.png");
    engine_object_frames(*full).right[30] = sprite("r30.png");
    engine_object_frames(*full).none[35] = sprite("f35.png");
    full->main_sound = sound("main.ogg");
    full->random_sound = sound("random.ogg");
    full->rotate_sound = sound("rotate.ogg");
    full->remove_sound = sound("remove.ogg");
    full->move_sound = sound("move.ogg");
    full->create_sound = sound("create.ogg");
    // The bare record holds only zero handles, so the unload must pass over its empty fields; the
    // check on the recorded sound calls below looks for that.
    world_object* bare = list_add_element(engine.world_objects);  // holds nothing
    bare->x = 1;
    list_add_element(engine.active_objects)->object_pointer = full;

    // The music loops on a new channel at volume 40. Its handle and channel are saved below,
    // because the unload sets global_sound to 0.
    engine.global_sound = sound("theme.ogg");
    engine.global_sound_channel = sound_play(engine.global_sound, sound_flag_loop | sound_flag_new_channel, 40);
    engine.player_sprite = sprite("player.png");
    engine.player_sprite_loaded = 1;
    // Every quest field counted below starts non-zero, so the reset can be seen.
    engine.quest = {3, 1, "", "", "", 0, 7};
    engine.streamed_object_count = 4;
    engine.world_auto_scroll_x = 1.5f;
    engine.world_auto_scroll_y = -2.0f;
    engine.scroll_x = 11.0f;
    engine.view_width = 320.0f;
    const pf_handle global = engine.global_sound;
    const std::int64_t channel = engine.global_sound_channel;
    // Cleared so that the recorded calls are only the unload's.
    sound_test_clear();

    engine_unload_world();

    for (pf_handle h : sprites) EXPECT_FALSE(sprite_exists(h)) << "sprite " << h;
    for (pf_handle h : sounds) EXPECT_FALSE(sound_exists(h)) << "sound " << h;
    EXPECT_EQ(list_count(engine.world_objects), 0);
    EXPECT_EQ(list_count(engine.active_objects), 0);
    EXPECT_EQ(engine.global_sound, 0);
    EXPECT_EQ(engine.player_sprite, 0);
    EXPECT_EQ(engine.player_sprite_loaded, 0);
    EXPECT_EQ(engine.quest.total, 0);
    EXPECT_EQ(engine.quest.collected, 0);
    EXPECT_EQ(engine.quest.complete, 0);
    EXPECT_EQ(engine.streamed_object_count, 0);
    EXPECT_EQ(engine.world_auto_scroll_x, 0.0f);
    EXPECT_EQ(engine.world_auto_scroll_y, 0.0f);
    // The next map sets these from its own lines.
    EXPECT_EQ(engine.scroll_x, 11.0f);
    EXPECT_EQ(engine.view_width, 320.0f);

    // No recorded call may use handle 0, and one call must stop the music on the channel it played
    // on.
    bool music_channel_stopped = false;
    for (const pf_sound_call& call : sound_test_calls()) {
        EXPECT_NE(call.sound, 0) << call.op;  // nothing is done to empty fields
        if (call.op == "stop" && call.sound == global && call.channel == channel) music_channel_stopped = true;
    }
    EXPECT_TRUE(music_channel_stopped);
}

// --- Loading screen ----------------------------------------------------------

struct loading_row {
    const char* name;
    int mode;
    int restart;
    bool backdrop;
    float zoom_before;
    float progress_before;
    // Rows trace mode and restart into zoom, progress and angle. Restart 15 sets zoom to 1, while
    // 16 adds one (7 to 8, 2 to 3). A progress of 10.5 draws at 10. At 632 the 8-wide icon ends at
    // 639 and stays; at 633 it is drawn there, clipped at 639, and progress goes back to 0. Mode
    // 13 draws the icon at 624, whatever the progress, and turns it by 1.
    std::int64_t icon_x;   // top-left corner where the 8 by 8 icon is drawn
    float zoom_after;
    float progress_after;
    double angle_after;
};

const loading_row loading_rows[] = {
    {"running icon, restart", 14, 15, true, 7, 100, 100, 1, 100, 0},
    {"running icon rounds its place half to even", 14, 16, true, 0, 10.5f, 10, 1, 10.5f, 0},
    {"running icon at the right edge stays", 14, 16, true, 7, 632, 632, 8, 632, 0},
    {"running icon past the right edge starts again", 14, 16, true, 7, 633, 633, 8, 0, 0},
    {"turning icon near the bottom right", 13, 16, true, 2, 100, 624, 3, 100, 1},
    {"without a backdrop nothing is dimmed", 14, 15, false, 7, 100, 100, 1, 100, 0},
};

// The backdrop is captured from a white screen, and then the screen is cleared to black; drawn
// dimmed, it reads about 50 in each channel, or 0 when there is no backdrop.
TEST_F(world_loading, LoadingScreenDrawsTheDimmedBackdropAndTheIcon) {
    open_screen();
    // The icon is written as red in RGB, but screen pixels read as 0xBBGGRR, so red reads back as
    // 0x0000FF.
    const std::int64_t red = 0x0000FF;  // 0xBBGGRR
    for (const loading_row& r : loading_rows) {
        SCOPED_TRACE(r.name);
        screen_clear(0xFFFFFF);
        // The previous row's backdrop and icon are freed before new ones replace them.
        sprite_free(engine.loading_backdrop);
        engine.loading_backdrop = r.backdrop ? sprite_capture(pf_auto, 0, 0, 640, 480, sprite_flag_alpha) : 0;
        sprite_free(engine.load_icon);
        engine.load_icon = load_picture("icon.png", 8, 8, 0xFF0000, sprite_flag_alpha);
        ASSERT_NE(engine.load_icon, 0);
        screen_clear(0x000000);
        engine.loading_zoom = r.zoom_before;
        engine.load_progress = r.progress_before;

        engine_draw_loading_screen(r.mode, r.restart);

        EXPECT_FLOAT_EQ(engine.loading_zoom, r.zoom_after);
        EXPECT_FLOAT_EQ(engine.load_progress, r.progress_after);
        EXPECT_DOUBLE_EQ(sprite_angle(engine.load_icon), r.angle_after);
        // The icon's top row is 480 - 1 - 16 = 463.
        const std::int64_t icon_y = 480 - 1 - 16;
        // White at intensity 50 over black, wherever the icon is not.
        std::int64_t backdrop = screen_pixel(320, 100);
        int grey = r.backdrop ? 50 : 0;
        for (int shift : {0, 8, 16}) EXPECT_NEAR(int((backdrop >> shift) & 0xFF), grey, 3);
        // The icon's left and right columns are red while the columns beside them are not, and its
        // top row is red while the row above is not, which pins its place to the pixel.
        EXPECT_EQ(screen_pixel(r.icon_x, icon_y + 4), red);
        EXPECT_EQ(screen_pixel(std::min<std::int64_t>(r.icon_x + 7, 639), icon_y + 4), red);
        EXPECT_NE(screen_pixel(r.icon_x - 1, icon_y + 4), red);
        EXPECT_NE(screen_pixel(r.icon_x + 8, icon_y + 4), red);
        EXPECT_EQ(screen_pixel(r.icon_x + 3, icon_y), red);
        EXPECT_NE(screen_pixel(r.icon_x + 3, icon_y - 1), red);
        if (r.backdrop) {
            // The backdrop's width grows with the zoom: zoom 1 gives 640, and zoom 8 gives 647.
            EXPECT_EQ(sprite_current_width(engine.loading_backdrop), 640 + std::int64_t(r.zoom_after) - 1);
        }
    }
}

TEST_F(world_loading, EveryLoadCapturesTheLastPictureAsItsBackdrop) {
    open_screen();
    engine.stream_mode = 1;
    write_map("TITLE.worldmap", test_editor_map({}));
    engine_build_world_file_list();
    engine.load_icon = load_picture("icon.png", 8, 8, 0xFF0000, sprite_flag_alpha);
    engine.load_progress = 20.0f;
    engine.loading_zoom = 9.0f;

    // A green picture is shown before the load, so the backdrop the load captures must be green.
    const std::int64_t green = 0x00FF00;
    screen_clear(green);
    screen_flip();
    engine_load_world("TITLE.worldmap");
    const pf_handle first = engine.loading_backdrop;

    ASSERT_TRUE(sprite_exists(first));
    EXPECT_EQ(sprite_current_width(first), 640);
    EXPECT_EQ(sprite_current_height(first), 480);
    EXPECT_FLOAT_EQ(engine.loading_zoom, 1.0f);
    // The captured picture, drawn over the same picture, leaves the centre green; zoom is back to
    // 1.
    EXPECT_EQ(screen_pixel(320, 100), green);  // the picture over itself
    // At progress 20 the icon spans columns 20 to 27 and rows 463 to 470, so (24, 467) lies inside
    // it.
    EXPECT_EQ(screen_pixel(24, 467), 0x0000FF);  // the icon at the load progress

    engine.loaded_map = "noworld";
    engine_load_world("TITLE.worldmap");
    // The second load frees the first backdrop and holds a newly captured one.
    EXPECT_FALSE(sprite_exists(first));
    EXPECT_TRUE(sprite_exists(engine.loading_backdrop));
}

// --- Progress of long loads ----------------------------------------------------

TEST_F(world_loading, EveryHundredAndFirstRecordAfterTheGraceTimeDrawsAFrame) {
    // When now is past the deadline of 3000, each record adds to the counter, and the 101st draws
    // a frame, adds 1 to zoom and progress_step times 101 to progress, and resets the counter. So
    // 250 records give two frames and 250 - 202 = 48 left, 48 + 53 = 101 gives one frame, and 100
    // records give none. At exactly 3000 nothing is counted.
    struct row {
        const char* name;
        std::int64_t now;
        std::int32_t counter_before;
        int records;
        std::int32_t counter_after;
        int frames;
    } rows[] = {
        {"250 records past the deadline", 3001, 0, 250, 48, 2},
        {"the counter carries over from the last load", 3001, 48, 53, 0, 1},
        {"not past the deadline", 3000, 0, 250, 0, 0},
        {"one short of a frame", 5000, 0, 100, 100, 0},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        clock_test_set_ms(r.now);
        engine.progress_step = 2.0f;
        engine.load_progress = 1.0f;
        engine.loading_zoom = 0.0f;
        std::int32_t counter = r.counter_before;
        for (int i = 0; i < r.records; ++i) engine_count_added_record(counter, 3000);
        EXPECT_EQ(counter, r.counter_after);
        EXPECT_FLOAT_EQ(engine.loading_zoom, float(r.frames));
        EXPECT_FLOAT_EQ(engine.load_progress, 1.0f + 2.0f * 101.0f * float(r.frames));
    }
}

// --- Load order and the sort by layer ------------------------------------------

TEST_F(world_loading, ALoadKeepsFileOrderAndTheSpawnSortIsStable) {
    // Layers 3, -5, 3, 200 and 0. The mover index and error count are preset so the load can be
    // seen to reset both.
    engine.stream_mode = 1;
    write_map("TITLE.worldmap", test_editor_map({{"a.ovra", "1", "0", "3"},
                                                 {"a.ovra", "2", "0", "-5"},
                                                 {"a.ovra", "3", "0", "3"},
                                                 {"a.ovra", "4", "0", "200"},
                                                 {"a.ovra", "5", "0", "0"}}));
    engine_build_world_file_list();
    engine.mover_index = 4;
    engine.error_count = 2;

    engine_load_world("TITLE.worldmap");

    EXPECT_EQ(object_xs(), (std::vector<std::int64_t>{1, 2, 3, 4, 5}));
    EXPECT_EQ(engine.mover_index, 0);
    EXPECT_EQ(engine.error_count, 0);
    EXPECT_EQ(engine.loaded_map_file, "TITLE.worldmap");

    // The record with x 3 is made current. After the sort it is last, and it stays current; the
    // two layer-3 records keep their file order, x 1 before x 3.
    world_object* third = list_seek_index(engine.world_objects, 2);
    engine_sort_world_by_layer();
    // Layers 3, -5, 3, 200 (-56 as a signed byte), 0.
    EXPECT_EQ(object_xs(), (std::vector<std::int64_t>{4, 2, 5, 1, 3}));
    EXPECT_EQ(list_current(engine.world_objects), third);

    // Loading again brings back the file order.
    engine.loaded_map = "noworld";
    engine_load_world("TITLE.worldmap");
    EXPECT_EQ(object_xs(), (std::vector<std::int64_t>{1, 2, 3, 4, 5}));
}

TEST_F(world_loading, TheNextMapStopsAndFreesThePreviousMapsMusic) {
    // theme.ogg exists only in the sound folder, while the first map names its music by a path
    // elsewhere; the load must still hold a music handle.
    load_sound("theme.ogg");
    write_map("0.worldmap", test_editor_map({}, "C:\\music\\theme.ogg"));
    write_map("1.worldmap", test_editor_map({}));
    engine_build_world_file_list();

    engine_load_world("0.worldmap");
    const pf_handle music = engine.global_sound;
    ASSERT_TRUE(sound_exists(music));
    // The music plays on a looping channel, and the recorded calls are cleared, so only the second
    // load's calls on it are checked: a stop among them, and a free as the last.
    engine.global_sound_channel = sound_play(music, sound_flag_loop | sound_flag_new_channel, 40);
    sound_test_clear();

    engine_load_world("1.worldmap");

    EXPECT_FALSE(sound_exists(music));
    EXPECT_EQ(engine.global_sound, 0);
    std::vector<std::string> done;
    for (const pf_sound_call& call : sound_test_calls())
        if (call.sound == music) done.push_back(call.op);
    EXPECT_NE(std::find(done.begin(), done.end(), "stop"), done.end());
    EXPECT_EQ(done.back(), "free");
}

// --- Sounds that cannot be read ---------------------------------------------------

// A FIFO where a sound is named would block the load for good, and a long
// sound would take gigabytes: the object sounds and the player sound are
// then absent, and everything after them is still read. The global sound
// streams from its file, so a long one loads; a FIFO never does.
TEST_F(world_loading, ASoundThatCannotBeReadIsAbsentAndTheLoadGoesOn) {
    // Each row names one unreadable or oversized sound. The object sounds and the player's
    // all-gems sound must stay 0; the global music loads only from the long file.
    const struct {
        const char* what;
        const char* file;
        bool fifo;
        bool global_loads;
    } rows[] = {
        {"a FIFO", "fifo.ogg", true, false},
        {"80 minutes of sound", "long.ogg", false, true},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        const std::string sound = (start_dir / "data/sfx" / r.file).string();
        // The FIFO has no writer, and the long file is copied from the test fixtures.
        if (r.fifo) {
            ASSERT_TRUE(make_fifo(sound));
        } else {
            std::filesystem::copy_file(std::string(PF_TEST_FIXTURES) + "silence-80-minutes.ogg", sound);
        }
        // The all-gems sound names the row's file. The death sound is kept as a path under the
        // sound folder, as the check below shows.
        write_file("data/ini/player.ini", {"PLAYER_SOUND_ON_FOUND_ALL_GEMS", r.file, "PLAYER_SOUND_ON_DEATH", "x.ogg"});
        engine.player_sound_settings_path = engine.start_directory + "data/ini/player.ini";
        // The bell names the row's file for all six of its sounds, and its internal name comes
        // after them, so the check on it shows that reading went on past the sounds.
        write_file("data/gfx/bell.ovra",
                   {"object_sound_path.s", r.file, "object_sound_on_random_path.s", r.file,
                    "object_sound_on_create_path.s", r.file, "object_sound_on_remove_path.s", r.file,
                    "object_sound_on_rotate_path.s", r.file, "object_sound_on_move_path.s", r.file,
                    "object_internal_name.s", "#BELL"});
        write_map("0.worldmap", test_editor_map({{"bell.ovra", "7", "0", "1"}}, r.file));
        engine_build_world_file_list();
        // loaded_map is emptied before each row's load.
        engine.loaded_map = "";

        // The player sounds and the map load run together; the check fails if they are still
        // waiting on the FIFO's missing writer.
        EXPECT_TRUE(ends_without_blocking({sound}, [] {
            engine_load_player_sound_settings();
            engine_load_world("0.worldmap");
        })) << "the load waited for a writer";

        EXPECT_EQ(engine.quest.all_gems_sound, 0);
        EXPECT_EQ(engine.quest.death_sound_path, engine.sound_folder + "x.ogg");
        EXPECT_EQ(engine.global_sound != 0, r.global_loads);
        EXPECT_EQ(engine.loaded_map_file, "0.worldmap");
        // The single bell record was read with its x and name, and each of its sound handles is 0.
        ASSERT_EQ(engine.world_objects.items.size(), 1u);
        const world_object& bell = engine.world_objects.items.front();
        EXPECT_EQ(bell.x, 7);
        EXPECT_EQ(bell.internal_name, "#BELL");
        for (pf_handle h : {bell.main_sound, bell.random_sound, bell.create_sound, bell.remove_sound,
                            bell.rotate_sound, bell.move_sound})
            EXPECT_EQ(h, 0);
    }
}

}  // namespace
