// The world editor's records and its one state record. Every editor module
// reads and writes the one global instance `dk`; tests reset it with
// dk_state_reset().
//
// Byte fields are read back signed (a flag holds 0 or 1); texts belong to
// the record that holds them; sprite, image, sound and window fields hold
// runtime object numbers (0 = none) owned by the record or field that holds
// them: whoever replaces one frees the old one first.
#pragma once
#include <cstdint>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>
#include "formats/ovra.h"
#include "platform/files.h"
#include "platform/handle.h"
#include "platform/list.h"

// One object placed in the open map. The list is kept sorted by layer.
struct dk_map_object {
    pf_handle sprite;                  // its own picture, turned and scaled
    std::string definition_file;       // file name in the resource folder, no folder
    std::int32_t x;                    // world position of the picture's top-left
    std::int32_t y;
    std::int8_t layer;
    std::int8_t full_screen;           // picture scaled to the view, drawn unscrolled
    std::int32_t intensity;            // 255 minus the definition's transparency
    std::int8_t auto_layer;
    std::int8_t do_not_save;           // "DO_NOT_SAVE_THIS_OBJECT": left out of every file
    std::int32_t blend;                // blend constant, -1 unknown name, 0 none
    std::int8_t procedural_base;
    std::int32_t procedural_seed;
    std::int32_t procedural_max_objects;
    std::string procedural_source_name;
    std::int8_t procedural_done;
    float procedural_x_offset;
    float procedural_y_offset;
    float random_angle;
    std::int8_t use_shadow;
    std::int32_t shadow_intense;
    std::int8_t add_to_quest;
    // 1 when its definition or picture could not be read. Such an object
    // stays in the files it is saved to, so that a wrong resource folder
    // does not lose it from the map for good.
    std::int8_t load_failed;
};

// One object definition of the resource folder: the editor's palette.
struct dk_source_entry {
    pf_handle palette_image;           // the picture shown in the source window
    std::string graphic_path;          // resource folder + file name of "object_source#"
    std::string definition_file;       // as the folder listing gave it
    std::int32_t gadget_x;
    std::int32_t gadget_y;
    std::int8_t full_screen;
    std::int32_t intensity;
    std::int8_t auto_layer;
    std::int32_t blend;
    std::int8_t procedural_base;
    std::int32_t procedural_seed;
    std::string procedural_source_name;
    float procedural_x_offset;
    float procedural_y_offset;
    std::string internal_name;
    std::int32_t procedural_max_objects;
    float random_angle;
    std::int8_t use_shadow;
    std::int32_t shadow_intense;
    std::int8_t is_area;
    std::string area_definition_file;
    std::string area_file;
    std::int8_t palette_order;         // "object_intensity.b": the list is sorted by it, highest first
    std::int8_t add_to_quest;
};

// A copy of the source entry the designer picked, with its own picture.
struct dk_selected_source {
    pf_handle sprite;
    std::string graphic_path;
    std::string definition_file;
    std::int8_t full_screen;
    std::int32_t transparency;         // 255 minus the entry's intensity
    std::int8_t auto_layer;
    std::int32_t blend;
    std::int8_t procedural_base;
    std::int32_t procedural_seed;
    std::int32_t procedural_max_objects;
    std::string procedural_source_name;
    float procedural_x_offset;
    float procedural_y_offset;
    float random_angle;
    std::int8_t use_shadow;
    std::int32_t shadow_intense;
    std::int8_t is_area;
    std::string area_file;
    std::int8_t add_to_quest;
};

// A map object definition as it was last read: the pairs the map object
// reader knows, in file order, and the stamp of the file then. Undo and
// redo apply them again instead of reading the file while it is unchanged.
struct dk_known_definition {
    pf_file_stamp stamp;
    std::int64_t checked_in_walk = 0;  // the definition walk that last compared the stamp
    std::vector<std::pair<ovra_keyword_id, std::string>> pairs;
};

// A picture of map objects kept decoded: a sprite loaded from it, renewed
// once per definition walk so that a changed file is not held for long.
struct dk_known_picture {
    pf_handle sprite = 0;
    std::int64_t kept_in_walk = 0;
};

struct dk_state {
    // Paths.
    std::string start_directory;       // working folder at start, ends with "/"
    std::string settings_file;
    std::string menu_file;
    std::string resource_file;
    std::string resource_pattern;
    std::string delete_pointer_file;
    std::string resource_folder;       // joined in front of every definition and picture name
    std::string cache_folder;          // prefix of the cache file names
    std::int8_t clean_cache;           // 1: the cache files go at quit
    std::string map_path;              // last map or cache file loaded or saved
    // Default of the area requesters: the last path chosen in any map or
    // area requester. Unlike map_path it never names a cache file.
    std::string requester_path;
    // The world map file the open map was last loaded from or saved to, and
    // the folder of the last map loaded or saved: what the map requesters
    // offer. Area, picture and cache files never get here.
    std::string map_file;
    std::string map_folder;
    // 1 once the map differs from what was last loaded or saved: leaving
    // it (quit, load, new, a resource folder restart) offers to save first.
    std::int8_t map_changed;

    // Global sound and map template.
    std::string global_sound_path;
    pf_handle global_sound;
    std::int8_t global_sound_enabled;
    std::int8_t sound_hardware;
    std::string template_path;
    pf_handle template_sprite;
    std::int8_t template_loaded;
    std::int32_t template_intensity;

    // View, scroll and layers.
    std::int32_t view_width;           // the engine's view size in world pixels
    std::int32_t view_height;
    std::int32_t scroll_x;
    std::int32_t scroll_y;
    std::int8_t work_layer;
    std::int8_t show_layer;            // dk_show_all_layers: every layer
    std::int8_t auto_layer_on;
    std::string auto_layer_label;      // status text at the end of the window title
    std::string auto_layer_value;      // "YES" or "NO", the USE_AUTO_LAYER value
    std::int8_t show_layer_id;
    std::int8_t show_engine_area;
    std::int8_t move_per_pixel;
    std::int8_t ignore_errors;         // 1: missing files and pictures no longer reported

    // Undo cache and quests.
    std::int32_t cache_slot;           // number of the next cache file to write
    std::int32_t cache_top;            // highest slot redo may reach
    std::int32_t quest_total;

    // Procedural placement: while a run lasts its children share one undo
    // step, and their number is bounded (dk_procedural_child_limit).
    std::int8_t procedural_running;
    std::int32_t procedural_run_children;
    std::int8_t procedural_limit_reached;

    // Definitions and pictures of map objects kept for undo and redo. The
    // kept sprites are never drawn: they hold each picture decoded while
    // the map is cleared and filled again.
    std::unordered_map<std::string, dk_known_definition> known_definitions;  // by full path
    std::unordered_map<std::string, dk_known_picture> known_pictures;        // by full path
    std::int64_t definition_walk;     // number of the walk over every definition in progress, 0 none
    std::int64_t definition_walks;    // walks so far
    std::int8_t reuse_definitions;    // 1 while undo or redo reads the definitions

    // Selection and source window.
    std::int32_t selected_width;
    std::int32_t selected_height;
    std::int32_t source_row_base;

    // Windows.
    std::int32_t desktop_width;
    std::int32_t desktop_height;
    std::int32_t main_width;
    std::int32_t main_height;
    std::int32_t main_x;
    std::int32_t main_y;
    std::int32_t source_window_width;
    std::int32_t source_window_height; // stored from the settings, no effect
    pf_handle main_window;
    pf_handle source_window;
    pf_handle delete_pointer;
    int event_code;

    // Areas.
    float area_origin_x;
    float area_origin_y;
    pf_handle area_picture;

    // Records.
    pf_list<dk_source_entry> sources;
    pf_list<dk_map_object> map_objects;
    dk_selected_source selected;
};

extern dk_state dk;

// Gives every field its start value and empties both lists and the selected
// source (runtime objects are not freed: the runtime owns them). Reads the
// working folder as the start directory; the desktop size stays 0 until the
// start-up reads the display.
void dk_state_reset();
