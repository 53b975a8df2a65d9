// Runtime life cycle and picture/sound decoders.
#pragma once
#include <string>

void runtime_start();
// Frees every runtime object, flushes and closes every file and ends the
// process. Never returns (tests install an end hook to catch it).
[[noreturn]] void runtime_end();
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
