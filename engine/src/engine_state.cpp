// The one engine state and its reset.
#include "engine.h"
#include "engine_state.h"
#include "platform/files.h"
#include "platform/sysinfo.h"

engine_state engine;

void engine_state_reset() {
    engine = engine_state{};  // start values, empty lists and cache, the real calls
    engine.start_directory = path_working_dir();
    engine.profile_directory = path_profile_dir();
    engine.log_path = engine.start_directory + "data/LOG/engine_log_file.txt";
    engine.os_release = sysinfo_windows_release();
}
