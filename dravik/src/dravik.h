// The world editor's interface, unit by unit. Every function acts on the
// one state record `dk` (dravik_state.h, with the editor's named numbers and
// fixed texts); list operations act on the current record of their list.
//
// Where the editor's rules live:
//   main.cpp             the program: start-up, then the event loop
//   dk_program.cpp       start-up order, one loop pass, the about box, the
//                        bootstrap and settings files, the resource folder
//                        and its requester, the quit question
//   dk_runtime.cpp       the runtime, decoders, input and sprite devices,
//                        the display and the sound device
//   dk_report.cpp        the one reporting routine: a requester per report
//                        type, and whether the program goes on
//   dk_windows.cpp       the two windows, the menu file and its items, event
//                        dispatch to the window handlers
//   dk_source_window.cpp the palette: UP, DOWN and one picture gadget per
//                        source entry; picking a source; scrolling rows
//   dk_definitions.cpp   object definitions: each map object's, and the
//                        source list read from the resource folder
//   dk_map_edit.cpp      edits of the map: placing the picked source,
//                        deleting under the pointer, keys, clearing, swapping
//   dk_procedural.cpp    procedural placement around base objects
//   dk_map_file.cpp      world map files, the undo cache files, undo and redo
//   dk_area.cpp          areas: saving a group of objects, adding or loading it
//   dk_map_template.cpp  the picture drawn behind the map as a guide
//   dk_global_sound.cpp  the map's global sound
//   dk_frame.cpp         one frame, its status line, the delete pointer
//   dk_list_log.cpp      the list log of the source list
//   dk_state.cpp         the state record and its reset
#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include "platform/handle.h"

struct dk_map_object;

// --- main: the program ------------------------------------------------------
// Start-up, then the event loop for ever; every way out ends the process.
[[noreturn]] void dk_main_body();

// --- dk_runtime: runtime facilities ----------------------------------------
// Runtime, decoders, keyboard, mouse and sprites; ends the program silently
// when one of the three devices cannot be opened.
void dk_attach_runtime();
// Desktop size of display 0 into the state.
void dk_read_display();
// Opens the sound device; no device is no error.
void dk_attach_audio();

// --- dk_program: start-up, settings, resource folder, quitting ------------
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

// --- dk_report: the one reporting routine -----------------------------------
// Shows the requester of a report type (dravik_state.h) and ends the program
// where the type says so; otherwise returns.
void dk_report(int type, const std::string& text);

// --- dk_map_file: world maps, the undo cache -------------------------------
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
// Writes every line (CR LF) and checks that all of it reached the file.
bool dk_write_lines(pf_handle file, const std::vector<std::string>& lines);
void dk_undo();
void dk_redo();
// Flag 1: removes the editor's own cache files and then the cache folder,
// when it is left empty and is no protected folder.
void dk_clean_cache(std::int8_t flag);
// cache_folder + slot + ".cache".
std::string dk_cache_file_name(std::int32_t slot);
// The default path the area requesters offer: the last path chosen in a
// map or area requester.
std::string dk_requester_default_path();
// The default path the map requesters offer: the map's own world map file,
// else the folder of the last map loaded or saved.
std::string dk_map_requester_default_path();
bool dk_is_world_map_path(const std::string& path);
// When the map has changes that are not saved: a Yes/No/Cancel box. Yes
// saves through the map requester. True when the caller may go on (saved,
// or No); false after Cancel or a save that did not happen.
bool dk_offer_to_save();

// --- dk_definitions: object definitions -----------------------------------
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

// --- dk_map_edit: edits of the map object list -----------------------------
// Frees every map object's picture and empties the list; nothing else.
void dk_clear_map();
// Stable sort by layer, ascending (signed).
void dk_sort_map_objects();
// dk_code_place: the selected source at the mouse of the main window (an
// area source adds its area), then a cache file; dk_code_procedural: the
// children of the current map object (dk_procedural); others: nothing.
void dk_place_object(int code);
// The selected source into a new map object: its fields, its own copy of
// the picture turned by a random angle, and a full-screen picture scaled
// to the view at (0, 0). Position, layer and the number of children a base
// spawns are the caller's.
void dk_copy_selected_source(dk_map_object& object);
// Removes the work-layer objects whose pictures overlap the delete pointer
// at the mouse.
void dk_delete_objects_under_pointer();
// Polls the keyboard; for events of the main window: template fading,
// scrolling, Enter places, U undoes, R redoes.
void dk_on_keyboard(pf_handle window);
// Exchanges x and y of every map object.
void dk_swap_map_axes();

// --- dk_procedural: procedural placement -------------------------------------
// Tries every map object that is not done until none that can succeed is
// left; objects whose source name matches no source entry stay not done.
void dk_run_procedural();
// One try for the current map object.
void dk_try_procedural_spawn();
// Makes the current source entry the selected source: the copy step of a
// click on a source gadget.
void dk_select_source_for_spawn();
// The children of the current map object (dk_place_object with
// dk_code_procedural), one cache file each.
void dk_place_procedural_children();

// --- dk_map_template: the map template -----------------------------------------
// A picture drawn behind the map as a drawing guide; never saved.
void dk_choose_map_template();
// Replaces the template; a path that does not load leaves none.
void dk_load_map_template(const std::string& path);
// Behind the map objects, at the scroll offset, with the template intensity.
void dk_draw_map_template();
void dk_template_fade();    // intensity down by 10, not below 0
void dk_template_unfade();  // intensity up by 10, not above 255
void dk_hide_map_template(); // intensity 10

// --- dk_global_sound: the map's global sound -----------------------------------
// One Ogg Vorbis file whose path the world map file keeps.
// Loaded from a path (the path is kept even when the sound cannot be
// loaded), or stopped and freed.
void dk_set_global_sound(const std::string& path);
void dk_free_global_sound();
void dk_add_global_sound();
// The sound menu items (dk_menu_sound_*): play from the start, stop, or
// remove (the path stays for saving); others do nothing. Only while
// global_sound_enabled.
void dk_global_sound_command(int code);

// --- dk_area: areas (".area" file, ".png" picture, ".ovra" definition) -------
// Menu "#DK_AREA_SAVE_AS": asks for a name and saves the map as an area.
void dk_save_area();
// Menu "#DK_AREA_LOAD": replaces the map by an area file chosen in a requester.
void dk_load_area_as_map();
// dk_code_add_area: adds the selected area source's area file at the mouse
// (placing); any other code (the menu passes 0) asks for an area file.
void dk_add_area(int code);
// Reads an open area file and adds its objects around the mouse, then reads
// every map object's definition again.
void dk_parse_area(pf_handle file);
// The three steps of the area picture: the smallest map position, the map
// drawn relative to it on the screen, and the capture of that drawing.
void dk_find_map_origin();
void dk_render_area_picture();
void dk_grab_area_picture();
// Creates the area definition; false when it could not be written whole.
bool dk_write_area_definition(const std::string& definition_path, const std::string& picture_path);
bool dk_write_area_definition_lines(pf_handle file, const std::string& definition_path,
                                    const std::string& picture_path);

// --- dk_windows: windows, menu, event dispatch -------------------------------
// The main window with its menu bar and screen, then the source window.
void dk_open_windows();
void dk_open_main_window();
void dk_open_source_window();
// Reads the menu file pair by pair (keyword, caption) into the menu bar.
void dk_build_menu(const std::string& path);
void dk_add_menu_entry(const std::string& caption, const std::string& keyword);
// What one menu file pair adds: a title, an item (without sound hardware
// the sound items change), or nothing.
enum { dk_menu_entry_none = 0, dk_menu_entry_title = 1, dk_menu_entry_item = 2 };
struct dk_menu_entry {
    int kind;
    std::int64_t id;
    std::string caption;
};
dk_menu_entry dk_menu_entry_of(const std::string& keyword, const std::string& caption);
// Hands the current event to the handler of its window.
void dk_dispatch_event(int code);
void dk_on_main_window_event(int code);
// Carries out the menu item whose id event_source gives.
void dk_on_menu();
// Brings the main window to the front when the desktop mouse is over it.
void dk_focus_main_window();
// Strictly inside (main_x, main_y)-(main_width, main_height), logical pixels.
bool dk_mouse_over_main_window(std::int64_t x, std::int64_t y);

// --- dk_source_window: the source gadgets ------------------------------------
// UP (0), DOWN (1) and a picture gadget (list position + 2) per entry.
void dk_build_source_gadgets();
// Gadget events: a picture selects its entry, UP and DOWN scroll.
void dk_on_source_window_event(int code);
// 0 UP, 1 DOWN: the pictures move by one row where the limits allow it.
void dk_scroll_source_window(int button);

// --- dk_list_log: the list log "LOG/LIST_LOG.txt" ------------------------------
void dk_write_list_log();

// --- dk_frame: the frame and the delete pointer -------------------------------
// Draws and presents one frame and writes the status line into the title.
void dk_draw_frame();
// The status text of the title, from " WORKLAYER: " to the rights line.
std::string dk_status_text();
void dk_clear_screen();
// Smoothing and blend factors of a map object's picture: plain alpha
// blending, or its blend constant as the destination factor.
void dk_set_drawing_factors(const dk_map_object& object);
// The layer-id text of the current map object (its auto layer).
void dk_draw_auto_layer_text();
void dk_draw_engine_area();
void dk_flip_screen();
// Ends the program (report 7) when the picture cannot be loaded.
void dk_load_delete_pointer();
