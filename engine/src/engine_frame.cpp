// One frame: the walk over the world object list in list order (the draw
// order: objects further down the list lie on top), then the presentation
// of the view, scaled to the output, with the debug overlay on top.
//
// The walk draws the world one pixel per world pixel into the view, a
// view-size sprite on the graphics card that it clears black first; the
// presentation draws the view scaled onto the back buffer in one draw.
//
// The walk goes through the world index: in list order, it visits the
// records near the view and those it has work for wherever they lie, and
// skips the rest, for which a visit would change nothing.

#include <algorithm>

#include "engine.h"
#include "engine_state.h"
#include "platform/clock.h"
#include "platform/draw.h"
#include "platform/list.h"
#include "platform/screen.h"
#include "platform/sprite.h"
#include "platform/text.h"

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

// A kill in the life-time or random-change step can spawn a copy, which
// the spawn leaves current: the copy is noted, to be walked from the next
// frame on, and the walked record is made current again, so that its own
// remaining steps and the walk go on with it.
void keep_walking(world_object* o) {
    world_object* current = engine_current_object();
    const std::int64_t count = list_count(engine.world_objects);
    if (count > engine.walk_record_count) {
        engine.walk_record_count = count;
        if (current && current != o) engine.walk_spawns.push_back(current);
    }
    if (current != o) list_make_current(engine.world_objects, o);
}

bool spawned_in_this_walk(const world_object* o) {
    const std::vector<const world_object*>& spawns = engine.walk_spawns;
    return !spawns.empty() && std::find(spawns.begin(), spawns.end(), o) != spawns.end();
}

// The steps of an object found on screen.
void run_on_screen_steps(world_object* o) {
    engine_update_active_list(active_list_add_current);
    engine.calls.frame.check_life_time();
    keep_walking(o);
    engine.calls.frame.random_change();
    keep_walking(o);
    engine_apply_wall_display();
    engine.objects_in_view += 1;

    if (o->do_not_show == 1) o->intensity = 0;
    const double sx = engine_screen_x(*o);
    const double sy = engine_screen_y(*o);
    if (o->use_shadow != 0 && o->is_anim == 0 && o->on_screen_y == 1)
        engine_draw_sprite_at(o->sprite, sx + o->shadow_offset_x, sy + o->shadow_offset_y, o->shadow_intense,
                              color_pack_rgb(0, 0, 0));
    if (o->is_anim == 0)
        engine_draw_sprite_at(o->sprite, sx, sy, o->intensity);
    else
        engine.calls.frame.draw_animated_object();
    keep_walking(o);

    if (o->light_on == 1)
        engine_draw_sprite_at(o->sprite, engine_screen_x(*o) + o->shadow_offset_x,
                              engine_screen_y(*o) + engine.light_offset_y, o->shadow_intense);
}

// Quest upkeep and emitter life run for every record, drawn or not.
void finish_element(world_object* o) {
    engine.calls.frame.update_quest_objects();
    keep_walking(o);
    engine.calls.frame.check_emitter_life();
    keep_walking(o);
}

// Clock times are kept as signed 32-bit values (clock_ms32).
void blink(world_object& o, std::int32_t now) {
    if (now <= o.next_blink_time) return;
    o.next_blink_time = wrap_int32(std::int64_t{now} + o.blink_timer);
    if (o.blink_timer <= 0) return;
    if (o.alive == 1)
        o.alive = 0;
    else if (o.alive == 0)
        o.alive = 1;
}

// The size of the view on the graphics card: the view, as far as the back
// buffer holds it (a larger view shows the part the buffer holds, at the
// view's scale).
std::int64_t drawn_view_width() {
    return std::min(round_half_even(engine.view_width), screen_width());
}
std::int64_t drawn_view_height() {
    return std::min(round_half_even(engine.view_height), screen_height());
}

// Points the screen's drawing into the view, which is made anew when the
// view's size has changed or the screen was opened again. 0, with drawing
// left on the back buffer, when no view can be made (no screen, a view of
// no size).
pf_handle select_view() {
    const std::int64_t w = drawn_view_width();
    const std::int64_t h = drawn_view_height();
    pf_handle& view = engine.view_target;
    if (view != 0 && sprite_source_width(view) == w && sprite_source_height(view) == h && screen_set_target(view))
        return view;
    if (view != 0) sprite_free(view);
    view = sprite_create_target(pf_auto, w, h);
    if (view == 0 || !screen_set_target(view)) {
        screen_reset_target();
        view = 0;
    }
    return view;
}

// While the walk runs, a spawn leaves the sort by layer to the walk's end:
// the walk visits the records in the order it started with, each once, and
// passes over the copies spawned meanwhile. Ended however the walk is left
// (a test's program end throws through it).
struct walk_scope {
    walk_scope() {
        engine.frame_walk_running = 1;
        engine.walk_record_count = list_count(engine.world_objects);
        engine.walk_spawns.clear();
    }
    ~walk_scope() {
        engine.frame_walk_running = 0;
        engine.walk_spawns.clear();
        if (engine.world_sort_pending == 1) {
            engine.world_sort_pending = 0;
            engine_sort_world_by_layer();
        }
    }
    walk_scope(const walk_scope&) = delete;
    walk_scope& operator=(const walk_scope&) = delete;
};

// The walk reads the clock once: every record of one frame blinks by the
// same time (a clock read per record would cost as much as the rest of
// the walk of an off-screen record).
std::int32_t begin_walk() {
    if (select_view() != 0) screen_clear(color_pack_rgb(0, 0, 0));
    engine.objects_in_view = 0;
    list_rewind(engine.world_objects);
    engine_update_active_list(active_list_empty);
    list_rewind(engine.world_objects);
    // The walk skips the records it has nothing to do for, knowing what the
    // engine's own quest and emitter steps do; steps put in their place see
    // every record.
    const bool own_steps = engine.calls.frame.update_quest_objects == engine_update_quest_objects &&
                           engine.calls.frame.check_emitter_life == engine_check_emitter_life;
    engine_index_walk_begin(!own_steps);
    return clock_ms32();
}

}  // namespace

void engine_draw_world() {
    const std::int32_t now = begin_walk();
    walk_scope scope;
    while (world_object* o = engine_index_walk_advance()) {
        if (spawned_in_this_walk(o)) continue;
        blink(*o, now);
        if (o->is_active == 1 && o->alive == 1) {
            if (o->full_screen != 0) {
                draw_full_screen_object();
            } else {
                engine_test_visibility();
                if (o->on_screen_x == 1) run_on_screen_steps(o);
            }
        }
        finish_element(o);
    }
}

void engine_draw_world_stream() {
    const std::int32_t now = begin_walk();
    walk_scope scope;
    while (world_object* o = engine_index_walk_advance()) {
        if (spawned_in_this_walk(o)) continue;
        blink(*o, now);
        if (o->full_screen != 0) {
            // Full-screen objects show whatever their state.
            engine.calls.frame.load_definition_stream(0);
            draw_full_screen_object();
        } else {
            o->on_screen_x = 0;
            o->on_screen_y = 0;
            if (o->is_active == 1 && o->alive == 1) {
                // An unread object is tested with the size its map record gave it.
                engine_test_visibility();
                if (o->on_screen_x == 1) {
                    engine.calls.frame.load_definition_stream(0);
                    keep_walking(o);
                    run_on_screen_steps(o);
                }
            }
        }
        finish_element(o);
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

void engine_apply_wall_display() {
    world_object* o = engine_current_object();
    if (!o || !text_equal(o->internal_name, engine_name_wall)) return;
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

namespace {

// Clears what the scaled view leaves of the back buffer: the bands above
// and below it and, for a view narrower than the output, right of it. The
// view itself is drawn opaque over the rest, so the picture is that of a
// whole clear at one full-screen fill less.
void clear_around_view(std::int64_t colour, std::int64_t top, std::int64_t width, std::int64_t height) {
    const std::int64_t screen_w = screen_width();
    const std::int64_t screen_h = screen_height();
    if (width <= 0 || height <= 0 || !draw_begin(screen_draw_target())) {
        screen_clear(colour);
        return;
    }
    const std::int64_t bottom = top + height;
    draw_box(0, 0, screen_w, top, colour);
    draw_box(0, bottom, screen_w, screen_h - bottom, colour);
    draw_box(width, top, screen_w - width, height, colour);
    draw_end();
}

}  // namespace

void engine_present_frame() {
    const pf_handle view = select_view();
    screen_reset_target();
    const std::int64_t band = engine.debug_overlay_on == 0 ? color_pack_rgb(0, 0, 0) : color_pack_rgb(0, 100, 0);
    if (view == 0) {
        screen_clear(band);
        // Nothing is presented, so no flip waits for the display: wait as
        // long instead of turning the loop at full speed.
        if (screen_is_open()) thread_sleep_ms(engine_unpresented_frame_wait_ms);
        return;
    }

    const std::int64_t view_w = round_half_even(engine.view_width);
    const std::int64_t view_h = round_half_even(engine.view_height);
    const std::int64_t drawn_w = sprite_source_width(view);
    const std::int64_t drawn_h = sprite_source_height(view);
    double out_w = engine.output_width;
    double out_h = engine.scaled_view_height;
    if (drawn_w < view_w) out_w = out_w * static_cast<double>(drawn_w) / static_cast<double>(view_w);
    if (drawn_h < view_h) out_h = out_h * static_cast<double>(drawn_h) / static_cast<double>(view_h);
    const std::int64_t top = round_half_even(engine.scaled_view_top);
    sprite_scale_to(view, round_half_even(out_w), round_half_even(out_h));
    clear_around_view(band, top, sprite_current_width(view), sprite_current_height(view));
    sprite_draw_opaque(view, 0, top);
    if (engine.debug_overlay_on == 1) engine.calls.frame.call_debug_overlay();
    screen_flip();
}
