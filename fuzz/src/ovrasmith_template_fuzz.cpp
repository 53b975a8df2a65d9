// The object definition editor's DNA template (the settings'
// "ovra_source"), read into the form as the start-up does.
#include "ovrasmith_fuzz.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    ovrasmith_fuzz_reset(true);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string path = fuzz_write_input("dna.ovra", data, size);
    fuzz_call([&] {
        ovrasmith_fuzz_reset(true);
        smith.dna_file_name = path;
        smith_load_definition_file(smith.dna_file_name);
    });
    file_release_all();
    return 0;
}
