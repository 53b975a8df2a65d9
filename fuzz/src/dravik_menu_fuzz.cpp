// The world editor's menu file (the bootstrap's "DRAVIK_MENU").
#include "dravik_fuzz.h"
#include "platform/runtime.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string path = fuzz_write_input("menu.dk", data, size);
    fuzz_call([&] {
        dravik_fuzz_reset();
        dk_build_menu(path);
    });
    runtime_release_all();
    return 0;
}
