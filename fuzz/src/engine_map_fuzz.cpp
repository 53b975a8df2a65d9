// The engine's world map reader: header and body in normal mode (every
// definition read after the body) or, built with FUZZ_STREAM_MODE, in
// stream mode.
#include "engine.h"
#include "engine_state.h"
#include "fuzz_common.h"
#include "platform/runtime.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool pictures = (fuzz_write_picture("data/gfx/a.png"), true);
    (void)pictures;
    fuzz_write_input("data/world/fuzz.worldmap", data, size);
    fuzz_call([&] {
        engine_state_reset();
        engine.start_directory = fuzz_start_dir();
        engine.world_folder = fuzz_start_dir() + "data/world/";
        engine.graphic_folder = fuzz_start_dir() + "data/gfx/";
        engine.sound_folder = fuzz_start_dir() + "data/sfx/";
        engine.definition_folder = fuzz_start_dir() + "data/def/";
        engine.output_width = 800.0f;
#ifdef FUZZ_STREAM_MODE
        engine_read_world_map_stream("fuzz.worldmap");
#else
        engine_read_world_map("fuzz.worldmap");
#endif
    });
    runtime_release_all();
    return 0;
}
