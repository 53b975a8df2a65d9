// The world editor's interface, module by module. Every function acts on
// the one state record `dk` (dk_vars.h); list operations act on the current
// record of their list.
#pragma once
#include <cstdint>
#include <string>
#include "platform/handle.h"

// --- dk_main: the program ------------------------------------------------
// Start-up, then the event loop for ever; every way out ends the process.
[[noreturn]] void dk_main_body();

// --- dk_fundament: runtime facilities --------------------------------------
// Runtime, decoders, keyboard, mouse and sprites; ends the program silently
// when one of the three devices cannot be opened.
void dk_attach_runtime();
// Desktop size of display 0 into the state.
void dk_read_display();
// Opens the sound device; no device is no error.
void dk_attach_audio();

// --- dk_system: start-up, settings, resource folder, quitting -------------
void dk_start_up();
// One pass of the event loop: wait up to 5 ms for an event; with one, focus,
// dispatch and keys; always a frame.
void dk_loop_pass();
void dk_show_about();
void dk_read_bootstrap_file();
void dk_read_settings_file(const std::string& path);
void dk_apply_setting(const std::string& keyword, const std::string& value);
void dk_read_resource_folder();
// The folder requester: a chosen folder is written to the resource file and
// ends the program; a cancel sets ignore_errors and returns.
void dk_set_resource_folder();
// The path the folder requester writes the resource folder to: the resource
// file as the start-up reads it.
std::string dk_resource_file_path();
// The quit question; Yes cleans the cache (when so configured) and ends.
void dk_ask_quit();

// --- dk_error: the one reporting routine ------------------------------------
// Shows the requester of a report type (dk_const.h) and ends the program
// where the type says so; otherwise returns.
void dk_report(int type, const std::string& text);

// --- dk_parser: world maps, the undo cache --------------------------------
// dk_code_cache writes the cache file of the current slot; any other code
// asks for a world map file name and writes that.
void dk_save_map(int code);
// dk_code_cache loads the cache file of the current slot; any other code
// asks for a world map file and loads it.
void dk_load_map(int code);
// Reads header and body of an open map or cache file into the map object
// list and the state, then every map object's definition.
void dk_parse_world_map(pf_handle file);
// After a "WORLD_VIEW_W" or "WORLD_VIEW_H" line, reads the next line as the
// view width or height.
void dk_read_view_size_line(pf_handle file, const std::string& line);
void dk_undo();
void dk_redo();
// Flag 1: removes the editor's own cache files and then the cache folder,
// when it is left empty and is no protected folder.
void dk_clean_cache(std::int8_t flag);
// cache_folder + slot + ".cache".
std::string dk_cache_file_name(std::int32_t slot);
// The default path the map requesters offer.
std::string dk_requester_default_path();

// --- dk_object_parser: object definitions ---------------------------------
// Reads the definition of every map object, from the start of the list.
void dk_load_map_object_definitions();
// Reads the definition of the current map object (keyword-driven).
void dk_read_map_object_definition();
void dk_set_map_object_blend(const std::string& name);
// The source list from the resource folder listing, in listing order.
void dk_scan_resource_folder();
void dk_read_source_definitions();
// Reads the definition of the current source entry (paired).
void dk_read_source_definition();
void dk_set_source_blend(const std::string& name);
// By palette order, highest first, stable.
void dk_sort_source_list();

// --- dk_handler: edits of the map object list -------------------------------
// Frees every map object's picture and empties the list; nothing else.
void dk_clear_map();
// Stable sort by layer, ascending (signed).
void dk_sort_map_objects();

// --- Window steps of the start-up and the loop (dk_window_stand_in) --------
void dk_open_windows();
void dk_build_source_gadgets();
void dk_build_menu();
void dk_load_delete_pointer();
void dk_write_list_log();
void dk_focus_main_window();
void dk_dispatch_event();
void dk_on_keyboard(pf_handle window);
void dk_draw_frame();
