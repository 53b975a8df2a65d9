// The map template: a picture drawn behind the map as a drawing guide,
// never saved, whose intensity the designer fades and unfades.
#include <string>

#include "dravik.h"
#include "dravik_state.h"
#include "platform/dialog.h"
#include "platform/sprite.h"

constexpr std::int32_t template_step = 10;
constexpr std::int32_t template_hidden = 10;  // nearly invisible, not 0

static const char* const title_load_template = "LOAD MAP TEMPLATE";
static const char* const pattern_template = "*";

// --- Map template -------------------------------------------------------------

void dk_choose_map_template() {
    dk.template_path = dialog_pick_file_to_open(title_load_template, dk.template_path, pattern_template, 0);
    dk_load_map_template(dk.template_path);  // a cancel ("") removes the template
}

void dk_load_map_template(const std::string& path) {
    if (sprite_exists(dk.template_sprite)) {
        sprite_free(dk.template_sprite);
        dk.template_loaded = 0;
    }
    dk.template_sprite = sprite_load(pf_auto, path, sprite_flag_alpha);
    if (sprite_exists(dk.template_sprite)) {
        dk.template_loaded = 1;
        dk.template_intensity = dk_opaque;
    } else {
        dk.template_loaded = 0;
    }
}

// Draws with the blend factors and smoothing in force: the frame sets them
// for each map object, after the template.
void dk_draw_map_template() {
    if (dk.template_loaded != 1) return;
    sprite_draw_blended(dk.template_sprite, dk.scroll_x, dk.scroll_y, dk.template_intensity);
}

void dk_template_fade() {
    if (dk.template_loaded != 1) return;
    dk.template_intensity -= template_step;
    if (dk.template_intensity < 0) dk.template_intensity = 0;
}

void dk_template_unfade() {
    if (dk.template_loaded != 1) return;
    dk.template_intensity += template_step;
    if (dk.template_intensity > dk_opaque) dk.template_intensity = dk_opaque;
}

void dk_hide_map_template() {
    if (dk.template_loaded != 1) return;
    dk.template_intensity = template_hidden;
}
