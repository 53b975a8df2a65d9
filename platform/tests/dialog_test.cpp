// Message boxes: scripted answers, the record of every box, default
// answers and line breaks.
#include <gtest/gtest.h>

#include <string>

#include "../src/dialog_local.h"
#include "platform/dialog.h"
#include "platform/testing.h"

namespace {

// Ends any script after each test so scripted answers and records never reach the next test.
class DialogTest : public ::testing::Test {
protected:
    void TearDown() override { dialog_script_end(); }
};

TEST_F(DialogTest, ScriptAnswersInOrderThenDefaults) {
    dialog_script_begin();
    dialog_script_answer(dialog_answer_no);
    dialog_script_answer(dialog_answer_yes);
    // Queued answers are handed out in order whatever the box kind. Once the queue is empty each
    // box gets its kind's default: OK for an OK box, Yes for Yes/No and Cancel for Yes/No/Cancel,
    // and the icon flag makes no difference.
    const struct {
        int flags;
        int answer;
    } rows[] = {
        {dialog_yes_no, dialog_answer_no},                      // scripted
        {dialog_yes_no_cancel, dialog_answer_yes},              // scripted
        {dialog_ok, dialog_answer_ok},                          // queue empty: defaults
        {dialog_ok | dialog_icon_information, dialog_answer_ok},
        {dialog_yes_no, dialog_answer_yes},
        {dialog_yes_no | dialog_icon_information, dialog_answer_yes},
        {dialog_yes_no_cancel, dialog_answer_cancel},
    };
    for (const auto& r : rows) EXPECT_EQ(dialog_message("T", "Q", r.flags), r.answer) << "flags " << r.flags;
    // Scripted and default answers alike leave one record per box.
    EXPECT_EQ(dialog_script_calls().size(), std::size(rows));
}

TEST_F(DialogTest, EveryBoxIsRecordedWithItsShownText) {
    dialog_script_begin();
    const struct {
        std::string text;
        // Each CR, LF or CR LF pair becomes one LF in the shown text, so LF followed by CR counts
        // as two breaks while CR LF counts as one.
        std::string shown;
    } rows[] = {
        {"QUIT?", "QUIT?"},
        {"a\rb", "a\nb"},
        {"a\nb", "a\nb"},
        {"a\r\nb", "a\nb"},
        {"a\r\rb", "a\n\nb"},
        {"a\n\rb", "a\n\nb"},
        {"end\r", "end\n"},
        {"\r\n", "\n"},
        {"", ""},
    };
    for (const auto& r : rows) dialog_message("ZUM DIALOG:", r.text, dialog_yes_no);
    const auto& calls = dialog_script_calls();
    ASSERT_EQ(calls.size(), std::size(rows));
    for (std::size_t i = 0; i < calls.size(); ++i) {
        EXPECT_EQ(calls[i].title, "ZUM DIALOG:");
        EXPECT_EQ(calls[i].text, rows[i].text) << "recorded as passed";
        EXPECT_EQ(calls[i].shown, rows[i].shown) << i;
        EXPECT_EQ(calls[i].flags, dialog_yes_no);
    }
}

TEST_F(DialogTest, BeginStartsAFreshScript) {
    dialog_script_begin();
    dialog_script_answer(dialog_answer_no);
    dialog_message("first", "", dialog_ok);
    // A second begin drops both the recorded box and the unused No, so the Yes/No box falls back
    // to its default Yes.
    dialog_script_begin();
    EXPECT_TRUE(dialog_script_calls().empty());
    EXPECT_EQ(dialog_message("second", "", dialog_yes_no), dialog_answer_yes) << "old answers are gone";
}

TEST_F(DialogTest, WithoutDisplayOrScriptDefaultAnswerGoesToStderr) {
    // Tests run on the offscreen video driver: there is nothing to show a box on.
    dialog_script_begin();
    // Begin followed at once by end leaves no script running, so the box goes the unscripted way.
    dialog_script_end();
    const struct {
        int flags;
        int answer;
        const char* name;
    } rows[] = {
        {dialog_ok, dialog_answer_ok, "OK"},
        {dialog_yes_no, dialog_answer_yes, "Yes"},
        {dialog_yes_no_cancel, dialog_answer_cancel, "Cancel"},
    };
    for (const auto& r : rows) {
        ::testing::internal::CaptureStderr();
        int answer = dialog_message("KEYBOARD ERROR:", " Cant find  keyboard ?\r [ENTER] TO ACTIVATE KEYBAORD", r.flags);
        // Stderr must carry the title, the text with its CR already turned into LF, and the name
        // of the default button.
        std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(answer, r.answer);
        EXPECT_NE(err.find("KEYBOARD ERROR:"), std::string::npos) << err;
        EXPECT_NE(err.find(" Cant find  keyboard ?\n [ENTER] TO ACTIVATE KEYBAORD"), std::string::npos) << err;
        EXPECT_NE(err.find(r.name), std::string::npos) << err;
    }
    // Boxes answered without a script are not recorded.
    EXPECT_TRUE(dialog_script_calls().empty());
}

// The SDL box and the GTK box report a button by its answer and a box
// closed without one by anything else (SDL -1, GTK's negative responses).
TEST(DialogBoxAnswer, ButtonsAnswerAndClosedBoxesFollowTheirKind) {
    // Sample values for a box closed without a button, one for each toolkit named above.
    const int closed_sdl = -1, closed_gtk = -4;
    const struct {
        int flags;
        int response;
        int answer;  // 0: show the box again
    } rows[] = {
        {dialog_ok, dialog_answer_ok, dialog_answer_ok},
        {dialog_ok, closed_sdl, dialog_answer_ok},
        {dialog_ok | dialog_icon_information, closed_gtk, dialog_answer_ok},
        {dialog_ok, dialog_answer_yes, dialog_answer_ok},  // not a button of an OK box
        {dialog_yes_no, dialog_answer_yes, dialog_answer_yes},
        {dialog_yes_no, dialog_answer_no, dialog_answer_no},
        {dialog_yes_no | dialog_icon_information, dialog_answer_no, dialog_answer_no},
        {dialog_yes_no, closed_sdl, 0},
        {dialog_yes_no, closed_gtk, 0},
        {dialog_yes_no, dialog_answer_cancel, 0},  // no Cancel button to give it
        {dialog_yes_no_cancel, dialog_answer_yes, dialog_answer_yes},
        {dialog_yes_no_cancel, dialog_answer_no, dialog_answer_no},
        {dialog_yes_no_cancel, dialog_answer_cancel, dialog_answer_cancel},
        {dialog_yes_no_cancel, closed_gtk, dialog_answer_cancel},
        {dialog_yes_no_cancel, dialog_answer_ok, dialog_answer_cancel},
    };
    // An OK box yields OK for any response. A Yes/No box keeps only Yes or No and asks for the box
    // again on anything else. A Yes/No/Cancel box keeps its three buttons and turns any other
    // response into Cancel.
    for (const auto& r : rows)
        EXPECT_EQ(dialog_box_answer(r.flags, r.response), r.answer) << "flags " << r.flags << " response " << r.response;
}

}  // namespace
