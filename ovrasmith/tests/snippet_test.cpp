// The structure snippet: the form's keyword column written as a structure
// declaration into the file chosen in the save requester.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "ovrasmith.h"
#include "platform/clock.h"
#include "platform/dialog.h"
#include "platform/gadget.h"
#include "platform/gui_image.h"
#include "platform/testing.h"
#include "platform/window.h"

namespace {

// 5 March 2024, 14:30, local time.
constexpr std::int64_t writing_time = 1709649000;

// The expected header. Its date comes from the test clock set in SetUp, in day.month.year form,
// and every line ends with CR LF. WritingAgainLeavesOnlyTheNewSnippet edits only the date in a
// copy of it.
const std::string head =
    "; structure code snip of an object definition, written by ovrasmith\r\n"
    "; DATE OF CREATION: 05.03.2024\r\n"
    "\r\n";
// The expected closing text after the member lines. It is the same for every form and file name,
// so each expected file is head, then the Structure line, then the members, then tail.
const std::string tail =
    "EndStructure\r\n"
    "\r\n"
    ";insert generated code/structure in your projects\r\n"
    ";declare the structure with the structure name (yourstructurename.structurename, or create list "
    "yourlistname.structurename\r\n";

// The main window with a form of field_count - 1 fields, built as the editor
// builds it; the test clock at the writing time; a temporary folder.
class SnippetTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the six X characters in place, so the pattern must be a writable array
        // and not a literal. It returns nullptr on failure, which the assertion turns into a fatal
        // failure of SetUp.
        char pattern[] = "/tmp/ovra_snippet_XXXXXX";
        char* made = mkdtemp(pattern);
        ASSERT_NE(made, nullptr);
        // The trailing "/" lets the tests append bare file names.
        folder = std::string(made) + "/";
        clock_test_enable(true);
        // Fixing the clock before any snippet is written makes the date in head match.
        clock_test_set_now(writing_time);
        // Resetting before the window is created keeps the field count and handles of an earlier
        // test out of this one.
        smith_state_reset();
        ASSERT_NE(window_create(smith_main_window, 0, 0, 700, 680, "ovra", window_style_main), 0);
        ASSERT_NE(gadget_target_window(window_native_handle(smith_main_window)), 0);
        // The looping tests call this again for each row and then expect exactly one box, so a new
        // begin starts an empty record.
        dialog_script_begin();
    }
    void TearDown() override {
        dialog_script_end();
        gadget_free_all();
        image_free_all();
        window_close_all();
        clock_test_enable(false);
        smith_state_reset();
        // The error_code overload keeps remove_all from throwing out of TearDown when the folder
        // cannot be removed.
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

    // A form holding these texts in fields 1, 2, 3 ...
    static void build_form(const std::vector<std::string>& texts) {
        // Frees the previous form's gadgets so fields of a longer earlier form do not remain.
        gadget_free_all();
        // The field count is one more than the number of fields. For four texts it is 5, and
        // smith_build_form makes fields 1 to 4.
        smith.field_count = std::int32_t(texts.size()) + 1;
        smith_build_form();
        // Fields are numbered from 1, so text i goes into field i + 1. As the cases show, fields
        // 1, 3, 5 ... form the keyword column and fields 2, 4, 6 ... hold the values.
        for (std::size_t i = 0; i < texts.size(); ++i) gadget_write_text(pf_handle(i + 1), texts[i]);
    }

    static std::string write_snippet(const std::string& answer) {
        // The scripted path is what the save requester returns. The file at that same path is then
        // read back, and a file that was never created reads back as an empty string.
        dialog_script_path(answer);
        smith_write_structure_snippet();
        return read_file(answer);
    }

    static std::string read_file(const std::string& path) {
        // Binary mode keeps the CR LF pairs intact for the comparisons.
        std::ifstream in(path, std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }

    // The message boxes shown, as "title|text".
    static std::vector<std::string> boxes() {
        std::vector<std::string> out;
        for (const pf_dialog_call& call : dialog_script_calls()) {
            // Only message boxes are kept and the save requester's call is dropped, so a case sees
            // just the box the writer shows.
            if (call.kind == dialog_kind_message) out.push_back(call.title + "|" + call.text);
        }
        return out;
    }

    // The temporary folder, ending with "/". TearDown removes it with its contents.
    std::string folder;
};

TEST_F(SnippetTest, EveryKeywordWithoutANameMarkBecomesAMember) {
    struct column_case {
        const char* what;
        std::vector<std::string> form;  // fields 1, 2, 3 ...
        std::string members;
    };
    // Only odd-numbered fields count as keywords. In "value fields are never read", fields 1 and 3
    // are "" and "object_key.s", so only object_key.s appears. Each member is indented by four
    // spaces, so " object_blink_timer.l " ends up with five leading spaces.
    const column_case rows[] = {
        {"one keyword of each suffix",
         {"object_is_light.b", "1", "object_transparency.l", "40", "object_move_x.f", "1.5", "object_internal_name.s",
          "#SPIDER"},
         "    object_is_light.b\r\n    object_transparency.l\r\n    object_move_x.f\r\n    object_internal_name.s\r\n"},
        {"names of the object and its picture are left out",
         {"object_source#", "/pics/tree.png", "object_file#", "tree", "object_type#", "png", "object_is_anim.b", "0"},
         "    object_is_anim.b\r\n"},
        {"a mark anywhere in the keyword leaves it out",
         {"object_#note", "", "#TRUE", "", "object_speed.f", "2"},
         "    object_speed.f\r\n"},
        {"keywords without suffix and placeholders are members too",
         {"DO_NOT_SAVE_THIS_OBJECT", "1", "object_type", "png", "OVRA_KEYWORD", "OVRA_VALUE"},
         "    DO_NOT_SAVE_THIS_OBJECT\r\n    object_type\r\n    OVRA_KEYWORD\r\n"},
        {"empty keyword fields give nothing",
         {"object_is_light.b", "", "", "object_file#", "object_file#", "", "", ""},
         "    object_is_light.b\r\n"},
        {"value fields are never read",
         {"", "object_value.l", "object_key.s", "object_value.b"},
         "    object_key.s\r\n"},
        {"blanks are kept",
         {" object_blink_timer.l ", "100"},
         "     object_blink_timer.l \r\n"},
        {"a last keyword without its value field", {"object_a.b", "1", "object_b.l"},
         "    object_a.b\r\n    object_b.l\r\n"},
        {"a form without fields", {}, ""},
    };
    for (const column_case& row : rows) {
        SCOPED_TRACE(row.what);
        // build_form frees the previous row's gadgets, so each row is checked against its own form
        // alone.
        build_form(row.form);
        dialog_script_begin();
        std::string file = folder + "enemy.snip";
        // Every row writes the same file. Matching the whole file against this row's text shows
        // that each write replaces the earlier content.
        EXPECT_EQ(write_snippet(file), head + "Structure enemy\r\n" + row.members + tail);
        // The success box joins the path and "Created" with a bare LF, not CR LF.
        EXPECT_EQ(boxes(), std::vector<std::string>{"Information OVRA:|" + file + "\nCreated"});
    }
}

TEST_F(SnippetTest, TheStructureIsNamedAfterTheFileUpToItsFirstDot) {
    build_form({"object_is_light.b", "1"});
    struct name_case {
        const char* file_name;
        const char* structure;
    };
    // The name is the part of the file name before its first dot, so "a.b.snip" gives "a" and
    // blanks are kept. As the rows show, a name without a dot and a name starting with a dot both
    // give an empty name.
    const name_case rows[] = {
        {"enemy.snip", "enemy"}, {"enemy.gx", "enemy"}, {"a.b.snip", "a"},
        {"enemy", ""},           {".snip", ""},         {"Big Enemy.snip", "Big Enemy"},
    };
    for (const name_case& row : rows) {
        SCOPED_TRACE(row.file_name);
        std::string file = folder + row.file_name;
        EXPECT_EQ(write_snippet(file),
                  head + "Structure " + row.structure + "\r\n    object_is_light.b\r\n" + tail);
    }
}

TEST_F(SnippetTest, TheRequesterOffersSnipAndGxFiles) {
    build_form({"object_is_light.b", "1"});
    write_snippet(folder + "enemy.snip");
    ASSERT_FALSE(dialog_script_calls().empty());
    // The first recorded call is the save requester, which comes before any box.
    const pf_dialog_call& call = dialog_script_calls().front();
    EXPECT_EQ(call.kind, dialog_kind_save);
    EXPECT_EQ(call.title, "Create Structure Code Snip");
    EXPECT_EQ(call.default_path, "");
    // Descriptions and patterns alternate, separated by "|". Index 0 selects the first pair, the
    // snip files.
    EXPECT_EQ(call.patterns, "SNIP (*snip)|*.snip| GX (*gx)|*.gx");
    EXPECT_EQ(call.pattern_index, 0);
}

TEST_F(SnippetTest, AFileThatCannotBeCreatedIsReportedAndNothingIsWritten) {
    build_form({"object_is_light.b", "1"});
    // A directory with the target's name makes file creation fail even though its parent folder
    // exists.
    std::filesystem::create_directories(folder + "taken.snip");
    struct failure_case {
        const char* what;
        std::string answer;  // "" cancels the requester
    };
    const failure_case rows[] = {
        {"cancelled", ""},
        {"missing folder", folder + "missing/enemy.snip"},
        {"a folder of that name", folder + "taken.snip"},
    };
    for (const failure_case& row : rows) {
        SCOPED_TRACE(row.what);
        dialog_script_begin();
        // For the cancel row no path is scripted, so the requester returns empty and the expected
        // message ends right after the colon.
        if (!row.answer.empty()) dialog_script_path(row.answer);
        smith_write_structure_snippet();
        // The error box is the only box in every case, so no "Created" box follows a failure.
        EXPECT_EQ(boxes(), std::vector<std::string>{"ERROR_ OVRA:|Can not create file:" + row.answer});
    }
    // The failed writes create no missing folder and leave the taken.snip directory as it was.
    EXPECT_FALSE(std::filesystem::exists(folder + "missing"));
    EXPECT_TRUE(std::filesystem::is_directory(folder + "taken.snip"));
}

TEST_F(SnippetTest, WritingAgainLeavesOnlyTheNewSnippet) {
    std::string file = folder + "enemy.snip";
    build_form({"object_a.b", "", "object_b.l", "", "object_c.f", ""});
    write_snippet(file);
    build_form({"object_d.s", ""});
    // Moving the clock forward by one day (86400 seconds) changes the second file's date, which
    // proves the header is rebuilt on every write.
    clock_test_set_now(writing_time + 86400);
    std::string second = head;
    // "05.03.2024" is 10 characters long, and it is replaced by the next day's date of the same
    // length.
    second.replace(second.find("05.03.2024"), 10, "06.03.2024");
    // Only object_d.s is listed, so none of the three earlier members survives in the rewritten
    // file.
    EXPECT_EQ(write_snippet(file), second + "Structure enemy\r\n    object_d.s\r\n" + tail);
}

}  // namespace
