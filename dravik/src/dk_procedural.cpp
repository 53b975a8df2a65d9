// Procedural placement: every map object that is not done gets tries until
// one succeeds; a procedural base whose try succeeds scatters copies of the
// source entry it names (by internal name) around itself. A whole run is
// one undo step, and its children are bounded.
#include <string>
#include <unordered_set>

#include "dravik.h"
#include "dravik_state.h"
#include "platform/dialog.h"
#include "platform/list.h"
#include "platform/random.h"
#include "platform/sprite.h"
#include "platform/text.h"


// Tries one object gets in one run before it is left not done, so that a
// huge seed from a definition cannot freeze the editor: a try hits with a
// chance of 1 in seed + 1, so a seed of a million still hits within them
// in all but about one run in 22,000. Running the placement again gives
// such an object new tries.
constexpr std::int64_t procedural_try_limit = 10000000;

static const char* const procedural_text_stopped = "PROCEDURAL PLACEMENT STOPPED AFTER ";
static const char* const procedural_text_new_objects = " NEW OBJECTS";
static const char* const procedural_text_next_run = "OBJECTS NOT TRIED YET ARE TRIED IN THE NEXT RUN";

namespace {

// What one run knows besides the lists: the internal names of the source
// entries (an object whose source name is none of them can never become
// done), and the objects it gave up on.
struct procedural_run {
    std::unordered_set<std::string> source_names;
    std::unordered_set<const dk_map_object*> given_up;
};

// From the record after the current one on, the first map object that is
// not done, can become done and still has tries left in this run; it is
// made current. nullptr at the end of the list. Objects that can never
// become done join the given-up ones.
dk_map_object* next_open_object(procedural_run& run) {
    while (dk_map_object* object = list_advance(dk.map_objects)) {
        if (object->procedural_done != 0 || run.given_up.count(object)) continue;
        if (run.source_names.count(object->procedural_source_name)) return object;
        run.given_up.insert(object);
    }
    return nullptr;
}

// The children of a run (or of one base placed on its own) are one undo
// step: one cache file once they are all in, not one per child.
void begin_procedural_step() {
    dk.procedural_run_children = 0;
    dk.procedural_limit_reached = 0;
}

void end_procedural_step() {
    if (dk.procedural_run_children > 0) dk_save_map(dk_code_cache);
    if (dk.procedural_limit_reached == 1)
        dialog_message(dk_title_info,
                       procedural_text_stopped + text_from_int(dk_procedural_child_limit) +
                           procedural_text_new_objects + "\r" + procedural_text_next_run,
                       dialog_ok | dialog_icon_information);
}

// Marks the run, also when a report ends the program under a test.
struct running_flag {
    running_flag() { dk.procedural_running = 1; }
    ~running_flag() { dk.procedural_running = 0; }
};

}  // namespace

void dk_run_procedural() {
    procedural_run run;
    for (const dk_source_entry& entry : dk.sources.items) run.source_names.insert(entry.internal_name);
    begin_procedural_step();
    {
        running_flag running;
        // A try that places nothing changes neither the list nor its order,
        // and every object before the current one is done or given up: the
        // walk goes on from there, as a rewind and a new walk would. A try
        // that places children (they are sorted in by layer, and each gets a
        // try of its own) starts the walk again from the first object.
        list_rewind(dk.map_objects);
        while (dk_map_object* object = next_open_object(run)) {
            // Objects not tried yet stay open for the next run.
            if (dk.procedural_run_children >= dk_procedural_child_limit) {
                dk.procedural_limit_reached = 1;
                break;
            }
            const std::int32_t placed_before = dk.procedural_run_children;
            std::int64_t tries = 0;
            while (object->procedural_done == 0 && tries < procedural_try_limit) {
                dk_try_procedural_spawn();
                ++tries;
            }
            if (object->procedural_done == 0) run.given_up.insert(object);
            if (dk.procedural_limit_reached == 1) break;
            if (dk.procedural_run_children != placed_before) list_rewind(dk.map_objects);
            else list_make_current(dk.map_objects, object);
        }
    }
    end_procedural_step();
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
    dk.selected_width = wrap_int32(sprite_current_width(s.sprite));
    dk.selected_height = wrap_int32(sprite_current_height(s.sprite));
    s.full_screen = entry->full_screen;
    s.transparency = wrap_int32(dk_opaque - static_cast<std::int64_t>(entry->intensity));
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

void dk_place_procedural_children() {
    dk_map_object* base = list_current(dk.map_objects);
    if (!base) return;
    // Called on its own (not by a run), the base's children are an undo
    // step of their own.
    const bool own_step = dk.procedural_running != 1;
    if (own_step) begin_procedural_step();
    const std::int32_t count = base->procedural_max_objects;
    const std::int64_t base_x = base->x;
    const std::int64_t base_y = base->y;
    const std::int64_t spread_x = round_half_even(base->procedural_x_offset);
    const std::int64_t spread_y = round_half_even(base->procedural_y_offset);
    base->procedural_done = 1;

    const dk_selected_source& s = dk.selected;
    std::int32_t placed = 0;
    for (std::int32_t i = 0; i < count; ++i) {
        if (dk.procedural_run_children >= dk_procedural_child_limit) {
            dk.procedural_limit_reached = 1;
            break;
        }
        // The first child follows its base, the later ones the last map
        // object; sorted in by layer once they are all there, they stand
        // where sorting after each child would have put them.
        if (placed > 0) list_seek_last(dk.map_objects);
        dk_map_object* child = list_try_add_element(dk.map_objects);
        if (!child) continue;
        ++placed;
        ++dk.procedural_run_children;
        child->x = wrap_int32(base_x + random_up_to(spread_x) - dk.selected_width / 2);
        child->y = wrap_int32(base_y + random_up_to(spread_y) - dk.selected_height / 2);
        // The spawned source's own layer, whatever the auto layer switch says.
        child->layer = s.auto_layer;
        dk.work_layer = s.auto_layer;
        // procedural_max_objects stays 0: a child spawns no children of its own.
        dk_copy_selected_source(*child);
    }
    if (placed > 0) {
        dk.map_changed = 1;
        dk_sort_map_objects();
        list_seek_last(dk.map_objects);  // as a cache save leaves it
    }
    if (own_step) end_procedural_step();
}
