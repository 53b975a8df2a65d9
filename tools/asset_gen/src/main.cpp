// asset_gen [output folder] [TrueType font]
//
// Writes the sample game (pictures, frames, sounds, definitions, maps, the
// player sound settings and the font) into the output folder, by default
// game/ under the current folder. The engine settings file
// data/ini/ini.ini is not written: it is edited by hand.
#include <cstdio>
#include "gen.h"

int main(int argc, char** argv) {
    std::string out = argc > 1 ? argv[1] : "game/";
    std::string font = argc > 2 ? argv[2] : gen_default_font;
    bool ok = gen_run(out, font);
    for (const std::string& e : gen.errors) std::fprintf(stderr, "asset_gen: %s\n", e.c_str());
    std::printf("asset_gen: %zu files written into %s\n", gen.written.size(), gen.out_folder.c_str());
    return ok ? 0 : 1;
}
