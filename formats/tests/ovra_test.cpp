// Object-definition files: the keyword table, value conversions, blend
// names and the two reading steps.
#include "formats/ovra.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "platform/files.h"

namespace {

namespace fs = std::filesystem;

// Test fixture that gives each test its own empty folder under the system temp directory and
// removes it afterwards; write() puts bytes into that folder and read_bytes() gets a whole file
// back, so the reader tests work on real files.
class OvraFiles : public ::testing::Test {
protected:
    void SetUp() override {
        // Both the process id and the test name go into the folder name, so separate test
        // processes, or tests within one process, never share or delete each other's files.
        folder = fs::temp_directory_path() /
                 ("ovra_test_" + std::to_string(::getpid()) + "_" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(folder);
    }
    // remove_all takes the folder and every file a test wrote into it, so nothing is left behind
    // even when a check fails.
    void TearDown() override { fs::remove_all(folder); }

    // Writes in binary mode so "\r\n", a lone "\r", NUL bytes and a byte-order mark reach the file
    // exactly as given; returns the path in the form file_open_read takes.
    std::string write(const std::string& name, const std::string& bytes) {
        fs::path p = folder / name;
        // The temporary stream is flushed and closed at the end of this statement, so the file is
        // complete before the path is returned.
        std::ofstream(p, std::ios::binary) << bytes;
        return p.string();
    }
    std::string read_bytes(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        // Stream-buffer iterators copy every byte unchanged, CR and NUL included, which lets the
        // written line ends be compared exactly.
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    fs::path folder;
};

// One step as text: "kw=value" for a known keyword, "?line" for a line
// skipped alone (keyword-driven) or "?line=value" for an unknown pair.
std::string describe(const ovra_line_pair& p) {
    // An unknown pair marks its raw line with '?'; the value part is added only when the reader
    // took a second line for it.
    if (p.keyword == ovra_kw_unknown)
        return "?" + p.line + (p.has_value ? "=" + p.value : std::string());
    return std::string(ovra_keywords[p.keyword].name) + "=" + p.value;
}

enum style { keyword_driven_trimmed, keyword_driven_untrimmed, paired };

// Calls one reader until it reports no more pairs and returns each step through describe(); mask
// chooses which readers' keywords count as known, and the same pair object is reused on every
// call.
std::vector<std::string> read_all(const std::string& path, style how, int mask) {
    std::vector<std::string> steps;
    pf_handle f = file_open_read(pf_auto, path);
    EXPECT_TRUE(file_handle_valid(f)) << path;
    ovra_line_pair pair;
    // Stops after 10000 steps, so a reader that never reports the end fails the checks instead of
    // hanging the test.
    for (int guard = 0; guard < 10000; ++guard) {
        bool more = how == paired ? ovra_read_paired(f, mask, pair)
                                  : ovra_read_keyword_driven(f, mask, how == keyword_driven_trimmed, pair);
        if (!more) break;
        steps.push_back(describe(pair));
    }
    // Reached even when opening failed, because EXPECT_TRUE does not return early, so the handle
    // is always released.
    file_release(f);
    return steps;
}

// Checks each table entry: its name appears once, lookup finds it at its own index, its stored
// suffix matches the one derived from the text, and the engine bit is set exactly on the first
// ovra_engine_keyword_count entries.
TEST(OvraKeywordTable, EveryNameIsFoundAgainAndCarriesItsSuffix) {
    std::set<std::string> names;
    for (int i = 0; i < ovra_keyword_count; ++i) {
        const ovra_keyword_info& k = ovra_keywords[i];
        SCOPED_TRACE(k.name);
        EXPECT_TRUE(names.insert(k.name).second) << "duplicate";
        EXPECT_EQ(ovra_keyword_find(k.name), i);
        EXPECT_EQ(ovra_suffix_of(k.name), k.suffix);
        // The engine reads exactly the keywords that precede "object_source#".
        EXPECT_EQ((k.readers & ovra_reader_engine) != 0, i < ovra_engine_keyword_count);
        // Blend-name keywords and keywords without a suffix can have a type that the suffix does
        // not predict, so the type-from-suffix check skips them.
        if (k.type != ovra_type_blend_name && k.suffix != ovra_suffix_none) {
            // ".b" gives byte, ".l" long and ".f" float; the rest, such as ".s" text and "#"
            // names, are read as text.
            ovra_value_type from_suffix = k.suffix == ovra_suffix_byte    ? ovra_type_byte
                                          : k.suffix == ovra_suffix_long  ? ovra_type_long
                                          : k.suffix == ovra_suffix_float ? ovra_type_float
                                                                          : ovra_type_text;
            EXPECT_EQ(k.type, from_suffix);
        }
    }
    // Fixes where the engine's part of the table ends: its last keyword is "object_life_time.l".
    EXPECT_EQ(std::string(ovra_keywords[ovra_engine_keyword_count - 1].name), "object_life_time.l");
    // "object_alpha_blend.l" ends in ".l" but holds a blend name, which is why it is left out of
    // the suffix check above.
    EXPECT_EQ(ovra_keywords[ovra_kw_alpha_blend].type, ovra_type_blend_name);
    // "DO_NOT_SAVE_THIS_OBJECT" has no suffix, yet its value is read as a byte.
    EXPECT_EQ(ovra_keywords[ovra_kw_do_not_save_this_object].type, ovra_type_byte);
}

// Compares the whole keyword set of each editor reader with the table's reader bits, so adding or
// dropping a bit on any entry makes this test fail.
TEST(OvraKeywordTable, EditorReadersKnowTheirKeywords) {
    const std::set<std::string> procedural = {
        "object_is_procedural_base.b",    "object_procedural_source_name.s", "object_procedural_seed.l",
        "object_procedural_max_objects.l", "object_procedural_x_offset.f",   "object_procedural_y_offset.f"};
    std::set<std::string> source_entry = {"object_source#",         "object_full_screen.b",
                                          "object_transparency.l",  "object_auto_layer.b",
                                          "object_alpha_blend.l",   "object_internal_name.s",
                                          "object_use_random_angle.f", "object_use_shadow.b",
                                          "object_shadow_intense.l", "object_add_to_quest.b",
                                          "object_is_area.b",       "object_area_ovra_path.s",
                                          "object_area_path.s",     "object_intensity.b"};
    std::set<std::string> map_object = {"object_source#",          "object_full_screen.b",
                                        "object_transparency.l",   "object_auto_layer.b",
                                        "DO_NOT_SAVE_THIS_OBJECT", "object_alpha_blend.l",
                                        "object_use_random_angle.f", "object_use_shadow.b",
                                        "object_shadow_intense.l", "object_add_to_quest.b"};
    // The procedural keywords belong to both readers, so they are added to both expected sets.
    source_entry.insert(procedural.begin(), procedural.end());
    map_object.insert(procedural.begin(), procedural.end());

    std::set<std::string> got_source, got_map;
    for (const ovra_keyword_info& k : ovra_keywords) {
        if (k.readers & ovra_reader_source_entry) got_source.insert(k.name);
        if (k.readers & ovra_reader_map_object) got_map.insert(k.name);
    }
    EXPECT_EQ(got_source, source_entry);
    EXPECT_EQ(got_map, map_object);
}

// Lookup matches the whole text exactly: a different case, a leading blank, a missing suffix or an
// empty text are all unknown, and "object_type" and "object_type#" are separate entries.
TEST(OvraKeywordTable, LookupIsExactAndCaseSensitive) {
    EXPECT_EQ(ovra_keyword_find("object_move_x.f"), ovra_kw_move_x);
    EXPECT_EQ(ovra_keyword_find("Object_move_x.f"), ovra_kw_unknown);
    EXPECT_EQ(ovra_keyword_find(" object_move_x.f"), ovra_kw_unknown);
    EXPECT_EQ(ovra_keyword_find("object_move_x"), ovra_kw_unknown);
    EXPECT_EQ(ovra_keyword_find(""), ovra_kw_unknown);
    EXPECT_EQ(ovra_keyword_find("object_type"), ovra_kw_type_bare);
    EXPECT_EQ(ovra_keyword_find("object_type#"), ovra_kw_type);
}

// Only the end of the text decides the suffix: "object_x.b.s" is text because of its last ".s",
// while "object_x.bs" and the capital ".B" have none.
TEST(OvraSuffix, OfAnyKeywordText) {
    struct row {
        const char* keyword;
        ovra_suffix suffix;
    } rows[] = {
        {"object_move_x.f", ovra_suffix_float},  {"my_own.b", ovra_suffix_byte},
        {"my_own.l", ovra_suffix_long},          {"my_own.s", ovra_suffix_text},
        {"object_file#", ovra_suffix_name},      {"DO_NOT_SAVE_THIS_OBJECT", ovra_suffix_none},
        {"object_type", ovra_suffix_none},       {"object_x.b.s", ovra_suffix_text}, {"object_x.bs", ovra_suffix_none},
        {"object_x.B", ovra_suffix_none},        {"", ovra_suffix_none},
    };
    for (const row& r : rows) EXPECT_EQ(ovra_suffix_of(r.keyword), r.suffix) << r.keyword;
}

// Byte values keep the low 8 bits as a signed number, so "200" gives 200 - 256 = -56 and "300"
// gives 300 - 256 = 44; long values wrap at 32 bits, so "4294967295" is -1. "$" reads hex, "%"
// binary ("%11" = 3), "1.9" stops at 1, and text that is not a number gives 0.
TEST(OvraValues, ByteAndLongWrapFloatIsSingle) {
    struct row {
        const char* text;
        int byte;
        std::int64_t number;
    } rows[] = {
        {"", 0, 0},        {"abc", 0, 0},     {"1", 1, 1},         {"127", 127, 127},
        {"128", -128, 128}, {"200", -56, 200}, {"255", -1, 255},    {"256", 0, 256},
        {"300", 44, 300},  {"-1", -1, -1},    {"$FF", -1, 255},    {"%11", 3, 3},
        {"1.9", 1, 1},     {"4294967295", -1, -1},                 {"2147483648", 0, INT32_MIN},
    };
    for (const row& r : rows) {
        EXPECT_EQ(ovra_byte_value(r.text), r.byte) << r.text;
        EXPECT_EQ(ovra_long_value(r.text), r.number) << r.text;
    }
    EXPECT_FLOAT_EQ(ovra_float_value("1.5"), 1.5f);
    EXPECT_FLOAT_EQ(ovra_float_value("-0.25"), -0.25f);
    EXPECT_FLOAT_EQ(ovra_float_value(""), 0.0f);
    EXPECT_FLOAT_EQ(ovra_float_value("x"), 0.0f);
    EXPECT_FLOAT_EQ(ovra_float_value("0.1"), 0.1f);  // single precision
    EXPECT_TRUE(ovra_is_blank(""));
    EXPECT_TRUE(ovra_is_blank("   "));
    EXPECT_FALSE(ovra_is_blank(" a "));
    EXPECT_FALSE(ovra_is_blank("\t"));  // only the space is a blank
}

// Names must match exactly, in case and without blanks; any other text gives -1. Both
// destination-alpha names are expected to give 8.
TEST(OvraBlendNames, NameToBlendConstant) {
    struct row {
        const char* name;
        int blend;
    } rows[] = {
        {"#GX_Sprite_BlendZero", 0},
        {"#GX_Sprite_BlendOne", 1},
        {"#GX_Sprite_BlendSourceColor", 2},
        {"#GX_Sprite_BlendInvertSourceColor", 3},
        {"#GX_Sprite_BlendDestinationColor", 4},
        {"#GX_Sprite_BlendSourceAlpha", 6},
        {"#GX_Sprite_BlendInvertSourceAlpha", 7},
        {"#GX_Sprite_BlendDestinationAlpha", 8},
        {"#GX_Sprite_BlendInvertDestinationAlpha", 8},
        {"#gx_sprite_blendone", -1},
        {"#GX_Sprite_BlendOne ", -1},
        {" #GX_Sprite_BlendOne", -1},
        {"", -1},
        {"1", -1},
    };
    for (const row& r : rows) EXPECT_EQ(ovra_blend_from_name(r.name), r.blend) << "'" << r.name << "'";
}

// One file case: a label for the failure trace, the bytes written unchanged, the reader and mask
// to use, and the steps expected from read_all.
struct read_case {
    const char* label;
    std::string bytes;
    style how;
    int mask;
    std::vector<std::string> steps;
};

TEST_F(OvraFiles, ReadingSteps) {
    const std::string bom = "\xEF\xBB\xBF";
    const int E = ovra_reader_engine;
    const int M = ovra_reader_map_object;
    // The keyword-driven reader takes a value line only after a known keyword and skips an unknown
    // one alone, so it catches up on the next keyword; the paired reader always takes two lines.
    // Trimming removes blanks only around the keyword, and values keep theirs. Any of LF, CR or CR
    // LF ends a line. A missing value line makes the next keyword the value, and the byte-order
    // mark is not removed, so the first keyword goes unknown.
    const read_case cases[] = {
        {"pairs with CR LF", "object_move_x.f\r\n1.5\r\nobject_use_ai.s\r\n #AI_NO_MOVE \r\n", keyword_driven_trimmed, E,
         {"object_move_x.f=1.5", "object_use_ai.s= #AI_NO_MOVE "}},
        {"LF and CR line ends", "object_move_x.f\n1\robject_move_y.f\r2", keyword_driven_trimmed, E,
         {"object_move_x.f=1", "object_move_y.f=2"}},
        {"blanks around the keyword, engine", "  object_move_x.f \n3\n", keyword_driven_trimmed, E,
         {"object_move_x.f=3"}},
        {"blanks around the keyword, untrimmed", "  object_move_x.f \n3\n", keyword_driven_untrimmed, E,
         {"?  object_move_x.f ", "?3"}},
        {"blanks around the keyword, paired", "  object_move_x.f \n3\n", paired, 0, {"?  object_move_x.f =3"}},
        {"unknown keyword skipped alone", "object_nonsense.b\n7\nobject_collision.b\n1\n", keyword_driven_trimmed, E,
         {"?object_nonsense.b", "?7", "object_collision.b=1"}},
        {"unknown keyword whose value is a keyword", "object_nonsense.b\nobject_move_x.f\n5\nobject_move_y.f\n6\n",
         keyword_driven_trimmed, E, {"?object_nonsense.b", "object_move_x.f=5", "object_move_y.f=6"}},
        {"the same, paired", "object_nonsense.b\nobject_move_x.f\n5\nobject_move_y.f\n6\n", paired, 0,
         {"?object_nonsense.b=object_move_x.f", "?5=object_move_y.f", "?6="}},
        {"value line read and unused", "object_emitter_random_x.f\n5\nobject_move_x.f\n2\n", keyword_driven_trimmed,
         E, {"object_emitter_random_x.f=5", "object_move_x.f=2"}},
        {"keyword on the last line", "object_move_x.f\n1\nobject_is_active.b", keyword_driven_trimmed, E,
         {"object_move_x.f=1", "object_is_active.b="}},
        {"keyword on the last line, paired", "object_move_x.f\n1\nobject_is_active.b\n", paired, 0,
         {"object_move_x.f=1", "object_is_active.b="}},
        {"byte-order mark hides the first keyword", bom + "object_move_x.f\n2\nobject_move_y.f\n3\n",
         keyword_driven_trimmed, E, {"?" + bom + "object_move_x.f", "?2", "object_move_y.f=3"}},
        {"empty lines are skipped", "\n\nobject_collision.b\n1\n", keyword_driven_trimmed, E,
         {"?", "?", "object_collision.b=1"}},
        {"missing value line shifts the next pair", "object_move_x.f\nobject_move_y.f\n4\n",
         keyword_driven_trimmed, E, {"object_move_x.f=object_move_y.f", "?4"}},
        {"engine does not know editor keywords", "DO_NOT_SAVE_THIS_OBJECT\n1\nobject_source#\nC:\\a.png\n",
         keyword_driven_trimmed, E, {"?DO_NOT_SAVE_THIS_OBJECT", "?1", "?object_source#", "?C:\\a.png"}},
        {"map-object reader knows them", "DO_NOT_SAVE_THIS_OBJECT\n1\nobject_source#\nC:\\a.png\nobject_move_x.f\n1\n",
         keyword_driven_untrimmed, M,
         {"DO_NOT_SAVE_THIS_OBJECT=1", "object_source#=C:\\a.png", "?object_move_x.f", "?1"}},
        {"empty file", "", keyword_driven_trimmed, E, {}},
        {"empty file, paired", "", paired, 0, {}},
    };
    // A new file name for each case means no case can read a file left by an earlier one.
    int n = 0;
    for (const read_case& c : cases) {
        SCOPED_TRACE(c.label);
        std::string path = write("case" + std::to_string(n++) + ".ovra", c.bytes);
        EXPECT_EQ(read_all(path, c.how, c.mask), c.steps);
    }
}

// Because 37 is odd, (i * 37 + 11) & 0xFF cycles through all 256 byte values, so the noise holds
// NUL, CR and LF; it ends with a keyword split by a NUL that must not be recognised.
TEST_F(OvraFiles, BinaryFileEndsWithoutAKeyword) {
    std::string bytes;
    for (int i = 0; i < 4096; ++i) bytes.push_back(static_cast<char>((i * 37 + 11) & 0xFF));
    bytes += std::string("\0\0object_move_x\0.f", 18);
    std::string path = write("noise.ovra", bytes);
    for (style how : {keyword_driven_trimmed, paired}) {
        std::vector<std::string> steps = read_all(path, how, 0);
        // Fewer than 10000 steps shows that the reader ended on its own and not at read_all's
        // guard.
        EXPECT_LT(steps.size(), 10000u);
        for (const std::string& s : steps) EXPECT_EQ(s[0], '?') << s;
    }
}

// Each keyword and value is written on its own line ending in CR LF, blanks kept, and the paired
// reader gives back the same two pairs.
TEST_F(OvraFiles, WrittenPairsEndWithCrLfAndReadBack) {
    std::string path = (folder / "out.ovra").string();
    pf_handle f = file_open_new(pf_auto, path);
    ASSERT_TRUE(file_handle_valid(f));
    EXPECT_TRUE(ovra_write_pair(f, "object_file#", "wall"));
    EXPECT_TRUE(ovra_write_pair(f, "object_internal_name.s", " #WALL "));
    file_release(f);
    EXPECT_EQ(read_bytes(path), "object_file#\r\nwall\r\nobject_internal_name.s\r\n #WALL \r\n");
    EXPECT_EQ(read_all(path, paired, 0),
              (std::vector<std::string>{"object_file#=wall", "object_internal_name.s= #WALL "}));
}

}  // namespace
