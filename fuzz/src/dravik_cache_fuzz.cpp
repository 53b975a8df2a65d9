// The world editor's undo cache: the cache file of slot 1 read back by an
// undo from slot 2.
#include "dravik_fuzz.h"
#include "platform/runtime.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz_write_input("cache/1.cache", data, size);
    fuzz_call([] {
        dravik_fuzz_reset();
        dk.cache_slot = 2;
        dk.cache_top = 2;
        dk_undo();
    });
    runtime_release_all();
    return 0;
}
