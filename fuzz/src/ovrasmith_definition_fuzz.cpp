// The object definition editor's definition reader: a definition chosen in
// the open requester, read into the form, its graphic (beside it) shown.
#include "fuzz_common.h"
#include "ovrasmith_fuzz.h"
#include "platform/dialog.h"
#include "platform/testing.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    ovrasmith_fuzz_reset(true);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool pictures = (fuzz_write_picture("defs/a.png"), true);
    (void)pictures;
    const std::string path = fuzz_write_input("defs/fuzz.ovra", data, size);
    fuzz_call([&] {
        ovrasmith_fuzz_reset(true);
        dialog_script_path(path);
        smith_open_definition();
    });
    file_release_all();
    return 0;
}
