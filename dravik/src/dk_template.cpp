// The map template (a picture drawn behind the map as a drawing guide,
// never saved) and the map's global sound (one Ogg Vorbis file whose path
// the world map file keeps).
#include <string>

#include "dk_const.h"
#include "dk_vars.h"
#include "dravik.h"
#include "platform/dialog.h"
#include "platform/sound.h"
#include "platform/sprite.h"

// Menu ids that are global sound commands.
enum {
    sound_command_remove = 35,
    sound_command_play = 36,
    sound_command_stop = 37,
};

constexpr std::int32_t template_step = 10;
constexpr std::int32_t template_hidden = 10;  // nearly invisible, not 0

static const char* const title_load_template = "LOAD MAP TEMPLATE";
static const char* const pattern_template = "*";
static const char* const title_add_sound = "ADD GLOBAL SOUND TO MAP:           ";  // eleven blanks
static const char* const pattern_sound = "SOUND: (*snd) |*.ogg";
static const char* const text_sound_found = "  VALID  OGG SOUND FOUND    ";
static const char* const text_sound_not_found = "           **************  NOT FOUND   ************  ";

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

// --- Global sound ---------------------------------------------------------------

static std::string sound_box_title() {
    return std::string(35, ' ') + "SOUND" + std::string(34, ' ');
}

void dk_add_global_sound() {
    const std::string path = dialog_pick_file_to_open(title_add_sound, dk.global_sound_path, pattern_sound, 0);
    // A cancel changes nothing: emptying the path would take the sound off
    // the map at the next save although the designer chose nothing.
    if (path.empty()) return;
    // The path stays even when no sound loads, and is written into saved
    // maps all the same.
    const bool other_sound = path != dk.global_sound_path;
    dk_set_global_sound(path);
    if (other_sound) dk.map_changed = 1;  // saved maps name it
    dialog_message(sound_box_title(), dk.global_sound_enabled ? text_sound_found : text_sound_not_found, dialog_ok);
}

void dk_global_sound_command(int code) {
    if (dk.global_sound_enabled != 1) return;
    switch (code) {
    case sound_command_play:
        sound_stop(dk.global_sound);  // restarts it: it never plays twice at once
        sound_play(dk.global_sound);
        break;
    case sound_command_stop:
        sound_stop(dk.global_sound);
        break;
    case sound_command_remove:
        // The path stays: the next save still names the sound, and the next
        // requester offers it.
        dk_free_global_sound();
        break;
    default:
        break;
    }
}
