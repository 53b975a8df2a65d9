// The frame of every loop pass: the map template, the map objects in
// ascending layer order with their blend factors, intensities and shadows,
// the selected source and the delete pointer at the mouse, the layer-id
// texts and the engine-area outline, and the status line in the main
// window's title. Also loads the delete pointer at start-up.
#include "dravik.h"
#include "dravik_state.h"
#include "platform/draw.h"
#include "platform/files.h"
#include "platform/list.h"
#include "platform/screen.h"
#include "platform/sprite.h"
#include "platform/text.h"
#include "platform/window.h"

static const char* const status_rights = "   DRAVIK WORLD EDITOR (C) ITS AUTHORS";
static const int shadow_offset = 16;
static const int smoothing_bilinear = 1;
static const std::int64_t shadow_tint = 0;  // black silhouette

std::string dk_status_text() {
    return " WORKLAYER: " + text_from_int(dk.work_layer) + "  SHOWLAYER: " + text_from_int(dk.show_layer) +
           "  CHACHE ID: " + text_from_int(dk.cache_slot) + "  CACHE USED: " + text_from_int(dk.cache_top) +
           "   FOVW: " + text_from_int(dk.view_width) + "  FOVH: " + text_from_int(dk.view_height) +
           " QUESTS: " + text_from_int(dk.quest_total) + "   MAP:   " + path_file_name(dk.map_path) +
           status_rights;
}

void dk_clear_screen() {
    screen_clear(color_pack_rgb(0, 0, 0));
}

void dk_flip_screen() {
    screen_flip();
}

void dk_set_drawing_factors(const dk_map_object& object) {
    sprite_set_smoothing(smoothing_bilinear);
    sprite_set_blend_factors(blend_source_alpha, blend_invert_source_alpha);
    // The blend constant is the destination factor; "BlendZero", unknown
    // names and no name at all draw with plain alpha blending.
    if (object.blend > 0) sprite_set_blend_factors(blend_source_alpha, object.blend);
}

// One map object with its blend factors, and its shadow where it has one.
static void draw_map_object(const dk_map_object& object) {
    dk_set_drawing_factors(object);
    const std::int64_t x = static_cast<std::int64_t>(object.x) + dk.scroll_x;
    const std::int64_t y = static_cast<std::int64_t>(object.y) + dk.scroll_y;
    if (dk.show_layer == dk_show_all_layers) {
        if (object.full_screen != 0) {
            sprite_draw_blended(object.sprite, object.x, object.y, object.intensity);
            return;
        }
        if (object.use_shadow == 1)
            sprite_draw_blended(object.sprite, x + shadow_offset, y + shadow_offset, object.shadow_intense,
                                shadow_tint);
        sprite_draw_blended(object.sprite, x, y, object.intensity);
        return;
    }
    // One layer shown: no shadows, and full-screen objects scroll too.
    if (object.layer == dk.show_layer) sprite_draw_blended(object.sprite, x, y, object.intensity);
}

void dk_draw_auto_layer_text() {
    const dk_map_object* object = list_current(dk.map_objects);
    if (!object) return;
    if (!draw_begin(window_draw_target(dk.main_window))) return;
    draw_set_mode(draw_mode_outlined);  // white text on an opaque black box
    const std::int64_t x = static_cast<std::int64_t>(object->x) + dk.scroll_x;
    const std::int64_t y = static_cast<std::int64_t>(object->y) + dk.scroll_y;
    draw_string_at(x, y, text_from_int(object->auto_layer));
    draw_end();
}

void dk_draw_engine_area() {
    if (!draw_begin(window_draw_target(dk.main_window))) return;
    draw_set_mode(draw_mode_outlined);
    draw_box(1, 1, dk.view_width, dk.view_height, color_pack_rgb(200, 200, 200));
    draw_end();
}

void dk_draw_frame() {
    const std::string status = dk_status_text();
    list_rewind(dk.map_objects);
    dk_clear_screen();
    dk_draw_map_template();
    dk_sort_map_objects();
    while (const dk_map_object* object = list_advance(dk.map_objects)) draw_map_object(*object);

    // The factors and smoothing of the last map object stay in force here.
    const std::int64_t mouse_x = window_cursor_x(dk.main_window);
    const std::int64_t mouse_y = window_cursor_y(dk.main_window);
    if (sprite_exists(dk.selected.sprite)) {
        sprite_draw_blended(dk.selected.sprite, mouse_x - sprite_current_width(dk.selected.sprite) / 2,
                            mouse_y - sprite_current_height(dk.selected.sprite) / 2, dk_opaque);
    }
    if (sprite_exists(dk.delete_pointer)) sprite_draw_blended(dk.delete_pointer, mouse_x, mouse_y, dk_opaque);

    // The layer-id texts lie over every picture, an overlay on the window's
    // client area. The walk ends on the last object again, where placing
    // adds the next one.
    if (dk.show_layer_id == 1) {
        list_rewind(dk.map_objects);
        while (list_advance(dk.map_objects)) dk_draw_auto_layer_text();
    }

    // The mouse as a world position: where a click puts the centre of the
    // selected picture (-1 outside the window, before the scroll).
    const std::string caption = "MAP OBJECT ID: " + text_from_int(list_count(dk.map_objects)) +
                                " MOUSEX: " + text_from_int(mouse_x - dk.scroll_x) +
                                "  MOUSEY: " + text_from_int(mouse_y - dk.scroll_y) + status + "   " +
                                dk.auto_layer_label;
    if (window_caption(dk.main_window) != caption) window_set_caption(dk.main_window, caption);

    if (dk.show_engine_area == 1) dk_draw_engine_area();
    dk_flip_screen();
}

void dk_load_delete_pointer() {
    // Without the alpha flag, unlike the selected source's picture.
    dk.delete_pointer = sprite_load(pf_auto, dk.delete_pointer_file, 0);
    if (!sprite_exists(dk.delete_pointer)) dk_report(dk_report_end_fatal, dk_text_cannot_load + dk.delete_pointer_file);
}
