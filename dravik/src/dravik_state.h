// The world editor's state: its named numbers and fixed texts (report
// types, the codes of saving, loading and placing, start values, the
// bootstrap and settings keywords, the titles and texts of its reports and
// requesters; the menu ids and the area, template and sound requesters'
// texts stay at the top of their units), the records of its lists, and the
// one state record `dk` that every editor unit reads and writes; tests
// reset it with dk_state_reset().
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
#include "formats/worldmap.h"
#include "platform/files.h"
#include "platform/handle.h"
#include "platform/list.h"

// --- Report types of dk_report ------------------------------------------
enum {
    dk_report_missing_file = 0,     // "Error" Yes/No, No ends
    dk_report_silent = 1,           // nothing shown
    dk_report_end_error = 2,        // "Error" OK, ends
    dk_report_warning = 3,          // "WARNING:" Yes/No, No ends
    dk_report_missing_picture = 4,  // "FATAL ERROR:" OK, then the folder requester
    dk_report_continue = 5,         // "WARNING:" Yes/No, No ends
    dk_report_clear_map = 6,        // "WARNING:" Yes/No, Yes clears the map
    dk_report_end_fatal = 7,        // "ERROR:" OK, ends
};

// --- Codes of saving, loading and placing --------------------------------
constexpr int dk_code_requester = 0;   // the menu's code: ask for a file name
constexpr int dk_code_cache = 42;      // the cache file of the current slot
constexpr int dk_code_procedural = 47; // place the children of a procedural base
constexpr int dk_code_place = 48;      // place the selected source at the mouse
constexpr int dk_code_add_area = 52;   // add an area from the resource folder

// --- Menu ids of the global sound items ----------------------------------
enum {
    dk_menu_remove_sound = 35,
    dk_menu_sound_play = 36,
    dk_menu_sound_stop = 37,
};

// --- Layers and start values ---------------------------------------------
// The byte 129 read as a signed layer: every layer is shown.
constexpr std::int8_t dk_show_all_layers = -127;
// Start of the smallest map position of an area being saved.
constexpr float dk_area_origin_start = 65000.0f;
constexpr std::int32_t dk_opaque = 255;  // intensity 255 minus a transparency
// Children one procedural run places at most: a definition asking for
// millions cannot freeze the editor or fill its memory. The run stops
// there and says so.
constexpr std::int32_t dk_procedural_child_limit = 10000;
// The event loop waits this long for a window event before drawing anyway.
constexpr std::int64_t dk_event_wait_ms = 5;

// --- Bootstrap and settings files ----------------------------------------
constexpr const char* dk_bootstrap_file = "ini.dk";
constexpr const char* dk_key_settings_file = "INIFILE";
constexpr const char* dk_key_menu_file = "DRAVIK_MENU";

constexpr const char* dk_key_window_main_w = "WINDOW_MAIN_W";
constexpr const char* dk_key_window_main_h = "WINDOW_MAIN_H";
constexpr const char* dk_key_source_window_w = "SOURCE_WINDOW_W";
constexpr const char* dk_key_source_window_h = "SOURCE_WINDOW_H";
constexpr const char* dk_key_resource_file = "RESOURCE_FILE";
constexpr const char* dk_key_resource_pattern = "RESOURCE_TYP";
constexpr const char* dk_key_delete_pointer = "DELPOINTER";
constexpr const char* dk_key_engine_screen_w = "ENGINE_SCREEN_W";
constexpr const char* dk_key_engine_screen_h = "ENGINE_SCREEN_H";
constexpr const char* dk_key_cache = "CACHE";
constexpr const char* dk_key_clean_cache = "CLEAN_CACHE";

// --- Report texts ----------------------------------------------------------
constexpr const char* dk_title_error = "Error";
constexpr const char* dk_title_warning = "WARNING:";
constexpr const char* dk_title_fatal = "FATAL ERROR:";
constexpr const char* dk_title_end_fatal = "ERROR:";
constexpr const char* dk_text_file_prefix = "File  ";  // two blanks
constexpr const char* dk_text_file_suffix = " not found";
constexpr const char* dk_text_continue_exe = " Continue EXE?";
constexpr const char* dk_text_no_source = "WARNING! NO GFX / OBJECT SOURCE";
constexpr const char* dk_text_no_gfx = "CAN ONT LOAD GFX, ";
constexpr const char* dk_text_cannot_add = "CAN NOT ADD ELEMENT, CONTINUE?";
constexpr const char* dk_text_cannot_create_menu = "CAN NOT CREATE MENU";
constexpr const char* dk_text_content_lost = " NOT SAVED CONTENT WILL BE LOST?";
constexpr const char* dk_text_cannot_load = "CAN NOT LOAD: ";

// --- Resource folder requester ---------------------------------------------
constexpr const char* dk_title_set_resource = "SET RESOURCE PATH";
constexpr const char* dk_title_resource_files = "DRAVIK: RESOURCE FILES:";
constexpr const char* dk_text_must_restart = "DRAVIK MUST QUIT AND RESTART";
constexpr const char* dk_text_not_changed = "NOT DEFINED/NOT CHANGED";
constexpr const char* dk_text_ignore_next = "******IGNORE NEXT ERROR*****";
constexpr const char* dk_text_cannot_write = "CAN NOT WRITE: ";

// --- Map requesters and boxes ------------------------------------------------
constexpr const char* dk_title_save_map = "SAVE MAP: ";
constexpr const char* dk_pattern_save_map = "*.worldmap";
constexpr const char* dk_title_load_map = "LOAD MAP: ";
constexpr const char* dk_pattern_load_map = "WORLDMAP FILES|*.worldmap";
constexpr const char* dk_title_info = "DRAVIK INFO:";
constexpr const char* dk_text_created = " CREATED";
constexpr const char* dk_text_not_created = " NOT CREATED, WRITING FAILED";
constexpr const char* dk_text_unsaved_changes = "THE MAP HAS CHANGES THAT ARE NOT SAVED.\rSAVE THE MAP FIRST?";
constexpr const char* dk_caption_loading_map =
    "************************** LOADING MAP ************************** Please Wait :) "
    "******************************";

// --- Auto layer labels -------------------------------------------------------
constexpr const char* dk_label_no_auto_layer = "NO AUTO LAYER";
// What a map load sets (the menu items set other labels).
constexpr const char* dk_label_loaded_auto_layer = "*************    AUTO LAYER   ***********";
constexpr const char* dk_label_loaded_no_auto_layer = "*************NO   AUTO LAYER ***********";

// --- Quit and about ----------------------------------------------------------
constexpr const char* dk_title_quit = "QUIT DRAVIK?";
constexpr const char* dk_text_quit = "QUIT?";
constexpr const char* dk_version = "V1.1 Build 201907091708";
constexpr const char* dk_about_warning = "USE AT YOUR OWN RISK";
constexpr const char* dk_about_credits =
    "DRAVIK WORLD EDITOR\r"
    "Builds world maps for the engine from the object definitions\r"
    "and pictures of one resource folder.";

// One object placed in the open map. The list is kept sorted by layer.
struct dk_map_object {
    pf_handle sprite = 0;              // its own picture, turned and scaled
    std::string definition_file;       // file name in the resource folder, no folder
    std::int32_t x = 0;                // world position of the picture's top-left
    std::int32_t y = 0;
    std::int8_t layer = 0;
    std::int8_t full_screen = 0;       // picture scaled to the view, drawn unscrolled
    std::int32_t intensity = 0;        // 255 minus the definition's transparency
    std::int8_t auto_layer = 0;
    std::int8_t do_not_save = 0;       // "DO_NOT_SAVE_THIS_OBJECT": left out of every file
    std::int32_t blend = 0;            // blend constant, -1 unknown name, 0 none
    std::int8_t procedural_base = 0;
    std::int32_t procedural_seed = 0;
    std::int32_t procedural_max_objects = 0;
    std::string procedural_source_name;
    std::int8_t procedural_done = 0;
    float procedural_x_offset = 0.0f;
    float procedural_y_offset = 0.0f;
    float random_angle = 0.0f;
    std::int8_t use_shadow = 0;
    std::int32_t shadow_intense = 0;
    std::int8_t add_to_quest = 0;
};

// One object definition of the resource folder: the editor's palette.
struct dk_source_entry {
    pf_handle palette_image = 0;       // the picture shown in the source window
    std::string graphic_path;          // resource folder + file name of "object_source#"
    std::string definition_file;       // as the folder listing gave it
    std::int32_t gadget_x = 0;
    std::int32_t gadget_y = 0;
    std::int8_t full_screen = 0;
    std::int32_t intensity = 0;
    std::int8_t auto_layer = 0;
    std::int32_t blend = 0;
    std::int8_t procedural_base = 0;
    std::int32_t procedural_seed = 0;
    std::string procedural_source_name;
    float procedural_x_offset = 0.0f;
    float procedural_y_offset = 0.0f;
    std::string internal_name;
    std::int32_t procedural_max_objects = 0;
    float random_angle = 0.0f;
    std::int8_t use_shadow = 0;
    std::int32_t shadow_intense = 0;
    std::int8_t is_area = 0;
    std::string area_definition_file;
    std::string area_file;
    std::int8_t palette_order = 0;     // "object_intensity.b": the list is sorted by it, highest first
    std::int8_t add_to_quest = 0;
};

// A copy of the source entry the designer picked, with its own picture.
struct dk_selected_source {
    pf_handle sprite = 0;
    std::string graphic_path;
    std::string definition_file;
    std::int8_t full_screen = 0;
    std::int32_t transparency = 0;     // 255 minus the entry's intensity
    std::int8_t auto_layer = 0;
    std::int32_t blend = 0;
    std::int8_t procedural_base = 0;
    std::int32_t procedural_seed = 0;
    std::int32_t procedural_max_objects = 0;
    std::string procedural_source_name;
    float procedural_x_offset = 0.0f;
    float procedural_y_offset = 0.0f;
    float random_angle = 0.0f;
    std::int8_t use_shadow = 0;
    std::int32_t shadow_intense = 0;
    std::int8_t is_area = 0;
    std::string area_file;
    std::int8_t add_to_quest = 0;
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

// Everything the editor knows, in one record. Each field starts at the
// value the editor starts with.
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
    std::int8_t clean_cache = 1;       // 1: the cache files go at quit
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
    std::int8_t map_changed = 0;

    // Global sound and map template.
    std::string global_sound_path;
    pf_handle global_sound = 0;
    std::int8_t global_sound_enabled = 1;
    std::int8_t sound_hardware = 0;
    std::string template_path;
    pf_handle template_sprite = 0;
    std::int8_t template_loaded = 0;
    std::int32_t template_intensity = 0;

    // View, scroll and layers.
    std::int32_t view_width = 0;       // the engine's view size in world pixels
    std::int32_t view_height = 0;
    std::int32_t scroll_x = 0;
    std::int32_t scroll_y = 0;
    std::int8_t work_layer = 0;
    std::int8_t show_layer = dk_show_all_layers;  // one layer, or every layer
    std::int8_t auto_layer_on = 0;
    std::string auto_layer_label = dk_label_no_auto_layer;  // status text at the end of the window title
    std::string auto_layer_value = worldmap_auto_layer_no;  // the USE_AUTO_LAYER value
    std::int8_t show_layer_id = 0;
    std::int8_t show_engine_area = 0;
    std::int8_t move_per_pixel = 0;
    std::int8_t ignore_errors = 0;     // 1: missing files and pictures no longer reported

    // Undo cache and quests.
    std::int32_t cache_slot = 0;       // number of the next cache file to write
    std::int32_t cache_top = 0;        // highest slot redo may reach
    std::int32_t quest_total = 0;

    // Procedural placement: while a run lasts its children share one undo
    // step, and their number is bounded (dk_procedural_child_limit).
    std::int8_t procedural_running = 0;
    std::int32_t procedural_run_children = 0;
    std::int8_t procedural_limit_reached = 0;

    // Definitions and pictures of map objects kept for undo and redo. The
    // kept sprites are never drawn: they hold each picture decoded while
    // the map is cleared and filled again.
    std::unordered_map<std::string, dk_known_definition> known_definitions;  // by full path
    std::unordered_map<std::string, dk_known_picture> known_pictures;        // by full path
    std::int64_t definition_walk = 0;   // number of the walk over every definition in progress, 0 none
    std::int64_t definition_walks = 0;  // walks so far
    std::int8_t reuse_definitions = 0;  // 1 while undo or redo reads the definitions

    // Selection and source window.
    std::int32_t selected_width = 0;
    std::int32_t selected_height = 0;
    std::int32_t source_row_base = 0;

    // Windows.
    std::int32_t desktop_width = 0;
    std::int32_t desktop_height = 0;
    std::int32_t main_width = 0;
    std::int32_t main_height = 0;
    std::int32_t main_x = 1;
    std::int32_t main_y = 1;
    std::int32_t source_window_width = 0;
    std::int32_t source_window_height = 0;  // stored from the settings, no effect
    pf_handle main_window = 0;
    pf_handle source_window = 0;
    pf_handle delete_pointer = 0;
    int event_code = 0;

    // Areas.
    float area_origin_x = dk_area_origin_start;
    float area_origin_y = dk_area_origin_start;
    pf_handle area_picture = 0;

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
