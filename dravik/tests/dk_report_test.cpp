// dk_report: the requester of every report type, whether the program goes
// on, and what Yes and No do; and the quit question.
#include <string>
#include <vector>

#include "dk_fixture.h"
#include "platform/testing.h"
#include "platform/text.h"

namespace {

// Adds nothing to dk_fixture; each test scripts the requester answers through the fixture's dialog
// script and reads them back with call_summary.
class dk_report_types : public dk_fixture {};

// One case of dk_report: the report type, the scripted answer, the expected boxes in call_summary
// form, whether runtime_end is reached, whether the map ends up empty, and dk.ignore_errors
// afterwards.
struct report_row {
    int type;
    int answer;            // scripted answer of the box (the folder requester always cancels)
    std::vector<std::string> calls;
    bool ends;
    bool map_cleared;
    int ignore_errors;
};

TEST_F(dk_report_types, every_type_shows_its_box_and_decides) {
    const std::string t = "SOME TEXT";
    // The box shown after the folder requester is cancelled, in call_summary form
    // "title|text|flags".
    const std::string cancel_box = "DRAVIK: RESOURCE FILES:|NOT DEFINED/NOT CHANGED\r******IGNORE NEXT ERROR*****|0";
    // Types 1, 8 and -1 show nothing and go on. Type 6 with Yes clears the map instead of ending.
    // Type 4 shows its box, then the folder requester (kind 3, default path the resource folder),
    // then the cancel box, and leaves ignore_errors at 1.
    const std::vector<report_row> rows = {
        {0, dialog_answer_yes, {"Error|File  SOME TEXT not found\r Continue EXE?|4"}, false, false, 0},
        {0, dialog_answer_no, {"Error|File  SOME TEXT not found\r Continue EXE?|4"}, true, false, 0},
        {1, dialog_answer_no, {}, false, false, 0},
        {2, dialog_answer_ok, {"Error|SOME TEXT|0"}, true, false, 0},
        {3, dialog_answer_yes, {"WARNING:|SOME TEXT|4"}, false, false, 0},
        {3, dialog_answer_no, {"WARNING:|SOME TEXT|4"}, true, false, 0},
        {4, dialog_answer_ok, {"FATAL ERROR:|SOME TEXT|0", "3:SET RESOURCE PATH|<res>|", cancel_box}, false, false, 1},
        {5, dialog_answer_yes, {"WARNING:|SOME TEXT|4"}, false, false, 0},
        {5, dialog_answer_no, {"WARNING:|SOME TEXT|4"}, true, false, 0},
        {6, dialog_answer_yes, {"WARNING:|SOME TEXT|4"}, false, true, 0},
        {6, dialog_answer_no, {"WARNING:|SOME TEXT|4"}, false, false, 0},
        {7, dialog_answer_ok, {"ERROR:|SOME TEXT|0"}, true, false, 0},
        {8, dialog_answer_no, {}, false, false, 0},
        {-1, dialog_answer_no, {}, false, false, 0},
    };
    // One 8x8 definition shared by every row; each row places a fresh object from it.
    write_definition("rock.ovra", "rock.png", 8, 8);
    for (const report_row& row : rows) {
        SCOPED_TRACE("type " + std::to_string(row.type) + " answer " + std::to_string(row.answer));
        // Restarting the script drops the calls recorded for the previous row, so call_summary
        // holds only this row's boxes.
        dialog_script_begin();
        // The type 4 row leaves the flag at 1, so each row starts again from 0.
        dk.ignore_errors = 0;
        dk_clear_map();
        dk_map_object* object = add_object("rock.ovra", 1, 2, 0);
        // The handle is kept so the check after the report can tell whether clearing the map freed
        // the picture.
        const pf_handle picture = object->sprite;
        ASSERT_TRUE(sprite_exists(picture));
        dialog_script_answer(row.answer);

        EXPECT_EQ(ends_program([&] { dk_report(row.type, t); }), row.ends);
        std::vector<std::string> expected = row.calls;
        // The fixture set the resource folder to start + "res/", which the folder requester offers
        // as its default path.
        for (std::string& c : expected) c = text_replace(c, "<res>", dk.resource_folder);
        EXPECT_EQ(call_summary(), expected);
        EXPECT_EQ(list_count(dk.map_objects), row.map_cleared ? 0 : 1);
        // Clearing frees the pictures (and so does the end of the program).
        if (!row.ends) {
            EXPECT_EQ(sprite_exists(picture) != 0, !row.map_cleared);
        }
        EXPECT_EQ(dk.ignore_errors, row.ignore_errors);
    }
}

// The folder requester returns start + "pics/". The report writes that folder into the resource
// file and then ends the program.
TEST_F(dk_report_types, missing_picture_with_a_chosen_folder_ends_in_the_requester) {
    write_file("dk/resource.dk", {});
    dk.resource_file = "dk/resource.dk";
    dialog_script_path(start + "pics/");
    EXPECT_TRUE(ends_program([] { dk_report(dk_report_missing_picture, "CAN ONT LOAD GFX, x"); }));
    // The file holds exactly the chosen folder, with no line end.
    EXPECT_EQ(read_file("dk/resource.dk"), start + "pics/");
}

struct quit_row {
    std::string name;
    int answer;
    int clean_cache;
    bool ends;
    bool cache_files_left;
};

// Only CLEAN_CACHE 1 with Yes removes the cache. Values 0 and 2 still end the program but leave
// both the file and the folder. No returns without ending.
TEST_F(dk_report_types, quit_question_cleans_the_cache_only_when_so_configured) {
    const std::vector<quit_row> rows = {
        {"No: nothing happens", dialog_answer_no, 1, false, true},
        {"Yes with cleaning", dialog_answer_yes, 1, true, false},
        {"Yes, CLEAN_CACHE 0", dialog_answer_yes, 0, true, true},
        {"Yes, CLEAN_CACHE 2", dialog_answer_yes, 2, true, true},
    };
    for (const quit_row& row : rows) {
        SCOPED_TRACE(row.name);
        dialog_script_begin();
        // Written again on every row because the cleaning row removes it, and the cache folder
        // with it.
        write_file("cache/0.cache", {"x"});
        dk.clean_cache = static_cast<std::int8_t>(row.clean_cache);
        dialog_script_answer(row.answer);
        EXPECT_EQ(ends_program([] { dk_ask_quit(); }), row.ends);
        EXPECT_EQ(call_summary(), (std::vector<std::string>{"QUIT DRAVIK?|QUIT?|4"}));
        EXPECT_EQ(exists("cache/0.cache"), row.cache_files_left);
        // Cleaning removes the cache folder itself, not only its files.
        EXPECT_EQ(exists("cache"), row.cache_files_left);
    }
}

}  // namespace
