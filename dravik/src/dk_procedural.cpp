// Procedural placement: every map object that is not done gets tries until
// one succeeds; a procedural base whose try succeeds scatters copies of the
// source entry it names (by internal name) around itself, one cache file per
// copy.
#include <new>
#include <unordered_set>

#include "dk_const.h"
#include "dk_vars.h"
#include "dravik.h"
#include "platform/list.h"
#include "platform/random.h"
#include "platform/sprite.h"
#include "platform/text.h"

static std::int32_t wrap32(std::int64_t value) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(value & 0xFFFFFFFF));
}

// True when some source entry carries the object's procedural source name,
// so that a try can ever succeed for it ("" matches an entry without an
// internal name).
static bool has_matching_source(const dk_map_object& object) {
    for (const dk_source_entry& entry : dk.sources.items)
        if (text_equal(entry.internal_name, object.procedural_source_name)) return true;
    return false;
}

// Tries one object gets in one run before it is left not done, so that a
// huge seed from a definition cannot freeze the editor: a try hits with a
// chance of 1 in seed + 1, so a seed of a million still hits within them
// in all but about one run in 22,000. Running the placement again gives
// such an object new tries.
constexpr std::int64_t procedural_try_limit = 10000000;

// The first map object that is not done, can become done and still has
// tries left in this run; it is made current. nullptr when there is none.
// Objects that can never become done join the given-up ones.
static dk_map_object* first_open_object(std::unordered_set<const dk_map_object*>& given_up) {
    list_rewind(dk.map_objects);
    while (dk_map_object* object = list_advance(dk.map_objects)) {
        if (object->procedural_done != 0 || given_up.count(object)) continue;
        if (has_matching_source(*object)) return object;
        given_up.insert(object);
    }
    return nullptr;
}

void dk_run_procedural() {
    // An object whose source name matches no source entry could never
    // become done: it stays not done and is passed over, so the run ends.
    // A failed try changes nothing in the list, so trying the same object
    // again is what a rewind and a new walk would come back to.
    std::unordered_set<const dk_map_object*> given_up;
    while (dk_map_object* object = first_open_object(given_up)) {
        // first_open_object left it current; a failed try keeps it so.
        std::int64_t tries = 0;
        while (object->procedural_done == 0 && tries < procedural_try_limit) {
            dk_try_procedural_spawn();
            ++tries;
        }
        if (object->procedural_done == 0) given_up.insert(object);
    }
}

void dk_try_procedural_spawn() {
    dk_map_object* object = list_current(dk.map_objects);
    if (!object) return;
    list_rewind(dk.sources);
    while (dk_source_entry* entry = list_advance(dk.sources)) {
        if (!text_equal(entry->internal_name, object->procedural_source_name) || object->procedural_done != 0)
            continue;
        // A chance of 1 in seed + 1; a seed of 0 (or less) always succeeds.
        if (random_up_to(object->procedural_seed) != 0) continue;  // the next entry of that name draws anew
        object->procedural_done = 1;
        if (!entry->internal_name.empty()) {
            dk_select_source_for_spawn();
            dk_place_object(dk_code_procedural);
        }
        return;
    }
}

void dk_select_source_for_spawn() {
    const dk_source_entry* entry = list_current(dk.sources);
    if (!entry) return;
    dk_selected_source& s = dk.selected;
    s.graphic_path = entry->graphic_path;
    s.definition_file = entry->definition_file;
    if (sprite_exists(s.sprite)) sprite_free(s.sprite);
    s.sprite = sprite_load(pf_auto, s.graphic_path, sprite_flag_alpha);
    dk.selected_width = wrap32(sprite_current_width(s.sprite));
    dk.selected_height = wrap32(sprite_current_height(s.sprite));
    s.full_screen = entry->full_screen;
    s.transparency = wrap32(dk_opaque - static_cast<std::int64_t>(entry->intensity));
    s.auto_layer = entry->auto_layer;
    s.blend = entry->blend;
    s.procedural_base = entry->procedural_base;
    s.procedural_seed = entry->procedural_seed;
    s.procedural_source_name = entry->procedural_source_name;
    s.procedural_x_offset = entry->procedural_x_offset;
    s.procedural_y_offset = entry->procedural_y_offset;
    s.procedural_max_objects = entry->procedural_max_objects;
    s.random_angle = entry->random_angle;
    s.use_shadow = entry->use_shadow;
    s.shadow_intense = entry->shadow_intense;
    s.is_area = entry->is_area;
    s.area_file = entry->area_file;
    s.add_to_quest = entry->add_to_quest;
}

static dk_map_object* add_after_current() {
    try {
        return list_add_element(dk.map_objects);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

void dk_place_procedural_children() {
    dk_map_object* base = list_current(dk.map_objects);
    if (!base) return;
    const std::int32_t count = base->procedural_max_objects;
    const std::int64_t base_x = base->x;
    const std::int64_t base_y = base->y;
    const std::int64_t spread_x = round_half_even(base->procedural_x_offset);
    const std::int64_t spread_y = round_half_even(base->procedural_y_offset);
    base->procedural_done = 1;

    const dk_selected_source& s = dk.selected;
    for (std::int32_t i = 0; i < count; ++i) {
        // The first child follows its base; each cache save leaves the last
        // record current, so the later ones follow the last map object.
        dk_map_object* child = add_after_current();
        if (!child) continue;
        child->sprite = sprite_clone(s.sprite, pf_auto);
        child->x = wrap32(base_x + random_up_to(spread_x) - dk.selected_width / 2);
        child->y = wrap32(base_y + random_up_to(spread_y) - dk.selected_height / 2);
        // The spawned source's own layer, whatever the auto layer switch says.
        child->layer = s.auto_layer;
        dk.work_layer = s.auto_layer;
        child->definition_file = s.definition_file;
        child->full_screen = s.full_screen;
        child->auto_layer = s.auto_layer;
        child->blend = s.blend;
        child->procedural_base = s.procedural_base;
        child->procedural_seed = s.procedural_seed;
        child->procedural_source_name = s.procedural_source_name;
        child->procedural_x_offset = s.procedural_x_offset;
        child->procedural_y_offset = s.procedural_y_offset;
        child->use_shadow = s.use_shadow;
        child->shadow_intense = s.shadow_intense;
        child->random_angle = s.random_angle;
        child->add_to_quest = s.add_to_quest;
        child->intensity = wrap32(dk_opaque - static_cast<std::int64_t>(s.transparency));
        child->do_not_save = 0;
        // procedural_max_objects stays 0: a child spawns no children of its own.
        sprite_set_angle(child->sprite, static_cast<double>(random_up_to(round_half_even(child->random_angle))), 0);
        if (child->full_screen == 1) {
            sprite_scale_to(child->sprite, dk.view_width, dk.view_height);
            child->x = 0;
            child->y = 0;
        }
        dk_save_map(dk_code_cache);
    }
}
