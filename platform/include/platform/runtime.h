// Runtime life cycle and picture/sound decoders.
#pragma once
#include <string>

void runtime_start();
// Frees every runtime object, flushes and closes every file and ends the
// process. Never returns (tests install an exit hook to catch it).
[[noreturn]] void runtime_end();
// Tests: runtime_end calls this hook (which must not return normally,
// e.g. it throws or longjmps inside the test) instead of exiting.
typedef void (*runtime_end_hook_fn)();
void runtime_set_end_hook(runtime_end_hook_fn hook);
// Frees every runtime object without ending the process (tests, runtime_end).
void runtime_release_all();

// Decoder names the programs register: "png", "jpeg", "jpeg2000", "tiff",
// "bmp", "tga", "ogg", and the encoder "png_encoder". Every decoder is
// linked in; registering only switches a format on for sprite and image
// loading (BMP is always on). Returns non-zero for a known name.
int codec_register(const std::string& name);
bool codec_enabled(const std::string& name);
// Tests and programs that want every format at once.
void codec_register_all();
// Tests: every format off again (BMP stays on).
void codec_test_reset();
