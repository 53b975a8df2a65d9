// STAND-INS for the steps of the tick and the frame whose modules do not
// exist yet. Each does the least that keeps the engine running; delete a
// function here when its real module lands.
#include "engine.h"
#include "engine_state.h"
#include "platform/draw.h"
#include "platform/screen.h"

// Stand-in: a black frame, presented so that the flip paces the loop.
void engine_run_frame() {
    screen_clear(color_pack_rgb(0, 0, 0));
    screen_flip();
}

// Stand-in: nothing moves.
void engine_move_object(std::int32_t /*kind*/) {}

// Stand-in: intensity stays as it is.
void engine_restore_intensity() {}

// Stand-in: no per-tick behaviour.
void engine_animate_object() {}

// Stand-in: objects make no sound.
void engine_object_sound_hook(std::int32_t /*event*/) {}

// Stand-in: no global sound.
void engine_update_global_sound() {}

// --- Stand-ins for the definition loader's calls ----------------------------
#include "definition_loader.h"

// Stand-in: no animation frames are loaded.
void engine_load_animation() {}

// Stand-in: objects make no sound.
void engine_play_object_sound(std::int32_t /*event*/) {}
