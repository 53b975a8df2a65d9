// The world map readers: a table of well-formed and broken map files read in
// normal and stream mode, the global sound named by the map, and a map
// that cannot be opened.
#include <string>
#include <vector>

#include "engine_fixture.h"
#include "platform/list.h"
#include "platform/runtime.h"
#include "platform/sound.h"
#include "platform/testing.h"
#include "world_test_files.h"

namespace {

// Fixture for every map reader test: SetUp registers the codecs, records sound calls into an empty
// log, sets the engine's folders and creates the sound folder for the .ogg files; TearDown stops
// recording and clears the log before the base fixture tears down.
class world_map_reader : public engine_fixture {
protected:
    void SetUp() override {
        engine_fixture::SetUp();
        codec_register_all();
        // Recording starts from an empty log, so the count of free calls in
        // ASecondGlobalSoundLineReplacesTheFirst sees only that test's own reads.
        sound_test_record(true);
        sound_test_clear();
        set_folders();
        // The same folder as engine.sound_folder, created here so the sound tests can write their
        // .ogg files into it.
        std::filesystem::create_directories(start_dir / "data/sfx");
    }
    void set_folders() {
        // Only the world and sound folders carry the start directory. The graphic and definition
        // folders stay relative, which is why every expected definition path in the table is
        // "data/gfx/" plus the source name: "wall.ovra" reads back as "data/gfx/wall.ovra".
        engine.world_folder = engine.start_directory + "data/world/";
        engine.graphic_folder = "data/gfx/";
        engine.definition_folder = "data/gfx/";
        engine.sound_folder = engine.start_directory + "data/sfx/";
        // The output width sets the expected progress step: "MAP OBJECTS:" 2 gives 640 / 2 = 320
        // and 4 gives 640 / 4 = 160, while a count of 0 or below keeps the start value 1.
        engine.output_width = 640.0f;
        engine.output_height = 480.0f;
        // Definitions are missing in these maps: the loader's reports are
        // counted but not shown.
        engine.silent_error = 1;
    }
    void TearDown() override {
        sound_test_record(false);
        sound_test_clear();
        engine_fixture::TearDown();
    }

    // Ends each line with line_end and appends tail bare: lines {"A", "B"} with "\r\n" and tail
    // "1" give "A\r\nB\r\n1", the shape of a file whose last line has no end.
    void write_map(const std::string& name, const std::vector<std::string>& lines, const std::string& line_end,
                   const std::string& tail = "") {
        std::string text;
        for (const std::string& line : lines) text += line + line_end;
        text += tail;
        write_file("data/world/" + name, {text}, "");
    }

    std::vector<world_object*> objects() {
        std::vector<world_object*> all;
        for (world_object& o : engine.world_objects.items) all.push_back(&o);
        return all;
    }
};

struct expected_object {
    std::string definition_path;
    std::int64_t x;
    std::int64_t y;
    int layer;
    std::int32_t width;   // stream mode only: normal mode leaves 0 without a definition
    std::int32_t height;
};

// One case of the table: the file's lines, how each is ended, an optional unterminated tail, the
// reader to use, and everything the read should leave in the world list and engine state.
struct map_row {
    std::string name;
    std::vector<std::string> lines;
    std::string line_end;
    std::string tail;  // appended after the last line end, without one of its own
    bool stream;
    std::vector<expected_object> objects;
    float view_width;   // 1.0: the start value, kept when the map has none
    float view_height;
    float scroll_x;
    float scroll_y;
    // The rows expect a quest total only from the stream reader: the editor map's last line gives
    // 1 there and 0 in normal mode, and a "QUESTBOOK_CHAPTERS" 5 pair gives 5.
    std::int32_t quest_total;
    float progress_step;  // 1.0: the start value, kept without a count above 0
};

std::vector<std::string> join(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

std::vector<map_row> map_rows() {
    const std::vector<test_element> two = {{"wall.ovra", "10", "-20", "-5", "16", "32"},
                                           {"gem.ovra", "300", "240", "2", "640", "480"}};
    // A complete editor file with both elements. Its -12 and 40 come back as scroll_x and scroll_y
    // in every editor row, and its last line is "1", which one row moves into the tail.
    const std::vector<std::string> editor = test_editor_map(two, "", "-12", "40", "1");
    const std::vector<expected_object> two_normal = {{"data/gfx/wall.ovra", 10, -20, -5, 0, 0},
                                                     {"data/gfx/gem.ovra", 300, 240, 2, 0, 0}};
    // Stream mode takes the size from each record's last two fields, so the same elements read 16
    // x 32 and 640 x 480 here, against 0 x 0 in normal mode.
    const std::vector<expected_object> two_stream = {{"data/gfx/wall.ovra", 10, -20, -5, 16, 32},
                                                     {"data/gfx/gem.ovra", 300, 240, 2, 640, 480}};
    // Count 2 and a 640 x 480 view; its last line is "WORLD_START:", which the "no WORLD_START:"
    // row drops.
    const std::vector<std::string> header = test_map_header("2", "640", "480");
    const std::vector<std::string> one_record = test_element_lines({"a.ovra", "3", "4", "1", "5", "6"});

    // In "pairs in any order", OBJECT_X 1 then 2 leaves 2, and OBJECTLAYER 300 and 200 give their
    // signed low bytes 44 and -56. The second NEXTELEMENT opens a record with no source, so its
    // path is empty. Stream records without a size read 1 x 1.
    return {
        {"editor map, CR LF", editor, "\r\n", "", false, two_normal, 640, 480, -12, 40, 0, 320},
        {"editor map, LF", editor, "\n", "", false, two_normal, 640, 480, -12, 40, 0, 320},
        {"editor map, CR", editor, "\r", "", false, two_normal, 640, 480, -12, 40, 0, 320},
        {"editor map, last line without line end", std::vector<std::string>(editor.begin(), editor.end() - 1),
         "\r\n", "1", true, two_stream, 640, 480, -12, 40, 1, 320},
        {"editor map in stream mode", editor, "\r\n", "", true, two_stream, 640, 480, -12, 40, 1, 320},
        {"record cut after a keyword", join(header, {"NEXTELEMENT:", "OBJECTSOURCE:", "a.ovra", "OBJECT_X:"}),
         "\r\n", "", true, {{"data/gfx/a.ovra", 0, 0, 0, 1, 1}}, 640, 480, 0, 0, 0, 320},
        {"record cut inside a value line", join(header, {"NEXTELEMENT:", "OBJECT_Y:"}), "\r\n", "12", true,
         {{"", 0, 12, 0, 1, 1}}, 640, 480, 0, 0, 0, 320},
        {"header cut before the view height",
         std::vector<std::string>(header.begin(), header.begin() + 9), "\r\n", "", false, {}, 640, 1, 0, 0, 0,
         320},
        {"no header lines before WORLD_START:", join({"WORLD_START:"}, one_record), "\r\n", "", true,
         {{"data/gfx/a.ovra", 3, 4, 1, 5, 6}}, 1, 1, 0, 0, 0, 1},
        {"no WORLD_START: reads no body",
         join(std::vector<std::string>(header.begin(), header.end() - 1), join({"OFFSETX:", "9"}, one_record)),
         "\r\n", "", true, {}, 640, 480, 0, 0, 0, 320},
        {"ends right after WORLD_START:", test_map_header("0", "800", "600"), "\r\n", "", false, {}, 800, 600, 0,
         0, 0, 1},
        {"header keywords with trailing blanks",
         {"MAP OBJECTS:   ", "4", "WORLD_VIEW_W  ", "320", "WORLD_VIEW_H", "200", "WORLD_START: "}, "\r\n", "",
         false, {}, 320, 200, 0, 0, 0, 160},
        {"negative count leaves the progress step", {"MAP OBJECTS: ", "-3", "WORLD_START:"}, "\r\n", "", false,
         {}, 1, 1, 0, 0, 0, 1},
        {"view size that is no number", {"WORLD_VIEW_W", "wide", "WORLD_VIEW_H", "480.5", "WORLD_START:"}, "\r\n",
         "", false, {}, 0, 480.5f, 0, 0, 0, 1},
        {"element keywords without a record are ignored",
         join(header, join({"OBJECT_X:", "5", "OBJECTSOURCE:", "NEXTELEMENT:", "NEXTELEMENT: ", "OBJECT_Y:", "7",
                            "OBJECTLAYER:", "3"},
                           one_record)),
         "\r\n", "", true, {{"data/gfx/a.ovra", 3, 4, 1, 5, 6}}, 640, 480, 0, 0, 0, 320},
        {"pairs in any order, the last value wins",
         join(header, {"NEXTELEMENT:", "OBJECTLAYER:", "300", "OBJECT_Y:", "9", "OBJECT_X:", "1", "OBJECT_X:", "2",
                       "OBJECTSOURCE:", "b.ovra", "NEXTELEMENT:", "OBJECTLAYER:", "200"}),
         "\r\n", "", true, {{"data/gfx/b.ovra", 2, 9, 44, 1, 1}, {"", 0, 0, -56, 1, 1}}, 640, 480, 0, 0, 0, 320},
        {"keywords with another case or a blank are skipped",
         join(header, {"NEXTELEMENT:", "objectsource:", "x.ovra", "OBJECT_X: ", "3", "OBJECTLAYER:", "4"}), "\r\n",
         "", true, {{"", 0, 0, 4, 1, 1}}, 640, 480, 0, 0, 0, 320},
        {"normal mode skips OBJECT_H: alone and reads its value as a keyword",
         join(header, {"NEXTELEMENT:", "OBJECT_H:", "NEXTELEMENT:", "OBJECT_W:", "7", "QUESTBOOK_CHAPTERS", "5"}),
         "\r\n", "", false, {{"", 0, 0, 0, 0, 0}, {"", 0, 0, 0, 0, 0}}, 640, 480, 0, 0, 0, 320},
        {"stream mode takes OBJECT_H:'s line as its value",
         join(header, {"NEXTELEMENT:", "OBJECT_H:", "NEXTELEMENT:", "OBJECT_W:", "7", "QUESTBOOK_CHAPTERS", "5"}),
         "\r\n", "", true, {{"", 0, 0, 0, 7, 0}}, 640, 480, 0, 0, 5, 320},
        {"view keywords in the body are skipped",
         join(header, {"WORLD_VIEW_W", "99", "MAP OBJECTS: ", "1", "OFFSETX:", "abc", "OFFSETY:", "-7"}), "\r\n", "",
         false, {}, 640, 480, 0, -7, 0, 320},
    };
}

// Runs every row from a fresh engine state with the reader its mode names, then compares the
// records field by field and the header values the read set.
TEST_F(world_map_reader, MapFilesReadAsTheTableSays) {
    for (const map_row& row : map_rows()) {
        SCOPED_TRACE(row.name);
        engine_state_reset();
        set_folders();
        engine.stream_mode = row.stream ? 1 : 0;
        write_map("m.worldmap", row.lines, row.line_end, row.tail);

        if (row.stream)
            engine_read_world_map_stream("m.worldmap");
        else
            engine_read_world_map("m.worldmap");

        std::vector<world_object*> read = objects();
        // A size mismatch ends the whole test here, since an ASSERT returns from the test body;
        // later rows then go unchecked.
        ASSERT_EQ(read.size(), row.objects.size());
        for (std::size_t i = 0; i < read.size(); ++i) {
            SCOPED_TRACE("object " + std::to_string(i));
            const expected_object& want = row.objects[i];
            EXPECT_EQ(read[i]->definition_path, want.definition_path);
            EXPECT_EQ(read[i]->x, want.x);
            EXPECT_EQ(read[i]->y, want.y);
            EXPECT_EQ(read[i]->layer, want.layer);
            EXPECT_EQ(read[i]->width, want.width);
            EXPECT_EQ(read[i]->height, want.height);
            // Stream records are live before their definition is read; normal
            // ones only through a definition (missing here).
            EXPECT_EQ(read[i]->is_active, row.stream ? 1 : 0);
            EXPECT_EQ(read[i]->alive, row.stream ? 1 : 0);
            // No definition is loaded in either mode: normal mode finds them missing, and in
            // stream mode none is looked for, as the error count of 0 shows.
            EXPECT_EQ(read[i]->definition_loaded, 0);
        }
        EXPECT_FLOAT_EQ(engine.view_width, row.view_width);
        EXPECT_FLOAT_EQ(engine.view_height, row.view_height);
        EXPECT_FLOAT_EQ(engine.scroll_x, row.scroll_x);
        EXPECT_FLOAT_EQ(engine.scroll_y, row.scroll_y);
        EXPECT_EQ(engine.quest.total, row.quest_total);
        EXPECT_FLOAT_EQ(engine.progress_step, row.progress_step);
        // Normal mode had every record's definition looked for (all missing).
        EXPECT_EQ(engine.error_count, row.stream ? 0 : static_cast<std::int32_t>(row.objects.size()));
        list_remove_all(engine.world_objects);
    }
}

// Only the file name part of the map's sound value counts. It is looked for in the sound folder
// whether it came with a backslash path, a slash path or no path. An empty value, a path ending in
// a separator, an absent file and a name with a trailing blank load nothing.
TEST_F(world_map_reader, GlobalSoundIsFoundByFileNameInTheSoundFolder) {
    ASSERT_TRUE(write_test_ogg((start_dir / "data/sfx/theme.ogg").string()));
    struct row {
        const char* value;
        bool loaded;
    } rows[] = {
        {"C:\\music\\theme.ogg", true},
        {"/home/designer/sounds/theme.ogg", true},
        {"theme.ogg", true},
        {"", false},
        {"C:\\music\\", false},
        {"C:\\music\\missing.ogg", false},
        {"C:\\music\\theme.ogg ", false},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.value);
        engine.global_sound = 0;
        write_map("s.worldmap", test_editor_map({}, r.value), "\r\n");
        engine_read_world_map_stream("s.worldmap");
        EXPECT_EQ(engine.global_sound != 0, r.loaded);
        EXPECT_EQ(sound_exists(engine.global_sound), r.loaded);
        sound_free(engine.global_sound);
    }
}

// The second value leaves a live global sound, and exactly one other non-zero sound is freed on
// the way.
TEST_F(world_map_reader, ASecondGlobalSoundLineReplacesTheFirst) {
    ASSERT_TRUE(write_test_ogg((start_dir / "data/sfx/a.ogg").string()));
    ASSERT_TRUE(write_test_ogg((start_dir / "data/sfx/b.ogg").string()));
    write_map("s.worldmap", join(test_map_header("0", "640", "480"),
                                 {"WORLD_GLOBAL_SOUND", "a.ogg", "WORLD_GLOBAL_SOUND", "b.ogg"}),
              "\r\n");
    engine_read_world_map_stream("s.worldmap");
    ASSERT_TRUE(sound_exists(engine.global_sound));
    int freed = 0;
    // Counts recorded frees of any non-zero handle other than the final global sound. Exactly one
    // means the sound from the first line was freed and nothing else was.
    for (const pf_sound_call& call : sound_test_calls())
        if (call.op == "free" && call.sound != 0 && call.sound != engine.global_sound) ++freed;
    EXPECT_EQ(freed, 1);
}

// With errors shown, each reader reports a missing map once. Two boxes are built from the
// world-folder error and the world folder: the last argument is false for the first and true for
// the second.
TEST_F(world_map_reader, AMapThatCannotBeOpenedIsError9WithTheWorldFolder) {
    engine.silent_error = 0;
    for (bool stream : {false, true}) {
        SCOPED_TRACE(stream ? "stream" : "normal");
        dialog_script_begin();
        engine.error_count = 0;
        if (stream)
            engine_read_world_map_stream("absent.worldmap");
        else
            engine_read_world_map("absent.worldmap");
        EXPECT_EQ(engine.error_count, 1);  // no definitions were looked for
        ASSERT_EQ(boxes().size(), 2u);
        EXPECT_EQ(boxes()[0].text, engine_error_box_text(engine_error_world_folder, engine.world_folder, false));
        EXPECT_EQ(boxes()[1].text, engine_error_box_text(engine_error_world_folder, engine.world_folder, true));
        EXPECT_EQ(list_count(engine.world_objects), 0);
    }
}

}  // namespace
