// One frame: the walk over the world object list in list order (the draw
// order: objects further down the list lie on top), then the presentation
// of the view, scaled to the output, with the debug overlay on top.
//
// The walk draws the world one back-buffer pixel per world pixel into the
// top-left view-size area of the back buffer, which it does not clear: what
// no object covers still holds the last frame.
//
// The walk goes through the world index (world_index.h): in list order, it
// visits the records near the view and those it has work for wherever they
// lie, and skips the rest, for which a visit would change nothing.
#include "frame_drawing.h"

#include <algorithm>

#include "definition_loader.h"
#include "engine.h"
#include "engine_state.h"
#include "platform/clock.h"
#include "platform/draw.h"
#include "platform/list.h"
#include "platform/screen.h"
#include "platform/sprite.h"
#include "platform/text.h"
#include "world_index.h"

engine_frame_calls engine_default_frame_calls() {
    return {engine_load_definition_stream, engine_check_life_time,      engine_random_change,
            engine_update_quest_objects,   engine_check_emitter_life,   engine_draw_animated_object,
            engine_call_debug_overlay};
}

engine_frame_calls engine_frame = {engine_load_definition_stream, engine_check_life_time,      engine_random_change,
                                   engine_update_quest_objects,   engine_check_emitter_life,   engine_draw_animated_object,
                                   engine_call_debug_overlay};

static const char* const wall_name = "#WALL";

double engine_screen_x(const world_object& o) {
    return static_cast<double>(o.x) + static_cast<double>(engine.scroll_x);
}

double engine_screen_y(const world_object& o) {
    return static_cast<double>(o.y) + static_cast<double>(engine.scroll_y);
}

void engine_draw_sprite_at(pf_handle sprite, double x, double y, std::int32_t intensity, std::int64_t tint) {
    sprite_draw_blended(sprite, round_half_even(x), round_half_even(y), intensity, tint);
}

void engine_run_frame() {
    if (engine.stream_mode == 1)
        engine_draw_world_stream();
    else
        engine_draw_world();
    engine_present_frame();
}

namespace {

void draw_full_screen_object() {
    world_object* o = engine_current_object();
    if (o) sprite_draw_blended(o->sprite, 0, 0, o->intensity);
}

// The steps of an object found on screen. Each step works on the record
// that is current when it runs: a kill in the life-time or random-change
// step can leave a spawned copy current, which then takes the remaining
// steps.
void run_on_screen_steps() {
    engine_update_active_list(active_list_add_current);
    engine_frame.check_life_time();
    engine_frame.random_change();
    engine_apply_wall_display();
    engine.objects_in_view += 1;

    world_object* o = engine_current_object();
    if (!o) return;
    if (o->do_not_show == 1) o->intensity = 0;
    const double sx = engine_screen_x(*o);
    const double sy = engine_screen_y(*o);
    if (o->use_shadow != 0 && o->is_anim == 0 && o->on_screen_y == 1)
        engine_draw_sprite_at(o->sprite, sx + o->shadow_offset_x, sy + o->shadow_offset_y, o->shadow_intense,
                              color_pack_rgb(0, 0, 0));
    if (o->is_anim == 0)
        engine_draw_sprite_at(o->sprite, sx, sy, o->intensity);
    else
        engine_frame.draw_animated_object();

    o = engine_current_object();
    if (o && o->light_on == 1)
        engine_draw_sprite_at(o->sprite, engine_screen_x(*o) + o->shadow_offset_x,
                              engine_screen_y(*o) + engine.light_offset_y, o->shadow_intense);
}

// Quest upkeep and emitter life run for every record, drawn or not.
void finish_element() {
    engine_frame.update_quest_objects();
    engine_frame.check_emitter_life();
}

// Clock times are kept as signed 32-bit values.
std::int32_t clock_now_ms() { return static_cast<std::int32_t>(clock_ms_elapsed()); }

void blink(world_object& o, std::int32_t now) {
    if (now <= o.next_blink_time) return;
    o.next_blink_time = static_cast<std::int32_t>(static_cast<std::int64_t>(now) + o.blink_timer);
    if (o.blink_timer <= 0) return;
    if (o.alive == 1)
        o.alive = 0;
    else if (o.alive == 0)
        o.alive = 1;
}

// The walk reads the clock once: every record of one frame blinks by the
// same time (a clock read per record would cost as much as the rest of
// the walk of an off-screen record).
std::int32_t begin_walk() {
    engine.objects_in_view = 0;
    list_rewind(engine.world_objects);
    engine_update_active_list(active_list_empty);
    list_rewind(engine.world_objects);
    // The walk skips the records it has nothing to do for, knowing what the
    // engine's own quest and emitter steps do; steps put in their place see
    // every record.
    const bool own_steps = engine_frame.update_quest_objects == engine_update_quest_objects &&
                           engine_frame.check_emitter_life == engine_check_emitter_life;
    engine_index_walk_begin(!own_steps);
    return clock_now_ms();
}

}  // namespace

void engine_draw_world() {
    const std::int32_t now = begin_walk();
    // The walk goes on from whatever record the steps left current.
    while (world_object* o = engine_index_walk_advance()) {
        blink(*o, now);
        if (o->is_active == 1 && o->alive == 1) {
            if (o->full_screen != 0) {
                draw_full_screen_object();
            } else {
                engine_test_visibility();
                if (o->on_screen_x == 1) run_on_screen_steps();
            }
        }
        finish_element();
        // With no record current the list would start over.
        if (!engine_current_object()) break;
    }
}

void engine_draw_world_stream() {
    const std::int32_t now = begin_walk();
    while (world_object* o = engine_index_walk_advance()) {
        blink(*o, now);
        if (o->full_screen != 0) {
            // Full-screen objects show whatever their state.
            engine_frame.load_definition_stream(0);
            draw_full_screen_object();
        } else {
            o->on_screen_x = 0;
            o->on_screen_y = 0;
            if (o->is_active == 1 && o->alive == 1) {
                // An unread object is tested with the size its map record gave it.
                engine_test_visibility();
                if (o->on_screen_x == 1) {
                    engine_frame.load_definition_stream(0);
                    run_on_screen_steps();
                }
            }
        }
        finish_element();
        if (!engine_current_object()) break;
    }
}

bool engine_walked_wherever(const world_object& o) {
    return o.on_screen_x != 0 || o.on_screen_y != 0 || o.full_screen != 0 || o.blink_timer > 0 ||
           o.emitter_lifetime > 0 || engine_is_quest_gate(o);
}

void engine_test_visibility() {
    world_object* o = engine_current_object();
    if (!o) return;
    o->on_screen_x = 0;
    o->on_screen_y = 0;
    const double sx = engine_screen_x(*o);
    if (!(sx + o->width > -1.0 && sx < static_cast<double>(engine.view_width) + 1.0)) return;
    const double sy = engine_screen_y(*o);
    if (!(sy + o->height > -1.0 && sy < static_cast<double>(engine.view_height) + 1.0)) return;
    o->on_screen_x = 1;
    o->on_screen_y = 1;
}

void engine_update_blink() {
    world_object* o = engine_current_object();
    if (o) blink(*o, clock_now_ms());
}

void engine_apply_wall_display() {
    world_object* o = engine_current_object();
    if (!o || !text_equal(o->internal_name, wall_name)) return;
    if (engine.wall_display_on == 1) {
        o->do_not_show = 0;
        o->intensity = 255;
    } else if (engine.wall_display_on == 0) {
        o->do_not_show = 1;
        o->intensity = 0;
    }
}

void engine_update_active_list(std::int32_t code) {
    if (code == active_list_empty) {
        engine_clear_active_objects();
    } else if (code == active_list_add_current) {
        world_object* o = engine_current_object();
        if (o && o->dynamic == 1) engine_add_active_object(o);
    }
}

void engine_present_frame() {
    // The view-size area, as far as the back buffer holds it: a view larger
    // than the buffer shows the part the buffer holds, at the view's scale.
    const std::int64_t view_w = round_half_even(engine.view_width);
    const std::int64_t view_h = round_half_even(engine.view_height);
    const std::int64_t capture_w = std::min(view_w, screen_width());
    const std::int64_t capture_h = std::min(view_h, screen_height());
    pf_handle capture = sprite_capture(pf_auto, 0, 0, capture_w, capture_h);

    screen_clear(engine.debug_overlay_on == 0 ? color_pack_rgb(0, 0, 0) : color_pack_rgb(0, 100, 0));
    if (capture == 0) {
        // Nothing is presented, so no flip waits for the display: wait as
        // long instead of turning the loop at full speed.
        if (screen_is_open()) thread_sleep_ms(engine_unpresented_frame_wait_ms);
        return;
    }

    double out_w = engine.output_width;
    double out_h = engine.scaled_view_height;
    if (capture_w < view_w) out_w = out_w * static_cast<double>(capture_w) / static_cast<double>(view_w);
    if (capture_h < view_h) out_h = out_h * static_cast<double>(capture_h) / static_cast<double>(view_h);
    sprite_scale_to(capture, round_half_even(out_w), round_half_even(out_h));
    sprite_draw_opaque(capture, 0, round_half_even(engine.scaled_view_top));
    if (engine.debug_overlay_on == 1) engine_frame.call_debug_overlay();
    screen_flip();
    sprite_free(capture);
}
