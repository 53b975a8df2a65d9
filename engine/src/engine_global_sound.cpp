// The map's global sound: one looping background sound, started from its
// beginning after every map load and when the M key switches it on, stopped
// when the key switches it off. The unload frees it with the map, which
// stops every channel it plays on, so it never plays on under the next map.
// The map reader loads it to stream from its file, so its plays take the
// mixer's one music stream (flag 2 changes nothing there) and a track of
// any length plays in a small buffer.
#include "engine.h"
#include "engine_state.h"
#include "platform/sound.h"

void engine_update_global_sound() {
    engine_state& e = engine;
    if (!sound_exists(e.global_sound)) return;
    if (e.global_sound_on == 1)
        e.global_sound_channel = sound_play(e.global_sound, sound_flag_loop | sound_flag_new_channel,
                                            e.global_sound_volume);
    else
        sound_stop(e.global_sound, e.global_sound_channel);
}
