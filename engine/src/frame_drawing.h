// Frame drawing: the walk over the world object list, the presentation of
// the frame, the animation frames of animated objects and the debug
// overlay.
//
// engine_run_frame (engine.h) is the entry; engine_load_animation is
// declared with the definition loader, which calls it.
#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include "platform/handle.h"
#include "world_object.h"

// Codes of engine_update_active_list.
enum {
    active_list_add_current = 21,
    active_list_empty = 22,
};

// --- The walk and the presentation (frame_drawing.cpp) ---------------------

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
// Blink step of the current world object: toggles `alive` every
// `blink_timer` ms.
void engine_update_blink();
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

// --- Animation frames (animation.cpp) ---------------------------------------

// The most frames a table is loaded with (entries 0..30).
constexpr int engine_animation_frames = 31;

// Draws the current world object from its animation frames (and their
// shadow) at its screen position, stepping them at the object's frame rate.
void engine_draw_animated_object();

// --- Debug overlay (debug_overlay.cpp) --------------------------------------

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
    std::int64_t y;
    std::string text;
    std::int64_t background;  // 0xBBGGRR; not shown under the transparent text mode
};
// The overlay's text lines, top to bottom, from the engine state now. With
// errors counted, each call draws a new random red for the error line.
std::vector<engine_overlay_line> engine_debug_overlay_lines();

// --- Calls into other modules -----------------------------------------------

// The frame makes its calls into other modules through this table; tests
// point entries at recorders, engine_default_frame_calls() gives the real
// ones. Each call acts on the current world object (the overlay excepted).
struct engine_frame_calls {
    void (*load_definition_stream)(std::int64_t mode);
    void (*check_life_time)();
    void (*random_change)();
    void (*update_quest_objects)();
    void (*check_emitter_life)();
    void (*draw_animated_object)();
    void (*call_debug_overlay)();
};
extern engine_frame_calls engine_frame;
engine_frame_calls engine_default_frame_calls();
