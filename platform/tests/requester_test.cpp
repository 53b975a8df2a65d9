// File and folder requesters answered from the script: what they return,
// what is recorded, and how pattern lists are read.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../src/gui_local.h"
#include "platform/dialog.h"
#include "platform/testing.h"
#include "test_support/temp_start_dir.h"

namespace {

class RequesterTest : public ::testing::Test {
protected:
    void TearDown() override { dialog_script_end(); }
};

// Four paths are queued and each requester takes the next one in call order. The save requester
// hands "/maps/new" back unchanged because this call passes no default extension. Folder answers
// come back with a trailing slash, so "/art" and "/art/" both give "/art/". Once the queue is
// empty, the last two rows get "", which is what a cancelled requester returns.
TEST_F(RequesterTest, ScriptedPathsAnswerInOrderThenCancel) {
    dialog_script_begin();
    dialog_script_path("/maps/level 1.worldmap");
    dialog_script_path("/maps/new");  // no extension is added
    dialog_script_path("/art");
    dialog_script_path("/art/");
    // Each row pairs a capture-less lambda, which converts to the plain function pointer `pick`,
    // with the answer it must return.
    const struct {
        std::string (*pick)();
        std::string answer;
    } rows[] = {
        {[] { return dialog_pick_file_to_open("LOAD MAP: ", "/maps/a.worldmap", "WORLDMAP FILES|*.worldmap", 0); },
         "/maps/level 1.worldmap"},
        {[] { return dialog_pick_file_to_save("SAVE MAP: ", "/maps/a.worldmap", "*.worldmap", 0); }, "/maps/new"},
        {[] { return dialog_pick_folder("SET RESOURCE PATH", "/res/"); }, "/art/"},
        {[] { return dialog_pick_folder("SET RESOURCE PATH", "/res/"); }, "/art/"},
        {[] { return dialog_pick_file_to_open("SELECT GFX FILE", "", "GFX|*.jpg;*.png;*.bmp;*.tga", 0); }, ""},
        {[] { return dialog_pick_folder("SET RESOURCE PATH", ""); }, ""},
    };
    // The rows must run in the order listed, because each call takes the next queued path.
    for (const auto& r : rows) EXPECT_EQ(r.pick(), r.answer);
}

// The save and folder requesters have no queued path, so they cancel, but they are still recorded.
// The recorded list keeps call order and each call's title, default path, pattern list and pattern
// index.
TEST_F(RequesterTest, RequestersAreRecordedWithBoxesInOrder) {
    dialog_script_begin();
    // The queued answer goes to the message box. The save requester before it does not use it up,
    // which is why the message still returns "no".
    dialog_script_answer(dialog_answer_no);
    dialog_pick_file_to_save("Create Structure Code Snip", "", "SNIP (*snip)|*.snip| GX (*gx)|*.gx", 1);
    EXPECT_EQ(dialog_message("QUIT DRAVIK?", "QUIT?", dialog_yes_no), dialog_answer_no);
    dialog_pick_folder("SET RESOURCE PATH", "/res/");
    // The size is asserted before the list is indexed, so a missing record stops the test instead
    // of reading past the end.
    const std::vector<pf_dialog_call>& calls = dialog_script_calls();
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].kind, dialog_kind_save);
    EXPECT_EQ(calls[0].title, "Create Structure Code Snip");
    EXPECT_EQ(calls[0].default_path, "");
    EXPECT_EQ(calls[0].patterns, "SNIP (*snip)|*.snip| GX (*gx)|*.gx");
    EXPECT_EQ(calls[0].pattern_index, 1);
    EXPECT_EQ(calls[1].kind, dialog_kind_message);
    EXPECT_EQ(calls[1].title, "QUIT DRAVIK?");
    EXPECT_EQ(calls[2].kind, dialog_kind_folder);
    EXPECT_EQ(calls[2].default_path, "/res/");
}

// The save requester puts the default extension on a bare name and asks
// before it hands back a file that exists; declining takes the next pick.
class SaveRequesterTest : public RequesterTest, public temp_start_dir {
protected:
    // Both meadow files get contents so the end of the test can show that no answer overwrote
    // them. "maps/keep" is an existing file in a subfolder. "folder.worldmap" is a directory that
    // has the name a bare "folder" turns into.
    void SetUp() override {
        ASSERT_TRUE(enter_start_dir("pf_save_requester_"));
        write_raw("meadow.worldmap", "old map");
        write_raw("meadow.area", "old area");
        write_raw("maps/keep", "");
        std::filesystem::create_directory(start_dir / "folder.worldmap");
    }
    // The script is ended before the start directory is left, in the reverse of setup order.
    void TearDown() override {
        RequesterTest::TearDown();
        leave_start_dir();
    }
};

// `extension` is the sixth argument to the save requester, and `asked_about` lists the default
// path of each replace question. For example, "meadow" gets ".worldmap", becomes the existing
// "meadow.worldmap", is asked about, and the queued "no" makes the requester take the next pick.
// With none left it returns "". "meadow.area" already has an extension, so nothing is added.
TEST_F(SaveRequesterTest, BareNamesGetTheExtensionAndExistingFilesAreAskedAbout) {
    const struct {
        std::vector<std::string> picks;
        std::vector<bool> replaces;
        std::string extension;
        std::string answer;
        std::vector<std::string> asked_about;
    } rows[] = {
        {{"new"}, {}, ".worldmap", "new.worldmap", {}},
        {{"new.map"}, {}, ".worldmap", "new.map", {}},
        {{"new"}, {}, "", "new", {}},
        {{"meadow"}, {false}, ".worldmap", "", {"meadow.worldmap"}},
        {{"meadow"}, {true}, ".worldmap", "meadow.worldmap", {"meadow.worldmap"}},
        {{"meadow.area", "fresh"}, {false}, ".worldmap", "fresh.worldmap", {"meadow.area"}},
        {{"meadow.area", "meadow"}, {false, false}, ".worldmap", "", {"meadow.area", "meadow.worldmap"}},
        {{"maps/keep"}, {}, "", "maps/keep", {"maps/keep"}},  // an empty queue replaces
        {{"folder"}, {}, ".worldmap", "folder.worldmap", {}},  // a folder is no file to replace
        {{}, {}, ".worldmap", "", {}},
    };
    // Each row begins and ends its own script, so queued picks, replace answers and records never
    // carry over into the next row.
    for (const auto& r : rows) {
        dialog_script_begin();
        for (const std::string& p : r.picks) dialog_script_path(p);
        for (bool replace : r.replaces) dialog_script_replace(replace);
        // The first pick is streamed with a failure so the failing row can be identified.
        EXPECT_EQ(dialog_pick_file_to_save("SAVE MAP: ", "", "*.worldmap", 0, r.extension), r.answer)
            << (r.picks.empty() ? "" : r.picks[0]);
        std::vector<std::string> asked;
        // Only replace questions are collected. The save requester's own call is recorded too but
        // is ignored here.
        for (const pf_dialog_call& call : dialog_script_calls()) {
            if (call.kind == dialog_kind_replace) asked.push_back(call.default_path);
        }
        EXPECT_EQ(asked, r.asked_about) << (r.picks.empty() ? "" : r.picks[0]);
        dialog_script_end();
    }
    // Whatever was answered, the requester only returns a path and never writes, so the existing
    // files keep their contents.
    EXPECT_EQ(read_file("meadow.worldmap"), "old map");
    EXPECT_EQ(read_file("meadow.area"), "old area");
}

TEST_F(RequesterTest, WithoutDisplayOrScriptARequesterCancels) {
    // Tests run on the offscreen video driver: there is nothing to show it on.
    dialog_script_begin();
    // Ending the script drops this queued path. With no script running and no display, both
    // requesters below cancel and return "".
    dialog_script_path("/never");
    dialog_script_end();
    EXPECT_EQ(dialog_pick_file_to_open("LOAD MAP: ", "", "*", 0), "");
    EXPECT_EQ(dialog_pick_folder("SET RESOURCE PATH", "/res/"), "");
}

// A "|" separates a name from its patterns and ";" separates patterns. Names lose surrounding
// spaces, so " GX (*gx)" reads as "GX (*gx)". A pattern with no name before it is used as its own
// name, as with "*.png" in the last full row. An empty list, or a name with nothing after it,
// gives no filter.
TEST_F(RequesterTest, PatternListsReadAsNameAndPatternPairs) {
    using filters = std::vector<requester_filter>;
    const struct {
        std::string list;
        filters expected;
    } rows[] = {
        {"WORLDMAP FILES|*.worldmap", {{"WORLDMAP FILES", {"*.worldmap"}}}},
        {"*.worldmap", {{"*.worldmap", {"*.worldmap"}}}},
        {"*", {{"*", {"*"}}}},
        {"GFX|*.jpg;*.png;*.bmp;*.tga", {{"GFX", {"*.jpg", "*.png", "*.bmp", "*.tga"}}}},
        {"SNIP (*snip)|*.snip| GX (*gx)|*.gx", {{"SNIP (*snip)", {"*.snip"}}, {"GX (*gx)", {"*.gx"}}}},
        {"SOUND: (*snd) |*.ogg", {{"SOUND: (*snd)", {"*.ogg"}}}},
        {"AREA|*.area|PNG|*.png", {{"AREA", {"*.area"}}, {"PNG", {"*.png"}}}},
        {"AREA|*.area|*.png", {{"AREA", {"*.area"}}, {"*.png", {"*.png"}}}},
        {"", {}},
        {"EMPTY|", {}},
    };
    for (const auto& r : rows) {
        // The sizes are asserted first so the loop below never indexes past either list.
        filters got = requester_parse_patterns(r.list);
        ASSERT_EQ(got.size(), r.expected.size()) << r.list;
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].name, r.expected[i].name) << r.list;
            EXPECT_EQ(got[i].patterns, r.expected[i].patterns) << r.list;
        }
    }
}

}  // namespace
