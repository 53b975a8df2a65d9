// The object definition editor's menu file (the settings' "ovra_menu").
#include "ovrasmith_fuzz.h"
#include "platform/runtime.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string path = fuzz_write_input("ovra_menu.txt", data, size);
    fuzz_call([&] {
        ovrasmith_fuzz_reset(false);
        smith_build_menu(path);
    });
    runtime_release_all();
    return 0;
}
