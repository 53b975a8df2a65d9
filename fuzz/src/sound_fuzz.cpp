// The sound loader: an Ogg Vorbis file decoded and converted for the mixer
// of an open (dummy) sound device.
#include "fuzz_common.h"
#include "platform/runtime.h"
#include "platform/sound.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool device = (fuzz_start_dir(), audio_attach() != 0);
    (void)device;
    const std::string path = fuzz_write_input("data/sfx/fuzz.ogg", data, size);
    fuzz_call([&] { sound_load(pf_auto, path); });
    sound_free_all();
    return 0;
}
