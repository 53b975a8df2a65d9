// Sounds on the dummy audio device: own channel and new channels, loops,
// volume, stopping and freeing, the recorder, and no device at all; and
// streamed sounds, decoded on the test's thread through the testing hooks.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_mixer.h>
#include <ogg/ogg.h>
#include <vorbis/vorbisfile.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <unistd.h>

#include "test_support/fifo_guard.h"
#include "test_support/peak_memory.h"
#include "platform/sound.h"
#include "platform/testing.h"
#include "test_support/sound_fixture.h"

namespace {

namespace fs = std::filesystem;

// 221 KB of Ogg Vorbis that decode to 80 minutes of 44.1 kHz stereo silence.
const std::string eighty_minutes = std::string(PF_TEST_FIXTURES) + "silence-80-minutes.ogg";
// A damaged file the fuzzer made: it decodes whole from the start, but not
// after vorbisfile seeks back to its beginning.
const std::string seek_breaks_decoder = std::string(PF_TEST_FIXTURES) + "seek-breaks-decoder.ogg";

// What a sound may hold in the mixer's format.
constexpr long sound_bound_bytes = 64L << 20;

// Copies an Ogg file page by page, each page first given to `edit`, which
// may change it (and says so); the checksums are set anew. True when some
// page was changed.
template <typename Edit>
bool copy_ogg_pages(const std::string& from, const std::string& to, Edit edit) {
    std::ifstream in(from, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ogg_sync_state sync;
    ogg_sync_init(&sync);
    // The whole file goes into a single sync buffer, so pageout can return every page without
    // being fed more data.
    char* buffer = ogg_sync_buffer(&sync, static_cast<long>(bytes.size()));
    std::copy(bytes.begin(), bytes.end(), buffer);
    ogg_sync_wrote(&sync, static_cast<long>(bytes.size()));
    std::string out;
    ogg_page page;
    bool changed = false;
    // The loop stops at the first result other than 1. With the whole file buffered that is
    // normally its end, and any bytes after a stretch that does not sync as a page are not copied.
    while (ogg_sync_pageout(&sync, &page) == 1) {
        if (edit(page)) {
            // The CRC is recomputed after the edit, because a page with a wrong checksum would be
            // skipped when read back.
            ogg_page_checksum_set(&page);
            changed = true;
        }
        // The page's header and body point into the sync buffer, so they must be appended before
        // ogg_sync_clear releases it.
        out.append(reinterpret_cast<const char*>(page.header), page.header_len);
        out.append(reinterpret_cast<const char*>(page.body), page.body_len);
    }
    ogg_sync_clear(&sync);
    // The temporary stream writes and closes the file at the end of this statement.
    std::ofstream(to, std::ios::binary) << out;
    return changed;
}

// A file that announces a short sound and holds a long one: the granule
// position of its last page changed.
bool copy_ogg_announcing(const std::string& from, const std::string& to, ogg_int64_t granule) {
    return copy_ogg_pages(from, to, [granule](ogg_page& page) {
        // Only the end-of-stream page changes. Its header bytes 6 to 13 hold the 64-bit granule
        // position, little-endian, which for Vorbis counts PCM frames. So 44100 announces one
        // second of 44.1 kHz audio.
        if (!ogg_page_eos(&page)) return false;
        for (int i = 0; i < 8; ++i) page.header[6 + i] = static_cast<unsigned char>(granule >> (8 * i));
        return true;
    });
}

// Every audio page's body overwritten by bytes no decoder takes for audio:
// the headers are sound, the file announces its length, and not one frame
// decodes.
bool copy_ogg_without_audio(const std::string& from, const std::string& to) {
    return copy_ogg_pages(from, to, [](ogg_page& page) {
        // Header pages carry granule position 0 and pages with no finished packet carry -1, and
        // both are left as they are. Every page with a positive position is filled, so the headers
        // still parse and the last page still states the length.
        if (ogg_page_granulepos(&page) <= 0) return false;
        std::fill(page.body, page.body + page.body_len, 0xff);
        return true;
    });
}

// The first `keep` bytes of a file.
void copy_head(const std::string& from, const std::string& to, std::size_t keep) {
    std::ifstream in(from, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // If `keep` is larger than the file, substr copies the whole file.
    std::ofstream(to, std::ios::binary) << bytes.substr(0, keep);
}

// Frames of the file as libvorbisfile decodes them, -1 when it cannot.
std::int64_t file_frames(const std::string& path, long* rate = nullptr) {
    OggVorbis_File vf;
    // ov_fopen returns 0 on success. The -1 passed to ov_pcm_total and ov_info asks about the
    // whole bitstream rather than one link.
    if (ov_fopen(path.c_str(), &vf) != 0) return -1;
    std::int64_t frames = ov_pcm_total(&vf, -1);
    if (rate) *rate = ov_info(&vf, -1)->rate;
    ov_clear(&vf);
    return frames;
}

// Each test gets a folder named after the process id, holding two generated tones and a text file.
// The recorder is switched off and cleared before the dummy device is attached, so every test
// starts playing on a real mixer with an empty record.
class SoundTest : public ::testing::Test {
protected:
    fs::path dir;
    std::string tone;        // 1 s, stereo, 44100 Hz
    std::string blip;        // 50 ms, mono, 22050 Hz
    std::string not_ogg;

    void SetUp() override {
        dir = fs::temp_directory_path() / ("pf_sound_test_" + std::to_string(::getpid()));
        fs::create_directories(dir);
        tone = (dir / "tone.ogg").string();
        blip = (dir / "blip.ogg").string();
        not_ogg = (dir / "text.ogg").string();
        ASSERT_TRUE(write_test_ogg(tone, 1.0, 2, 44100));
        ASSERT_TRUE(write_test_ogg(blip, 0.05, 1, 22050));
        // Plain text under an .ogg name shows that loading judges a file by its content, not its
        // name.
        std::ofstream(not_ogg) << "no sound in here\n";
        sound_test_record(false);
        sound_test_clear();
        // A failed ASSERT in SetUp skips the test body, so no test runs without the device.
        ASSERT_NE(audio_attach(), 0) << "the dummy audio device must open";
    }
    void TearDown() override {
        sound_test_record(false);
        sound_test_clear();
        audio_detach();
        // The error_code overload keeps TearDown from throwing if the folder cannot be removed.
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
};

TEST_F(SoundTest, LoadsOnlyOggVorbis) {
    const struct {
        const char* what;
        std::string path;
        bool loads;
    } rows[] = {
        {"stereo 44100", tone, true},
        {"mono 22050", blip, true},
        {"missing", (dir / "missing.ogg").string(), false},
        {"text named .ogg", not_ogg, false},
        {"empty path", "", false},
        {"a folder", dir.string(), false},
    };
    for (const auto& r : rows) {
        pf_handle s = sound_load(pf_auto, r.path);
        EXPECT_EQ(s != 0, r.loads) << r.what;
        EXPECT_EQ(sound_exists(s), r.loads) << r.what;
        // Freeing the 0 returned by a failed load does nothing, as UnknownNumbersDoNothing shows.
        sound_free(s);
    }
}

// Opening a FIFO for reading can wait for a writer, and ends_without_blocking checks that the load
// returned. `s` starts at 1, so the expected 0 proves the load ran and refused the FIFO. The
// second row runs the same load under the recorder with no device.
TEST_F(SoundTest, AFifoIsNoSoundAndNeverBlocks) {
    const std::string fifo = (dir / "fifo.ogg").string();
    ASSERT_TRUE(make_fifo(fifo));
    const struct {
        const char* what;
        bool device;
    } rows[] = {{"with a device", true}, {"recorder without a device", false}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        // Detaching in the second row leaves the recorder as the only path a load can take.
        if (!r.device) audio_detach();
        sound_test_record(!r.device);
        pf_handle s = 1;
        EXPECT_TRUE(ends_without_blocking({fifo}, [&] { s = sound_load(pf_auto, fifo); }))
            << "the load waited for a writer";
        EXPECT_EQ(s, 0);
        EXPECT_NE(sound_load(pf_auto, tone), 0) << "a regular file still loads after it";
    }
}

TEST_F(SoundTest, ConvertedSoundsKeepTheirLength) {
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    ASSERT_NE(Mix_QuerySpec(&frequency, &format, &channels), 0);
    // A frame is one sample for each channel. For example, 16-bit stereo gives 2 * 16 / 8 = 4
    // bytes.
    const int frame_bytes = channels * SDL_AUDIO_BITSIZE(format) / 8;
    const std::string mono_second = (dir / "mono.ogg").string();
    ASSERT_TRUE(write_test_ogg(mono_second, 1.0, 1, 22050));
    const struct {
        const char* what;
        std::string path;
        double seconds;
    } rows[] = {{"stereo 44100", tone, 1.0}, {"mono 22050", blip, 0.05}, {"mono 22050, one second", mono_second, 1.0}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        pf_handle s = sound_load(pf_auto, r.path);
        // The loop flag keeps the chunk on its channel while its length is read through the test's
        // channel lookup.
        std::int64_t play = sound_play(s, sound_flag_loop, 100);
        Mix_Chunk* chunk = Mix_GetChunk(sound_test_mixer_channel(play));
        ASSERT_NE(chunk, nullptr);
        EXPECT_EQ(chunk->alen % frame_bytes, 0u);
        // Within the rounding of the encoder and the resampler: no piece is lost at the end.
        EXPECT_NEAR(double(chunk->alen) / frame_bytes, r.seconds * frequency, 2.0);
        sound_free(s);
    }
}

// SDL rounds every converted piece's length down; converted in one piece,
// a sound at any rate has the length its rate gives, within one frame.
TEST_F(SoundTest, ResampledSoundsHaveTheirExactLength) {
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    ASSERT_NE(Mix_QuerySpec(&frequency, &format, &channels), 0);
    // As above, frame_bytes is the size of one output frame, so the chunk length can be counted in
    // frames.
    const int frame_bytes = channels * SDL_AUDIO_BITSIZE(format) / 8;
    const struct {
        const char* what;
        double seconds;
        int channels;
        long rate;
    } rows[] = {
        {"stereo 48000", 1.0, 2, 48000},   {"mono 48000, 3 s", 3.0, 1, 48000}, {"stereo 32000", 2.0, 2, 32000},
        {"mono 22050", 1.0, 1, 22050},     {"stereo 44100", 1.0, 2, 44100},    {"mono 11025", 0.5, 1, 11025},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        // Every row reuses and overwrites the same file.
        const std::string path = (dir / "rate.ogg").string();
        ASSERT_TRUE(write_test_ogg(path, r.seconds, r.channels, r.rate));
        // The expected length is built from the frames libvorbisfile decodes, not from the
        // requested seconds, so encoder rounding does not count against the loader.
        const std::int64_t source = file_frames(path);
        ASSERT_GT(source, 0);
        pf_handle s = sound_load(pf_auto, path);
        Mix_Chunk* chunk = Mix_GetChunk(sound_test_mixer_channel(sound_play(s, sound_flag_loop, 100)));
        ASSERT_NE(chunk, nullptr);
        EXPECT_EQ(chunk->alen % frame_bytes, 0u);
        // For example, if the mixer runs at 44100 Hz, a one-second file at 48000 Hz (48000 source
        // frames) must become 48000 * 44100 / 48000 = 44100 frames, within one.
        const double expected = double(source) * frequency / double(r.rate);
        EXPECT_NEAR(double(chunk->alen) / frame_bytes, expected, 1.0);
        sound_free(s);
    }
}

// A sound holds at most 64 MiB in the mixer's format (6 min 20 s of 44.1
// kHz 16-bit stereo); a longer one is a sound that does not load, and
// memory stays within that bound whatever the file announces.
TEST_F(SoundTest, ASoundLongerThanASoundMayHoldDoesNotLoad) {
    const std::string lying = (dir / "announces-one-second.ogg").string();
    // This copy announces 44100 frames, one second, while holding 80 minutes. The loader must stop
    // at its bound rather than trust the announced length.
    ASSERT_TRUE(copy_ogg_announcing(eighty_minutes, lying, 44100));
    const struct {
        const char* what;
        std::string path;
        bool device;
    } rows[] = {
        {"80 minutes announced", eighty_minutes, true},
        {"one second announced, 80 minutes held", lying, true},
        {"80 minutes announced, recorder without a device", eighty_minutes, false},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        if (!r.device) audio_detach();
        sound_test_record(!r.device);
        // The peak is reset just before the load, so the growth measured below comes from that
        // load alone and must stay under twice the 64 MiB bound.
        peak_memory_reset();
        const long before = peak_memory_bytes();
        EXPECT_EQ(sound_load(pf_auto, r.path), 0);
        EXPECT_LT(peak_memory_bytes() - before, 2 * sound_bound_bytes);
    }
}

// Any number from 0 up may be given to name a sound. pf_auto hands out a fresh number each time,
// even after the earlier one is freed.
TEST_F(SoundTest, FixedNumbersNameTheSound) {
    EXPECT_NE(sound_load(7, tone), 0);
    EXPECT_TRUE(sound_exists(7));
    EXPECT_NE(sound_load(0, blip), 0) << "fixed number 0 is a number like any other";
    EXPECT_TRUE(sound_exists(0));
    pf_handle a = sound_load(pf_auto, tone);
    pf_handle b = sound_load(pf_auto, tone);
    EXPECT_NE(a, b);
    sound_free(a);
    EXPECT_FALSE(sound_exists(a));
    EXPECT_NE(sound_load(pf_auto, tone), a) << "automatic numbers are never reused";
}

TEST_F(SoundTest, PlainPlaysShareTheOwnChannelNewChannelPlaysOverlap) {
    pf_handle a = sound_load(pf_auto, tone);
    pf_handle b = sound_load(pf_auto, tone);
    // A play with no flags goes to the sound's own channel, so the second play of `a` replaces the
    // first, and a1 no longer maps to any mixer channel.
    std::int64_t a1 = sound_play(a);
    std::int64_t a2 = sound_play(a);
    std::int64_t b1 = sound_play(b);
    // Plays with the new-channel flag each take a mixer channel of their own, apart from every
    // sound's own channel.
    std::int64_t n1 = sound_play(a, sound_flag_new_channel, 100);
    std::int64_t n2 = sound_play(a, sound_flag_new_channel, 100);
    for (std::int64_t id : {a1, a2, b1, n1, n2}) EXPECT_NE(id, 0);

    int own_a = sound_test_mixer_channel(a2);
    EXPECT_EQ(sound_test_mixer_channel(a1), -1) << "the replay took the own channel";
    EXPECT_NE(own_a, -1);
    EXPECT_NE(sound_test_mixer_channel(b1), own_a);
    EXPECT_NE(sound_test_mixer_channel(n1), own_a);
    EXPECT_NE(sound_test_mixer_channel(n2), own_a);
    EXPECT_NE(sound_test_mixer_channel(n1), sound_test_mixer_channel(n2));
    for (std::int64_t id : {a2, b1, n1, n2}) EXPECT_TRUE(sound_channel_playing(id));

    // A stop without a play id reaches only the sound's own channel. Passing a play id stops that
    // one play and leaves the sound's other plays going.
    sound_stop(a);  // the own channel only
    EXPECT_FALSE(sound_channel_playing(a2));
    EXPECT_TRUE(sound_channel_playing(n1));
    EXPECT_TRUE(sound_channel_playing(b1));
    sound_stop(a, n1);
    EXPECT_FALSE(sound_channel_playing(n1));
    EXPECT_TRUE(sound_channel_playing(n2));
}

TEST_F(SoundTest, OwnChannelOfFixedNumberZeroStaysItsOwn) {
    ASSERT_NE(sound_load(0, tone), 0);
    pf_handle other = sound_load(pf_auto, tone);
    // Fixed number 0 has an own channel like any other number, and stopping it leaves that channel
    // reserved rather than free for new-channel plays.
    std::int64_t own = sound_play(0, sound_flag_loop, 100);
    int ch = sound_test_mixer_channel(own);
    sound_stop(0);
    std::int64_t extra = sound_play(other, sound_flag_new_channel, 100);
    EXPECT_NE(sound_test_mixer_channel(extra), ch) << "an idle own channel is not lent out";
}

TEST_F(SoundTest, MixerGrowsForOverlappingPlaysUpToACeiling) {
    pf_handle a = sound_load(pf_auto, tone);
    pf_handle b = sound_load(pf_auto, tone);
    std::vector<std::int64_t> plays;
    // Forty overlapping plays all get channels, so the mixer must have grown to at least 40.
    for (int i = 0; i < 40; ++i) plays.push_back(sound_play(a, sound_flag_new_channel, 50));
    for (std::int64_t id : plays) EXPECT_TRUE(sound_channel_playing(id));
    EXPECT_GE(Mix_AllocateChannels(-1), 40);

    int refused = 0;
    // Looping plays never finish, so they pile up. At some point plays are refused (returning 0),
    // and the mixer stays under 1000 channels.
    for (int i = 0; i < 1000; ++i) refused += sound_play(a, sound_flag_new_channel | sound_flag_loop, 50) == 0;
    EXPECT_GT(refused, 0) << "a storm of overlapping plays must not grow the mixer without end";
    EXPECT_LT(Mix_AllocateChannels(-1), 1000);
    EXPECT_NE(sound_play(b), 0) << "a sound's own channel is still there to be had";
}

TEST_F(SoundTest, VolumeIsClampedAndLinear) {
    pf_handle a = sound_load(pf_auto, tone);
    const struct {
        int flags;
        int volume;
        int mixer;
    } rows[] = {
        {0, -1, MIX_MAX_VOLUME}, {0, 0, 0},     {0, 50, 64},        {0, 100, MIX_MAX_VOLUME},
        {2, 150, MIX_MAX_VOLUME}, {2, -20, 0},   {3, 25, 32},        {2, 1, 1},
    };
    for (const auto& r : rows) {
        std::int64_t id = sound_play(a, r.flags, r.volume);
        int ch = sound_test_mixer_channel(id);
        ASSERT_GE(ch, 0);
        EXPECT_EQ(Mix_Volume(ch, -1), r.mixer) << "volume " << r.volume;
    }
}

TEST_F(SoundTest, LoopsOutliveOncePlaysAndFreeStopsThem) {
    pf_handle s = sound_load(pf_auto, blip);
    // The once-play lasts 50 ms, while the two looping plays, on a new channel and on the own
    // channel, go on until stopped.
    std::int64_t once = sound_play(s, sound_flag_new_channel, 100);
    std::int64_t looped = sound_play(s, sound_flag_loop | sound_flag_new_channel, 100);
    std::int64_t own = sound_play(s, sound_flag_loop, 100);
    // The dummy device plays in real time: wait (bounded) for the 50 ms play.
    auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // The loop polls every 5 ms and gives up after 5 s, so a play that never ends fails the ASSERT
    // below instead of hanging.
    while (sound_channel_playing(once) && std::chrono::steady_clock::now() < give_up) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_FALSE(sound_channel_playing(once));
    EXPECT_TRUE(sound_channel_playing(looped));
    EXPECT_TRUE(sound_channel_playing(own));
    sound_stop(s);  // own channel only
    EXPECT_TRUE(sound_channel_playing(looped)) << "a plain stop does not reach a channel of its own";
    // Freeing a sound stops every channel it plays on, including new-channel plays that sound_stop
    // without an id does not reach.
    sound_free(s);
    EXPECT_FALSE(sound_channel_playing(looped));
    EXPECT_FALSE(sound_exists(s));
}

// A play id is not a mixer channel number. After `b` takes over the mixer channel `a` released,
// stopping `a` with its old id must leave `b`'s play alone.
TEST_F(SoundTest, StaleChannelIdsStopNothing) {
    pf_handle a = sound_load(pf_auto, tone);
    pf_handle b = sound_load(pf_auto, tone);
    std::int64_t old_play = sound_play(a, sound_flag_new_channel, 100);
    int ch = sound_test_mixer_channel(old_play);
    sound_stop(a, old_play);
    std::int64_t new_play = sound_play(b, sound_flag_new_channel, 100);
    ASSERT_EQ(sound_test_mixer_channel(new_play), ch) << "the freed channel is taken again";
    sound_stop(a, old_play);
    EXPECT_TRUE(sound_channel_playing(new_play));
}

TEST_F(SoundTest, FreeAllStopsEverything) {
    pf_handle a = sound_load(pf_auto, tone);
    pf_handle b = sound_load(pf_auto, tone);
    std::int64_t pa = sound_play(a, sound_flag_loop, 100);
    std::int64_t pb = sound_play(b, sound_flag_loop | sound_flag_new_channel, 100);
    sound_free_all();
    EXPECT_FALSE(sound_exists(a));
    EXPECT_FALSE(sound_exists(b));
    EXPECT_FALSE(sound_channel_playing(pa));
    EXPECT_FALSE(sound_channel_playing(pb));
}

TEST_F(SoundTest, UnknownNumbersDoNothing) {
    pf_handle a = sound_load(pf_auto, tone);
    std::int64_t play = sound_play(a, sound_flag_loop, 100);
    // Unloaded numbers, including 0 and negative ones, make every call a no-op that returns 0 or
    // false, and the play already running is untouched.
    for (pf_handle n : {pf_handle(0), pf_handle(12345), pf_handle(-5)}) {
        EXPECT_FALSE(sound_exists(n));
        EXPECT_EQ(sound_play(n), 0);
        EXPECT_EQ(sound_play(n, 3, 100), 0);
        sound_stop(n);
        sound_stop(n, play);
        sound_free(n);
    }
    EXPECT_TRUE(sound_channel_playing(play));
    EXPECT_FALSE(sound_channel_playing(0));
    EXPECT_FALSE(sound_channel_playing(987654));
    // A negative number other than pf_auto is refused as a load number.
    EXPECT_EQ(sound_load(-7, tone), 0) << "neither pf_auto nor a fixed number";
}

TEST_F(SoundTest, WithoutADeviceEverythingIsQuiet) {
    // With no device and the recorder off, loads fail, and plays, stops and frees do nothing.
    audio_detach();
    EXPECT_EQ(sound_load(pf_auto, tone), 0);
    EXPECT_EQ(sound_play(1), 0);
    sound_stop(1);
    sound_free_all();
    EXPECT_FALSE(sound_channel_playing(1));
}

TEST_F(SoundTest, RecorderWithoutADeviceGivesStandIns) {
    audio_detach();
    // The recorder gives loads a number without a device, but it still refuses files that are not
    // Ogg Vorbis. Each play, stop and free is logged with its arguments, and loads are not logged.
    sound_test_record(true);
    pf_handle s = sound_load(pf_auto, tone);
    ASSERT_NE(s, 0);
    EXPECT_TRUE(sound_exists(s));
    EXPECT_EQ(sound_load(pf_auto, not_ogg), 0) << "a stand-in still needs an Ogg Vorbis file";
    EXPECT_EQ(sound_load(pf_auto, (dir / "missing.ogg").string()), 0);

    std::int64_t p1 = sound_play(s, 3, 40);
    // A play with no flags or volume is recorded with flags 0 and volume -1, as the expected rows
    // show.
    std::int64_t p2 = sound_play(s);
    EXPECT_NE(p1, 0);
    EXPECT_NE(p2, 0);
    EXPECT_NE(p1, p2);
    sound_stop(s, p1);
    // Sound 0 was never loaded here, yet the play is still logged, with channel 0.
    sound_play(0);
    sound_free(s);

    const auto& calls = sound_test_calls();
    const struct {
        const char* op;
        pf_handle sound;
        int flags;
        int volume;
        std::int64_t channel;
    } expected[] = {
        {"play", s, 3, 40, p1}, {"play", s, 0, -1, p2}, {"stop", s, 0, -1, p1},
        {"play", 0, 0, -1, 0},  {"free", s, 0, -1, 0},
    };
    ASSERT_EQ(calls.size(), std::size(expected));
    for (std::size_t i = 0; i < calls.size(); ++i) {
        EXPECT_EQ(calls[i].op, expected[i].op) << i;
        EXPECT_EQ(calls[i].sound, expected[i].sound) << i;
        EXPECT_EQ(calls[i].flags, expected[i].flags) << i;
        EXPECT_EQ(calls[i].volume, expected[i].volume) << i;
        EXPECT_EQ(calls[i].channel, expected[i].channel) << i;
    }
    EXPECT_FALSE(sound_exists(s));

    // With the recorder off and no device, loads go back to failing.
    sound_test_record(false);
    EXPECT_EQ(sound_load(pf_auto, tone), 0) << "not recording: no device, no sound";
}

TEST_F(SoundTest, RecorderWithADeviceStillPlays) {
    // With a device present, recording does not replace playback: the play is heard and is also
    // logged. Only the play and the free are logged, not the load.
    sound_test_record(true);
    pf_handle s = sound_load(pf_auto, tone);
    std::int64_t p = sound_play(s, 1, 100);
    EXPECT_TRUE(sound_channel_playing(p));
    sound_free(s);
    EXPECT_FALSE(sound_channel_playing(p));
    ASSERT_EQ(sound_test_calls().size(), 2u);
    EXPECT_EQ(sound_test_calls()[0].channel, p);
    EXPECT_EQ(sound_test_calls()[1].op, "free");
}

// --- Streamed sounds -----------------------------------------------------------

// Only an Ogg Vorbis regular file with at least one frame streams; the
// length does not matter, and a FIFO is refused without blocking.
TEST_F(SoundTest, StreamsOpenOnlyOggVorbisFiles) {
    const std::string fifo = (dir / "fifo.ogg").string();
    ASSERT_TRUE(make_fifo(fifo));
    const std::string empty_track = (dir / "empty.ogg").string();
    // A zero-second track has valid headers and not a single frame, so it must not stream.
    ASSERT_TRUE(write_test_ogg(empty_track, 0.0, 2, 44100));
    const std::string headers_only = (dir / "headers.ogg").string();
    // The first 200 bytes of the tone, which this row treats as cut inside its headers.
    copy_head(tone, headers_only, 200);
    const struct {
        const char* what;
        std::string path;
        bool loads;
    } rows[] = {
        {"one second", tone, true},
        {"80 minutes", eighty_minutes, true},
        {"no frame at all", empty_track, false},
        {"cut inside its headers", headers_only, false},
        {"text named .ogg", not_ogg, false},
        {"missing", (dir / "missing.ogg").string(), false},
        {"a folder", dir.string(), false},
        {"empty path", "", false},
        {"a FIFO", fifo, false},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        // `s` starts nonzero, so a row expecting 0 passes only if the load actually ran and
        // refused the file.
        pf_handle s = 1;
        EXPECT_TRUE(ends_without_blocking({fifo}, [&] { s = sound_load_stream(pf_auto, r.path); }));
        EXPECT_EQ(s != 0, r.loads);
        EXPECT_EQ(sound_exists(s), r.loads);
        sound_free(s);
    }
}

// 80 minutes of silence (847 MB in the mixer's format) play and loop
// while the process's memory hardly grows.
TEST_F(SoundTest, ALongStreamLoopsInBoundedMemory) {
    // The stream is opened before the memory baseline is taken, so only playing and looping are
    // measured.
    pf_handle s = sound_load_stream(pf_auto, eighty_minutes);
    ASSERT_NE(s, 0);
    peak_memory_reset();
    const long before = peak_memory_bytes();
    std::int64_t play = sound_play(s, sound_flag_loop | sound_flag_new_channel, 60);
    ASSERT_NE(play, 0);
    EXPECT_TRUE(sound_channel_playing(play));
    // Even with the new-channel flag, the stream's play is tracked apart from the mixer's
    // channels.
    EXPECT_EQ(sound_test_mixer_channel(play), -1) << "a stream takes no channel of the mixer";
    // One second of mixer output at 44100 Hz, 16-bit stereo: 44100 * 4 = 176400 bytes.
    const std::int64_t second = 44100 * 4;
    // The pull decodes on the test's thread and returns the number of bytes it gave. A full count
    // shows that the stream did not run dry.
    EXPECT_EQ(sound_test_stream_pull(10 * second), 10 * second);
    const pf_stream_info start = sound_test_stream_info();
    EXPECT_TRUE(start.playing);
    EXPECT_GE(start.frame, 10 * 44100);
    // 80 minutes at 44100 Hz is 80 * 60 * 44100 = 211,680,000 frames.
    ASSERT_EQ(start.frames, 80LL * 60 * 44100);
    // Seeking to one second before the end means a 3-second pull crosses the end once. The
    // position then lands at about two seconds, under the four checked below.
    ASSERT_TRUE(sound_test_stream_seek(start.frames - 44100));
    EXPECT_EQ(sound_test_stream_pull(3 * second), 3 * second) << "the loop gives samples on";
    const pf_stream_info looped = sound_test_stream_info();
    EXPECT_EQ(looped.loops, 1);
    EXPECT_LT(looped.frame, 4 * 44100);
    EXPECT_TRUE(sound_channel_playing(play));
    // The whole file would be 847 MB in the mixer's format, yet the peak may grow by less than 8
    // MiB.
    EXPECT_LT(peak_memory_bytes() - before, 8L << 20);
    sound_stop(s, play);
    EXPECT_FALSE(sound_channel_playing(play));
    EXPECT_FALSE(sound_test_stream_info().playing);
}

// The mixer's samples (16-bit, as audio_attach asks for) that a pull gave.
std::vector<std::int16_t> pull_samples(std::int64_t bytes) {
    std::vector<std::uint8_t> raw;
    sound_test_stream_pull(bytes, &raw);
    std::vector<std::int16_t> samples(raw.size() / 2);
    std::memcpy(samples.data(), raw.data(), samples.size() * 2);
    return samples;
}

// Each sample is widened to int before std::abs, so -32768 gives 32768 without overflow.
int loudest(const std::vector<std::int16_t>& samples) {
    int most = 0;
    for (std::int16_t v : samples) most = std::max(most, std::abs(int(v)));
    return most;
}

// Without a test pulling it, the device's own thread plays the stream.
TEST_F(SoundTest, TheDeviceThreadPlaysTheStream) {
    pf_handle s = sound_load_stream(pf_auto, eighty_minutes);
    std::int64_t play = sound_play(s, sound_flag_loop, 100);
    auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // No test pulls here, so a position above 0 can only come from the device's thread. The wait
    // gives up after 5 s.
    while (sound_test_stream_info().frame == 0 && std::chrono::steady_clock::now() < give_up)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_GT(sound_test_stream_info().frame, 0);
    EXPECT_TRUE(sound_channel_playing(play));
}

// A play without the loop flag ends with the file; a looping one goes
// back to the beginning with no gap: a tone never falls silent for longer
// than a zero crossing, across five loops of one second.
TEST_F(SoundTest, AStreamEndsOrLoopsWithoutAGap) {
    const std::int64_t second = 44100 * 4;
    pf_handle s = sound_load_stream(pf_auto, tone);
    std::int64_t once = sound_play(s, 0, 100);
    // Five seconds are asked for, but a play without the loop flag stops at the file's one second,
    // so fewer than two seconds of bytes come back.
    EXPECT_LT(sound_test_stream_pull(5 * second), 2 * second) << "one pass of one second";
    EXPECT_FALSE(sound_channel_playing(once));

    std::int64_t looped = sound_play(s, sound_flag_loop, 100);
    const std::vector<std::int16_t> samples = pull_samples(5 * second);
    ASSERT_EQ(std::int64_t(samples.size()) * 2, 5 * second);
    // Five seconds pulled from a one-second file needs at least four returns to the start.
    EXPECT_GE(sound_test_stream_info().loops, 4);
    std::size_t quiet = 0, longest_quiet = 0;
    for (std::int16_t v : samples) {
        // `quiet` counts consecutive samples under 200 in size. Samples interleave left and right,
        // so a run of 16 is eight frames. A tone's zero crossing stays shorter than that, but a
        // gap at the loop point would not.
        quiet = std::abs(int(v)) < 200 ? quiet + 1 : 0;
        longest_quiet = std::max(longest_quiet, quiet);
    }
    EXPECT_LT(longest_quiet, 16u) << "a gap of silence in the loop";
    EXPECT_TRUE(sound_channel_playing(looped));
    sound_free(s);
    EXPECT_FALSE(sound_channel_playing(looped));
    EXPECT_FALSE(sound_test_stream_info().playing);
}

// The volume scales the stream's samples as it does a channel's.
TEST_F(SoundTest, AStreamPlaysAtItsVolume) {
    pf_handle s = sound_load_stream(pf_auto, tone);
    // The comma operator starts the play before the pull. The pull of 44100 bytes is a quarter of
    // a second.
    const std::vector<std::int16_t> full = (sound_play(s, sound_flag_loop, 100), pull_samples(44100));
    const int top = loudest(full);
    ASSERT_GT(top, 8000) << "a tone at half scale";
    const struct {
        int volume;
        double share;
    } rows[] = {{-1, 1.0}, {50, 0.5}, {25, 0.25}, {0, 0.0}, {150, 1.0}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.volume);
        sound_play(s, sound_flag_loop, r.volume);
        EXPECT_NEAR(loudest(pull_samples(44100)), top * r.share, top * 0.03 + 1);
    }
}

// One music stream: a streamed sound's play stops the one that played, and
// a kept id of the earlier play stops nothing.
TEST_F(SoundTest, AStreamPlayTakesOverTheMusicStream) {
    pf_handle a = sound_load_stream(pf_auto, tone);
    pf_handle b = sound_load_stream(pf_auto, eighty_minutes);
    pf_handle effect = sound_load(pf_auto, blip);
    std::int64_t pa = sound_play(a, sound_flag_loop, 100);
    std::int64_t pe = sound_play(effect, sound_flag_loop, 100);
    // Only one stream plays at a time: playing `b` stops `a`'s play, while the effect on its mixer
    // channel keeps going.
    std::int64_t pb = sound_play(b, sound_flag_loop, 100);
    EXPECT_FALSE(sound_channel_playing(pa));
    EXPECT_TRUE(sound_channel_playing(pb));
    EXPECT_TRUE(sound_channel_playing(pe)) << "channels play on beside the stream";
    // Neither `a`'s old play id nor a plain stop of `a` reaches the stream, because it now belongs
    // to `b`.
    sound_stop(a, pa);
    sound_stop(a);
    EXPECT_TRUE(sound_channel_playing(pb));
    sound_stop(b);
    EXPECT_FALSE(sound_channel_playing(pb)) << "channel 0 stops the stream's play";
    // A new play gets a new id and starts from the file's first frame.
    std::int64_t again = sound_play(b, sound_flag_loop, 100);
    EXPECT_NE(again, pb);
    EXPECT_LT(sound_test_stream_info().frame, 44100) << "a play starts from the beginning";
    sound_free_all();
    EXPECT_FALSE(sound_channel_playing(again));
}

// A file cut short plays what it has and loops over it; a file whose audio
// is all damaged gives nothing and its looping play ends instead of
// spinning on the mixer's thread. Either way the program goes on.
TEST_F(SoundTest, ADamagedStreamEndsOrLoopsOverWhatItHas) {
    const std::string longer = (dir / "four-seconds.ogg").string();
    ASSERT_TRUE(write_test_ogg(longer, 4.0, 2, 44100));
    const std::string cut = (dir / "cut.ogg").string();
    // The cut copy keeps the first three quarters of the bytes, so its last pages are missing.
    copy_head(longer, cut, fs::file_size(longer) * 3 / 4);
    const std::string damaged = (dir / "damaged.ogg").string();
    ASSERT_TRUE(copy_ogg_without_audio(longer, damaged));
    const std::int64_t second = 44100 * 4;
    const struct {
        const char* what;
        std::string path;
        bool plays_on;
    } rows[] = {{"cut a quarter short", cut, true},
                {"no audio decodes", damaged, false},
                // Sought back to its start, vorbisfile leaves this file's
                // decoder in a state whose next read overruns.
                {"damaged where a seek back breaks the decoder", seek_breaks_decoder, true}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        pf_handle s = sound_load_stream(pf_auto, r.path);
        ASSERT_NE(s, 0) << "its headers are sound";
        std::int64_t play = sound_play(s, sound_flag_loop, 100);
        // A full 3-second pull of bytes happens only when the looping play can keep giving
        // samples. The file with no decodable audio must give fewer and end its play.
        EXPECT_EQ(sound_test_stream_pull(3 * second) == 3 * second, r.plays_on);
        EXPECT_EQ(sound_channel_playing(play), r.plays_on);
        sound_free(s);
    }
}

TEST_F(SoundTest, RecorderWithoutADeviceGivesStreamStandIns) {
    audio_detach();
    sound_test_record(true);
    // The recorder opens a long stream without a device but still refuses text. Each logged call
    // says whether it was made on a stream: the whole-file sound's play is logged with that set to
    // false.
    pf_handle s = sound_load_stream(pf_auto, eighty_minutes);
    ASSERT_NE(s, 0);
    EXPECT_EQ(sound_load_stream(pf_auto, not_ogg), 0);
    pf_handle whole = sound_load(pf_auto, tone);
    std::int64_t p = sound_play(s, 3, 40);
    EXPECT_NE(p, 0);
    sound_play(whole);
    sound_stop(s, p);
    sound_free(s);
    const auto& calls = sound_test_calls();
    const struct {
        const char* op;
        bool stream;
    } expected[] = {{"play", true}, {"play", false}, {"stop", true}, {"free", true}};
    ASSERT_EQ(calls.size(), std::size(expected));
    for (std::size_t i = 0; i < calls.size(); ++i) {
        EXPECT_EQ(calls[i].op, expected[i].op) << i;
        EXPECT_EQ(calls[i].stream, expected[i].stream) << i;
    }
    EXPECT_EQ(calls[0].flags, 3);
    EXPECT_EQ(calls[0].volume, 40);
    sound_test_record(false);
    // With the recorder off and no device, streams fail to load just as whole sounds do.
    EXPECT_EQ(sound_load_stream(pf_auto, tone), 0) << "not recording: no device, no sound";
}

}  // namespace
