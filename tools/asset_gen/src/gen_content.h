// The game's content tables: object definitions, signs and map layouts,
// shared by the pictures, the definition files and the maps.
#pragma once
#include <string>
#include <utility>
#include <vector>

// The engine's drawing area (ENGINE_INTERNAL_SCREEN_W / _H and every map's
// WORLD_VIEW_W / _H): 16:9, wider than the fixed scroll borders need.
constexpr int gen_view_width = 800;
constexpr int gen_view_height = 450;
constexpr int gen_tile = 32;
constexpr int gen_board_width = 144;
constexpr int gen_board_height = 44;

// Signs on the islands, one picture and one definition each.
struct gen_board {
    const char* name;
    const char* line1;
    const char* line2;
};
const std::vector<gen_board>& gen_boards();

// One object definition: the ".ovra" file name without extension, its
// picture (one dot in the name) and its keyword / value pairs in writing
// order.
struct gen_definition {
    std::string name;
    std::string picture;
    bool full_screen = false;  // drawn at the view's size
    bool quest = false;
    std::string internal_name;
    std::vector<std::pair<std::string, std::string>> pairs;
};
const std::vector<gen_definition>& gen_definitions();
const gen_definition* gen_find_definition(const std::string& name);

// Map layouts drawn in characters, one per 32-pixel tile (legend in
// gen_layouts.cpp).
struct gen_layout {
    std::string map_file;        // "0.worldmap"
    std::string theme;           // "garden", "workshop", "void"
    std::vector<std::string> rows;
};
const std::vector<gen_layout>& gen_layouts();
const gen_layout* gen_find_layout(const std::string& map_file);
// Tiles a figure of 32 by 32 pixels cannot enter ('#' walls, the gate
// while closed, saws; crates to smash are not: the beetle breaks them);
// used by the layout checks.
bool gen_layout_tile_solid(char tile, bool gate_open);

// Names of the unseen collision pictures ("#WALL"), one per map with walls.
std::vector<std::string> gen_mask_names();

// Every element of a map, as the map file lists it.
struct gen_placed {
    std::string definition;  // without ".ovra"
    long long x;
    long long y;
    int layer;
};
struct gen_map {
    std::string file;
    std::string global_sound;  // the path the world editor would write
    long long scroll_x = 0;
    long long scroll_y = 0;
    std::vector<gen_placed> objects;  // in ascending layer order
};
std::vector<gen_map> gen_build_maps();
