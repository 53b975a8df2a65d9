// What objects do by themselves: an enemy's auto movement and AI kind, the
// per-tick turning, flicker, touch test and emitter run, the intensity
// restore, and per frame the end of a life time and the random change.
#include <cstdint>
#include "engine.h"
#include "engine_state.h"
#include "platform/clock.h"
#include "platform/list.h"
#include "platform/random.h"
#include "platform/sprite.h"
#include "platform/text.h"

namespace {

// Sets facing and direction together.
void face(world_object& o, int code) {
    o.facing = code;
    o.direction = code;
}

int reversed(int code) {
    switch (code) {
        case facing_up: return facing_down;
        case facing_down: return facing_up;
        case facing_left: return facing_right;
        case facing_right: return facing_left;
        default: return code;
    }
}

// The chance events of the random AI kinds draw from 0 to this.
const std::int64_t ai_draw_bound = 100;

// The object is gone for good: it is switched off and handed to the kill
// handling, which may change it into its alternative.
void expire_current_object(world_object& o) {
    o.is_active = 0;
    engine_kill_object();
}

}  // namespace

void engine_update_enemy() {
    world_object* o = engine_current_object();
    if (!o) return;
    engine_apply_auto_move_x();
    engine_apply_auto_move_y();
    if (o->ai_kind != ai_kind_none) engine_run_ai(static_cast<std::uint8_t>(o->ai_kind));
}

// The auto movement sets the direction and the step, never the facing: a
// negative step keeps its sign, so an enemy facing right with a negative
// step walks left.
void engine_apply_auto_move_x() {
    world_object* o = engine_current_object();
    if (!o || o->auto_move_x == 0.0f) return;
    o->direction = o->auto_move_x > 0.0f ? facing_right : facing_left;
    o->move_x = o->auto_move_x;
}

void engine_apply_auto_move_y() {
    world_object* o = engine_current_object();
    if (!o || o->auto_move_y == 0.0f) return;
    o->direction = o->auto_move_y > 0.0f ? facing_down : facing_up;
    o->move_y = o->auto_move_y;
}

void engine_run_ai(std::uint8_t kind) {
    switch (kind) {
        case ai_kind_no_move: engine_ai_no_move(); break;
        case ai_kind_random_move: engine_ai_random_move(); break;
        case ai_kind_random_fast_move: engine_ai_random_fast_move(); break;
        case ai_kind_static_move: engine_ai_static_move(); break;
        // The enemy being updated turns round: mover_index names the last
        // mover with collision, often the player, not this enemy.
        case ai_kind_change_direction: engine_reverse_object_direction(); break;
        default: break;
    }
}

void engine_ai_no_move() {}

// Five independent draws, each with its own event; a later hit overrides
// an earlier one, and most ticks change nothing.
void engine_ai_random_move() {
    world_object* o = engine_current_object();
    if (!o) return;
    if (random_up_to(ai_draw_bound) == 25) face(*o, facing_left);
    if (random_up_to(ai_draw_bound) == 50) face(*o, facing_right);
    if (random_up_to(ai_draw_bound) == 75) face(*o, facing_up);
    if (random_up_to(ai_draw_bound) == 100) face(*o, facing_down);
    if (random_up_to(ai_draw_bound) == 1) o->facing = facing_none;
}

// One draw a tick picks a new way; 25, 50 and 75 change nothing.
void engine_ai_random_fast_move() {
    world_object* o = engine_current_object();
    if (!o) return;
    const std::int64_t r = random_up_to(ai_draw_bound);
    if (r < 25)
        face(*o, facing_left);
    else if (r > 25 && r < 50)
        face(*o, facing_right);
    else if (r > 50 && r < 75)
        face(*o, facing_up);
    else if (r > 75)
        face(*o, facing_down);
}

// A standing enemy is set going against the sign of its step; with the
// movement step that makes it move towards smaller x (or y) either way.
void engine_ai_static_move() {
    world_object* o = engine_current_object();
    if (!o) return;
    if (o->facing == facing_none) {
        if (o->move_x < 0.0f) o->facing = facing_right;
        else if (o->move_x > 0.0f) o->facing = facing_left;
    }
    if (o->direction == facing_none) {
        if (o->move_y < 0.0f) o->facing = facing_down;
        else if (o->move_y > 0.0f) o->facing = facing_up;
    }
}

void engine_reverse_object_direction() {
    world_object* o = engine_current_object();
    if (!o) return;
    const int code = reversed(o->facing);
    if (code == o->facing) return;  // a standing object stays standing
    face(*o, code);
}

void engine_reverse_mover_direction() {
    // An index that names no record (a smaller map since) turns nobody.
    if (!engine_index_seek(engine.mover_index)) return;
    engine_reverse_object_direction();
}

void engine_restore_intensity() {
    world_object* o = engine_current_object();
    if (o && o->collision_transparency != 0) o->intensity = o->base_intensity;
}

void engine_animate_object() {
    world_object* o = engine_current_object();
    if (!o) return;
    if (o->random_rotate != 0.0f)
        sprite_set_angle(o->sprite, static_cast<double>(random_up_to(round_half_even(o->random_rotate))), 0);
    if (o->random_transparency > 0) o->intensity = static_cast<std::int32_t>(random_up_to(o->random_transparency));
    if (o->manual_rotate != 0.0f) sprite_set_angle(o->sprite, o->manual_rotate, 1);
    if (o->auto_rotate != 0.0f) sprite_set_angle(o->sprite, o->auto_rotate, 1);
    if (o->touch_collision != 0) engine_touch_transparency();
    if (o->is_emitter > 1) {
        engine.calls.contact.run_emitter();
        list_make_current(engine.world_objects, o);
    }
}

void engine_check_life_time() {
    world_object* o = engine_current_object();
    if (o && o->life_time != 0 && clock_ms32() > o->expiry_time) expire_current_object(*o);
}

void engine_random_change() {
    world_object* o = engine_current_object();
    if (!o) return;
    // Drawn for every object handed in, 0 included, so each takes its
    // place in the sequence of random numbers.
    if (random_up_to(o->change_on_random) == 1) expire_current_object(*o);
}
