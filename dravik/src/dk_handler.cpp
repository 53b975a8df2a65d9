// Edits of the map object list as a whole.
#include "dk_vars.h"
#include "dravik.h"
#include "platform/list.h"
#include "platform/sprite.h"

void dk_clear_map() {
    for (dk_map_object& object : dk.map_objects.items)
        if (sprite_exists(object.sprite)) sprite_free(object.sprite);
    list_remove_all(dk.map_objects);
}

void dk_sort_map_objects() {
    list_sort_by_field(dk.map_objects, list_sort_ascending, &dk_map_object::layer);
}
