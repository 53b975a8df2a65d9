// The world editor's resource file (the settings' "RESOURCE_FILE"): its one
// line names the resource folder.
#include "dravik_fuzz.h"
#include "platform/runtime.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string path = fuzz_write_input("resource.dk", data, size);
    fuzz_call([&] {
        dravik_fuzz_reset();
        dk.resource_file = path;
        dk_read_resource_folder();
    });
    runtime_release_all();
    return 0;
}
