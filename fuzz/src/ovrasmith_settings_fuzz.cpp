// The object definition editor's settings file "ini.ini".
#include "ovrasmith_fuzz.h"
#include "platform/runtime.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string path = fuzz_write_input("ini.ini", data, size);
    fuzz_call([&] {
        // false skips the window and the form: reading the settings needs only the reset state and
        // the fuzz start folder.
        ovrasmith_fuzz_reset(false);
        smith_read_settings(path);
    });
    runtime_release_all();
    return 0;
}
