// The engine's state: every engine-wide variable, the engine lists and the
// quest book, in one record. Every engine module reads and writes the one
// global instance; tests reset it with engine_state_reset().
//
// Modules that need more engine-wide variables add them here, with their
// start value in engine_state_reset().
#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include "platform/handle.h"
#include "world_index.h"
#include "world_object.h"

// game_state values.
enum {
    engine_paused = 1,
    engine_running = 2,
};

struct engine_state {
    // Folders and the log.
    std::string start_directory;     // working directory at start, ends with "/"
    std::string profile_directory;   // user profile directory, ends with "/"
    std::string log_path;            // start_directory + "data/LOG/engine_log_file.txt"
    pf_handle log_file;              // 0 when the log could not be created

    // Map chain and tick.
    std::string requested_map;       // "TITLE.worldmap"
    std::string loaded_map;          // "noworld"
    std::int8_t game_state;          // 2 running, 1 paused
    float tick_interval;             // ms between game ticks
    std::int64_t next_tick_time;     // clock ms before which no tick runs

    // View, scrolling and output geometry.
    float scroll_x;
    float scroll_y;
    float world_auto_scroll_x;
    float world_auto_scroll_y;
    float view_width;                // world pixels drawn per frame
    float view_height;
    float output_scale_x;
    float output_width;              // logical pixels until the output geometry, then physical
    float output_height;
    float scaled_view_height;
    float scaled_view_top;
    float scroll_border_left;
    float scroll_border_top;
    float scroll_border_right;
    float scroll_border_bottom;
    float light_offset_y;
    float player_screen_x;
    float player_screen_y;
    world_object* mover_record;      // the object being moved by the tick
    std::int64_t mover_index;        // list position of the last mover with collision

    // Global sound and switches.
    pf_handle global_sound;
    std::int64_t global_sound_channel;
    std::int8_t global_sound_on;
    std::int32_t global_sound_volume;
    std::int8_t debug_overlay_on;
    std::int8_t wall_display_on;
    std::int8_t stream_mode;         // 0 normal, 1 stream
    std::int8_t silent_error;
    std::int8_t error_flag;
    std::int32_t error_count;
    std::int8_t full_screen_flag;    // set and toggled, read by nothing
    std::int8_t multicore_flag;      // set and toggled, read by nothing
    std::int32_t sprite_quality;     // 0 nearest pixel, 1 bilinear
    std::int32_t required_os;        // Windows release code, 12: any
    std::int32_t os_release;
    std::int32_t random_seed;
    std::int8_t keyboard_ok;
    std::int8_t sprite_system_ok;

    // Pictures and folders from the settings.
    pf_handle boot_screen;
    pf_handle load_icon;
    std::int8_t load_icon_loaded;
    pf_handle back_screen;           // loaded and scaled, never drawn
    pf_handle debug_back_screen;     // loaded and scaled, never drawn
    std::string graphic_folder;
    std::string definition_folder;
    std::string animation_path;      // relative to start_directory
    std::string world_folder;
    std::string world_map_pattern;
    std::string sound_folder;
    std::string font_folder;
    std::string player_sound_settings_path;
    std::string snapshot_directory;
    std::int8_t snapshot_directory_ok;

    // Collision probe.
    std::int8_t collision_blocked;
    std::string collision_mover_name;
    std::string collision_hit_name;

    // Definition loader.
    pf_handle player_sprite;
    std::int8_t player_sprite_loaded;
    std::string failed_definition_path;
    std::string failed_graphic_path;
    std::int64_t streamed_object_count;

    // World loading.
    std::string loaded_map_file;
    pf_handle loading_backdrop;
    float loading_zoom;
    float load_progress;
    float progress_step;
    // Records added after the readers' grace time, one counter per body
    // reader; never reset between loads, only on reaching 101.
    std::int32_t normal_element_counter;
    std::int32_t stream_element_counter;

    // Frame drawing, animation and overlay.
    std::int32_t objects_in_view;
    pf_handle view_target;           // the view-size sprite the walk draws into, 0 before the first
    std::int8_t frame_walk_running;  // 1 while the frame walks the world object list
    std::int8_t world_sort_pending;  // a spawn during the walk left the sort by layer to its end
    std::int64_t walk_record_count;  // records in the world list, as the walk last counted them
    std::vector<const world_object*> walk_spawns;  // copies spawned during this walk
    std::int8_t frame_advance;       // shared by every animated object
    std::int32_t lowest_frame_rate;
    std::int32_t highest_frame_rate;
    // The overlay's frame-rate window, counted only while it is drawn.
    std::int32_t overlay_frames_counted;
    std::int32_t overlay_window_start;  // clock ms; 0: no window running
    std::int32_t overlay_frame_rate;
    std::int32_t overlay_calls;

    // Engine lists and the quest book.
    font_list fonts;
    world_object_list world_objects;
    active_object_list active_objects;
    world_file_list world_files;
    quest_book quest;

    // Where the world objects lie and stand in the list (world_index.h).
    engine_world_index index;
};

extern engine_state engine;

// Gives every variable its start value and empties every list. Reads the
// working and profile directories and the Windows release anew.
void engine_state_reset();
