// The error reporter: boxes, their answers, silent errors, and the log.
#include "engine_fixture.h"
#include "platform/list.h"
#include "platform/testing.h"

namespace {

const char* const title = "DEFAULT_ERROR_REQUESTER_DEBUG_EMERGENCY_EXIT";

std::string box_text(const std::string& code, const std::string& text, const std::string& ending) {
    return "INTERNALERROR:  -1 ENGINERERROR:" + code +
           "\rAT LINE: 0\rERROR TYPE Unknown error code\rFILE: \rENGINE INTERNAL: \rWORLD OBJECTS: 0\r" + text +
           ending;
}

// One box the reporter should show, in the order shown: its dialog flags and the ending of its
// text.
struct expected_box {
    int flags;
    const char* ending;  // "\r" or "\rContinue Runtime?"
};

// One parameter row: the code and text passed to the reporter, the silent flag, the scripted
// answers consumed in order, the boxes expected, and whether the program should end.
struct report_case {
    const char* name;
    std::int32_t code;
    const char* text;
    std::int8_t silent;
    std::vector<int> answers;
    std::vector<expected_box> boxes;
    bool ends;
};

// gtest finds this by argument-dependent lookup and prints the row's name in failure messages
// instead of its raw bytes.
void PrintTo(const report_case& c, std::ostream* os) { *os << c.name; }

const char* const ok_end = "\r";
const char* const question = "\rContinue Runtime?";

class error_report_test : public engine_fixture, public ::testing::WithParamInterface<report_case> {};

// The error count starts at 2, so a result of 3 shows that the reporter adds one rather than
// setting the count to 1. The answers are queued before the call because each box takes the next
// scripted answer.
TEST_P(error_report_test, counts_logs_and_shows_its_boxes) {
    const report_case& c = GetParam();
    open_log();
    engine.silent_error = c.silent;
    engine.error_count = 2;
    for (int answer : c.answers) dialog_script_answer(answer);

    // The end hook throws, and ends_program catches that throw, so the checks below still run when
    // the program ends.
    bool ended = ends_program([&] { engine_report_error(c.code, c.text); });

    EXPECT_EQ(ended, c.ends);
    EXPECT_EQ(engine.error_flag, 1);
    EXPECT_EQ(engine.error_count, 3);
    ASSERT_EQ(boxes().size(), c.boxes.size());
    for (std::size_t i = 0; i < c.boxes.size(); ++i) {
        EXPECT_EQ(boxes()[i].title, title);
        EXPECT_EQ(boxes()[i].text, box_text(std::to_string(c.code), c.text, c.boxes[i].ending)) << "box " << i;
        EXPECT_EQ(boxes()[i].flags, c.boxes[i].flags) << "box " << i;
    }
    // The log lines are written before any box, even when the program ends.
    file_flush(engine.log_file);
    // The log holds 3 header lines plus 3 lines for the one error. The flush comes first so the
    // buffered lines are in the file before it is read.
    EXPECT_EQ(read_lines_crlf("data/LOG/engine_log_file.txt").size(), 6u);
}

// A yes answer continues and a no answer ends the program. Code 9 shows an OK box before the
// question. Code 11 shows only an OK box and ends whatever the answer. A silent report shows no
// box and never ends, but it still counts and logs.
INSTANTIATE_TEST_SUITE_P(
    cases, error_report_test,
    ::testing::Values(
        report_case{"settings_yes", 4, "XXXX", 0, {dialog_answer_yes}, {{dialog_yes_no, question}}, false},
        report_case{"settings_no", 4, "XXXX", 0, {dialog_answer_no}, {{dialog_yes_no, question}}, true},
        report_case{"element_yes", 10, "CAN NOT ADD MAP ELEMENT TO WORLD", 0, {dialog_answer_yes},
                    {{dialog_yes_no, question}}, false},
        report_case{"element_no", 10, "CAN NOT ADD MAP ELEMENT TO WORLD", 0, {dialog_answer_no},
                    {{dialog_yes_no, question}}, true},
        report_case{"world_folder_ok_then_yes", 9, "/games/data/world/", 0, {dialog_answer_ok, dialog_answer_yes},
                    {{dialog_ok, ok_end}, {dialog_yes_no, question}}, false},
        report_case{"world_folder_ok_then_no", 9, "/games/data/world/", 0, {dialog_answer_ok, dialog_answer_no},
                    {{dialog_ok, ok_end}, {dialog_yes_no, question}}, true},
        report_case{"sprite_system_always_ends", 11, "DirectX (InitSprite) FAIL", 0, {dialog_answer_ok},
                    {{dialog_ok, ok_end}}, true},
        report_case{"other_code_asks", 7, "SOMETHING", 0, {dialog_answer_yes}, {{dialog_yes_no, question}}, false},
        report_case{"silent_element", 10, "CAN NOT ADD MAP ELEMENT TO WORLD", 1, {}, {}, false},
        report_case{"silent_world_folder", 9, "/games/data/world/", 1, {}, {}, false},
        report_case{"silent_sprite_system", 11, "DirectX (InitSprite) FAIL", 1, {}, {}, false}),
    [](const ::testing::TestParamInfo<report_case>& info) { return info.param.name; });

class engine_log_test : public engine_fixture {};

TEST_F(engine_log_test, header_has_id_date_time_rights_and_a_blank_line) {
    open_log();
    file_flush(engine.log_file);
    std::vector<std::string> lines = read_lines_crlf("data/LOG/engine_log_file.txt");
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "ENGINE  -  ERROR LOG FILE --- DEBUGSYSTEM  LOGID:1709622489  DATE: 05.03.2024   07:08:09");
    EXPECT_FALSE(lines[1].empty());
    EXPECT_EQ(lines[2], " ");
}

TEST_F(engine_log_test, header_date_and_time_have_two_digit_fields) {
    // The arguments sum to 946684800 + 86345 = 946771145, which is the LOGID below. Day, month and
    // hour are padded to two digits.
    clock_test_set_now(946684800 + 23 * 3600 + 59 * 60 + 5);  // 01.01.2000 23:59:05
    open_log();
    file_flush(engine.log_file);
    std::vector<std::string> lines = read_lines_crlf("data/LOG/engine_log_file.txt");
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], "ENGINE  -  ERROR LOG FILE --- DEBUGSYSTEM  LOGID:946771145  DATE: 01.01.2000   23:59:05");
}

struct log_case {
    const char* name;
    std::vector<std::string> world_files;
    int current;  // index of the current world file, -1 none
    const char* failed_definition;
    const char* failed_graphic;
    std::vector<std::string> lines;
};

void PrintTo(const log_case& c, std::ostream* os) { *os << c.name; }

class error_log_test : public engine_fixture, public ::testing::WithParamInterface<log_case> {};

TEST_P(error_log_test, writes_three_lines_per_error) {
    const log_case& c = GetParam();
    open_log();
    for (const std::string& name : c.world_files) list_add_element(engine.world_files)->map_file_name = name;
    // Index -1 rewinds the list so no element is current, and the log then writes an empty name.
    if (c.current < 0)
        list_rewind(engine.world_files);
    else
        list_seek_index(engine.world_files, c.current);
    engine.failed_definition_path = c.failed_definition;
    engine.failed_graphic_path = c.failed_graphic;
    // The report is silent, so no box appears and no answer has to be scripted.
    engine.silent_error = 1;

    engine_report_error(10, "CAN NOT ADD MAP ELEMENT TO WORLD");
    file_flush(engine.log_file);

    std::vector<std::string> lines = read_lines_crlf("data/LOG/engine_log_file.txt");
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 3, lines.end()), c.lines);
}

// Empty paths still leave the labels with their trailing spaces. Index 1 selects "0.worldmap". An
// empty list or a rewound one gives an empty first line.
INSTANTIATE_TEST_SUITE_P(
    cases, error_log_test,
    ::testing::Values(
        log_case{"nothing_failed_yet", {"0.worldmap"}, 0, "", "",
                 {"0.worldmap", "OVRA FILE NOT FOUND   ", "GFX NOT FOUND         "}},
        log_case{"failed_paths", {"TITLE.worldmap", "0.worldmap", "1.worldmap"}, 1, "data/gfx/missing.ovra",
                 "data/gfx/gone.png",
                 {"0.worldmap", "OVRA FILE NOT FOUND   data/gfx/missing.ovra", "GFX NOT FOUND         data/gfx/gone.png"}},
        log_case{"no_world_file_list", {}, -1, "a.ovra", "", {"", "OVRA FILE NOT FOUND   a.ovra", "GFX NOT FOUND         "}},
        log_case{"no_current_world_file", {"0.worldmap"}, -1, "", "",
                 {"", "OVRA FILE NOT FOUND   ", "GFX NOT FOUND         "}}),
    [](const ::testing::TestParamInfo<log_case>& info) { return info.param.name; });

// With a log handle of 0 nothing is written, yet the count still goes from 0 to 1 and the one box
// still appears.
TEST_F(engine_log_test, without_a_log_errors_still_count_and_ask) {
    engine.log_file = 0;
    dialog_script_answer(dialog_answer_yes);
    engine_report_error(10, "CAN NOT ADD MAP ELEMENT TO WORLD");
    EXPECT_EQ(engine.error_count, 1);
    EXPECT_EQ(boxes().size(), 1u);
}

TEST_F(engine_log_test, errors_follow_one_another_in_report_order) {
    open_log();
    engine.silent_error = 1;
    engine.failed_definition_path = "first.ovra";
    engine_report_error(10, "CAN NOT ADD MAP ELEMENT TO WORLD");
    engine.failed_definition_path = "second.ovra";
    engine_report_error(10, "CAN NOT ADD MAP ELEMENT TO WORLD");
    file_flush(engine.log_file);
    std::vector<std::string> lines = read_lines_crlf("data/LOG/engine_log_file.txt");
    ASSERT_EQ(lines.size(), 9u);
    EXPECT_EQ(lines[4], "OVRA FILE NOT FOUND   first.ovra");
    EXPECT_EQ(lines[7], "OVRA FILE NOT FOUND   second.ovra");
    EXPECT_EQ(engine.error_count, 2);
}

}  // namespace
