// The sound loader: an Ogg Vorbis file decoded and converted for the mixer
// of an open (dummy) sound device; and the same file as a streamed track,
// opened, played looping and its first seconds decoded on this thread.
#include "fuzz_common.h"
#include "platform/runtime.h"
#include "platform/sound.h"
#include "platform/testing.h"

// Two seconds of the mixer's 16-bit stereo at 44.1 kHz.
constexpr std::int64_t streamed_bytes = 2 * 44100 * 4;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool device = (fuzz_start_dir(), audio_attach() != 0);
    (void)device;
    const std::string path = fuzz_write_input("data/sfx/fuzz.ogg", data, size);
    fuzz_call([&] { sound_load(pf_auto, path); });
    fuzz_call([&] {
        pf_handle track = sound_load_stream(pf_auto, path);
        if (sound_play(track, sound_flag_loop, 50) != 0) sound_test_stream_pull(streamed_bytes);
    });
    sound_free_all();
    return 0;
}
