// The map's background track, streamed from its file: what starting it
// at a map load costs against plain libvorbisfile opening the same file
// and decoding the mixer's first buffer, warm and as the first thing a
// fresh process does; and the memory a 20-minute track adds while it plays
// through and loops, measured in a process of its own.
#include <benchmark/benchmark.h>
#include <vorbis/vorbisfile.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "bench_util.h"
#include "platform/sound.h"
#include "platform/testing.h"
#include "test_support/peak_memory.h"
#include "test_support/sound_fixture.h"

namespace {

namespace fs = std::filesystem;

constexpr double track_seconds = 20 * 60.0;
constexpr long track_rate = 44100;
// The mixer's first buffer: audio_attach asks for 2048 frames of 16-bit stereo.
constexpr int first_buffer_bytes = 2048 * 4;
constexpr double peak_memory_budget_mb = 8.0;
constexpr double start_budget = 2.0;

std::string g_track;

// The plain side: the file opened by libvorbisfile and the first buffer
// decoded. False when it cannot be.
bool plain_open_and_first_buffer(const std::string& path) {
    OggVorbis_File vf;
    if (ov_fopen(path.c_str(), &vf) != 0) return false;
    char buffer[first_buffer_bytes];
    int have = 0, link = 0;
    while (have < first_buffer_bytes) {
        long got = ov_read(&vf, buffer + have, first_buffer_bytes - have, 0, 2, 1, &link);
        if (got <= 0) break;
        have += static_cast<int>(got);
    }
    benchmark::DoNotOptimize(buffer);
    ov_clear(&vf);
    return have == first_buffer_bytes;
}

// Our side, as a map load starts its track: loaded to stream, then played
// looping at the settings' volume.
pf_handle start_track(const std::string& path) {
    pf_handle track = sound_load_stream(pf_auto, path);
    if (track != 0) sound_play(track, sound_flag_loop | sound_flag_new_channel, 50);
    return track;
}

double time_plain(const std::string& path) {
    return bench_time_ms([&] { plain_open_and_first_buffer(path); });
}

double time_ours(const std::string& path) {
    pf_handle track = 0;
    double ms = bench_time_ms([&] { track = start_track(path); });
    sound_free(track);
    return ms;
}

// Our start and the mixer's first buffer decoded on this thread: what the
// track costs up to its first sound, though the map load does not wait
// for that part (the mixer's thread decodes it).
double time_ours_to_first_buffer(const std::string& path) {
    pf_handle track = 0;
    double ms = bench_time_ms([&] {
        track = start_track(path);
        sound_test_stream_pull(first_buffer_bytes);
    });
    sound_free(track);
    return ms;
}

void BM_PlainOpenAndFirstBuffer(benchmark::State& state) {
    for (auto _ : state) plain_open_and_first_buffer(g_track);
}

void BM_StartTrack(benchmark::State& state) {
    for (auto _ : state) {
        pf_handle track = start_track(g_track);
        state.PauseTiming();
        sound_free(track);
        state.ResumeTiming();
    }
}

BENCHMARK(BM_PlainOpenAndFirstBuffer)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StartTrack)->Unit(benchmark::kMicrosecond);

// In a fresh process: one start of either side, in ms.
int sample_start(const std::string& side, const std::string& path) {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    if (audio_attach() == 0) return 2;
    double ms = side == "plain" ? time_plain(path) : time_ours(path);
    bench_print_sample({ms});
    audio_detach();
    return 0;
}

// In a fresh process: the peak memory (MB) that playing the whole track
// and a few seconds of its loop adds, decoded on this thread as fast as
// it goes while the device's thread mixes too.
int sample_memory(const std::string& path) {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    if (audio_attach() == 0) return 2;
    pf_handle track = sound_load_stream(pf_auto, path);
    if (track == 0) return 2;
    peak_memory_reset();
    const long before = peak_memory_bytes();
    sound_play(track, sound_flag_loop | sound_flag_new_channel, 50);
    const std::int64_t bytes = static_cast<std::int64_t>((track_seconds + 10) * 44100) * 4;
    const std::int64_t mixed = sound_test_stream_pull(bytes);
    const pf_stream_info info = sound_test_stream_info();
    const long after = peak_memory_bytes();
    if (mixed != bytes || info.loops < 1) {
        std::fprintf(stderr, "the track did not play through its loop: %lld of %lld bytes, %d loops\n",
                     static_cast<long long>(mixed), static_cast<long long>(bytes), info.loops);
        return 2;
    }
    bench_print_sample({double(after - before) / (1024.0 * 1024.0)});
    audio_detach();
    return 0;
}

// Fresh processes, the two sides taking turns.
bench_ratio first_in_process(int rounds) {
    std::vector<double> base, ours;
    for (int r = 0; r < rounds; ++r) {
        std::vector<double> b = bench_child_sample({"--sample", "plain", g_track});
        std::vector<double> o = bench_child_sample({"--sample", "ours", g_track});
        if (b.empty() || o.empty()) return bench_ratio{};
        base.push_back(b[0]);
        ours.push_back(o[0]);
    }
    return bench_ratio_of(base, ours);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::strcmp(argv[1], "--sample") == 0) {
        if (std::strcmp(argv[2], "memory") == 0) return sample_memory(argv[3]);
        return sample_start(argv[2], argv[3]);
    }

    std::string pattern = (fs::temp_directory_path() / "music_bench_XXXXXX").string();
    if (!mkdtemp(pattern.data())) return 2;
    const fs::path folder = pattern;
    auto clean_up = [&] {
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    };
    g_track = (folder / "twenty-minutes.ogg").string();
    if (!write_test_ogg(g_track, track_seconds, 2, track_rate)) {
        std::fprintf(stderr, "could not write the track\n");
        clean_up();
        return 2;
    }
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    if (audio_attach() == 0) {
        std::fprintf(stderr, "no audio device\n");
        clean_up();
        return 2;
    }

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();

    const bench_ratio warm = bench_alternate(
        41, [] { return time_plain(g_track); }, [] { return time_ours(g_track); });
    const bench_ratio to_sound = bench_alternate(
        41, [] { return time_plain(g_track); }, [] { return time_ours_to_first_buffer(g_track); });
    audio_detach();
    const bench_ratio first = first_in_process(11);
    std::vector<double> memory;
    for (int r = 0; r < 3; ++r) {
        std::vector<double> m = bench_child_sample({"--sample", "memory", g_track});
        if (m.empty()) {
            std::fprintf(stderr, "a sample process failed\n");
            clean_up();
            return 2;
        }
        memory.push_back(m[0]);
    }
    if (first.median == 0) {
        std::fprintf(stderr, "a sample process failed\n");
        clean_up();
        return 2;
    }

    std::printf("\na %.0f-minute track of %.1f MB, %.0f MB in the mixer's format\n", track_seconds / 60,
                double(fs::file_size(g_track)) / (1024.0 * 1024.0), track_seconds * 44100 * 4 / (1024.0 * 1024.0));
    bench_goal("music_start_warm", warm, start_budget);
    bench_goal("music_start_first_in_process", first, start_budget);
    std::printf("start and the first buffer decoded (the mixer's thread does that part): %.2fx [min %.2fx, max "
                "%.2fx; %.2f ms against %.2f ms]\n",
                to_sound.median, to_sound.min, to_sound.max, to_sound.ours_ms, to_sound.base_ms);
    std::printf("peak memory added while it plays, per process: %.2f, %.2f, %.2f MB\n", memory[0], memory[1],
                memory[2]);
    bench_goal_value("music_20_minutes_peak_memory", *std::max_element(memory.begin(), memory.end()),
                     peak_memory_budget_mb, "MB");

    benchmark::Shutdown();
    clean_up();
    return bench_exit_code();
}
