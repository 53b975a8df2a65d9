// World loading: the world file list, the loading screen, unloading, the
// two world map reader pairs (normal and stream mode) and the sort of the
// world object list by layer.
//
// engine_build_world_file_list and engine_load_world are declared in
// engine.h as well; the rest is for the spawn, the tests and the readers.
#pragma once
#include <cstdint>
#include <string>
#include "platform/handle.h"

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

// The reader pairs. Each header reader opens world_folder + name and hands
// the open file to its body reader at "WORLD_START:"; the normal one then
// has every definition read.
void engine_read_world_map(const std::string& name);
void engine_read_world_map_stream(const std::string& name);
void engine_read_map_body_normal(pf_handle file);
void engine_read_map_body_stream(pf_handle file);

void engine_draw_loading_screen(int mode, int restart);
// A body reader's progress after each record it added: once the clock is
// past the deadline, every 101st record moves the loading icon on and
// draws one more loading frame. The counter lives on between loads.
void engine_count_added_record(std::int32_t& counter, std::int64_t deadline);

// Stable sort of the world object list by signed layer; the current record
// stays current. Called by the spawn after it appended a copy; during the
// frame's walk the sort waits for the walk's end.
void engine_sort_world_by_layer();
