// The world editor's bootstrap file "ini.dk" in its start folder.
#include "dravik_fuzz.h"
#include "platform/runtime.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz_write_input("ini.dk", data, size);
    fuzz_call([] {
        dravik_fuzz_reset();
        dk_read_bootstrap_file();
    });
    runtime_release_all();
    return 0;
}
