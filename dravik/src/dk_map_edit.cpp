// Edits of the map object list from the main window: placing the selected
// source at the mouse, deleting under the delete pointer, the keys
// (scrolling, Enter, undo and redo, template fading), clearing the map and
// swapping the axes.
#include <utility>

#include "dravik.h"
#include "dravik_state.h"
#include "platform/input.h"
#include "platform/list.h"
#include "platform/random.h"
#include "platform/sprite.h"
#include "platform/text.h"
#include "platform/window.h"

// Keys of the main window.
enum {
    edit_key_template_fade = key_pad_plus,
    edit_key_template_unfade = key_pad_minus,
    edit_key_place = key_return,
    edit_key_undo = key_u,
    edit_key_redo = key_r,
};

// Sums of positions from files, the mouse and the scroll offset wrap
// around 32 bits like every position the editor keeps.

void dk_clear_map() {
    for (dk_map_object& object : dk.map_objects.items)
        if (sprite_exists(object.sprite)) sprite_free(object.sprite);
    list_remove_all(dk.map_objects);
}

void dk_sort_map_objects() {
    list_sort_by_field(dk.map_objects, list_sort_ascending, &dk_map_object::layer);
}

// --- Placing ----------------------------------------------------------------

// A new record after the last map object, or nullptr when the list cannot
// take one. Every frame walks the list to its end, so this is where the
// record goes after the current one; seeking the last makes it so also
// when no frame came between two edits.
static dk_map_object* add_after_last() {
    list_seek_last(dk.map_objects);
    return list_try_add_element(dk.map_objects);
}

static void place_selected_at_mouse() {
    const dk_selected_source& s = dk.selected;
    if (!sprite_exists(s.sprite)) return;  // nothing selected, or its picture did not load
    if (s.is_area == 1) {
        dk_add_area(dk_code_add_area);  // the area's objects around the mouse, no cache file
        return;
    }
    dk_map_object* object = add_after_last();
    if (!object) return;
    dk.map_changed = 1;

    // The picture's centre lies under the mouse, where the frame draws it.
    const std::int64_t half_width = sprite_current_width(s.sprite) / 2;
    const std::int64_t half_height = sprite_current_height(s.sprite) / 2;
    object->x = wrap_int32(window_cursor_x(dk.main_window) - dk.scroll_x - half_width);
    object->y = wrap_int32(window_cursor_y(dk.main_window) - dk.scroll_y - half_height);
    object->layer = dk.work_layer;
    if (dk.auto_layer_on == 1) object->layer = s.auto_layer;
    dk_copy_selected_source(*object);
    // Only a hand-placed base spawns children.
    object->procedural_max_objects = s.procedural_max_objects;
    dk_save_map(dk_code_cache);  // the undo step of this placement
}

void dk_copy_selected_source(dk_map_object& object) {
    const dk_selected_source& s = dk.selected;
    object.sprite = sprite_clone(s.sprite, pf_auto);
    object.definition_file = s.definition_file;
    object.full_screen = s.full_screen;
    object.auto_layer = s.auto_layer;
    object.blend = s.blend;
    object.procedural_base = s.procedural_base;
    object.procedural_seed = s.procedural_seed;
    object.procedural_source_name = s.procedural_source_name;
    object.procedural_x_offset = s.procedural_x_offset;
    object.procedural_y_offset = s.procedural_y_offset;
    object.random_angle = s.random_angle;
    object.use_shadow = s.use_shadow;
    object.shadow_intense = s.shadow_intense;
    object.add_to_quest = s.add_to_quest;
    object.intensity = wrap_int32(dk_opaque - static_cast<std::int64_t>(s.transparency));
    object.do_not_save = 0;

    sprite_set_angle(object.sprite, static_cast<double>(random_up_to(round_half_even(object.random_angle))), 0);
    if (object.full_screen == 1) {
        sprite_scale_to(object.sprite, dk.view_width, dk.view_height);
        object.x = 0;
        object.y = 0;
    }
}

void dk_place_object(int code) {
    if (code == dk_code_place) place_selected_at_mouse();
    else if (code == dk_code_procedural) dk_place_procedural_children();
}

// --- Deleting -----------------------------------------------------------------

void dk_delete_objects_under_pointer() {
    const std::int64_t mouse_x = window_cursor_x(dk.main_window);
    const std::int64_t mouse_y = window_cursor_y(dk.main_window);
    list_rewind(dk.map_objects);
    while (dk_map_object* object = list_advance(dk.map_objects)) {
        // Where the frame draws it: full-screen objects without the scroll offset.
        std::int64_t x = object->x, y = object->y;
        if (object->full_screen != 1) {
            x += dk.scroll_x;
            y += dk.scroll_y;
        }
        if (!sprite_boxes_overlap(dk.delete_pointer, mouse_x, mouse_y, object->sprite, x, y)) continue;
        // Only the work layer, shown or not.
        if (object->layer != dk.work_layer || !sprite_exists(object->sprite)) continue;
        const pf_handle sprite = object->sprite;
        list_remove_current(dk.map_objects);  // the walk goes on after the previous record
        sprite_free(sprite);
        dk.map_changed = 1;
    }
}

// --- Keys -----------------------------------------------------------------

static void scroll_by(std::int32_t& offset, std::int64_t step) {
    offset = wrap_int32(offset + step);
}

void dk_on_keyboard(pf_handle window) {
    keyboard_poll();  // for every event, so that releases are seen once
    if (window != dk.main_window) return;

    if (key_went_up(edit_key_template_fade)) dk_template_fade();
    if (key_went_up(edit_key_template_unfade)) dk_template_unfade();

    // Released keys step by the selected picture's size, or by one pixel.
    const bool per_pixel = dk.move_per_pixel != 0;
    const std::int64_t step_x = per_pixel ? 1 : dk.selected_width;
    const std::int64_t step_y = per_pixel ? 1 : dk.selected_height;
    if (key_went_up(key_left)) scroll_by(dk.scroll_x, step_x);
    if (key_went_up(key_right)) scroll_by(dk.scroll_x, -step_x);
    if (key_went_up(key_up)) scroll_by(dk.scroll_y, step_y);
    if (key_went_up(key_arrow_down)) scroll_by(dk.scroll_y, -step_y);
    if (key_went_up(edit_key_place)) dk_place_object(dk_code_place);
    if (key_went_up(edit_key_undo)) dk_undo();
    if (!per_pixel && key_went_up(edit_key_redo)) dk_redo();

    // Held keys move one pixel per handled event, in both modes, but only
    // with no picture (or a tiny one) selected.
    if (dk.selected_width <= 1) {
        if (key_down(key_left)) scroll_by(dk.scroll_x, 1);
        if (key_down(key_right)) scroll_by(dk.scroll_x, -1);
    }
    if (dk.selected_height <= 0) {
        if (key_down(key_up)) scroll_by(dk.scroll_y, 1);
        if (key_down(key_arrow_down)) scroll_by(dk.scroll_y, -1);
    }
}

// --- Swapping the axes ----------------------------------------------------------

void dk_swap_map_axes() {
    if (list_count(dk.map_objects) > 0) dk.map_changed = 1;
    list_rewind(dk.map_objects);
    while (dk_map_object* object = list_advance(dk.map_objects)) std::swap(object->x, object->y);
}
