// Movement, scrolling, the collision probe, contact handling by internal
// name, kill and change, the AI kinds and the per-tick behaviour.
//
// Everything here acts on the current record of the world object list.
// engine_move_object, engine_restore_intensity and engine_animate_object
// (the game tick's steps) and the frame's engine_check_life_time and
// engine_random_change are declared in engine.h.
#pragma once
#include <cstdint>
#include <string>
#include "platform/handle.h"

// --- Movement and scrolling (movement.cpp) ---------------------------------

// Sets `facing` and `direction` of the current object from the held cursor
// keys; no key at all held stands it (facing 22).
void engine_read_player_keys();
// Moves the scroll offset one step and the current object one step the
// other way, so that it keeps its place on the view. Codes 0 to 3 only.
void engine_scroll_with_mover(std::uint8_t code);

// --- Collision probe (collision_probe.cpp) ---------------------------------

// Tests the current object's next step in direction `code` with `sprite`
// (0 when its picture is not loaded) against every other colliding, active
// object on screen; the first pixel overlap in list order is hit: it is
// made current and handed to engine_dispatch_collision. The result is
// engine.collision_blocked.
void engine_probe_collision(std::uint8_t code, pf_handle sprite);

// --- Contact, hit, kill and change (contact.cpp) ---------------------------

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
void engine_kill_current_object();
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

// The calls contact handling and the per-tick behaviour make into the
// emitters, the quest book, the object sounds and the end screen. Tests
// point entries at recorders; engine_default_contact_calls() gives the
// real ones.
struct engine_contact_calls {
    void (*run_emitter)();
    void (*collect_quest_object)();
    void (*object_sound_hook)(std::int32_t event);
    void (*show_demo_end)();
};
extern engine_contact_calls engine_contact;
engine_contact_calls engine_default_contact_calls();

// --- AI kinds and per-tick behaviour (ai_behaviour.cpp) --------------------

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
// engine_check_life_time and engine_random_change, the per-frame checks of
// the current object (either deactivates it and runs the kill handling),
// are declared in engine.h for the frame.
