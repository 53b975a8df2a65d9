// One picture decoder: built with FUZZ_PICTURE_CODEC naming the format
// ("png", "jpeg", "jpeg2000", "tiff", "bmp", "tga"), only that format is
// switched on, so the input reaches that decoder or none.
#include "fuzz_common.h"
#include "platform/image.h"
#include "platform/runtime.h"
#include "platform/testing.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool one_codec = [] {
        fuzz_start_dir();
        codec_test_reset();
        codec_register(FUZZ_PICTURE_CODEC);
        return true;
    }();
    (void)one_codec;
    const std::string path = fuzz_write_input("picture", data, size);
    pf_picture picture;
    fuzz_call([&] { picture_decode_file(path, picture); });
    return 0;
}
