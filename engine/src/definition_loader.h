// The definition loader: reads object-definition files into world objects.
//
// Normal mode loads every world object of a freshly read map, stream mode
// one object when it first comes into view, spawn mode a copy of the current
// object made from its alternative definition.
#pragma once
#include <cstdint>
#include <string>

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

// Calls into modules of later issues (animation frames, object sounds);
// stand-ins live in later_parts_stubs.cpp until those modules exist.
void engine_load_animation();
void engine_play_object_sound(std::int32_t event);

// The loader makes those two calls through this table; tests point the
// entries at recorders, engine_default_loader_calls() gives the real ones.
struct engine_loader_calls {
    void (*load_animation)();
    void (*play_object_sound)(std::int32_t event);
};
extern engine_loader_calls engine_loader;
engine_loader_calls engine_default_loader_calls();

// The text that goes with error code 10 for a definition or graphic that
// cannot be read.
extern const char* const engine_map_element_error_text;
