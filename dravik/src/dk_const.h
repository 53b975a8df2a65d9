// The world editor's named numbers and fixed texts: report types, the
// codes of saving, loading and placing, the bootstrap and settings
// keywords, and the titles and texts of its requesters.
#pragma once
#include <cstdint>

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
