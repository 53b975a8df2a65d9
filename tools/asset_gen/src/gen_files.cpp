// Output files of the generator and its run.
#include <filesystem>
#include <system_error>
#include "gen.h"
#include "platform/files.h"

// The one run state that every writer in the generator shares. gen_run replaces it before each
// run, and the writers read out_folder from it and append to its errors and written lists.
gen_state gen;

// A fresh value clears the errors and written files of any earlier run, so gen_run's result
// reflects only the current run.
void gen_reset() { gen = gen_state(); }

// Plain concatenation with no separator added. It relies on gen_run having ended out_folder with
// '/', so "out/" and "pics/a.png" give "out/pics/a.png".
std::string gen_path(const std::string& relative) { return gen.out_folder + relative; }

// Failures are collected, not thrown. Generation goes on, and gen_run returns false at the end if
// any were recorded.
void gen_fail(const std::string& message) { gen.errors.push_back(message); }

void gen_note_written(const std::string& relative) { gen.written.push_back(relative); }

// With an empty relative_folder this creates the output folder itself, which is how gen_run
// prepares the root.
bool gen_make_folders(const std::string& relative_folder) {
    std::error_code ec;
    std::filesystem::create_directories(gen_path(relative_folder), ec);
    // An error counts only if the folder is still not a directory afterwards. A folder that ends
    // up existing is accepted.
    if (ec && !std::filesystem::is_directory(gen_path(relative_folder))) {
        gen_fail("cannot create folder " + gen_path(relative_folder));
        return false;
    }
    return true;
}

bool gen_write_lines(const std::string& relative, const std::vector<std::string>& lines) {
    std::string folder = path_folder_part(relative);
    // An empty folder part means the file sits directly in the output folder, which gen_run has
    // already created.
    if (!folder.empty() && !gen_make_folders(folder)) return false;
    pf_handle file = file_open_new(pf_auto, gen_path(relative));
    // A zero handle is taken as failure to create the file.
    if (file == 0) {
        gen_fail("cannot create " + gen_path(relative));
        return false;
    }
    bool ok = true;
    // ok comes after the call so that every line is still attempted after one write fails. Written
    // the other way round, && would skip all later writes.
    for (const std::string& line : lines) ok = file_write_line(file, line) && ok;
    // The handle is released before the result is checked, so the failure path does not keep the
    // file open.
    file_release(file);
    if (!ok) {
        gen_fail("cannot write " + gen_path(relative));
        return false;
    }
    // Only files whose every line was written are recorded.
    gen_note_written(relative);
    return true;
}

// from is a full source path and is not passed through gen_path; only the destination is relative
// to the output folder.
bool gen_copy_file(const std::string& from, const std::string& relative_to) {
    std::string folder = path_folder_part(relative_to);
    if (!folder.empty() && !gen_make_folders(folder)) return false;
    std::error_code ec;
    // overwrite_existing lets a run over an old output folder replace the earlier copy instead of
    // failing.
    std::filesystem::copy_file(from, gen_path(relative_to), std::filesystem::copy_options::overwrite_existing, ec);
    if (ec) {
        gen_fail("cannot copy " + from + " to " + gen_path(relative_to));
        return false;
    }
    gen_note_written(relative_to);
    return true;
}

// The same seed always gives the same sequence. Seeding a fresh generator per picture keeps that
// picture independent of whatever was drawn before it.
gen_rng gen_rng_new(std::uint32_t seed) {
    gen_rng rng;
    rng.engine.seed(seed);
    return rng;
}

// std::mt19937 gives the same numbers everywhere; its distributions do not, so the
// conversions are our own and every build gives the same textures.
double gen_rand01(gen_rng& rng) { return double(rng.engine()) / 4294967296.0; }

// The result lies in [lo, hi) because gen_rand01 stays below 1. For example, lo 7, hi 13 and a
// draw of 0.5 give 10.
double gen_rand_range(gen_rng& rng, double lo, double hi) { return lo + (hi - lo) * gen_rand01(rng); }

int gen_rand_int(gen_rng& rng, int n) {
    // A non-positive n returns 0 without drawing, so the engine's sequence is not advanced.
    if (n <= 0) return 0;
    // Truncation gives 0 to n-1. For n = 3, a draw of 0.9 gives 2.7, which becomes 2.
    return int(gen_rand01(rng) * n);
}

// The engine installs every "*.ttf" of its font folder (its text is drawn
// in the platform's own face). DejaVu Sans Mono is free to copy, with its
// licence beside it, and half the size of DejaVu Sans.
void gen_write_font() {
    // The licence is written only if the font was copied. A failed copy has already recorded its
    // error.
    if (!gen_copy_file(gen.font_source, std::string(gen_font_folder) + "DejaVuSansMono.ttf")) return;
    gen_write_lines(std::string(gen_font_folder) + "DejaVu-LICENSE.txt",
                    {"DejaVuSansMono.ttf is DejaVu Sans Mono from the DejaVu fonts (https://dejavu-fonts.github.io/).",
                     "Fonts are (c) Bitstream (see below). DejaVu changes are in public domain.",
                     "",
                     "Bitstream Vera Fonts Copyright",
                     "Copyright (c) 2003 by Bitstream, Inc. All Rights Reserved. Bitstream Vera is",
                     "a trademark of Bitstream, Inc.",
                     "",
                     "Permission is hereby granted, free of charge, to any person obtaining a copy",
                     "of the fonts accompanying this license (\"Fonts\") and associated",
                     "documentation files (the \"Font Software\"), to reproduce and distribute the",
                     "Font Software, including without limitation the rights to use, copy, merge,",
                     "publish, distribute, and/or sell copies of the Font Software, and to permit",
                     "persons to whom the Font Software is furnished to do so, subject to the",
                     "following conditions:",
                     "",
                     "The above copyright and trademark notices and this permission notice shall",
                     "be included in all copies of one or more of the Font Software typefaces.",
                     "",
                     "The Font Software may be modified, altered, or added to, and in particular",
                     "the designs of glyphs or characters in the Fonts may be modified and",
                     "additional glyphs or characters may be added to the Fonts, only if the fonts",
                     "are renamed to names not containing either the words \"Bitstream\" or the word",
                     "\"Vera\".",
                     "",
                     "This License becomes null and void to the extent applicable to Fonts or Font",
                     "Software that has been modified and is distributed under the \"Bitstream",
                     "Vera\" names.",
                     "",
                     "The Font Software may be sold as part of a larger software package but no",
                     "copy of one or more of the Font Software typefaces may be sold by itself.",
                     "",
                     "THE FONT SOFTWARE IS PROVIDED \"AS IS\", WITHOUT WARRANTY OF ANY KIND, EXPRESS",
                     "OR IMPLIED, INCLUDING BUT NOT LIMITED TO ANY WARRANTIES OF MERCHANTABILITY,",
                     "FITNESS FOR A PARTICULAR PURPOSE AND NONINFRINGEMENT OF COPYRIGHT, PATENT,",
                     "TRADEMARK, OR OTHER RIGHT. IN NO EVENT SHALL BITSTREAM OR THE GNOME",
                     "FOUNDATION BE LIABLE FOR ANY CLAIM, DAMAGES OR OTHER LIABILITY, INCLUDING",
                     "ANY GENERAL, SPECIAL, INDIRECT, INCIDENTAL, OR CONSEQUENTIAL DAMAGES,",
                     "WHETHER IN AN ACTION OF CONTRACT, TORT OR OTHERWISE, ARISING FROM, OUT OF",
                     "THE USE OR INABILITY TO USE THE FONT SOFTWARE OR FROM OTHER DEALINGS IN THE",
                     "FONT SOFTWARE.",
                     "",
                     "Except as contained in this notice, the names of Gnome, the Gnome",
                     "Foundation, and Bitstream Inc., shall not be used in advertising or",
                     "otherwise to promote the sale, use or other dealings in this Font Software",
                     "without prior written authorization from the Gnome Foundation or Bitstream",
                     "Inc., respectively. For further information, contact: fonts at gnome dot",
                     "org."});
}

bool gen_run(const std::string& out_folder, const std::string& font_source) {
    gen_reset();
    gen.out_folder = out_folder;
    // The trailing '/' is what makes gen_path's plain concatenation form paths. An empty folder is
    // left empty.
    if (!gen.out_folder.empty() && gen.out_folder.back() != '/') gen.out_folder += '/';
    gen.font_source = font_source;
    // If the root folder cannot be made, no writer runs.
    if (!gen_make_folders("")) return false;
    gen_write_pictures_actors();
    gen_write_pictures_items();
    gen_write_pictures_scenery();
    gen_write_pictures_screens();
    gen_write_animations();
    gen_write_sound_effects();
    gen_write_music();
    gen_write_definitions();
    gen_write_player_sound_settings();
    // gen_write_maps looks up each placed object's definition and picture size, so it comes after
    // the picture, animation and definition writers.
    gen_write_maps();
    gen_write_font();
    // Each writer carries on past its own failures, so success means none of them recorded an
    // error.
    return gen.errors.empty();
}
