// Object sounds: the sound of an event (created, removed) and the timed
// sounds (move, rotate, random) that every event may start. The three timed
// sounds share one spacing, so at most one of them starts per event.
#include <cstdint>
#include "engine.h"
#include "engine_state.h"
#include "platform/clock.h"
#include "platform/random.h"
#include "platform/sound.h"
#include "platform/text.h"

// Sound times are signed 32-bit clock values (clock_ms32), as the record
// keeps them; a sum wraps like them instead of overflowing.

// Starts a timed sound when the spacing since the last one has passed.
static void play_timed_sound(world_object& o, pf_handle sound) {
    if (o.last_sound_time <= o.next_timed_sound) return;
    o.next_timed_sound = wrap_int32(std::int64_t{clock_ms32()} + o.sound_time);
    // On a channel of its own: the previous play, if still sounding, goes on.
    sound_play(sound, sound_flag_new_channel, o.sound_volume);
}

void engine_object_sound_hook(std::int32_t event) {
    world_object* o = engine_current_object();
    if (o && o->is_active == 1) engine_play_object_sound(event);
}

void engine_play_object_sound(std::int32_t event) {
    world_object* current = engine_current_object();
    if (!current) return;
    world_object& o = *current;
    o.last_sound_time = clock_ms32();

    if (event == sound_event_removed && o.remove_sound != 0)
        sound_play(o.remove_sound, sound_flag_new_channel, o.sound_volume);
    else if (event == sound_event_created && o.create_sound != 0)
        sound_play(o.create_sound);  // once, on its own channel, at its own volume

    if (o.move_sound != 0 && o.facing != facing_none) play_timed_sound(o, o.move_sound);
    if (o.play_sound_on_rotate != 0 && o.rotate_sound != 0) play_timed_sound(o, o.rotate_sound);
    // Drawn on every event, whatever the object holds, so the random
    // sequence does not depend on which sounds an object has.
    const std::int64_t draw = random_up_to(o.sound_play_random);
    if (draw == 1 && o.random_sound != 0) play_timed_sound(o, o.random_sound);
}
