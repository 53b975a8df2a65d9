// Animation frames: one folder per internal name with the sub-folders
// LEFT, RIGHT, UP, DOWN and DEFAULT, frames numbered from 0. The figures
// face up in every folder; the engine turns LEFT, RIGHT and DOWN itself.
// Every sub-folder needs its frame 0, or the object is drawn unanimated.
#include <functional>
#include "gen.h"
#include "gen_pictures.h"

namespace {

typedef std::function<void(cairo_t*, int frame)> frame_painter;

void write_frames(const std::string& internal_name, const char* sub_folder, int count, const frame_painter& paint) {
    for (int i = 0; i < count; ++i) {
        gen_canvas c = gen_canvas_new(32, 32);
        paint(c.cr, i);
        gen_canvas_save(c, std::string(gen_anim_folder) + internal_name + "/" + sub_folder + "/" + std::to_string(i) +
                               ".png");
    }
}

// Moving figures: the walk cycle in the four directions, the idle cycle in
// DEFAULT.
void write_walker(const std::string& internal_name, int walk_frames, const frame_painter& walk, int idle_frames,
                  const frame_painter& idle) {
    for (const char* dir : {"UP", "LEFT", "RIGHT", "DOWN"}) write_frames(internal_name, dir, walk_frames, walk);
    write_frames(internal_name, "DEFAULT", idle_frames, idle);
}

// Things that never move: their cycle in DEFAULT, one still frame in each
// direction so that the animation is kept.
void write_still(const std::string& internal_name, int frames, const frame_painter& paint) {
    for (const char* dir : {"UP", "LEFT", "RIGHT", "DOWN"}) write_frames(internal_name, dir, 1, paint);
    write_frames(internal_name, "DEFAULT", frames, paint);
}

}  // namespace

void gen_write_animations() {
    write_walker(
        "#PLAYER", 6, [](cairo_t* cr, int i) { gen_draw_beetle(cr, i / 6.0, 0.0); }, 4,
        [](cairo_t* cr, int i) { gen_draw_beetle(cr, 0.0, i / 4.0); });
    write_walker(
        "#SPIDER", 6, [](cairo_t* cr, int i) { gen_draw_spider(cr, i / 6.0); }, 6,
        [](cairo_t* cr, int i) { gen_draw_spider(cr, (i % 3) * 0.04); });
    const struct {
        const char* name;
        unsigned colour;
    } gems[] = {{"#GEM_BLUE", gen_colour::gem_blue}, {"#GEM_RED", gen_colour::gem_red},
                {"#GEM_VIOLET", gen_colour::gem_violet}};
    for (const auto& g : gems) {
        unsigned colour = g.colour;
        write_still(g.name, 6, [colour](cairo_t* cr, int i) { gen_draw_gem(cr, colour, i / 6.0); });
    }
    write_still("#SPARKLE", 6, [](cairo_t* cr, int i) { gen_draw_sparkle(cr, i / 5.0); });
}
