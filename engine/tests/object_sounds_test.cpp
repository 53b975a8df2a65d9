// Object sounds and the global sound, watched through the recording sound
// back end: the exact sound_play calls (flags, volume) per event, the
// spacing of the timed sounds, the create sound at load, the M key, the
// volume from the settings, and a map change silencing the old map's music.
#include <map>
#include <string>
#include <vector>

#include "engine_fixture.h"
#include "platform/clock.h"
#include "platform/list.h"
#include "platform/random.h"
#include "platform/runtime.h"
#include "platform/sound.h"
#include "platform/testing.h"
#include "test_support/peak_memory.h"
#include "test_support/sound_fixture.h"
#include "world_test_files.h"

namespace {

// Every recorded call shows its sound by name, through the handle map filled by load(), so
// expectations read as words. The clock is a test clock the tests set by hand.
class object_sounds : public engine_fixture {
protected:
    std::map<pf_handle, std::string> names;

    void SetUp() override {
        engine_fixture::SetUp();
        // Codecs must be registered before any .ogg loads, and recording must be on before the
        // first call that a test wants to see.
        codec_register_all();
        sound_test_record(true);
        sound_test_clear();
        std::filesystem::create_directories(start_dir / "data/sfx");
        std::filesystem::create_directories(start_dir / "data/world");
        engine.sound_folder = engine.start_directory + "data/sfx/";
        engine.world_folder = engine.start_directory + "data/world/";
        engine.world_map_pattern = "*.worldmap";
        engine.definition_folder = "data/gfx/";
        engine.graphic_folder = "data/gfx/";
        // Each name gets a generated ogg file in the test's sound folder; load() and the map tests
        // read these files.
        for (const char* name : {"create", "remove", "move", "rotate", "random", "theme", "other"})
            ASSERT_TRUE(write_test_ogg((start_dir / "data/sfx" / (std::string(name) + ".ogg")).string()));
        // The per-event rows expect this 1000 ms as the time of their last sound.
        clock_test_set_ms(1000);
    }
    void TearDown() override {
        audio_detach();  // in case a test opened the device
        sound_test_record(false);
        sound_test_clear();
        engine_fixture::TearDown();
    }

    // A failed load gives handle 0 and an expectation failure that names the file; the handle is
    // mapped either way.
    pf_handle load(const std::string& name) {
        pf_handle h = sound_load(pf_auto, engine.sound_folder + name + ".ogg");
        EXPECT_NE(h, 0) << name;
        names[h] = name;
        return h;
    }

    // Handles made outside load(), such as by the definition or map loaders, show as "sound N"
    // until a test names them.
    std::string name_of(pf_handle h) {
        auto it = names.find(h);
        return it == names.end() ? "sound " + std::to_string(h) : it->second;
    }

    // The recorded calls of one kind as "name flags volume" (plays) or
    // "name channel" (stops), in call order.
    std::vector<std::string> calls(const std::string& op) {
        std::vector<std::string> out;
        for (const pf_sound_call& c : sound_test_calls()) {
            if (c.op != op) continue;
            if (op == "play")
                out.push_back(name_of(c.sound) + " " + std::to_string(c.flags) + " " + std::to_string(c.volume));
            else
                out.push_back(name_of(c.sound) + " " + std::to_string(c.channel));
        }
        return out;
    }
    std::vector<std::string> plays() { return calls("play"); }

    // The new object is active and faces nowhere, so it plays no move sound unless a test turns
    // it.
    world_object* add_object() {
        list_seek_last(engine.world_objects);
        world_object* o = list_add_element(engine.world_objects);
        o->is_active = 1;
        o->facing = facing_none;
        return o;
    }

    // engine_play_object_sound acts on the list's current object, so the object is made current
    // first; the assertion stops the test if it is not in the list.
    void event(world_object* o, std::int32_t code) {
        ASSERT_TRUE(list_make_current(engine.world_objects, o));
        engine_play_object_sound(code);
    }

    // Writes a map file whose global sound is the given path.
    void write_map(const std::string& name, const std::string& global_sound) {
        write_file("data/world/" + name, test_editor_map({}, global_sound));
    }
};

// Bits of sounds choose the handles an object gets, in the order of fields below: bit 0 create, 1
// remove, 2 move, 3 rotate, 4 random, so create | remove = 3 sets only those two. Expected plays
// read name, flags, volume: the create sound plays with flags 0 and volume -1, every other sound
// with flags 2 and the object's volume.
TEST_F(object_sounds, EachEventPlaysItsSoundsWithTheirFlagsAndVolume) {
    const int create = 1, remove = 2, move = 4, rotate = 8, random = 16;
    const struct {
        const char* what;
        std::int32_t event;
        int sounds;
        std::int32_t facing;
        std::int8_t play_on_rotate;
        std::int32_t chance;
        std::int32_t volume;
        std::vector<std::string> expected;
    } rows[] = {
        {"created: plain play at the sound's own volume", 20, create | remove, facing_none, 0, 0, 70,
         {"create 0 -1"}},
        {"created without a create sound", 20, remove, facing_none, 0, 0, 70, {}},
        {"removed: a channel of its own, the object's volume", 16, create | remove, facing_none, 0, 0, 80,
         {"remove 2 80"}},
        {"removed, no volume keyword: volume 0", 16, remove, facing_none, 0, 0, 0, {"remove 2 0"}},
        {"after a step: no event sound", 12, create | remove, facing_none, 0, 0, 80, {}},
        {"after a step, facing right: the move sound", 12, move, facing_right, 0, 0, 50, {"move 2 50"}},
        {"facing up counts as moving", -1, move, facing_up, 0, 0, 50, {"move 2 50"}},
        {"standing: no move sound", 12, move, facing_none, 0, 0, 50, {}},
        {"rotate sound when switched on", -1, rotate, facing_none, 1, 0, 50, {"rotate 2 50"}},
        {"rotate sound switched off", -1, rotate, facing_none, 0, 0, 50, {}},
        {"move and rotate: the move sound takes the spacing", -1, move | rotate, facing_left, 1, 0, 50,
         {"move 2 50"}},
        {"removed and moving: both", 16, remove | move, facing_down, 0, 0, 80, {"remove 2 80", "move 2 80"}},
        {"created and moving: plain create, then the move sound", 20, create | move, facing_left, 0, 0, 30,
         {"create 0 -1", "move 2 30"}},
        {"random sound with chance value 0: never", -1, random, facing_none, 0, 0, 50, {}},
    };
    pf_handle handles[] = {load("create"), load("remove"), load("move"), load("rotate"), load("random")};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        list_remove_all(engine.world_objects);
        world_object* o = add_object();
        pf_handle* fields[] = {&o->create_sound, &o->remove_sound, &o->move_sound, &o->rotate_sound,
                               &o->random_sound};
        for (int i = 0; i < 5; ++i)
            if (row.sounds & (1 << i)) *fields[i] = handles[i];
        o->facing = row.facing;
        o->play_sound_on_rotate = row.play_on_rotate;
        o->sound_play_random = row.chance;
        o->sound_volume = row.volume;
        // With the clock at 1000 and a fresh object, a sound_time of 500 leaves the timed sounds
        // free to play in every row.
        o->sound_time = 500;
        sound_test_clear();
        event(o, row.event);
        EXPECT_EQ(plays(), row.expected);
        // Every row stamps last_sound_time with the clock, including rows that play nothing.
        EXPECT_EQ(o->last_sound_time, 1000);
    }
}

// Over 400 events, chance 0 must never play, chance 1 must play 140 to 260 times and chance 3 60
// to 140 times. Reseeding per row makes each count repeatable.
TEST_F(object_sounds, TheRandomSoundPlaysOnAboutHalfTheEventsWithChanceValueOne) {
    const struct {
        std::int32_t chance;
        int low, high;
    } rows[] = {{0, 0, 0}, {1, 140, 260}, {3, 60, 140}};
    pf_handle random = load("random");
    for (const auto& row : rows) {
        SCOPED_TRACE(row.chance);
        random_reseed(21);
        world_object* o = add_object();
        o->random_sound = random;
        o->sound_play_random = row.chance;
        o->sound_volume = 60;
        sound_test_clear();
        for (int i = 0; i < 400; ++i) {
            clock_test_advance_ms(1);  // sound_time 0: every event is far enough from the last
            event(o, sound_event_tick);
        }
        const std::vector<std::string> played = plays();
        EXPECT_GE(static_cast<int>(played.size()), row.low);
        EXPECT_LE(static_cast<int>(played.size()), row.high);
        // Each random play uses flags 2 and the object's volume.
        for (const std::string& p : played) EXPECT_EQ(p, "random 2 60");
    }
}

// After reseeding to 8, one event and one random_up_to(1000) draw must leave the generator in the
// same place, shown by equal next draws; the object has no sounds, so the draw happens whatever it
// holds.
TEST_F(object_sounds, EveryEventDrawsOneRandomNumberWhateverTheObjectHolds) {
    world_object* bare = add_object();
    bare->sound_play_random = 1000;
    random_reseed(8);
    event(bare, sound_event_removed);
    const std::int64_t after_event = random_up_to(1000000);
    random_reseed(8);
    random_up_to(1000);
    EXPECT_EQ(after_event, random_up_to(1000000));
}

// A timed sound plays only when more than sound_time has passed since the last one: 1500 - 1000 =
// 500 is not enough, 1501 is. Move and rotate share this spacing, so after rotate at 1501 the move
// sound waits until after 2001. The standing event at 4000 plays nothing and does not restart the
// spacing, so 4100 plays.
TEST_F(object_sounds, TimedSoundsAreSpacedBySoundTime) {
    world_object* o = add_object();
    o->move_sound = load("move");
    o->rotate_sound = load("rotate");
    o->sound_time = 500;
    o->sound_volume = 90;
    const struct {
        std::int64_t clock;
        std::int32_t facing;
        std::int8_t play_on_rotate;
        std::vector<std::string> expected;
    } steps[] = {
        {1000, facing_right, 0, {"move 2 90"}},
        {1200, facing_right, 0, {}},
        {1500, facing_right, 0, {}},           // spacing ends only after 1500
        {1501, facing_none, 1, {"rotate 2 90"}},  // the rotate sound shares the spacing
        {1600, facing_right, 0, {}},
        {2001, facing_right, 1, {}},           // 1501 + 500 not passed
        {2002, facing_right, 1, {"move 2 90"}},
        {4000, facing_none, 0, {}},            // standing still
        {4100, facing_left, 0, {"move 2 90"}},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.clock);
        clock_test_set_ms(s.clock);
        o->facing = s.facing;
        o->play_sound_on_rotate = s.play_on_rotate;
        sound_test_clear();
        event(o, sound_event_moved);
        EXPECT_EQ(plays(), s.expected);
    }
}

// Events every 100 ms against a spacing of 500 give plays 600 ms apart, since exactly 500 is not
// enough. The tick event right after each moved event must not add a second play.
TEST_F(object_sounds, AHeldMoveKeyPlaysTheMoveSoundAtMostOncePerSoundTime) {
    world_object* o = add_object();
    o->move_sound = load("move");
    o->sound_time = 500;
    o->facing = facing_right;
    std::vector<std::int64_t> played_at;
    for (std::int64_t t = 1000; t <= 3000; t += 100) {
        clock_test_set_ms(t);
        sound_test_clear();
        event(o, sound_event_moved);
        event(o, sound_event_tick);  // the tick sends both
        if (!plays().empty()) played_at.push_back(t);
    }
    EXPECT_EQ(played_at, (std::vector<std::int64_t>{1000, 1600, 2200, 2800}));
}

// Only is_active 1 counts; 0 and 2 both stay silent. An active removed object that faces up plays
// its remove sound, then its move sound.
TEST_F(object_sounds, TheHookSoundsOnlyActiveObjects) {
    const struct {
        std::int8_t is_active;
        std::vector<std::string> expected;
    } rows[] = {
        {1, {"remove 2 40", "move 2 40"}},
        {0, {}},
        {2, {}},
    };
    pf_handle remove = load("remove"), move = load("move");
    for (const auto& row : rows) {
        SCOPED_TRACE(static_cast<int>(row.is_active));
        world_object* o = add_object();
        o->is_active = row.is_active;
        o->remove_sound = remove;
        o->move_sound = move;
        o->facing = facing_up;
        o->sound_volume = 40;
        sound_test_clear();
        engine_object_sound_hook(sound_event_removed);
        EXPECT_EQ(plays(), row.expected);
    }
}

// The definition makes the object inactive with volume 30, yet the create sound plays once during
// the load as a plain play, flags 0 and volume -1, unlike the hook, which skips inactive objects.
TEST_F(object_sounds, TheCreateSoundPlaysOnceAtLoadWhetherTheObjectIsActiveOrNot) {
    write_file("data/gfx/bell.ovra", {"object_is_active.b", "0", "object_sound_volume.l", "30",
                                      "object_sound_on_create_path.s", "create.ogg", "object_internal_name.s",
                                      "#BELL"});
    world_object* o = add_object();
    o->definition_path = "data/gfx/bell.ovra";
    sound_test_clear();
    engine_load_all_definitions(loader_mode_normal);
    ASSERT_NE(o->create_sound, 0);
    // The loader made this handle, so it is named here for plays() to read.
    names[o->create_sound] = "create";
    EXPECT_EQ(plays(), (std::vector<std::string>{"create 0 -1"}));
    EXPECT_EQ(o->is_active, 0);
}

// --- The global sound ---------------------------------------------------------

TEST_F(object_sounds, TheGlobalSoundLoopsOnAChannelOfItsOwnAtTheSettingsVolume) {
    // The global sound plays with flags 3 on a channel of its own, at GLOBAL_SOUND_VOLUME or at 50
    // when that setting was never applied; switched off, nothing plays.
    const struct {
        const char* what;
        std::vector<std::string> setting;  // "GLOBAL_SOUND_VOLUME" value, none when empty
        std::int8_t switch_on;
        std::vector<std::string> expected_plays;
    } rows[] = {
        {"volume from the settings", {"40"}, 1, {"theme 3 40"}},
        {"no setting: 50", {}, 1, {"theme 3 50"}},
        {"switched off: silent", {"40"}, 0, {}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        engine_state_reset();
        if (!row.setting.empty()) engine_apply_setting("GLOBAL_SOUND_VOLUME", row.setting[0]);
        // Set again after the reset so that load() reads theme.ogg from the test's sound folder.
        engine.sound_folder = engine.start_directory + "data/sfx/";
        engine.global_sound = load("theme");
        engine.global_sound_on = row.switch_on;
        sound_test_clear();
        engine_update_global_sound();
        EXPECT_EQ(plays(), row.expected_plays);
        if (!row.expected_plays.empty()) {
            // The play must be the only recorded call, and the engine must keep its channel.
            ASSERT_EQ(sound_test_calls().size(), 1u);
            EXPECT_NE(engine.global_sound_channel, 0);
            EXPECT_EQ(engine.global_sound_channel, sound_test_calls()[0].channel);
        }
        // Each row loads theme anew, so its handle is freed before the next row.
        sound_free(engine.global_sound);
    }
}

// With no global sound loaded, neither switch state reaches the sound back end, neither as a play
// nor as a stop.
TEST_F(object_sounds, WithoutAGlobalSoundNothingIsPlayedOrStopped) {
    for (std::int8_t on : {1, 0}) {
        engine.global_sound_on = on;
        engine_update_global_sound();
    }
    EXPECT_TRUE(sound_test_calls().empty());
}

// The first M switches off, stops the playing channel and plays nothing; the second switches on
// and plays at global_sound_volume on a new channel with no stop.
TEST_F(object_sounds, TheMKeyStopsTheGlobalSoundAndStartsItAnew) {
    engine.global_sound_volume = 40;
    engine.global_sound = load("theme");
    engine_update_global_sound();  // as after the map load
    const std::int64_t first = engine.global_sound_channel;
    sound_test_clear();

    tap(key_m);
    EXPECT_EQ(engine.global_sound_on, 0);
    EXPECT_TRUE(plays().empty());
    EXPECT_EQ(calls("stop"), (std::vector<std::string>{"theme " + std::to_string(first)}));
    sound_test_clear();

    tap(key_m);
    EXPECT_EQ(engine.global_sound_on, 1);
    EXPECT_EQ(plays(), (std::vector<std::string>{"theme 3 40"}));
    EXPECT_TRUE(calls("stop").empty());
    EXPECT_NE(engine.global_sound_channel, first);
}

// The map names its sound by a path outside the test folder, and the load still yields a global
// sound. With the switch off the load plays nothing; M then starts it at 50, as no volume setting
// was applied.
TEST_F(object_sounds, AMapLoadedWithTheSwitchOffStaysSilentUntilM) {
    write_map("0.worldmap", "C:\\music\\theme.ogg");
    engine_build_world_file_list();
    // pass() runs a frame through engine_record_frame, and the requested map is loaded during it.
    engine.calls.loop.run_frame = engine_record_frame;
    engine.global_sound_on = 0;
    engine.requested_map = "0.worldmap";
    pass();
    ASSERT_NE(engine.global_sound, 0);
    names[engine.global_sound] = "theme";
    EXPECT_TRUE(plays().empty());

    tap(key_m);
    EXPECT_EQ(plays(), (std::vector<std::string>{"theme 3 50"}));
}

// With the dummy audio device, so that the channels really play.
TEST_F(object_sounds, AMapChangeSilencesThePreviousMapsGlobalSound) {
    ASSERT_NE(audio_attach(), 0) << "the dummy audio device must open";
    write_map("0.worldmap", "C:\\music\\theme.ogg");
    write_map("1.worldmap", "other.ogg");
    engine_build_world_file_list();
    engine.calls.loop.run_frame = engine_record_frame;

    engine.requested_map = "0.worldmap";
    // After the first load the theme's channel must really be playing, which only a device can
    // show.
    pass();
    const pf_handle theme = engine.global_sound;
    const std::int64_t theme_channel = engine.global_sound_channel;
    ASSERT_TRUE(sound_exists(theme));
    EXPECT_TRUE(sound_channel_playing(theme_channel));

    engine.requested_map = "1.worldmap";
    pass();
    // Loading the next map frees the old sound and stops its channel; the new map's sound then
    // plays on its own channel.
    EXPECT_FALSE(sound_exists(theme));
    EXPECT_FALSE(sound_channel_playing(theme_channel)) << "the old map's music plays on";
    EXPECT_NE(engine.global_sound, theme);
    EXPECT_TRUE(sound_channel_playing(engine.global_sound_channel));
}

// A track longer than a sound may hold (7 minutes: 74 MB in the mixer's
// format) streams as the map's global sound, on the dummy audio device,
// decoded on the test's thread through the stream hooks: it plays from
// its beginning, loops, M stops it and starts it anew, and the next map
// stops it before its own track starts, while the process's memory
// hardly grows.
TEST_F(object_sounds, ALongTrackStreamsAsTheMapsGlobalSound) {
    ASSERT_NE(audio_attach(), 0) << "the dummy audio device must open";
    // Mono at 8 kHz encodes fast; the mixer turns it into 44.1 kHz stereo.
    const std::string track = engine.sound_folder + "theme.ogg";
    ASSERT_TRUE(write_test_ogg(track, 7 * 60.0, 1, 8000));
    // sound_load refuses the track with handle 0, so the map has to stream it.
    EXPECT_EQ(sound_load(pf_auto, track), 0) << "too long to be held whole";
    write_map("0.worldmap", "C:\\music\\theme.ogg");
    write_map("1.worldmap", "other.ogg");
    engine_build_world_file_list();
    engine.calls.loop.run_frame = engine_record_frame;
    // One second at 44.1 kHz in 16-bit stereo is 44100 x 4 = 176,400 bytes, so 7 minutes make 420
    // x 176,400 = 74,088,000 bytes.
    const std::int64_t second = 44100 * 4;  // bytes of 16-bit stereo

    peak_memory_reset();
    // Peak memory counts from here, so only growth during the map load and playback is measured;
    // the limit 8L << 20 is 8 MiB.
    const long before = peak_memory_bytes();
    engine.requested_map = "0.worldmap";
    pass();
    const pf_handle theme = engine.global_sound;
    ASSERT_TRUE(sound_exists(theme));
    EXPECT_TRUE(sound_channel_playing(engine.global_sound_channel));
    // Pulling 20 seconds from the mixer must deliver all of them.
    EXPECT_EQ(sound_test_stream_pull(20 * second), 20 * second);
    pf_stream_info info = sound_test_stream_info();
    EXPECT_TRUE(info.playing);
    // 7 x 60 x 8000 = 3,360,000 source frames; the seek below depends on this count, hence ASSERT.
    ASSERT_EQ(info.frames, 7 * 60 * 8000);
    // Seeking to one second before the end and pulling three seconds runs past the end, so the
    // track loops once and the decoder is back near its beginning, under 10 seconds (80,000
    // frames) in.
    ASSERT_TRUE(sound_test_stream_seek(info.frames - 8000));
    EXPECT_EQ(sound_test_stream_pull(3 * second), 3 * second);
    info = sound_test_stream_info();
    EXPECT_EQ(info.loops, 1);
    // The decoder reads ahead of what the mixer took, by at most a few seconds.
    EXPECT_LT(info.frame, 10 * 8000) << "it went on from its beginning";
    EXPECT_LT(peak_memory_bytes() - before, 8L << 20) << "74 MB of samples held whole?";

    // The first M stops both the channel and the stream; the second plays again with the loop
    // count back at 0 and the position near the start.
    tap(key_m);
    EXPECT_FALSE(sound_channel_playing(engine.global_sound_channel));
    EXPECT_FALSE(sound_test_stream_info().playing);
    tap(key_m);
    EXPECT_TRUE(sound_channel_playing(engine.global_sound_channel));
    info = sound_test_stream_info();
    EXPECT_EQ(info.loops, 0);
    EXPECT_LT(info.frame, 10 * 8000) << "M starts it from its beginning";

    const std::int64_t theme_channel = engine.global_sound_channel;
    sound_test_clear();
    engine.requested_map = "1.worldmap";
    pass();
    EXPECT_FALSE(sound_channel_playing(theme_channel));
    EXPECT_TRUE(sound_channel_playing(engine.global_sound_channel));
    // The old track stops (its channel, then with its free) and is freed
    // before the new one starts.
    std::vector<std::string> order;
    // Only stream calls count: both stops and the free of the old track must come before the new
    // track's play.
    for (const pf_sound_call& c : sound_test_calls())
        if (c.stream) order.push_back(c.op + (c.sound == theme ? " theme" : " other"));
    EXPECT_EQ(order, (std::vector<std::string>{"stop theme", "stop theme", "free theme", "play other"}));
}

}  // namespace
