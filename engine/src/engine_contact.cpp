// What a hit does, decided by internal name: map switches, blades, kills,
// reversal; the kill handling, the change into the alternative definition
// and its spawn, and the touch test.
#include "engine.h"
#include "engine_state.h"
#include "platform/list.h"
#include "platform/sprite.h"
#include "platform/text.h"

namespace {

const int exit_right_number = 1;

// A spider that is touched or cut: its remove sound, then the kill contact
// (emitter, remove sound again, deactivation) and the kill handling.
void squash_current_spider() {
    engine.calls.contact.object_sound_hook(sound_event_removed);
    engine_hit_object(hit_reason_kill);
    engine_kill_object();
}

}  // namespace

void engine_dispatch_collision(const std::string& mover_name, const std::string& /*hit_name*/) {
    if (text_equal(mover_name, engine_name_player))
        engine_dispatch_touched_object();
    else if (text_equal(mover_name, engine_name_moving_crate))
        engine_dispatch_contact();
    else if (text_equal(mover_name, engine_name_gem_all_color)) {
        if (world_object* hit = engine_current_object()) hit->collision = 0;
    } else if (text_equal(mover_name, engine_name_spider))
        engine_dispatch_knife_and_eggs();
    else if (text_equal(mover_name, engine_name_sphere_teleport))
        engine_dispatch_touched_object();
    else
        engine_hit_object(hit_reason_contact);
}

void engine_dispatch_touched_object() {
    const std::string& hit = engine.collision_hit_name;
    if (text_equal(hit, engine_name_spider))
        squash_current_spider();
    else if (text_equal(hit, engine_name_exit_demo))
        engine.calls.contact.show_demo_end();
    else if (text_equal(hit, engine_name_exit_right))
        engine_exit_right(exit_right_number);
    else if (text_equal(hit, engine_name_moving_cutter))
        engine_blade_contact();
    else if (text_equal(hit, engine_name_portal))
        engine_enter_portal();
    else if (text_equal(hit, engine_name_rotate_knife))
        engine_blade_contact();
    else
        engine_kill_object();
}

void engine_dispatch_contact() {
    const std::string& hit = engine.collision_hit_name;
    if (text_equal(hit, engine_name_wall) || text_equal(hit, engine_name_moving_crate))
        engine_hit_object(hit_reason_reverse);
    else if (text_equal(hit, engine_name_spider))
        squash_current_spider();
}

void engine_dispatch_knife_and_eggs() {
    const std::string& hit = engine.collision_hit_name;
    if (text_equal(hit, engine_name_rotate_knife))
        engine_blade_contact();
    else if (text_equal(hit, engine_name_spider_egg) || text_equal(hit, engine_name_spider_egg_open))
        engine_kill_object();
}

void engine_blade_contact() {
    // mover_index can outlive the list it was taken from (a re-sort, a
    // smaller map); when it names no record, nobody is cut rather than
    // the hit object.
    world_object* mover = engine_index_seek(engine.mover_index);
    if (!mover) return;
    if (text_equal(mover->internal_name, engine_name_player)) return;
    if (text_equal(mover->internal_name, engine_name_spider))
        squash_current_spider();
    else
        mover->is_active = 0;
}

void engine_hit_object(std::int32_t reason) {
    world_object* o = engine_current_object();
    if (!o) return;
    // The per-tick restore sets the base intensity back.
    if (o->collision_transparency != 0) o->intensity = o->collision_transparency;
    if (reason == hit_reason_reverse) {
        engine_reverse_mover_direction();
    } else if (reason == hit_reason_kill) {
        if (text_equal(engine.collision_hit_name, engine.collision_mover_name)) return;
        engine.calls.contact.run_emitter();
        engine.calls.contact.object_sound_hook(sound_event_removed);
        engine_deactivate_object();
    }
}

void engine_deactivate_object() {
    world_object* o = engine_current_object();
    if (!o) return;
    o->is_active = 0;
    o->collision = 0;
}

void engine_kill_object() {
    world_object* o = engine_current_object();
    // Objects whose definition was never read (stream mode, not yet seen)
    // escape.
    if (!o || o->removable != 1) return;
    const std::string& name = o->internal_name;
    if (text_equal(name, engine_name_crate_open) || text_equal(name, engine_name_spider)) {
        engine_change_object();
    } else if (text_equal(name, engine_name_spider_egg)) {
        o->is_active = 0;
        engine_change_object();
    } else if (text_equal(name, engine_name_spider_egg_open)) {
        o->collision = 0;
        engine_change_object();
    } else if (o->change_on_collision != 0 && !o->alternative.empty()) {
        o->is_active = 0;
        engine_change_object();
    }
}

void engine_change_object() {
    world_object* o = engine_current_object();
    if (!o || o->killed != 0) return;
    // A crate that keeps its collision is pushed on every tick, and a quest
    // portal is woken again after its life time: each would otherwise be
    // counted and spawn a copy again and again.
    o->killed = 1;
    if (o->change_on_collision != 0) o->collision = 0;
    if (o->add_to_quest > 0) {
        engine.calls.contact.collect_quest_object();
        list_make_current(engine.world_objects, o);
    }
    if (!o->alternative.empty()) engine_spawn_object();
}

void engine_spawn_object() {
    const std::int64_t count = list_count(engine.world_objects);
    engine_load_all_definitions(loader_mode_spawn);
    // Without a new record the changed object is still current and must
    // not be counted again.
    if (list_count(engine.world_objects) == count) return;
    engine_count_quest_object();
    engine_sort_world_by_layer();
}

void engine_count_quest_object() {
    world_object* o = engine_current_object();
    if (o && o->add_to_quest > 0) engine.quest.total += 1;
}

void engine_touch_transparency() {
    world_object* o = engine_current_object();
    if (!o || engine.player_sprite_loaded != 1) return;
    const engine_state& e = engine;
    if (sprite_boxes_overlap(e.player_sprite, round_half_even(e.player_screen_x), round_half_even(e.player_screen_y),
                             o->sprite, round_half_even(static_cast<double>(o->x) + e.scroll_x),
                             round_half_even(static_cast<double>(o->y) + e.scroll_y)))
        o->intensity = o->collision_transparency;
}
