// Helpers over the engine lists.
#include "engine.h"
#include "engine_state.h"

// The world list's cursor record; the tick and movement code restore it with list_make_current
// after other records were made current.
world_object* engine_current_object() {
    return list_current(engine.world_objects);
}

void engine_clear_active_objects() {
    list_remove_all(engine.active_objects);
}

active_object* engine_add_active_object(world_object* object) {
    active_object* a = list_try_add_element(engine.active_objects);
    // A failed add returns null and stores nothing.
    if (a) a->object_pointer = object;
    return a;
}
