// The collision probe: a pixel-exact test of the mover's next step against
// the world object list, first hit in list order.
#include "engine.h"
#include "engine_state.h"
#include "platform/list.h"
#include "platform/sprite.h"
#include "platform/text.h"

namespace {

bool is_candidate(const world_object& o, std::int64_t index) {
    return index != engine.mover_index && o.collision != 0 && o.on_screen_x == 1 && o.is_active != 0;
}

bool hits(const world_object& o, std::int64_t index, pf_handle sprite, std::int64_t x, std::int64_t y) {
    return is_candidate(o, index) && sprite_pixels_overlap(sprite, x, y, o.sprite, o.x, o.y);
}

// The objects whose box can meet the sprite's at the test position.
world_object* first_hit_near(pf_handle sprite, std::int64_t x, std::int64_t y) {
    for (const engine_index_hit& n :
         engine_index_near(x, y, sprite_current_width(sprite), sprite_current_height(sprite)))
        if (hits(*n.record, n.position, sprite, x, y)) return n.record;
    // The whole-list walk ends on the last record.
    list_seek_last(engine.world_objects);
    return nullptr;
}

// The walk over the whole list, for a small world or with the index
// switched off.
world_object* first_hit_in_list(pf_handle sprite, std::int64_t x, std::int64_t y) {
    std::int64_t index = 0;
    list_rewind(engine.world_objects);
    while (world_object* o = list_advance(engine.world_objects)) {
        if (hits(*o, index, sprite, x, y)) return o;
        ++index;
    }
    return nullptr;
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

    // Every object of the world, not only the active ones, that lies near
    // the step, in list order; the cheap flags and the mover's own index are
    // tested before the pixels.
    const bool whole = e.index.whole_list || list_count(e.world_objects) < engine_index_least_records;
    world_object* hit = whole ? first_hit_in_list(sprite, test_x, test_y) : first_hit_near(sprite, test_x, test_y);
    if (!hit) return;
    e.collision_blocked = 1;
    e.collision_hit_name = hit->internal_name;
    // The hit object is current while its contact is handled.
    list_make_current(e.world_objects, hit);
    engine_dispatch_collision(e.collision_mover_name, e.collision_hit_name);
}
