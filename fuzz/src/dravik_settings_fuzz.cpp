// The world editor's settings file (the bootstrap's "INIFILE").
#include "dravik_fuzz.h"
#include "platform/runtime.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string path = fuzz_write_input("settings.dk", data, size);
    fuzz_call([&] {
        dravik_fuzz_reset();
        dk_read_settings_file(path);
    });
    runtime_release_all();
    return 0;
}
