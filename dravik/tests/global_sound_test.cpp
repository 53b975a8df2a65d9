// The map's global sound: chosen in a requester, played from the start,
// stopped and removed, and its path saved into the map.
#include <algorithm>
#include <string>
#include <vector>

#include "test_support/sound_fixture.h"
#include "dk_fixture.h"
#include "platform/sound.h"
#include "platform/testing.h"

namespace {

const std::string sound_title = std::string(35, ' ') + "SOUND" + std::string(34, ' ');
const std::string found_text = "  VALID  OGG SOUND FOUND    ";
const std::string not_found_text = "           **************  NOT FOUND   ************  ";

class dk_global_sound : public dk_fixture {
protected:
    void SetUp() override {
        dk_fixture::SetUp();
        ASSERT_NE(audio_attach(), 0) << "the dummy audio device must open";
        sound_test_record(true);
        sound_test_clear();
        ASSERT_TRUE(write_test_ogg(start + "wind.ogg", 0.2, 1, 22050));
        ASSERT_TRUE(write_test_ogg(start + "rain.ogg", 0.2, 1, 22050));
        write_raw("noise.ogg", "no Ogg Vorbis in here");
    }
    void TearDown() override {
        sound_test_record(false);
        sound_test_clear();
        dk_fixture::TearDown();
    }

    void choose(const std::string& answer) {
        if (!answer.empty()) dialog_script_path(answer);
        dk_add_global_sound();
    }

    // "op" of every recorded call, with "(own)" when it was the global sound.
    std::vector<std::string> sound_calls() const {
        std::vector<std::string> all;
        for (const pf_sound_call& c : sound_test_calls()) {
            std::string call = c.op;
            if (c.sound != dk.global_sound) call += "(other)";
            if (c.op == "play") call += " " + std::to_string(c.flags) + " " + std::to_string(c.volume);
            all.push_back(call);
        }
        return all;
    }

    // The value line of "WORLD_GLOBAL_SOUND" in a saved file.
    std::string saved_sound(const std::string& relative) const {
        const std::vector<std::string> lines = dk_crlf_lines(read_file(relative));
        auto at = std::find(lines.begin(), lines.end(), "WORLD_GLOBAL_SOUND");
        return at != lines.end() && at + 1 != lines.end() ? *(at + 1) : "<none>";
    }
};

TEST_F(dk_global_sound, choosing_an_ogg_file_loads_it_without_playing_it) {
    choose(start + "wind.ogg");
    ASSERT_EQ(calls().size(), 2u);
    EXPECT_EQ(calls()[0].kind, dialog_kind_open);
    EXPECT_EQ(calls()[0].title, "ADD GLOBAL SOUND TO MAP:           ");
    EXPECT_EQ(calls()[0].default_path, "");
    EXPECT_EQ(calls()[0].patterns, "SOUND: (*snd) |*.ogg");
    EXPECT_EQ(calls()[1].title, sound_title);
    EXPECT_EQ(calls()[1].text, found_text);
    EXPECT_EQ(calls()[1].flags, dialog_ok);
    EXPECT_EQ(dk.global_sound_path, start + "wind.ogg");
    EXPECT_TRUE(sound_exists(dk.global_sound));
    EXPECT_EQ(dk.global_sound_enabled, 1);
    EXPECT_TRUE(sound_calls().empty());
}

struct choice_row {
    std::string name;
    std::string answer;  // "" cancels
    std::string text;    // of the box, "" for none
    std::string path;    // global_sound_path afterwards
    std::int8_t enabled;
    bool old_freed;
};

TEST_F(dk_global_sound, a_second_choice_replaces_the_sound) {
    const std::vector<choice_row> rows = {
        {"another sound", start + "rain.ogg", found_text, start + "rain.ogg", 1, true},
        // The path stays and is saved: the file may be repaired later.
        {"no Ogg Vorbis file", start + "noise.ogg", not_found_text, start + "noise.ogg", 0, true},
        {"a missing file", start + "gone.ogg", not_found_text, start + "gone.ogg", 0, true},
        // A cancel keeps the map's sound as it was.
        {"cancelled", "", "", start + "wind.ogg", 1, false},
    };
    for (const choice_row& row : rows) {
        SCOPED_TRACE(row.name);
        choose(start + "wind.ogg");
        const pf_handle old = dk.global_sound;
        dk_global_sound_command(36);
        sound_test_clear();
        const std::size_t before = calls().size();

        choose(row.answer);

        EXPECT_EQ(calls()[before].default_path, start + "wind.ogg");  // the requester offers the last sound
        if (row.text.empty()) {
            EXPECT_EQ(calls().size(), before + 1);
        } else {
            ASSERT_EQ(calls().size(), before + 2);
            EXPECT_EQ(calls()[before + 1].title, sound_title);
            EXPECT_EQ(calls()[before + 1].text, row.text);
        }
        EXPECT_EQ(dk.global_sound_path, row.path);
        EXPECT_EQ(dk.global_sound_enabled, row.enabled);
        EXPECT_EQ(sound_exists(old), !row.old_freed);
        if (row.old_freed) EXPECT_EQ(sound_calls(), (std::vector<std::string>{"stop(other)", "free(other)"}));
        else EXPECT_TRUE(sound_calls().empty());
    }
}

enum command { play = 36, stop = 37, remove_sound = 35, other = 38 };

struct command_step {
    command what;
    std::vector<std::string> calls;
    std::int8_t enabled;
};

TEST_F(dk_global_sound, play_stop_and_remove_act_while_the_sound_is_enabled) {
    choose(start + "wind.ogg");
    const pf_handle sound = dk.global_sound;
    const std::vector<command_step> steps = {
        {play, {"stop", "play 0 -1"}, 1},  // from the start, once, at its own volume
        {play, {"stop", "play 0 -1"}, 1},  // restarts: never twice at once
        {stop, {"stop"}, 1},
        {other, {}, 1},
        {remove_sound, {"stop", "free"}, 0},
        {play, {}, 0},
        {stop, {}, 0},
        {remove_sound, {}, 0},
    };
    int n = 0;
    for (const command_step& step : steps) {
        SCOPED_TRACE("step " + std::to_string(++n));
        sound_test_clear();
        dk_global_sound_command(step.what);
        EXPECT_EQ(sound_calls(), step.calls);
        EXPECT_EQ(dk.global_sound_enabled, step.enabled);
    }
    EXPECT_FALSE(sound_exists(sound));
    EXPECT_EQ(dk.global_sound_path, start + "wind.ogg");

    // Choosing again brings it back.
    choose(start + "wind.ogg");
    sound_test_clear();
    dk_global_sound_command(play);
    EXPECT_EQ(sound_calls(), (std::vector<std::string>{"stop", "play 0 -1"}));
}

// Longer than a sound held whole may last (7 minutes): the map's track
// streams from its file, so it is found and plays.
TEST_F(dk_global_sound, a_track_of_any_length_is_found_and_plays) {
    ASSERT_TRUE(write_test_ogg(start + "long.ogg", 7 * 60.0, 1, 8000));
    choose(start + "long.ogg");
    EXPECT_EQ(calls().back().text, found_text);
    EXPECT_EQ(dk.global_sound_enabled, 1);
    const std::int64_t second = 44100 * 4;  // bytes of the mixer's 16-bit stereo
    dk_global_sound_command(play);
    EXPECT_EQ(sound_test_stream_pull(second), second);
    dk_global_sound_command(stop);
    EXPECT_EQ(sound_test_stream_pull(second), 0);
}

TEST_F(dk_global_sound, commands_without_any_sound_are_harmless) {
    // Enabled at start, with no sound loaded.
    ASSERT_EQ(dk.global_sound_enabled, 1);
    for (int code : {36, 37, 35}) dk_global_sound_command(code);
    for (const pf_sound_call& c : sound_test_calls()) EXPECT_NE(c.op, "free");
    EXPECT_EQ(dk.global_sound_path, "");
}

TEST_F(dk_global_sound, the_chosen_path_is_saved_into_the_map_also_after_remove) {
    std::filesystem::create_directories(start_dir / "maps");
    const struct {
        std::string name;
        std::vector<int> commands;
    } rows[] = {{"chosen", {}}, {"played and stopped", {36, 37}}, {"removed", {35}}};
    int n = 0;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        choose(start + "wind.ogg");
        for (int code : row.commands) dk_global_sound_command(code);
        const std::string map = "maps/m" + std::to_string(n++) + ".worldmap";
        dialog_script_path(start + map);
        dk_save_map(dk_code_requester);
        EXPECT_EQ(saved_sound(map), start + "wind.ogg");
    }
    // The undo cache names it too.
    dk_save_map(dk_code_cache);
    EXPECT_EQ(saved_sound("cache/0.cache"), start + "wind.ogg");

    // A load of that map brings the removed sound back (the map changed
    // by the cache save is not saved first).
    dialog_script_answer(dialog_answer_no);
    dialog_script_path(start + "maps/m2.worldmap");
    dk_load_map(dk_code_requester);
    EXPECT_TRUE(sound_exists(dk.global_sound));
    EXPECT_EQ(dk.global_sound_enabled, 1);
}

}  // namespace
