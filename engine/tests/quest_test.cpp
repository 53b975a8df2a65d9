// The quest book: collecting, completion with the quest sound, and the
// portals and stop gates that the completed quest opens and closes.
#include <string>
#include <vector>

#include "engine_fixture.h"
#include "platform/list.h"
#include "platform/runtime.h"
#include "platform/sound.h"
#include "platform/testing.h"
#include "world_test_files.h"

namespace {

// Fixture for the quest tests: it records sound calls, loads a generated Ogg file as the quest's
// all-gems sound, and then clears the recording so each test counts only the plays it causes
// itself.
class quest : public engine_fixture {
protected:
    // Handle of the loaded quest sound; quest_sound_plays checks every recorded play against it.
    pf_handle gems = 0;

    void SetUp() override {
        engine_fixture::SetUp();
        codec_register_all();
        // Recording must be on before any sound call, or sound_test_calls has nothing to report.
        sound_test_record(true);
        std::string path = (start_dir / "gems.ogg").string();
        // The ASSERTs stop SetUp, and with it the test, if the file cannot be written or loaded.
        ASSERT_TRUE(write_test_ogg(path));
        gems = sound_load(pf_auto, path);
        ASSERT_NE(gems, 0);
        engine.quest.all_gems_sound = gems;
        // Drops the calls made while loading, so a test's first count starts at zero.
        sound_test_clear();
    }
    void TearDown() override {
        // Recording is switched off and emptied before the base fixture tears down its state.
        sound_test_record(false);
        sound_test_clear();
        engine_fixture::TearDown();
    }

    // Adds a record after moving to the list's last record and gives it the name and active flag
    // the test checks later.
    world_object* add_object(const std::string& internal_name, std::int8_t is_active) {
        list_seek_last(engine.world_objects);
        world_object* o = list_add_element(engine.world_objects);
        o->internal_name = internal_name;
        o->is_active = is_active;
        return o;
    }

    // The engine collects the list's current record, so o is made current first; the assertion
    // fails the test if o is not in the list.
    void collect(world_object* o) {
        ASSERT_TRUE(list_make_current(engine.world_objects, o));
        engine_collect_quest_object();
    }

    // The frame's quest step for every record of the world object list.
    void frame_upkeep() {
        // Rewinding first lets list_advance begin at the first record; the quest step then runs
        // once with each record current.
        list_rewind(engine.world_objects);
        while (list_advance(engine.world_objects)) engine_update_quest_objects();
    }

    // Counts only "play" calls and checks each one: the quest sound, on a new channel, at volume
    // 100.
    int quest_sound_plays() {
        int plays = 0;
        for (const pf_sound_call& call : sound_test_calls()) {
            if (call.op != "play") continue;
            EXPECT_EQ(call.sound, gems);
            EXPECT_EQ(call.flags, sound_flag_new_channel);
            EXPECT_EQ(call.volume, 100);
            ++plays;
        }
        return plays;
    }
};

// collected rises by one per collection; complete becomes 1 once collected reaches total and stays
// 1; every collection from then on plays the sound again. With total 3, four collections give
// complete 0,0,1,1 and plays 0,0,1,2.
TEST_F(quest, TheCollectionThatReachesTheTotalCompletesTheQuest) {
    const struct {
        const char* what;
        std::int32_t total;
        std::vector<int> complete_after;  // `complete` after each collection
        std::vector<int> plays_after;     // quest sound plays so far
    } rows[] = {
        {"total 3, a fourth collection plays again", 3, {0, 0, 1, 1}, {0, 0, 1, 2}},
        {"total 0 completes at the first", 0, {1, 1}, {1, 2}},
        {"total 1", 1, {1}, {1}},
    };
    // Each row resets the counters, the list and the recording, so no row inherits another's count
    // or plays.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        engine.quest.total = row.total;
        engine.quest.collected = 0;
        engine.quest.complete = 0;
        list_remove_all(engine.world_objects);
        world_object* gem = add_object("#GEM", 0);
        sound_test_clear();
        for (std::size_t i = 0; i < row.complete_after.size(); ++i) {
            SCOPED_TRACE(i + 1);
            collect(gem);
            EXPECT_EQ(engine.quest.collected, static_cast<std::int32_t>(i + 1));
            EXPECT_EQ(engine.quest.complete, row.complete_after[i]);
            EXPECT_EQ(quest_sound_plays(), row.plays_after[i]);
            // Collecting leaves the collected record as the current one.
            EXPECT_EQ(engine_current_object(), gem);
        }
    }
}

// With total 1, the single collection completes the quest and switches on the collected record
// itself.
TEST_F(quest, CompletionActivatesTheCollectedObjectByItsName) {
    engine.quest.total = 1;
    world_object* collected = add_object("#PORTAL", 0);
    collect(collected);
    EXPECT_EQ(collected->is_active, 1);
}

TEST_F(quest, TheCompletedQuestOpensPortalsAndShutsGatesEveryFrame) {
    const struct {
        const char* name;
        int active_before;
        int active_after;
    } rows[] = {
        {"#PORTAL", 0, 1},
        {"#SPHERE_TELEPORT", 0, 1},
        {"#GLITTER_WHITE", 0, 1},
        {"#STOP_GATE", 1, 0},
        {"#portal", 0, 0},
        {"#GEM", 0, 0},
        {"#WALL", 1, 1},
    };
    std::vector<world_object*> objects;
    // The named records come before the gem, and every one starts with its row's active_before.
    for (const auto& row : rows) objects.push_back(add_object(row.name, static_cast<std::int8_t>(row.active_before)));
    world_object* gem = add_object("#GEM", 1);
    // With total 2 the first collection leaves the quest open, so a frame must leave every record
    // as it was.
    engine.quest.total = 2;

    collect(gem);
    frame_upkeep();
    for (std::size_t i = 0; i < objects.size(); ++i)
        EXPECT_EQ(objects[i]->is_active, rows[i].active_before) << rows[i].name << ": quest not complete yet";

    collect(gem);
    // Only the exact upper-case names change: "#portal" and "#GEM" stay off, and "#WALL" stays on.
    frame_upkeep();
    for (std::size_t i = 0; i < objects.size(); ++i)
        EXPECT_EQ(objects[i]->is_active, rows[i].active_after) << rows[i].name;

    // Whatever changes them in between, the next frame puts them back.
    for (std::size_t i = 0; i < objects.size(); ++i) objects[i]->is_active = static_cast<std::int8_t>(rows[i].active_before);
    // The frame re-applies the completed quest's states over the values that were just reset.
    frame_upkeep();
    for (std::size_t i = 0; i < objects.size(); ++i)
        EXPECT_EQ(objects[i]->is_active, rows[i].active_after) << rows[i].name << ", next frame";
    // Only the second collection completed the quest, and frames play nothing, so there is one
    // play in all.
    EXPECT_EQ(quest_sound_plays(), 1);
}

// A record the kill handling changed has handed over to its alternative:
// the completed quest does not wake it (it would run out of time and
// change again), nor put it down; a changed gate is still shut.
TEST_F(quest, TheCompletedQuestDoesNotWakeChangedRecords) {
    const struct {
        const char* name;
        int active_before;
        int active_after;
    } rows[] = {
        {"#PORTAL", 0, 0},
        {"#SPHERE_TELEPORT", 0, 0},
        {"#GLITTER_WHITE", 0, 0},
        {"#PORTAL", 1, 1},
        {"#STOP_GATE", 1, 0},
    };
    std::vector<world_object*> objects;
    for (const auto& row : rows) {
        objects.push_back(add_object(row.name, static_cast<std::int8_t>(row.active_before)));
        // Every row is marked killed, the gate included.
        objects.back()->killed = 1;
    }
    engine.quest.total = 1;
    // With total 1, this gem completes the quest at once.
    collect(add_object("#GEM", 1));
    frame_upkeep();
    for (std::size_t i = 0; i < objects.size(); ++i)
        EXPECT_EQ(objects[i]->is_active, rows[i].active_after) << rows[i].name << " " << rows[i].active_before;
}

// The handle is freed but left in all_gems_sound. Completion must still open the portal and shut
// the gate, and it must record no sound call at all.
TEST_F(quest, WithoutAQuestSoundCompletionStillOpensTheWay) {
    sound_free(gems);
    sound_test_clear();
    engine.quest.total = 1;
    world_object* gate = add_object("#STOP_GATE", 1);
    world_object* portal = add_object("#PORTAL", 0);
    collect(portal);
    frame_upkeep();
    EXPECT_EQ(engine.quest.complete, 1);
    EXPECT_EQ(portal->is_active, 1);
    EXPECT_EQ(gate->is_active, 0);
    EXPECT_TRUE(sound_test_calls().empty());
}

// engine_play_quest_sound plays only for kind 0. Kinds 1, 2, -1 and 17 play nothing.
TEST_F(quest, OnlyTheCompletionKindOfQuestSoundPlays) {
    const struct {
        std::int64_t kind;
        int plays;
    } rows[] = {{0, 1}, {1, 0}, {2, 0}, {-1, 0}, {17, 0}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.kind);
        sound_test_clear();
        engine_play_quest_sound(row.kind);
        EXPECT_EQ(quest_sound_plays(), row.plays);
    }
}

}  // namespace
