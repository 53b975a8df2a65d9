// The engine's interface, unit by unit. Every function acts on the one
// state record `engine` (engine_state.h); the functions of the tick, the
// frame and the loader act on the current record of the world object list.
//
// Where the game's rules live:
//   engine_main_loop.cpp        the main loop, the game tick, the keys, the
//                               map chain (title, first map, portal, exits,
//                               timed map) and the end screen
//   engine_movement.cpp         the player's keys, a mover's step, scrolling
//   engine_collision_probe.cpp  which object a step runs into
//   engine_contact.cpp          what a hit does, by internal name: map
//                               switches, blades, kills, the change into the
//                               alternative definition and its spawn
//   engine_ai.cpp               the AI kinds, turning, flicker, life time,
//                               the random change
//   engine_quest.cpp            the quest count and the gates it opens
//   engine_emitters.cpp         particle objects re-used by emitters
//   engine_animation.cpp        animation frames and their stepping
//   engine_object_sounds.cpp    the sounds objects make, engine_global_sound.cpp
//                               the map's background sound
//   engine_frame.cpp            the walk that draws the world, and the
//                               presentation; engine_debug_overlay.cpp on top
//   engine_startup.cpp          start-up and the settings file
//   engine_world_loading.cpp    loading and unloading a map, the loading
//                               screen; engine_map_reader.cpp reads the map
//   engine_definition_loader.cpp  definition files into world objects, read
//                               once per load through engine_definition_cache.cpp
//   engine_world_index.cpp      where objects lie, for the probe and the walk
//   engine_error_report.cpp     error boxes and the log
//   engine_state.cpp, engine_lists.cpp  the state, its reset, list helpers
#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include "platform/handle.h"

struct world_object;
struct active_object;
struct engine_definition_line;
using engine_definition_lines = std::vector<engine_definition_line>;

// --- Internal names ------------------------------------------------------------
// The "object_internal_name.s" values the game's rules act on.
constexpr const char* engine_name_player = "#PLAYER";
constexpr const char* engine_name_sphere_teleport = "#SPHERE_TELEPORT";
constexpr const char* engine_name_moving_crate = "#MOVING_CRATE";
constexpr const char* engine_name_gem_all_color = "#GEM_ALL_COLOR";
constexpr const char* engine_name_spider = "#SPIDER";
constexpr const char* engine_name_spider_egg = "#SPIDER_EGG";
constexpr const char* engine_name_spider_egg_open = "#SPIDER_EGG_OPEN";
constexpr const char* engine_name_wall = "#WALL";
constexpr const char* engine_name_crate_open = "#CRATE_OPEN";
constexpr const char* engine_name_rotate_knife = "#ROTATEKNIFE";
constexpr const char* engine_name_moving_cutter = "#MOVING_CUTTER";
constexpr const char* engine_name_portal = "#PORTAL";
constexpr const char* engine_name_exit_right = "#EXITRIGHT";
constexpr const char* engine_name_exit_demo = "#EXIT_DEMO";
constexpr const char* engine_name_glitter_white = "#GLITTER_WHITE";
constexpr const char* engine_name_stop_gate = "#STOP_GATE";

// --- engine_state: the state ------------------------------------------------
// Gives every variable its start value, empties every list and the
// definition cache and restores the real calls. Reads the working and
// profile directories and the Windows release anew.
void engine_state_reset();

// --- engine_startup: start-up and settings ------------------------------------
// The runtime, the devices, the log, the display, the settings file and the
// player sound settings, the random seed, fonts, the output geometry, the
// boot picture and the keyboard check; then the main loop.

// The program: start-up, then the main loop forever. Never returns.
[[noreturn]] void engine_main();
// Every start-up step before the main loop (runtime, state, devices, log,
// display, settings, seed, sounds, fonts, geometry, boot picture, world
// files, keyboard check).
void engine_start_up();
void engine_open_display(float x, float y, float width, float height, const std::string& title,
                         std::uint32_t style);
void engine_load_settings(const std::string& path);
void engine_read_settings_pairs(pf_handle file);
void engine_apply_setting(const std::string& keyword, const std::string& value);
// Warns in an OK box when the system is older than "OSVERSION" asks for.
void engine_check_release();
void engine_seed_random();
void engine_load_player_sound_settings();
void engine_read_player_sound_settings(pf_handle file);
void engine_apply_player_sound(pf_handle file, const std::string& line);
void engine_load_fonts();
void engine_check_snapshot_dir();
void engine_create_snapshot_dir();
void engine_set_scroll_borders();
// Scales the view into the output rectangle and turns the output size from
// logical into physical pixels (scales: dots per inch / 96).
void engine_compute_output_geometry(double scale_x, double scale_y);
void engine_show_boot_picture();
void engine_check_keyboard();

// --- engine_main_loop: the loop, the tick, the keys and the map chain ---------
// Each pass loads a requested map, runs the game tick when it is due and
// draws a frame; the keys and the map switches decide which map comes next.

// One pass of the main loop: load a requested map, poll the window, run
// the game tick when due, draw a frame.
void engine_loop_pass();
void engine_game_tick();
void engine_handle_keys();
void engine_on_music_key();
void engine_wait_while_paused();
void engine_auto_scroll_x();
void engine_auto_scroll_y();
// The only code the key handling passes to engine_on_quit_key.
constexpr std::int32_t engine_quit_key_code = 0x51554954;
void engine_on_quit_key(std::int32_t code);
void engine_show_quit_dialog(std::int32_t kind, const std::string& text);
void engine_enter_portal();
void engine_exit_right(int exit_number);
// The "thank you" screen: Esc ends the program, Return restarts the map.
void engine_show_demo_end();
void engine_draw_demo_end();
// One turn of the end screen's key loop; true when Return left the screen.
bool engine_demo_end_key_turn();
[[noreturn]] void engine_end();

// --- engine_error_report: the error reporter and the log ----------------------
// Every failure the engine notices is counted, written to the log and,
// unless errors are silent, shown in a box that asks whether to go on.

enum {
    engine_error_no_settings = 4,
    engine_error_world_folder = 9,
    engine_error_map_element = 10,
    engine_error_sprite_system = 11,
};
void engine_report_error(std::int32_t code, const std::string& text);
// Error 9 for a requested map that the world file list does not hold; its
// log entry names that map.
void engine_report_missing_map(const std::string& name);
// The text of an error box; question: ends with "Continue Runtime?".
std::string engine_error_box_text(std::int32_t code, const std::string& text, bool question);
void engine_write_log_header();

// --- engine_world_loading, engine_map_reader: world loading ---------------------
// The world file list, the loading screen, unloading, the two world map
// reader pairs (normal and stream mode) and the sort of the world object
// list by layer.

// Loading screen modes and restart codes of engine_draw_loading_screen.
enum {
    loading_mode_turning_icon = 13,  // the readers, every 101st record after 3 s
    loading_mode_running_icon = 14,  // the first frame of every load
    loading_restart = 15,            // the zoom of the backdrop starts again
    loading_continue = 16,
};

// Lists the world folder's map files ("WORLD_MAP" pattern) once at start-up.
void engine_build_world_file_list();
// Shows the loading screen, unloads the world and reads the named map in
// the current mode; one summary box when any error was reported.
void engine_load_world(const std::string& name);
// Frees every sprite and sound of the world and the global sound, empties
// the world object and active object lists and resets the quest count.
void engine_unload_world();
void engine_draw_loading_screen(int mode, int restart);
// Stable sort of the world object list by signed layer; the current record
// stays current. Called by the spawn after it appended a copy; during the
// frame's walk the sort waits for the walk's end.
void engine_sort_world_by_layer();

// The reader pairs. Each header reader opens world_folder + name and hands
// the open file to its body reader at "WORLD_START:"; the normal one then
// has every definition read.
void engine_read_world_map(const std::string& name);
void engine_read_world_map_stream(const std::string& name);
void engine_read_map_body_normal(pf_handle file);
void engine_read_map_body_stream(pf_handle file);
// A body reader's progress after each record it added: once the clock is
// past the deadline, every 101st record moves the loading icon on and
// draws one more loading frame. The counter lives on between loads.
void engine_count_added_record(std::int32_t& counter, std::int64_t deadline);

// --- engine_lists: the engine lists --------------------------------------------

// The current record of the engine's world object list, or nullptr.
world_object* engine_current_object();
// The active object list is emptied at the start of every frame; each
// object added goes after the one added before, so the list keeps the order
// in which the frame walk found them.
void engine_clear_active_objects();
active_object* engine_add_active_object(world_object* object);

// --- engine_definition_loader, engine_definition_cache: definitions ------------
// Reads object-definition files into world objects. Normal mode loads every
// world object of a freshly read map, stream mode one object when it first
// comes into view, spawn mode a copy of the current object made from its
// alternative definition.

// Loader modes of engine_load_all_definitions (any value but spawn means
// normal mode; the map readers pass 0).
enum {
    loader_mode_normal = 0,
    loader_mode_spawn = 17,
};

// Normal mode: every world object in list order. Spawn mode: appends a copy
// of the current world object, made from the definition named by its
// `alternative` in the folder of its own definition, loads it and leaves it
// current (the caller counts it into the quest and sorts by layer).
void engine_load_all_definitions(std::int64_t mode);
// Stream mode: loads the current world object unless it has been read
// before (in any mode) or is a spawned copy.
void engine_load_definition_stream(std::int64_t mode);
// Fills an empty `alternative` of the current world object from the random
// pick among its four candidates.
void engine_pick_alternative();
// Sets `dynamic` of the current world object: 1 when it collides, moves,
// turns or emits and so needs the game tick.
void engine_compute_dynamic_flag();
// Sets `ai_kind` of the current world object from an AI kind name.
void engine_ai_from_name(const std::string& name);
// The emitter type of a (trimmed) emitter type name, or -1 for other text.
std::int64_t engine_emitter_type_from_name(const std::string& name);
// The text that goes with error code 10 for a definition or graphic that
// cannot be read.
extern const char* const engine_map_element_error_text;

// The lines of a definition file in reading order; null when the file
// cannot be opened (a failed open is tried again at every call). During a
// map load they are the cache's, kept until the load ends; otherwise (stream
// mode, the spawn) the file is read anew into `scratch`.
const engine_definition_lines* engine_definition_read(const std::string& path, engine_definition_lines& scratch);
// A map load: from begin to end each definition path is read once. Both
// empty the cache, so a file changed between two loads is read anew.
void engine_definition_cache_begin();
void engine_definition_cache_end();

// --- engine_movement: movement and scrolling -------------------------------------
// The game tick's step of the player and the enemies, and the scrolling that
// keeps the player in view.

// engine_move_object kinds.
enum {
    engine_move_player = 6,
    engine_move_enemy = 7,
};
void engine_move_object(std::int32_t kind);
// Sets `facing` and `direction` of the current object from the held cursor
// keys; no key at all held stands it (facing 22).
void engine_read_player_keys();
// Moves the scroll offset one step and the current object one step the
// other way, so that it keeps its place on the view. Codes 0 to 3 only.
void engine_scroll_with_mover(std::uint8_t code);

// --- engine_collision_probe: the collision probe ---------------------------------

// Tests the current object's next step in direction `code` with `sprite`
// (0 when its picture is not loaded) against every other colliding, active
// object on screen; the first pixel overlap in list order is hit: it is
// made current and handed to engine_dispatch_collision. The result is
// engine.collision_blocked.
void engine_probe_collision(std::uint8_t code, pf_handle sprite);

// --- engine_contact: contact, hit, kill and change -------------------------------
// What a hit does, decided by internal name: map switches, blades, kills,
// reversal; the kill handling, the change into the alternative definition
// and its spawn, and the touch test.

// Hit reasons of engine_hit_object.
enum {
    hit_reason_kill = 0,
    hit_reason_reverse = 8,
    hit_reason_contact = 20,
};

// Decides by the mover's internal name what a hit does; the hit object is
// current.
void engine_dispatch_collision(const std::string& mover_name, const std::string& hit_name);
// The three dispatches by engine.collision_hit_name.
void engine_dispatch_touched_object();
void engine_dispatch_contact();
void engine_dispatch_knife_and_eggs();
// A blade touched the mover (the record at engine.mover_index).
void engine_blade_contact();
void engine_hit_object(std::int32_t reason);
void engine_deactivate_object();
void engine_kill_object();
// Once per record: collects a quest object and spawns its alternative.
void engine_change_object();
// Appends the current object's alternative as a new object at its place
// and layer, counts it into the quest and sorts the list by layer; the new
// object is left current.
void engine_spawn_object();
void engine_count_quest_object();
// Sets the collision transparency while the player's box overlaps the
// current object's box on the view.
void engine_touch_transparency();

// --- engine_ai: AI kinds and per-tick behaviour ----------------------------------
// What objects do by themselves: an enemy's auto movement and AI kind, the
// per-tick turning, flicker, touch test and emitter run, the intensity
// restore, and per frame the end of a life time and the random change.

void engine_restore_intensity();
// The per-tick behaviour of the current object.
void engine_animate_object();
// Auto movement and AI kind of the current object, before it moves.
void engine_update_enemy();
void engine_apply_auto_move_x();
void engine_apply_auto_move_y();
void engine_run_ai(std::uint8_t kind);
void engine_ai_no_move();
void engine_ai_random_move();
void engine_ai_random_fast_move();
void engine_ai_static_move();
// Turns the current object round: facing 0 and 1 swap, 2 and 3 swap, and
// `direction` follows; a standing object (22) stays standing.
void engine_reverse_object_direction();
// The same for the object at engine.mover_index, which it leaves current;
// nothing when that index names no record.
void engine_reverse_mover_direction();
// The frame's checks of an on-screen object; either deactivates it and runs
// the kill handling.
void engine_check_life_time();
void engine_random_change();

// --- engine_animation: animation frames ------------------------------------------

// The most frames a table is loaded with (entries 0..30).
constexpr int engine_animation_frames = 31;

// Loads the current world object's frame tables (the definition loader
// calls it for an animated object).
void engine_load_animation();
// Draws the current world object from its animation frames (and their
// shadow) at its screen position, stepping them at the object's frame rate.
void engine_draw_animated_object();

// --- engine_emitters: emitters ---------------------------------------------------

// Fires the current world object as an emitter: the first idle object
// named by its `create_new` moves to it for its own `emitter_lifetime`.
// Leaves the emitter current.
void engine_run_emitter();
// The frame's check of every object: a particle whose time is up goes idle.
void engine_check_emitter_life();

// --- engine_object_sounds, engine_global_sound: sounds ----------------------------

// Sound event codes of engine_object_sound_hook.
enum {
    sound_event_created = 20,
    sound_event_removed = 16,
    sound_event_moved = 12,
    sound_event_tick = -1,
};
// The current world object's sound for an event.
void engine_object_sound_hook(std::int32_t event);
// The loader's direct call at event 20.
void engine_play_object_sound(std::int32_t event);
// The map's looping background sound, started or stopped by the M switch.
void engine_update_global_sound();

// --- engine_quest: the quest book ------------------------------------------------

// Counts the current (just collected) world object into the quest; the
// collection that reaches the total completes it.
void engine_collect_quest_object();
// The frame's check of every object: a completed quest opens the gates.
void engine_update_quest_objects();
// Opens the way on: "#PORTAL", "#SPHERE_TELEPORT", "#GLITTER_WHITE" become
// active (unless the kill handling changed them), "#STOP_GATE" inactive;
// any other current object is left alone.
void engine_activate_quest_objects();
// Whether the quest opens or shuts this object (the four names above).
bool engine_is_quest_gate(const world_object& o);
// Quest sound kinds; only the completion sound plays.
enum {
    quest_sound_complete = 0,
};
void engine_play_quest_sound(std::int64_t kind);

// --- engine_frame: drawing the frame ----------------------------------------------
// The walk over the world object list in list order (objects further down
// the list lie on top), then the presentation of the view, scaled to the
// output, with the debug overlay on top.

// Codes of engine_update_active_list.
enum {
    active_list_add_current = 21,
    active_list_empty = 22,
};

// Draws and presents one frame.
void engine_run_frame();
// Screen position of an object: its world position plus the scroll offset.
double engine_screen_x(const world_object& o);
double engine_screen_y(const world_object& o);
// Draws a sprite at a screen position rounded to whole pixels (halves to
// the even neighbour); a tint of 0 draws it black, -1 in its colours.
void engine_draw_sprite_at(pf_handle sprite, double x, double y, std::int32_t intensity, std::int64_t tint = -1);
// One walk over the world object list: every definition was read at load
// (normal mode), or is read when its object first comes into view (stream).
// The walk clears the view and draws into it, and visits every record of
// the list once, whatever its steps spawn (copies are walked from the next
// frame on).
void engine_draw_world();
void engine_draw_world_stream();
// "#WALL" objects are shown at full intensity or hidden, by the W switch.
void engine_apply_wall_display();
// 22 empties the active object list; 21 adds the current world object when
// it is dynamic; any other code does nothing.
void engine_update_active_list(std::int32_t code);
// Sets `on_screen_x` and `on_screen_y` of the current world object.
void engine_test_visibility();
// Whether the walk has work for the record wherever it lies, in this frame
// or the next: on-screen flags to clear, a full-screen picture, a blink,
// a particle's life, a quest gate. Any other record out of view only has
// its blink time brought up to date, which waits until the walk next
// visits it; the walk skips it.
bool engine_walked_wherever(const world_object& o);
// Draws the view scaled to the output with the bands around it cleared,
// the overlay on top, and flips; drawing goes to the back buffer again.
void engine_present_frame();
// A frame without a view (no screen, a view of no size) is not presented;
// it waits about one display refresh instead, so the loop does not spin.
constexpr std::int64_t engine_unpresented_frame_wait_ms = 16;

// --- engine_debug_overlay: the debug overlay ---------------------------------------

void engine_call_debug_overlay();
// The frame-rate bookkeeping, then the text lines on the back buffer.
void engine_draw_debug_overlay();
// Counts one overlay call into the frame rate and its extremes.
void engine_count_overlay_frame();
// Memory of the engine's own process in bytes (its resident memory).
std::int64_t engine_process_memory();
std::int64_t engine_get_working_set();
// Bytes as whole megabytes, the remainder dropped at each division.
std::int64_t engine_megabytes(std::int64_t bytes);

struct engine_overlay_line {
    std::int64_t y = 0;
    std::string text;
    std::int64_t background = 0;  // 0xBBGGRR; not shown under the transparent text mode
};
// The overlay's text lines, top to bottom, from the engine state now. With
// errors counted, each call draws a new random red for the error line.
std::vector<engine_overlay_line> engine_debug_overlay_lines();

// --- engine_world_index: the world index -------------------------------------------
// Where each world object lies and where it stands in the world object list,
// so that the collision probe tests only the objects near a step and the
// frame walk visits only what it has work for, without walking the whole
// list.
//
// Each record keeps the number of its entry (world_object::index_slot), so
// that finding where a record stands costs no search.
//
// The index files every record of the list in the square cells of a grid
// over world positions, by the larger of its map size and its sprite's
// size. It follows the list by the list's revision: any record added,
// removed or sorted has it built anew at its next use. Code that moves or
// resizes a record tells it with engine_index_moved; the frame walk re-files
// each record it visits.
//
// Every query answers in list order, so the rules that take the first
// object in list order keep doing so. With whole_list set, the probe and
// the frame walk go over the whole list as if there were no index: the
// reference that tests compare the index against.

// Side of a grid cell in world pixels.
constexpr std::int64_t engine_index_cell = 64;
// A world of fewer records is probed and walked whole: the index would
// save nothing there, and a record changed behind its back is always seen.
constexpr std::int64_t engine_index_least_records = 64;

// A record near a query, with its list position.
struct engine_index_hit {
    std::int64_t position = 0;
    world_object* record = nullptr;
};

// List position of the current world object (list_position), -1 when none
// is current.
std::int64_t engine_index_current_position();
// Makes the record at a list position current and returns it
// (list_seek_index); out of range: nullptr, the current record stays.
world_object* engine_index_seek(std::int64_t position);
// A record's position, size or sprite changed: it is filed anew.
void engine_index_moved(const world_object* record);
// The records whose box may meet the rectangle of w x h pixels at x, y, in
// list order; every record that does meet it is among them.
// The answer is kept in the index until its next query.
const std::vector<engine_index_hit>& engine_index_near(std::int64_t x, std::int64_t y, std::int64_t w,
                                                       std::int64_t h);
// The frame walk over the index. After list_rewind, walk_begin picks the
// records of this walk: those whose box may meet the view and those the
// walk visits wherever they lie; every_record visits them all. Each
// walk_advance makes the next one after the current record current and
// returns it (nullptr at the end), as list_advance does over the list.
void engine_index_walk_begin(bool every_record);
world_object* engine_index_walk_advance();
