// The map's global sound: one Ogg Vorbis file whose path the world map
// file keeps, chosen in a requester and played, stopped or removed from
// the menu.
#include <string>

#include "dravik.h"
#include "dravik_state.h"
#include "platform/dialog.h"
#include "platform/sound.h"

static const char* const title_add_sound = "ADD GLOBAL SOUND TO MAP:           ";  // eleven blanks
static const char* const pattern_sound = "SOUND: (*snd) |*.ogg";
static const char* const text_sound_found = "  VALID  OGG SOUND FOUND    ";
static const char* const text_sound_not_found = "           **************  NOT FOUND   ************  ";

void dk_free_global_sound() {
    if (!sound_exists(dk.global_sound)) return;
    sound_stop(dk.global_sound);
    sound_free(dk.global_sound);
    dk.global_sound_enabled = 0;
}

void dk_set_global_sound(const std::string& path) {
    dk_free_global_sound();  // a second sound replaces the first
    dk.global_sound_path = path;
    // The map's background track streams, as in the engine: music of any
    // length is found and plays.
    dk.global_sound = sound_load_stream(pf_auto, path);
    dk.global_sound_enabled = sound_exists(dk.global_sound) ? 1 : 0;
}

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
    case dk_menu_sound_play:
        sound_stop(dk.global_sound);  // restarts it: it never plays twice at once
        sound_play(dk.global_sound);
        break;
    case dk_menu_sound_stop:
        sound_stop(dk.global_sound);
        break;
    case dk_menu_remove_sound:
        // The path stays: the next save still names the sound, and the next
        // requester offers it.
        dk_free_global_sound();
        break;
    default:
        break;
    }
}
