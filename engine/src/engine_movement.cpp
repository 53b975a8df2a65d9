// The movement step of the game tick: the player's keys, the four movement
// paths and border scrolling.

#include "engine.h"
#include "engine_state.h"
#include "platform/input.h"
#include "platform/list.h"
#include "platform/sprite.h"
#include "platform/text.h"

namespace {

// The probe blocks run in this order; a mover turned round by a hit in an
// earlier block takes its reversed step in a later one of the same call.
const std::uint8_t probe_order[] = {facing_up, facing_left, facing_right, facing_down};

// Positions are whole pixels; a step is a float and the sum is rounded with
// halves to the even neighbour (a 0.5 step from 10 stays, from 11 goes on).
std::int64_t stepped(std::int64_t position, double step) {
    return round_half_even(static_cast<double>(position) + step);
}

// The mover's next screen coordinate in the facing's direction.
double next_screen_edge(const world_object& o, int code) {
    const double x = static_cast<double>(o.x) + engine.scroll_x;
    const double y = static_cast<double>(o.y) + engine.scroll_y;
    switch (code) {
        case facing_up: return y - o.move_y;
        case facing_down: return y + o.move_y;
        case facing_left: return x - o.move_x;
        case facing_right: return x + o.move_x;
        default: return 0.0;
    }
}

// One step in the facing's direction, without any test.
void take_step(world_object& o, int code) {
    switch (code) {
        case facing_up: o.y = stepped(o.y, -static_cast<double>(o.move_y)); break;
        case facing_down: o.y = stepped(o.y, o.move_y); break;
        case facing_left: o.x = stepped(o.x, -static_cast<double>(o.move_x)); break;
        case facing_right: o.x = stepped(o.x, o.move_x); break;
        default: return;
    }
    engine_index_moved(&o);
}

// The player scrolls the world instead of stepping once its next screen
// position reaches a scroll border.
void step_or_scroll(world_object& o, int code) {
    const double e = next_screen_edge(o, code);
    bool at_border = false;
    switch (code) {
        case facing_up: at_border = e <= engine.scroll_border_top; break;
        case facing_down: at_border = e >= engine.scroll_border_bottom; break;
        case facing_left: at_border = e <= engine.scroll_border_left; break;
        case facing_right: at_border = e >= engine.scroll_border_right; break;
        default: return;
    }
    if (at_border)
        engine_scroll_with_mover(static_cast<std::uint8_t>(code));
    else
        take_step(o, code);
}

// Movers other than the player step only while their next top-left screen
// position stays strictly inside the view; they do not turn at the edge.
void step_inside_view(world_object& o, int code) {
    const double e = next_screen_edge(o, code);
    bool inside = false;
    switch (code) {
        case facing_up:
        case facing_left: inside = e > 0.0; break;
        case facing_down: inside = e < engine.view_height; break;
        case facing_right: inside = e < engine.view_width; break;
        default: return;
    }
    if (inside) take_step(o, code);
}

// Movers with collision probe each step first; the hit's contact handling
// may turn the mover round, and the later blocks follow the new facing.
void probe_and_step(world_object& mover) {
    engine.mover_index = engine_index_current_position();
    for (std::uint8_t code : probe_order) {
        if (mover.facing != code) continue;
        engine_probe_collision(code, sprite_exists(mover.sprite));
        list_make_current(engine.world_objects, &mover);
        if (engine.collision_blocked == 1) continue;
        if (mover.is_player != 0)
            step_or_scroll(mover, code);
        else
            take_step(mover, code);
    }
}

}  // namespace

void engine_read_player_keys() {
    world_object* o = engine_current_object();
    if (!o) return;
    if (!key_down(key_any)) o->facing = facing_none;
    // Later keys win: Left over Right over Down over Up. Keys held that are
    // no cursor keys leave the facing as it was.
    const struct {
        int key;
        int code;
    } cursor_keys[] = {
        {key_up, facing_up}, {key_arrow_down, facing_down}, {key_right, facing_right}, {key_left, facing_left}};
    for (const auto& k : cursor_keys) {
        if (key_down(k.key)) {
            o->facing = k.code;
            o->direction = k.code;
        }
    }
}

void engine_move_object(std::int32_t kind) {
    // The mover is the current record (the tick has stored it as
    // mover_record too); probes and contacts make others current on the way.
    world_object* mover = engine_current_object();
    if (!mover) return;
    if (kind == engine_move_player) engine_read_player_keys();
    if (kind == engine_move_enemy) {
        engine_update_enemy();
        list_make_current(engine.world_objects, mover);
    }

    if (mover->collision == 0) {
        if (mover->is_player != 0)
            step_or_scroll(*mover, mover->facing);
        else
            step_inside_view(*mover, mover->facing);
    } else if (mover->collision > 0) {
        probe_and_step(*mover);
    }
    // A negative collision value takes no path: the mover stays.
}

void engine_scroll_with_mover(std::uint8_t code) {
    world_object* o = engine_current_object();
    if (!o) return;
    switch (code) {
        case facing_up:
            engine.scroll_y += o->move_y;
            o->y = stepped(o->y, -static_cast<double>(o->move_y));
            break;
        case facing_down:
            engine.scroll_y -= o->move_y;
            o->y = stepped(o->y, o->move_y);
            break;
        case facing_left:
            engine.scroll_x += o->move_x;
            o->x = stepped(o->x, -static_cast<double>(o->move_x));
            break;
        case facing_right:
            engine.scroll_x -= o->move_x;
            o->x = stepped(o->x, o->move_x);
            break;
        default: return;
    }
    engine_index_moved(o);
    o->facing = code;
    o->direction = code;
}
