// The world editor's area reader: an area file chosen in the add-area
// requester, its objects added around the mouse.
#include "dravik_fuzz.h"
#include "platform/dialog.h"
#include "platform/runtime.h"
#include "platform/testing.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string path = fuzz_write_input("areas/fuzz.area", data, size);
    fuzz_call([&] {
        dravik_fuzz_reset();
        dialog_script_path(path);
        dk_add_area(dk_code_requester);
    });
    runtime_release_all();
    return 0;
}
