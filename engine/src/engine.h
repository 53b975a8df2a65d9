// The engine's public entry points and the calls between its modules.
#pragma once
#include <cstdint>
#include <string>
#include "platform/handle.h"

struct world_object;

// --- Start-up (startup.cpp) ------------------------------------------------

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

// --- Main loop, tick, keys and map chain (main_loop.cpp) -------------------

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

// --- Error reporter and log (error_report.cpp) -----------------------------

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

// --- World loading (world_loading.cpp) -------------------------------------

void engine_build_world_file_list();
void engine_load_world(const std::string& name);

// --- Steps of the tick and the frame (their own modules) --------------------

// engine_move_object kinds.
enum {
    engine_move_player = 6,
    engine_move_enemy = 7,
};
// Sound event codes of engine_object_sound_hook.
enum {
    sound_event_created = 20,
    sound_event_removed = 16,
    sound_event_moved = 12,
    sound_event_tick = -1,
};

void engine_run_frame();                     // draws and presents one frame
void engine_move_object(std::int32_t kind);
void engine_restore_intensity();
void engine_animate_object();                // per-tick behaviour
void engine_object_sound_hook(std::int32_t event);
void engine_update_global_sound();
// Per-frame checks of an on-screen object (behaviour module) and of every
// object (emitters and quest book), each on the current world object.
void engine_check_life_time();
void engine_random_change();
void engine_update_quest_objects();
void engine_check_emitter_life();

// --- Emitters and quest book (emitters.cpp, quest.cpp) ----------------------

// Fires the current world object as an emitter: the first idle object
// named by its `create_new` moves to it for its own `emitter_lifetime`.
// Leaves the emitter current.
void engine_run_emitter();
// Counts the current (just collected) world object into the quest; the
// collection that reaches the total completes it.
void engine_collect_quest_object();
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

// --- Object and global sounds (object_sounds.cpp, global_sound.cpp) ---------
// engine_object_sound_hook and engine_update_global_sound are above;
// engine_play_object_sound (the loader's direct call at event 20) is
// declared in definition_loader.h.

// The calls the main loop and the tick make into other modules. Tests
// point entries at recorders to watch the loop; engine_default_steps()
// gives the real ones.
struct engine_loop_steps {
    void (*load_world)(const std::string& name);
    void (*update_global_sound)();
    void (*run_frame)();
    void (*restore_intensity)();
    void (*move_object)(std::int32_t kind);
    void (*object_sound_hook)(std::int32_t event);
    void (*animate_object)();
};
extern engine_loop_steps engine_steps;
engine_loop_steps engine_default_steps();
