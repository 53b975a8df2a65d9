// Runtime facilities: the runtime, the decoders the editor uses, the input
// and sprite devices, the display and the sound device.
#include "dravik.h"
#include "dravik_state.h"
#include "platform/input.h"
#include "platform/runtime.h"
#include "platform/sound.h"
#include "platform/sprite.h"
#include "platform/window.h"

void dk_attach_runtime() {
    runtime_start();
    // No JPEG decoder: JPEG pictures cannot serve as definition pictures in
    // the editor. BMP needs no registration.
    codec_register("jpeg2000");
    codec_register("png");
    codec_register("tiff");
    codec_register("png_encoder");  // area pictures
    codec_register("ogg");          // the global sound
    if (!keyboard_attach() || !mouse_attach() || !sprite_system_attach()) runtime_end();
}

void dk_read_display() {
    display_enumerate();
    dk.desktop_width = static_cast<std::int32_t>(display_width(0));
    dk.desktop_height = static_cast<std::int32_t>(display_height(0));
}

void dk_attach_audio() {
    dk.sound_hardware = audio_attach() ? 1 : 0;
}
