// The collision probe: a pixel-exact test of the mover's next step against
// the world object list, first hit in list order.
#include "engine_state.h"
#include "movement.h"
#include "platform/list.h"
#include "platform/sprite.h"
#include "platform/text.h"

namespace {

bool is_candidate(const world_object& o, std::int64_t index) {
    return o.collision != 0 && o.on_screen_x == 1 && o.is_active != 0 && index != engine.mover_index;
}

}  // namespace

void engine_probe_collision(std::uint8_t code, pf_handle sprite) {
    engine_state& e = engine;
    e.collision_blocked = 0;
    world_object* mover = engine_current_object();
    if (!mover) return;

    const double px = static_cast<double>(mover->x);
    const double py = static_cast<double>(mover->y);
    // Enemies step by their auto movement when they have one.
    const double sx = mover->auto_move_x != 0.0f ? mover->auto_move_x : mover->move_x;
    const double sy = mover->auto_move_y != 0.0f ? mover->auto_move_y : mover->move_y;
    e.collision_mover_name = mover->internal_name;

    double tx = px;
    double ty = py;
    switch (code) {
        case facing_up: ty = py - sy; break;
        case facing_down: ty = py + sy; break;
        case facing_left: tx = px - sx; break;
        case facing_right: tx = px + sx; break;
        default: return;  // no step, nothing to hit
    }
    const std::int64_t test_x = round_half_even(tx);
    const std::int64_t test_y = round_half_even(ty);

    // The whole list, not only the active objects: the cheap flags and the
    // mover's own index are tested before the pixels.
    std::int64_t index = 0;
    list_rewind(e.world_objects);
    while (world_object* o = list_advance(e.world_objects)) {
        if (is_candidate(*o, index) && sprite_pixels_overlap(sprite, test_x, test_y, o->sprite, o->x, o->y)) {
            e.collision_blocked = 1;
            e.collision_hit_name = o->internal_name;
            // The hit object is current while its contact is handled.
            engine_dispatch_collision(e.collision_mover_name, e.collision_hit_name);
            return;
        }
        ++index;
    }
}
