// The engine's definition loader on one object definition: in normal mode
// (two world objects naming the file, as a map names a definition again
// and again) or, built with FUZZ_STREAM_MODE, in stream mode.
#include "engine.h"
#include "engine_state.h"
#include "fuzz_common.h"
#include "platform/list.h"
#include "platform/runtime.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool pictures = (fuzz_write_picture("data/gfx/a.png"), true);
    (void)pictures;
    const std::string path = fuzz_write_input("data/def/fuzz.ovra", data, size);
    fuzz_call([&] {
        engine_state_reset();
        engine.start_directory = fuzz_start_dir();
        engine.graphic_folder = fuzz_start_dir() + "data/gfx/";
        engine.sound_folder = fuzz_start_dir() + "data/sfx/";
        engine.definition_folder = fuzz_start_dir() + "data/def/";
#ifdef FUZZ_STREAM_MODE
        list_add_element(engine.world_objects)->definition_path = path;
        engine_load_definition_stream(0);
#else
        for (int k = 0; k < 2; ++k) {
            list_seek_last(engine.world_objects);
            list_add_element(engine.world_objects)->definition_path = path;
        }
        engine_load_all_definitions(loader_mode_normal);
#endif
    });
    runtime_release_all();
    return 0;
}
