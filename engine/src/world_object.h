// The world object record and the other records of the engine lists.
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
//
// A record added with list_add_element is zero-filled (value-initialised).
// It holds what every object needs; the large parts that few objects have
// (animation frames, the random alternatives, an emitter's particle name)
// live out of line, in one block made when one of them is first set.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include "platform/handle.h"
#include "platform/list.h"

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
    pf_handle left[engine_frame_slots];
    pf_handle right[engine_frame_slots];
    pf_handle up[engine_frame_slots];
    pf_handle down[engine_frame_slots];
    pf_handle none[engine_frame_slots];  // facing_none: standing still
};

// The out-of-line parts of a record.
struct world_object_extras {
    world_object_frames frames;
    std::string create_new;         // internal name of the particles re-used
    std::string alternative_0;      // the random alternatives
    std::string alternative_1;
    std::string alternative_2;
    std::string alternative_3;
};

struct world_object {
    std::int64_t x;                 // world position of the graphic's top-left corner
    std::int64_t y;
    std::string definition_path;    // the object-definition file
    std::string graphic_path;       // "object_file#", completed by "object_type#"
    pf_handle sprite;               // the object graphic
    std::string graphic_type;       // extension of the graphic and its frames
    std::int8_t layer;              // sort key of the world object list
    std::int32_t width;
    std::int32_t height;
    std::int8_t full_screen;        // 1: covers the view at 0,0
    std::int8_t collision;          // non-zero: takes part in collision probes
    std::int32_t intensity;         // 0 invisible .. 255
    std::int32_t base_intensity;    // intensity as loaded, restored after a touch
    std::int8_t is_anim;            // 1: drawn from the animation frames
    std::int8_t current_frame_left;
    std::int8_t last_frame_left;
    std::int8_t current_frame_right;
    std::int8_t last_frame_right;
    std::int8_t current_frame_up;
    std::int8_t last_frame_up;
    std::int8_t current_frame_down;
    std::int8_t last_frame_down;
    std::int8_t current_frame_default;
    std::int8_t last_frame_default;
    std::int32_t direction;         // facing code of the movement
    std::int32_t next_frame_time;
    std::int32_t frame_delay;       // ms between animation frames
    std::int8_t auto_layer;         // layer of a spawned copy
    std::int8_t use_shadow;
    std::int32_t shadow_intense;
    std::int8_t light_on;
    std::int8_t do_not_show;        // non-zero: drawn with intensity 0
    std::int8_t is_active;          // 1: drawn and updated
    std::int8_t is_player;
    float auto_move_x;
    float auto_move_y;
    float move_x;                   // step per game tick
    float move_y;
    std::int32_t facing;            // facing code
    float random_rotate;            // bound of the random angle set each tick
    std::int8_t is_enemy;           // non-zero: runs its AI kind each tick
    std::int8_t ai_kind;
    std::string internal_name;
    std::int32_t max_emitter;
    std::int32_t emitter_lifetime;  // ms a re-used particle object lives
    std::int32_t emitter_end_time;
    std::int32_t emitter_random_start;
    std::int64_t emitter_type;
    std::int8_t emitter_running;    // 1: particle object in use
    float auto_rotate;              // degrees added each tick
    float manual_rotate;            // degrees added each tick
    std::int32_t random_transparency;
    std::int8_t is_emitter;
    float shadow_offset_x;
    float shadow_offset_y;
    pf_handle main_sound;
    std::int32_t sound_play_random;
    pf_handle random_sound;
    std::int32_t sound_volume;      // 0..100
    std::int8_t play_sound_on_rotate;
    std::int32_t sound_time;        // least ms between timed sounds
    std::int32_t last_sound_time;
    std::int32_t next_timed_sound;
    pf_handle remove_sound;
    pf_handle rotate_sound;
    pf_handle move_sound;
    pf_handle create_sound;
    std::int32_t collision_transparency;  // intensity while touched or hit
    std::int8_t touch_collision;
    std::int8_t on_screen_x;        // inside the view this frame
    std::int8_t on_screen_y;
    std::string alternative;        // definition that replaces the object
    std::int8_t random_alternative_index;
    std::int8_t change_on_collision;
    std::int32_t blink_timer;       // ms between visibility toggles, 0 none
    std::int32_t next_blink_time;
    std::int8_t alive;              // visible flag
    std::int32_t life_time;         // ms from load to expiry, 0 never
    std::int32_t expiry_time;
    std::int8_t dynamic;            // 1: needs per-tick processing
    std::int32_t change_on_random;
    std::int8_t removable;          // kill handling acts only on these
    // 1 once the kill handling has changed the record: it is collected and
    // gives birth to its alternative once, however often it is touched,
    // runs out of time or is drawn by chance again, and the completed
    // quest no longer wakes it.
    std::int8_t killed;
    std::int8_t definition_loaded;  // graphic loaded in stream mode, or a spawned copy
    std::int8_t add_to_quest;       // positive: a quest object
    // 1 once the loader has visited the record in any mode, whatever came
    // of it: stream mode never reads a definition twice (a missing picture
    // would otherwise re-open the file, replay its create sound and report
    // again on every frame), nor after the S key switched from normal mode.
    std::int8_t definition_read;
    std::int32_t index_slot;        // its entry in the world index, believed only when that entry names it
    // Null while none of the out-of-line parts was set.
    std::unique_ptr<world_object_extras> extras;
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
    world_object* object_pointer;
};

// World file list record: one world map file of the world folder.
struct world_file {
    std::string map_file_name;      // file name without folder
};

// Font list record, filled at start-up from the font folder.
struct font_record {
    std::string face_name;          // file name without extension
    std::int64_t registration;      // font_install_private result
    pf_handle font;                 // opened at size 20
    std::string file_name;
    std::string path;               // font folder + file name
    std::int32_t size;
};

// The quest count of the loaded map and the player's quest sounds.
struct quest_book {
    std::int32_t collected;
    std::int8_t complete;
    std::string death_sound_path;      // stored only
    std::string level_up_sound_path;   // stored only
    std::string all_gems_sound_path;
    pf_handle all_gems_sound;
    std::int32_t total;
};

typedef pf_list<world_object> world_object_list;
typedef pf_list<active_object> active_object_list;
typedef pf_list<world_file> world_file_list;
typedef pf_list<font_record> font_list;

// The current record of the engine's world object list, or nullptr.
world_object* engine_current_object();
// The active object list is emptied at the start of every frame; each
// object added goes after the one added before, so the list keeps the order
// in which the frame walk found them.
void engine_clear_active_objects();
active_object* engine_add_active_object(world_object* object);
