// The world editor's map reader: a world map chosen in the load requester,
// every map object's definition read after it.
#include "dravik_fuzz.h"
#include "platform/dialog.h"
#include "platform/runtime.h"
#include "platform/testing.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string path = fuzz_write_input("maps/fuzz.worldmap", data, size);
    fuzz_call([&] {
        dravik_fuzz_reset();
        dialog_script_path(path);
        dk_load_map(dk_code_requester);
    });
    runtime_release_all();
    return 0;
}
