// The engine's settings file ("data/ini/ini.ini"), pair by pair.
#include "engine.h"
#include "engine_state.h"
#include "fuzz_common.h"
#include "platform/runtime.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string path = fuzz_write_input("data/ini/ini.ini", data, size);
    fuzz_call([&] {
        // The state is reset first and the start folder set after it, so the reset cannot undo
        // that folder for the settings read.
        engine_state_reset();
        engine.start_directory = fuzz_start_dir();
        engine_load_settings(path);
    });
    runtime_release_all();
    return 0;
}
