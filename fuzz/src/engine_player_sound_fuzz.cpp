// The player sound settings the engine settings name ("PLAYER_SFX_INI").
#include "engine.h"
#include "engine_state.h"
#include "fuzz_common.h"
#include "platform/runtime.h"

// runtime_release_all runs after fuzz_call returns, so it runs even when the settings read ended
// the program through runtime_end.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string path = fuzz_write_input("data/ini/player_sfx.ini", data, size);
    fuzz_call([&] {
        engine_state_reset();
        engine.start_directory = fuzz_start_dir();
        engine.sound_folder = fuzz_start_dir() + "data/sfx/";
        // The engine reads the settings from this path as given, while the sound folder points
        // into the fuzz start folder.
        engine.player_sound_settings_path = path;
        engine_load_player_sound_settings();
    });
    runtime_release_all();
    return 0;
}
