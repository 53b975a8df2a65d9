// The sample game's generator: writes every picture, animation frame,
// sound, object definition and world map of the game into one folder
// (normally game/ of the source tree, where the output is committed).
//
// Everything it writes is a pure function of this code: the same build
// gives the same pictures, texts and sounds, so a test can regenerate the
// game into a temporary folder and compare it with what is committed.
#pragma once
#include <cstdint>
#include <map>
#include <random>
#include <string>
#include <vector>

// Generator state, one per run.
struct gen_state {
    std::string out_folder;          // ends with "/"
    std::string font_source;         // TrueType file copied into data/fonts/
    std::vector<std::string> written;  // every file written, relative to out_folder
    std::map<std::string, std::pair<int, int>> picture_sizes;  // by relative path
    std::vector<std::string> errors;   // what went wrong; empty on success
};
extern gen_state gen;

// Folders of the game, relative to its start folder (they match
// data/ini/ini.ini).
constexpr const char* gen_graphic_folder = "data/gfx/";
constexpr const char* gen_anim_folder = "data/anim/";
constexpr const char* gen_sound_folder = "data/sfx/";
constexpr const char* gen_world_folder = "data/world/";
constexpr const char* gen_font_folder = "data/fonts/";
constexpr const char* gen_ini_folder = "data/ini/";
constexpr const char* gen_player_sound_settings = "data/ini/player_sfx.ini";
constexpr const char* gen_default_font = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";

// Runs the whole generator into `out_folder`; true when every file was
// written. Errors are listed in gen.errors.
bool gen_run(const std::string& out_folder, const std::string& font_source = gen_default_font);
void gen_reset();

// Files (gen_files.cpp). Paths are relative to gen.out_folder.
std::string gen_path(const std::string& relative);
bool gen_make_folders(const std::string& relative_folder);
// Writes text lines, each ended with CR LF like every file of the system.
bool gen_write_lines(const std::string& relative, const std::vector<std::string>& lines);
bool gen_copy_file(const std::string& from, const std::string& relative_to);
void gen_fail(const std::string& message);
void gen_note_written(const std::string& relative);

// Deterministic random numbers for textures, scattering and noise.
struct gen_rng {
    std::mt19937 engine;
};
gen_rng gen_rng_new(std::uint32_t seed);
double gen_rand01(gen_rng& rng);                      // [0, 1)
double gen_rand_range(gen_rng& rng, double lo, double hi);
int gen_rand_int(gen_rng& rng, int n);                // 0 .. n-1

// The parts of the run, each writing its own files.
void gen_write_pictures_actors();
void gen_write_pictures_items();
void gen_write_pictures_scenery();
void gen_write_pictures_screens();
void gen_write_animations();
void gen_write_sound_effects();
void gen_write_music();
void gen_write_definitions();
void gen_write_player_sound_settings();
void gen_write_maps();
void gen_write_font();
