// The engine's records and its one state record.
//
// Every engine-wide variable, the engine lists, the quest book, the world
// index, the definition cache and the calls between the engine's units
// live in `engine`, the one engine_state. Each member starts at its value
// below, so engine_state_reset() gives a fresh state in a few lines.
//
// Every object of the loaded map is one world_object in the world object
// list. Records live at stable addresses (the list is node-based), so the
// active object list holds plain pointers to them; it is rebuilt every frame
// and emptied with the world object list on every load and unload.
//
// Integers are signed; texts belong to the record; every sprite and sound
// field holds a full 64-bit runtime number (0: none); times are
// clock_ms_elapsed values in ms; angles are degrees. A field that holds one
// definition keyword's value is named after the keyword without "object_"
// and its type suffix ("object_move_x.f" gives move_x).
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>
#include "engine.h"
#include "formats/ovra.h"
#include "platform/handle.h"
#include "platform/list.h"

// game_state values.
enum {
    engine_paused = 1,
    engine_running = 2,
};

// --- The world object record -------------------------------------------------

constexpr int engine_frame_slots = 36;

// Facing codes, the values of `facing` and `direction`.
enum {
    facing_up = 0,
    facing_down = 1,
    facing_left = 2,
    facing_right = 3,
    facing_none = 22,
};

// AI kinds ("object_use_ai.s").
enum {
    ai_kind_none = 0,
    ai_kind_no_move = 1,
    ai_kind_random_move = 2,
    ai_kind_random_fast_move = 3,
    ai_kind_static_move = 4,
    ai_kind_change_direction = 5,
};

// Emitter types ("object_is_emitter_type.s").
enum {
    emitter_type_none = 0,
    emitter_type_on_kill = 17,
    emitter_type_random = 19,
};

// The animation frames of one object, entry i = frame i, one table per
// facing code; made when the object's frames are first loaded.
struct world_object_frames {
    pf_handle left[engine_frame_slots] = {};
    pf_handle right[engine_frame_slots] = {};
    pf_handle up[engine_frame_slots] = {};
    pf_handle down[engine_frame_slots] = {};
    pf_handle none[engine_frame_slots] = {};  // facing_none: standing still
};

// The out-of-line parts of a record: the large parts that few objects have.
struct world_object_extras {
    world_object_frames frames;
    std::string create_new;         // internal name of the particles re-used
    std::string alternative_0;      // the random alternatives
    std::string alternative_1;
    std::string alternative_2;
    std::string alternative_3;
};

// A record added with list_add_element starts with every number 0 and every
// text empty. It holds what every object needs; the animation frames, the
// random alternatives and an emitter's particle name live out of line, in
// one block made when one of them is first set. The fields stand in groups
// of one size, so the record carries no padding: a map holds it ten
// thousand times, and every byte of it is memory a map change touches.
struct world_object {
    // 64-bit numbers and handles.
    std::int64_t x = 0;             // world position of the graphic's top-left corner
    std::int64_t y = 0;
    pf_handle sprite = 0;           // the object graphic
    std::int64_t emitter_type = 0;
    pf_handle main_sound = 0;
    pf_handle random_sound = 0;
    pf_handle remove_sound = 0;
    pf_handle rotate_sound = 0;
    pf_handle move_sound = 0;
    pf_handle create_sound = 0;
    // Null while none of the out-of-line parts was set.
    std::unique_ptr<world_object_extras> extras;
    // Texts.
    std::string definition_path;    // the object-definition file
    std::string graphic_path;       // "object_file#", completed by "object_type#"
    std::string graphic_type;       // extension of the graphic and its frames
    std::string internal_name;
    std::string alternative;        // definition that replaces the object
    // 32-bit numbers.
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t intensity = 0;     // 0 invisible .. 255
    std::int32_t base_intensity = 0;  // intensity as loaded, restored after a touch
    std::int32_t direction = 0;     // facing code of the movement
    std::int32_t next_frame_time = 0;
    std::int32_t frame_delay = 0;   // ms between animation frames
    std::int32_t shadow_intense = 0;
    float auto_move_x = 0.0f;
    float auto_move_y = 0.0f;
    float move_x = 0.0f;            // step per game tick
    float move_y = 0.0f;
    std::int32_t facing = 0;        // facing code
    float random_rotate = 0.0f;     // bound of the random angle set each tick
    std::int32_t max_emitter = 0;
    std::int32_t emitter_lifetime = 0;  // ms a re-used particle object lives
    std::int32_t emitter_end_time = 0;
    std::int32_t emitter_random_start = 0;
    float auto_rotate = 0.0f;       // degrees added each tick
    float manual_rotate = 0.0f;     // degrees added each tick
    std::int32_t random_transparency = 0;
    float shadow_offset_x = 0.0f;
    float shadow_offset_y = 0.0f;
    std::int32_t sound_play_random = 0;
    std::int32_t sound_volume = 0;  // 0..100
    std::int32_t sound_time = 0;    // least ms between timed sounds
    std::int32_t last_sound_time = 0;
    std::int32_t next_timed_sound = 0;
    std::int32_t collision_transparency = 0;  // intensity while touched or hit
    std::int32_t blink_timer = 0;   // ms between visibility toggles, 0 none
    std::int32_t next_blink_time = 0;
    std::int32_t life_time = 0;     // ms from load to expiry, 0 never
    std::int32_t expiry_time = 0;
    std::int32_t change_on_random = 0;
    std::int32_t index_slot = 0;    // its entry in the world index, believed only when that entry names it
    // One-byte numbers and flags.
    std::int8_t layer = 0;          // sort key of the world object list
    std::int8_t full_screen = 0;    // 1: covers the view at 0,0
    std::int8_t collision = 0;      // non-zero: takes part in collision probes
    std::int8_t is_anim = 0;        // 1: drawn from the animation frames
    std::int8_t current_frame_left = 0;
    std::int8_t last_frame_left = 0;
    std::int8_t current_frame_right = 0;
    std::int8_t last_frame_right = 0;
    std::int8_t current_frame_up = 0;
    std::int8_t last_frame_up = 0;
    std::int8_t current_frame_down = 0;
    std::int8_t last_frame_down = 0;
    std::int8_t current_frame_default = 0;
    std::int8_t last_frame_default = 0;
    std::int8_t auto_layer = 0;     // layer of a spawned copy
    std::int8_t use_shadow = 0;
    std::int8_t light_on = 0;
    std::int8_t do_not_show = 0;    // non-zero: drawn with intensity 0
    std::int8_t is_active = 0;      // 1: drawn and updated
    std::int8_t is_player = 0;
    std::int8_t is_enemy = 0;       // non-zero: runs its AI kind each tick
    std::int8_t ai_kind = 0;
    std::int8_t emitter_running = 0;  // 1: particle object in use
    std::int8_t is_emitter = 0;
    std::int8_t play_sound_on_rotate = 0;
    std::int8_t touch_collision = 0;
    std::int8_t on_screen_x = 0;    // inside the view this frame
    std::int8_t on_screen_y = 0;
    std::int8_t random_alternative_index = 0;
    std::int8_t change_on_collision = 0;
    std::int8_t alive = 0;          // visible flag
    std::int8_t dynamic = 0;        // 1: needs per-tick processing
    std::int8_t removable = 0;      // kill handling acts only on these
    // 1 once the kill handling has changed the record: it is collected and
    // gives birth to its alternative once, however often it is touched,
    // runs out of time or is drawn by chance again, and the completed
    // quest no longer wakes it.
    std::int8_t killed = 0;
    std::int8_t definition_loaded = 0;  // graphic loaded in stream mode, or a spawned copy
    std::int8_t add_to_quest = 0;   // positive: a quest object
    // 1 once the loader has visited the record in any mode, whatever came
    // of it: stream mode never reads a definition twice (a missing picture
    // would otherwise re-open the file, replay its create sound and report
    // again on every frame), nor after the S key switched from normal mode.
    std::int8_t definition_read = 0;
};

// The object's out-of-line parts, made (every entry 0 or empty) on first use.
inline world_object_extras& engine_object_extras(world_object& o) {
    if (!o.extras) o.extras = std::make_unique<world_object_extras>();
    return *o.extras;
}

// The same for reading: an empty block when the object has none.
inline const world_object_extras& engine_object_extras_read(const world_object& o) {
    static const world_object_extras none{};
    return o.extras ? *o.extras : none;
}

inline world_object_frames& engine_object_frames(world_object& o) { return engine_object_extras(o).frames; }

// Active object list record: a world object that is on screen and dynamic
// this frame. Valid until the world object list is emptied.
struct active_object {
    world_object* object_pointer = nullptr;
};

// World file list record: one world map file of the world folder.
struct world_file {
    std::string map_file_name;      // file name without folder
};

// Font list record, filled at start-up from the font folder.
struct font_record {
    std::string face_name;          // file name without extension
    std::int64_t registration = 0;  // font_install_private result
    pf_handle font = 0;             // opened at size 20
    std::string file_name;
    std::string path;               // font folder + file name
    std::int32_t size = 0;
};

// The quest count of the loaded map and the player's quest sounds.
struct quest_book {
    std::int32_t collected = 0;
    std::int8_t complete = 0;
    std::string death_sound_path;   // stored only
    std::string level_up_sound_path;  // stored only
    std::string all_gems_sound_path;
    pf_handle all_gems_sound = 0;
    std::int32_t total = 0;
};

typedef pf_list<world_object> world_object_list;
typedef pf_list<active_object> active_object_list;
typedef pf_list<world_file> world_file_list;
typedef pf_list<font_record> font_list;

// --- The definition cache ------------------------------------------------------

// One step of the definition loader's keyword-driven reading loop: a
// keyword line the engine knows with its value line, or (keyword
// ovra_kw_unknown, empty value) a line skipped alone. The value's number
// conversions are done once, when the file is read.
struct engine_definition_line {
    ovra_keyword_id keyword = ovra_kw_unknown;
    std::string value;
    std::int64_t integer = 0;  // text_to_int(value)
    std::int8_t byte = 0;      // ovra_byte_value(value)
    std::int32_t number = 0;   // ovra_long_value(value)
    float real = 0.0f;         // ovra_float_value(value)
};

// FNV-1a over the path. Any hash but the standard one for texts makes
// the map hash a path at once rather than compare it with every path it
// holds, as the standard library does for its own text hash while few are
// stored; a map names some twenty definitions.
struct engine_path_hash {
    std::size_t operator()(const std::string& path) const {
        std::uint64_t h = 14695981039346656037ull;
        for (unsigned char c : path) h = (h ^ c) * 1099511628211ull;
        return static_cast<std::size_t>(h);
    }
};

// A map names the same few definitions thousands of times. While one map
// loads the files do not change under it, so each path is read once per
// load and its lines are handed out again for every further object that
// names it.
struct engine_definition_cache {
    bool active = false;  // between engine_definition_cache_begin and _end
    std::unordered_map<std::string, engine_definition_lines, engine_path_hash> by_path;  // nodes: lines stay put
};

// --- The world index -----------------------------------------------------------

// One record of the list, at its list position.
struct engine_index_entry {
    world_object* record = nullptr;
    // What the record was filed with.
    std::int64_t x = 0, y = 0;
    std::int32_t width = 0, height = 0;
    pf_handle sprite = 0;
    std::int64_t extent_w = 0, extent_h = 0;  // the larger of the map size and the sprite's, at least 1
    std::int64_t cell_x0 = 0, cell_y0 = 0, cell_x1 = 0, cell_y1 = 0;
    bool oversized = false;  // too large or too far out for the grid: met by every query
    std::uint32_t seen = 0;  // query stamp, so a record in many cells is answered once
};

struct engine_world_index {
    std::int8_t whole_list = 0;  // 1: no index, every probe and walk goes over the whole list

    std::uint64_t revision = ~std::uint64_t(0);  // list revision the index was built for
    std::vector<engine_index_entry> entries;      // in list order
    std::unordered_map<std::uint64_t, std::vector<std::int32_t>> cells;
    std::vector<std::int32_t> oversized;
    std::uint32_t stamp = 0;
    std::vector<std::int32_t> scratch;
    std::vector<engine_index_hit> near;  // the last engine_index_near answer

    // The frame walk. `carried`: the records the next walk visits wherever
    // they lie (engine_walked_wherever); `visits`: this walk's records.
    std::vector<std::int32_t> carried;
    std::vector<std::int32_t> carried_next;
    std::vector<std::int32_t> visits;
    std::size_t next_visit = 0;
    bool walk_open = false;
    bool walk_every_record = false;
    // The world rectangle the walk's view covers (inclusive).
    std::int64_t view_x0 = 0, view_y0 = 0, view_x1 = 0, view_y1 = 0;
};

// --- The calls between the units -------------------------------------------------

// Each unit makes some of its calls into the others through a table, so
// that tests can point an entry at a recorder and watch the unit alone.
// The defaults are the real calls; a reset of the state restores them.

// The main loop and the tick.
struct engine_loop_calls {
    void (*load_world)(const std::string& name) = engine_load_world;
    void (*update_global_sound)() = engine_update_global_sound;
    void (*run_frame)() = engine_run_frame;
    void (*restore_intensity)() = engine_restore_intensity;
    void (*move_object)(std::int32_t kind) = engine_move_object;
    void (*object_sound_hook)(std::int32_t event) = engine_object_sound_hook;
    void (*animate_object)() = engine_animate_object;
};

// Contact handling and the per-tick behaviour, into the emitters, the quest
// book, the object sounds and the end screen.
struct engine_contact_calls {
    void (*run_emitter)() = engine_run_emitter;
    void (*collect_quest_object)() = engine_collect_quest_object;
    void (*object_sound_hook)(std::int32_t event) = engine_object_sound_hook;
    void (*show_demo_end)() = engine_show_demo_end;
};

// The frame, each call on the current world object (the overlay excepted).
struct engine_frame_calls {
    void (*load_definition_stream)(std::int64_t mode) = engine_load_definition_stream;
    void (*check_life_time)() = engine_check_life_time;
    void (*random_change)() = engine_random_change;
    void (*update_quest_objects)() = engine_update_quest_objects;
    void (*check_emitter_life)() = engine_check_emitter_life;
    void (*draw_animated_object)() = engine_draw_animated_object;
    void (*call_debug_overlay)() = engine_call_debug_overlay;
};

// The definition loader, into the animation frames and the object sounds.
struct engine_loader_calls {
    void (*load_animation)() = engine_load_animation;
    void (*play_object_sound)(std::int32_t event) = engine_play_object_sound;
};

struct engine_calls {
    engine_loop_calls loop;
    engine_contact_calls contact;
    engine_frame_calls frame;
    engine_loader_calls loader;
};

// --- The state -------------------------------------------------------------------

struct engine_state {
    // Folders and the log.
    std::string start_directory;    // read anew by every reset: working directory at start, ends with "/"
    std::string profile_directory;  // user profile directory, ends with "/"
    std::string log_path;           // start_directory + "data/LOG/engine_log_file.txt"
    pf_handle log_file = 0;         // 0 when the log could not be created

    // Map chain and tick.
    std::string requested_map = "TITLE.worldmap";
    std::string loaded_map = "noworld";
    std::int8_t game_state = engine_running;  // 2 running, 1 paused
    float tick_interval = 16.0f;    // ms between game ticks
    std::int64_t next_tick_time = 0;  // clock ms before which no tick runs

    // View, scrolling and output geometry.
    float scroll_x = 0.0f;
    float scroll_y = 0.0f;
    float world_auto_scroll_x = 0.0f;
    float world_auto_scroll_y = 0.0f;
    float view_width = 1.0f;        // world pixels drawn per frame
    float view_height = 1.0f;
    float output_scale_x = 1.0f;
    float output_width = 0.0f;      // logical pixels until the output geometry, then physical
    float output_height = 0.0f;
    float scaled_view_height = 1.0f;
    float scaled_view_top = 1.0f;
    // The start-up sets the borders once the settings are read.
    float scroll_border_left = 0.0f;
    float scroll_border_top = 0.0f;
    float scroll_border_right = 0.0f;
    float scroll_border_bottom = 0.0f;
    float light_offset_y = 8.0f;
    float player_screen_x = 0.0f;
    float player_screen_y = 0.0f;
    world_object* mover_record = nullptr;  // the object being moved by the tick
    std::int64_t mover_index = 0;   // list position of the last mover with collision

    // Global sound and switches.
    pf_handle global_sound = 0;
    std::int64_t global_sound_channel = 0;
    std::int8_t global_sound_on = 1;
    std::int32_t global_sound_volume = 50;
    std::int8_t debug_overlay_on = 0;
    std::int8_t wall_display_on = 0;
    std::int8_t stream_mode = 0;    // 0 normal, 1 stream
    std::int8_t silent_error = 0;
    std::int8_t error_flag = 0;
    std::int32_t error_count = 0;
    std::int8_t full_screen_flag = 0;  // set and toggled, read by nothing
    std::int8_t multicore_flag = 0;  // set and toggled, read by nothing
    std::int32_t sprite_quality = 0;  // 0 nearest pixel, 1 bilinear
    std::int32_t required_os = 0;   // Windows release code, 12: any
    std::int32_t os_release = 0;    // read anew by every reset
    std::int32_t random_seed = 0;
    std::int8_t keyboard_ok = 0;
    std::int8_t sprite_system_ok = 0;

    // Pictures and folders from the settings.
    pf_handle boot_screen = 0;
    pf_handle load_icon = 0;
    std::int8_t load_icon_loaded = 0;
    pf_handle back_screen = 0;      // loaded and scaled, never drawn
    pf_handle debug_back_screen = 0;  // loaded and scaled, never drawn
    std::string graphic_folder;
    std::string definition_folder;
    std::string animation_path;     // relative to start_directory
    std::string world_folder;
    std::string world_map_pattern;
    std::string sound_folder;
    std::string font_folder;
    std::string player_sound_settings_path;
    std::string snapshot_directory;
    std::int8_t snapshot_directory_ok = 0;

    // Collision probe.
    std::int8_t collision_blocked = 0;
    std::string collision_mover_name;
    std::string collision_hit_name;

    // Definition loader.
    pf_handle player_sprite = 0;
    std::int8_t player_sprite_loaded = 0;
    std::string failed_definition_path;
    std::string failed_graphic_path;
    std::int64_t streamed_object_count = 0;

    // World loading.
    std::string loaded_map_file;
    pf_handle loading_backdrop = 0;
    float loading_zoom = 0.0f;
    float load_progress = 0.0f;
    float progress_step = 1.0f;
    // Records added after the readers' grace time, one counter per body
    // reader; never reset between loads, only on reaching 101.
    std::int32_t normal_element_counter = 0;
    std::int32_t stream_element_counter = 0;

    // Frame drawing, animation and overlay.
    std::int32_t objects_in_view = 0;
    pf_handle view_target = 0;      // the view-size sprite the walk draws into, 0 before the first
    std::int8_t frame_walk_running = 0;  // 1 while the frame walks the world object list
    std::int8_t world_sort_pending = 0;  // a spawn during the walk left the sort by layer to its end
    std::int64_t walk_record_count = 0;  // records in the world list, as the walk last counted them
    std::vector<const world_object*> walk_spawns;  // copies spawned during this walk
    std::int8_t frame_advance = 0;  // shared by every animated object
    std::int32_t lowest_frame_rate = 1000;
    std::int32_t highest_frame_rate = 0;
    // The overlay's frame-rate window, counted only while it is drawn.
    std::int32_t overlay_frames_counted = 0;
    std::int32_t overlay_window_start = 0;  // clock ms; 0: no window running
    std::int32_t overlay_frame_rate = 0;
    std::int32_t overlay_calls = 0;

    // Engine lists and the quest book.
    font_list fonts;
    world_object_list world_objects;
    active_object_list active_objects;
    world_file_list world_files;
    quest_book quest;

    // Where the world objects lie and stand in the list.
    engine_world_index index;
    // The definition lines of the map being loaded.
    engine_definition_cache definitions;
    // The calls between the units; tests point entries at recorders.
    engine_calls calls;
};

extern engine_state engine;

