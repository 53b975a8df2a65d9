// Emitters: an emitter does not create objects, it re-uses the particle
// objects placed on the map under the internal name it names. Firing moves
// the first idle particle to the emitter for the particle's own life time;
// the frame frees particles whose time ran out.
//
// An on-kill emitter fires at the kill contact (a spider squashed or cut),
// not in the kill handling itself: an object that dies of its life time,
// changes by chance or is changed by a plain touch does not emit. Per-tick
// emitters (object_is_emitter.b above 1) fire from the per-tick behaviour.
#include <cstdint>
#include <string>
#include "engine.h"
#include "engine_state.h"
#include "platform/clock.h"
#include "platform/list.h"
#include "platform/random.h"
#include "platform/text.h"

// Particle times are signed 32-bit clock values (clock_ms32), as the
// record keeps them; a sum wraps like them instead of overflowing.

// Whether an emitter of this type fires on this call. A random emitter
// fires when the draw with its chance value is 1 (never for 0).
static bool emitter_fires(const world_object& emitter) {
    switch (emitter.emitter_type) {
        case emitter_type_random: return random_up_to(emitter.emitter_random_start) == 1;
        case emitter_type_on_kill: return true;
        default: return false;
    }
}

void engine_run_emitter() {
    world_object* emitter = engine_current_object();
    if (!emitter) return;
    if (text_length(engine_object_extras_read(*emitter).create_new) == 0) return;
    const std::string name = engine_object_extras_read(*emitter).create_new;
    const float emitter_x = static_cast<float>(emitter->x);
    const float emitter_y = static_cast<float>(emitter->y);
    const std::int8_t emitter_layer = emitter->layer;

    if (emitter_fires(*emitter)) {
        list_rewind(engine.world_objects);
        while (world_object* particle = list_advance(engine.world_objects)) {
            if (!text_equal(particle->internal_name, name)) continue;
            const std::int32_t now = clock_ms32();
            if (particle->emitter_end_time < now) particle->emitter_running = 0;
            if (particle->emitter_running != 0) continue;
            // Top-left on the emitter's top-left, not centred on it.
            particle->x = round_half_even(emitter_x);
            particle->y = round_half_even(emitter_y);
            particle->layer = emitter_layer;
            engine_index_moved(particle);
            particle->emitter_end_time = wrap_int32(std::int64_t{now} + particle->emitter_lifetime);
            particle->emitter_running = 1;
            break;
        }
    }
    list_make_current(engine.world_objects, emitter);
}

void engine_check_emitter_life() {
    world_object* particle = engine_current_object();
    if (!particle) return;
    // A particle without a life time of its own is freed only by the next
    // firing's walk, once the clock has passed its end time.
    if (particle->emitter_running == 1 && particle->emitter_lifetime > 0 &&
        clock_ms32() > particle->emitter_end_time)
        particle->emitter_running = 0;
}
