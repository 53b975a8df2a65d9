// Runtime start and end, and the codec switches.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "platform/draw.h"
#include "platform/files.h"
#include "platform/runtime.h"
#include "platform/sound.h"
#include "platform/testing.h"
#include "platform/window.h"
#include "test_support/sound_fixture.h"

namespace {

namespace fs = std::filesystem;

// Names match regardless of case and through several aliases ("jpg", "JPEG 2000", "Ogg Vorbis"),
// and a nonzero return means the name is known. Registrations persist, so the reset at the end
// keeps them out of later tests.
TEST(Codecs, RegisterKnowsEveryNameTheProgramsPass) {
    const struct {
        const char* name;
        bool known;
    } rows[] = {
        {"png", true},          {"PNG", true},        {"jpeg", true},        {"JPG", true},
        {"jpeg2000", true},     {"JPEG 2000", true},  {"jp2", true},         {"tiff", true},
        {"TIFF", true},         {"tga", true},        {"bmp", true},         {"ogg", true},
        {"Ogg Vorbis", true},   {"vorbis", true},     {"png_encoder", true}, {"PNG encoder", true},
        {"", false},            {"gif", false},       {"mp3", false},        {"png2", false},
    };
    for (const auto& r : rows) EXPECT_EQ(codec_register(r.name) != 0, r.known) << r.name;
    codec_test_reset();
}

// "bmp" is enabled even when nothing is registered, and one name can enable its aliases:
// registering "JPEG" turns on "jpg". codec_register_all then turns on all eight names checked in
// the loop below.
TEST(Codecs, EachProgramGetsOnlyWhatItRegisters) {
    const struct {
        const char* program;
        std::vector<const char*> registered;
        std::vector<const char*> on;
        std::vector<const char*> off;
    } rows[] = {
        {"engine", {"PNG", "JPEG", "TIFF", "Ogg Vorbis"}, {"png", "jpeg", "jpg", "tiff", "ogg", "bmp"}, {"jpeg2000", "tga", "png_encoder"}},
        {"world editor", {"JPEG 2000", "PNG", "TIFF", "PNG encoder", "Ogg"},
         {"jpeg2000", "jp2", "png", "tiff", "png_encoder", "vorbis", "bmp"}, {"jpeg", "jpg", "tga"}},
        {"definition editor", {"JPEG", "JPEG 2000", "PNG", "TIFF", "TGA"}, {"jpeg", "jpeg2000", "png", "tiff", "tga", "bmp"},
         {"ogg", "png_encoder"}},
        {"nothing registered", {}, {"bmp", "BMP"}, {"png", "jpeg", "gif", ""}},
    };
    for (const auto& r : rows) {
        // Registrations add up, so each program's row starts from a reset.
        codec_test_reset();
        for (const char* name : r.registered) codec_register(name);
        for (const char* name : r.on) EXPECT_TRUE(codec_enabled(name)) << r.program << ": " << name;
        for (const char* name : r.off) EXPECT_FALSE(codec_enabled(name)) << r.program << ": " << name;
    }
    codec_test_reset();
    codec_register_all();
    for (const char* name : {"png", "jpeg", "jpeg2000", "tiff", "tga", "bmp", "ogg", "png_encoder"}) {
        EXPECT_TRUE(codec_enabled(name)) << name;
    }
    codec_test_reset();
}

// `throw_at_end` is installed as the end hook so that runtime_end hands control back to the test
// by throwing, rather than ending the process the way the next test shows it does without a hook.
struct end_reached {};
[[noreturn]] void throw_at_end() { throw end_reached(); }

// One resource of each kind is opened: a file, a playing sound, a directory scan, a window, a font
// and a measured text width. The test then ends the runtime and checks that each one is gone.
TEST(Runtime, EndReleasesEverythingAndFlushesFiles) {
    runtime_start();
    // The process id in the folder name keeps test processes running at the same time from sharing
    // a directory.
    fs::path dir = fs::temp_directory_path() / ("pf_runtime_test_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    std::string log = (dir / "log.txt").string();

    pf_handle file = file_open_new(pf_auto, log);
    ASSERT_NE(file, 0);
    ASSERT_TRUE(file_write_line(file, "last words"));
    std::string ogg = (dir / "tone.ogg").string();
    ASSERT_TRUE(write_test_ogg(ogg, 0.5, 1, 22050));
    ASSERT_NE(audio_attach(), 0);
    pf_handle sound = sound_load(pf_auto, ogg);
    // A looping play on its own channel is still playing when runtime_end runs, so the check that
    // it stopped means something.
    std::int64_t loop = sound_play(sound, sound_flag_loop | sound_flag_new_channel, 100);
    ASSERT_TRUE(sound_channel_playing(loop));
    pf_handle listing = dir_scan_begin(pf_auto, dir.string());
    ASSERT_TRUE(dir_scan_valid(listing));
    pf_handle window = window_create(pf_auto, 0, 0, 32, 32, "", window_style_popup);
    ASSERT_TRUE(window_exists(window));
    pf_handle font = font_open(pf_auto, "DejaVu Sans", 12);
    ASSERT_NE(font_native_handle(font), 0u);
    // The width is taken before the end so the same text can be measured again afterwards.
    const std::int64_t text_width = draw_text_width("last words");
    ASSERT_GT(text_width, 0);

    runtime_set_end_hook(throw_at_end);
    EXPECT_THROW(runtime_end(), end_reached);
    // The hook is cleared straight away, so any later runtime_end exits normally.
    runtime_set_end_hook(nullptr);

    EXPECT_FALSE(sound_exists(sound));
    EXPECT_FALSE(sound_channel_playing(loop));
    EXPECT_FALSE(file_handle_valid(file));
    EXPECT_FALSE(dir_scan_valid(listing));
    EXPECT_FALSE(window_exists(window));
    EXPECT_EQ(font_native_handle(font), 0u);
    EXPECT_EQ(draw_text_width("last words"), text_width) << "the default font opens again when text is measured";
    std::ifstream in(log, std::ios::binary);
    std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The line reaches the file only once runtime_end has flushed and closed it, and
    // file_write_line ends lines with CR LF.
    EXPECT_EQ(content, "last words\r\n");
    // The test attached the audio device itself, so it detaches it here before removing the
    // folder.
    audio_detach();
    fs::remove_all(dir);
}

TEST(Runtime, EndWithoutHookExitsWithStatus0) {
    // The threadsafe death-test style re-runs the test binary for the child process, so the
    // runtime starts in a fresh process rather than a fork of one that may already have threads
    // running. The empty pattern accepts any output on stderr.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            runtime_start();
            audio_attach();
            runtime_end();
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
