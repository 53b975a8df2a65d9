// The generator run into a temporary folder: it writes without errors,
// its pictures and sounds decode, and the game committed in game/ is what
// it writes today (so nobody edits a generated file by hand, and nobody
// changes the generator without regenerating the game).
#include <gtest/gtest.h>
#include <vorbis/vorbisfile.h>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>
#include "gen.h"
#include "platform/image.h"
#include "platform/runtime.h"

namespace fs = std::filesystem;

namespace {

// Reads the whole file as raw bytes. A file that cannot be opened gives an empty string, so
// comparing against it fails instead of throwing.
std::string read_bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// What decode_ogg learned about a file. ok stays false unless the stream opened and decoded to its
// end, and peak is the largest absolute sample seen on the first channel.
struct decoded_sound {
    bool ok = false;
    long rate = 0;
    int channels = 0;
    long long frames = 0;
    float peak = 0;
};

// Opens the file with vorbisfile and reads it in chunks of at most 4096 frames, adding up frames
// and tracking the peak. A negative return is a decode error: the file is cleared and returned
// with ok false. A return of zero is the end of the stream.
decoded_sound decode_ogg(const std::string& path) {
    decoded_sound out;
    OggVorbis_File vf;
    if (ov_fopen(path.c_str(), &vf) != 0) return out;
    // Passing -1 asks for the info of the current bitstream. Rate and channels are taken from it
    // before any decoding.
    vorbis_info* info = ov_info(&vf, -1);
    out.rate = info->rate;
    out.channels = info->channels;
    for (;;) {
        float** pcm;
        int section;
        long n = ov_read_float(&vf, &pcm, 4096, &section);
        if (n < 0) {
            ov_clear(&vf);
            return out;
        }
        if (n == 0) break;
        out.frames += n;
        // Only channel 0 is scanned for the peak, which covers every sample of the mono sounds the
        // generator writes.
        for (long i = 0; i < n; ++i) out.peak = std::max(out.peak, std::fabs(pcm[0][i]));
    }
    ov_clear(&vf);
    out.ok = true;
    return out;
}

// Pictures may differ by a hair of anti-aliasing between library builds;
// anything more is a change of content.
std::string compare_pictures(const std::string& generated, const std::string& committed) {
    pf_picture a, b;
    if (!picture_decode_file(generated, a)) return "the generated picture does not decode";
    if (!picture_decode_file(committed, b)) return "missing or not a picture";
    if (a.width != b.width || a.height != b.height) return "another size";
    // A pixel counts as differing when its worst channel, alpha included, is more than 8 out of
    // 255 away. The loop relies on the size check above, so both buffers have the same length.
    std::size_t differing = 0;
    for (std::size_t i = 0; i < a.rgba.size(); i += 4) {
        int worst = 0;
        for (int c = 0; c < 4; ++c) worst = std::max(worst, std::abs(int(a.rgba[i + c]) - int(b.rgba[i + c])));
        if (worst > 8) ++differing;
    }
    // At most one pixel in a hundred may differ. For example, a 64 by 64 picture has 4096 pixels,
    // so 40 differing pixels pass and 41 fail, since 41 * 100 > 4096. An empty result means the
    // pictures match.
    if (differing * 100 > std::size_t(a.width) * a.height) return "other pixels";
    return "";
}

// Sounds are compared only by frame count, rate and channels, never by their samples.
std::string compare_sounds(const std::string& generated, const std::string& committed) {
    decoded_sound a = decode_ogg(generated), b = decode_ogg(committed);
    if (!a.ok) return "the generated sound does not decode";
    if (!b.ok) return "missing or not Ogg Vorbis";
    if (a.frames != b.frames || a.rate != b.rate || a.channels != b.channels) return "another length";
    return "";
}

// Runs the generator once for the whole suite into a fresh temporary folder. The static members
// keep its results for every test. gen.written and gen.errors are copied out of the global gen
// right after the run.
class asset_gen_run : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        codec_register_all();
        std::string pattern = fs::temp_directory_path().string() + "/asset_gen_XXXXXX";
        // mkdtemp replaces the XXXXXX of pattern in place, so pattern then holds the real folder
        // name.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        out = pattern + "/";
        // The font argument is left out, so the run uses the default font.
        ok = gen_run(out);
        written = gen.written;
        errors = gen.errors;
    }
    // The error_code overload keeps a failed removal from throwing in teardown.
    static void TearDownTestSuite() {
        std::error_code ec;
        fs::remove_all(out, ec);
    }
    static std::string out;
    static bool ok;
    static std::vector<std::string> written;
    static std::vector<std::string> errors;
};
std::string asset_gen_run::out;
bool asset_gen_run::ok = false;
std::vector<std::string> asset_gen_run::written;
std::vector<std::string> asset_gen_run::errors;

// Puts each item on its own indented line for failure messages. An empty list gives an empty
// string.
std::string joined(const std::vector<std::string>& items) {
    std::string all;
    for (const std::string& s : items) all += "\n  " + s;
    return all;
}

}  // namespace

// The run must both report success and leave no errors. Every written name must be unique and
// exist as a regular file under the temporary folder.
TEST_F(asset_gen_run, WritesEveryFileWithoutErrors) {
    EXPECT_TRUE(ok) << joined(errors);
    EXPECT_TRUE(errors.empty()) << joined(errors);
    std::set<std::string> unique(written.begin(), written.end());
    EXPECT_EQ(unique.size(), written.size()) << "a file was written twice";
    for (const std::string& w : written) EXPECT_TRUE(fs::is_regular_file(out + w)) << w;
}

// Each written file is compared with its twin under GAME_SOURCE_DIR. Pictures are compared with a
// tolerance, sounds only by length, and everything else byte for byte. All stale files are
// collected so that a single failure lists them all.
TEST_F(asset_gen_run, CommittedGameIsWhatTheGeneratorWrites) {
    std::vector<std::string> stale;
    for (const std::string& w : written) {
        std::string generated = out + w, committed = std::string(GAME_SOURCE_DIR) + w;
        std::string ext = fs::path(w).extension().string();
        std::string why;
        if (ext == ".png")
            why = compare_pictures(generated, committed);
        else if (ext == ".ogg")
            why = compare_sounds(generated, committed);
        else if (!fs::is_regular_file(committed))
            why = "missing";
        else if (read_bytes(generated) != read_bytes(committed))
            why = "other content";
        if (!why.empty()) stale.push_back(w + ": " + why);
    }
    EXPECT_TRUE(stale.empty()) << "game/ is out of date; rewrite it with the build target game_assets:"
                               << joined(stale);
}

TEST_F(asset_gen_run, CommittedGameHoldsNoLeftovers) {
    // Files the generator no longer writes would still be found by the
    // engine and the editors.
    std::set<std::string> expected(written.begin(), written.end());
    std::vector<std::string> leftovers;
    // Only these folders are searched. data/ini, which holds the hand-edited ini.ini, is never
    // reported as a leftover.
    for (const char* folder : {"data/gfx", "data/anim", "data/sfx", "data/world", "data/fonts"}) {
        fs::path root = fs::path(GAME_SOURCE_DIR) / folder;
        if (!fs::is_directory(root)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(root)) {
            if (!entry.is_regular_file()) continue;
            // generic_string uses forward slashes, so the relative path has the same form as the
            // names in written.
            std::string rel = fs::relative(entry.path(), GAME_SOURCE_DIR).generic_string();
            if (!expected.count(rel)) leftovers.push_back(rel);
        }
    }
    EXPECT_TRUE(leftovers.empty()) << joined(leftovers);
}

TEST_F(asset_gen_run, PicturesDecodeWithStraightAlpha) {
    int pictures = 0;
    for (const std::string& w : written) {
        if (fs::path(w).extension() != ".png") continue;
        ++pictures;
        pf_picture p;
        ASSERT_TRUE(picture_decode_file(out + w, p)) << w;
        EXPECT_GT(p.width, 0) << w;
        // A picture with nothing opaque would be invisible and collide with nothing.
        bool seen = false;
        // Starting at index 3 and stepping by 4 visits only the alpha bytes. The loop stops at the
        // first one above zero.
        for (std::size_t i = 3; i < p.rgba.size() && !seen; i += 4) seen = p.rgba[i] > 0;
        EXPECT_TRUE(seen) << w << " is empty";
    }
    EXPECT_GT(pictures, 0);
}

TEST_F(asset_gen_run, SoundsDecodeAtTheirLengths) {
    // Loops are whole bars long, so that they join without a jump.
    struct row {
        const char* file;
        double min_seconds, max_seconds;
    };
    const row rows[] = {
        {"title_theme.ogg", 16.0 - 0.001, 16.0 + 0.001},       // 8 bars at 120 beats a minute
        {"garden_theme.ogg", 19.2 - 0.001, 19.2 + 0.001},      // 8 bars at 100
        {"workshop_theme.ogg", 14.5454, 14.5456},              // 8 bars at 132
        {"void_theme.ogg", 13.7142, 13.7144},                  // 4 bars at 70
        {"intro_jingle.ogg", 4.0, 5.0},                        // longer than the splash's four seconds
    };
    int sounds = 0;
    for (const std::string& w : written) {
        if (fs::path(w).extension() != ".ogg") continue;
        ++sounds;
        decoded_sound s = decode_ogg(out + w);
        ASSERT_TRUE(s.ok) << w;
        EXPECT_EQ(s.rate, 22050) << w;
        EXPECT_EQ(s.channels, 1) << w;
        EXPECT_GT(s.peak, 0.1f) << w << " is silent";
        // For example, 352800 frames at 22050 a second are exactly 16 seconds.
        double seconds = double(s.frames) / s.rate;
        std::string file = fs::path(w).filename().string();
        double lo = 0.05, hi = 2.0;  // effects are short
        for (const row& r : rows)
            if (file == r.file) lo = r.min_seconds, hi = r.max_seconds;
        EXPECT_GE(seconds, lo) << w;
        EXPECT_LE(seconds, hi) << w;
    }
    EXPECT_GT(sounds, 0);
}
