// Pictures with words: the title, the signs on the islands, the boot
// picture, the splash card and the loading icon.
#include <algorithm>
#include <cmath>
#include "gen.h"
#include "gen_content.h"
#include "gen_pictures.h"

using namespace gen_colour;

// The nine island signs, each a file name and two lines of text. The function-local static is
// built on the first call, and the same vector is returned by reference on every later call.
const std::vector<gen_board>& gen_boards() {
    static const std::vector<gen_board> boards = {
        {"board_gems", "FIND ALL FIVE GEMS", "SPIDERS? WALK INTO THEM!"},
        {"board_portal", "A PORTAL SLEEPS HERE", "THE GEMS WILL WAKE IT"},
        {"board_gate", "THE GATE OPENS WHEN", "ALL GEMS ARE FOUND"},
        {"board_workshop", "THE WORKSHOP", "THIS WAY  >>"},
        {"board_crates", "SMASH THE CRATES", "OR TAKE THE LANE"},
        {"board_saws", "MIND THE SAWS", "SPIDERS NEVER DO"},
        {"board_golden", "THE GOLDEN DOOR", "ENDS THE DEMO"},
        {"board_void", "THE END OF THE WORLD", "NOTHING LIES BEYOND"},
        {"board_home", "THE PORTAL", "LEADS BACK HOME"},
    };
    return boards;
}

// Draws one wooden sign into a w by h area. The bottom 8 units hold a post, so the board itself is
// h - 8 tall and the text is placed about its middle, (h - 8) / 2.
void gen_draw_board(cairo_t* cr, double w, double h, const std::string& line1, const std::string& line2) {
    gen_rgba wood_c = gen_hex(wood);
    // The post is a 6-wide strip centred under the board, filling the 8 units left free below it.
    gen_rounded_rect(cr, w / 2 - 3, h - 8, 6, 8, 1, gen_hex(0x4a2e18));
    // A darker outer plate first. The face inset by 2 on each side is then filled over it with a
    // vertical gradient from lighter to darker wood.
    gen_rounded_rect(cr, 1, 1, w - 2, h - 8, 4, gen_shade(wood_c, 0.5));
    gen_rounded_rect_path(cr, 3, 3, w - 6, h - 12, 3);
    gen_fill_linear(cr, 0, 0, 0, h, gen_shade(wood_c, 1.25), gen_shade(wood_c, 0.9));
    // A seam across the middle of the face, at the same height the text is centred on.
    gen_line(cr, 4, (h - 8) / 2, w - 4, (h - 8) / 2, 0.8, gen_hex(0x5a3a20, 0.5));
    // Two nail heads, one in each top corner.
    gen_circle(cr, 7, 7, 1.2, gen_hex(0x3a3a3a));
    gen_circle(cr, w - 7, 7, 1.2, gen_hex(0x3a3a3a));
    // The longer line sets the size, so that both fit the board.
    double widest = std::max(gen_text_width(cr, line1, 10, true), gen_text_width(cr, line2, 10, true));
    // Both widths were measured at size 10, so 10 times the free width (w less 7 on each side)
    // over the widest width is the size that just fits, capped at 11. For example, w = 160 and a
    // widest line of 180 give 10 × 146 / 180 ≈ 8.1.
    double size = std::min(11.0, 10 * (w - 14) / widest);
    gen_rgba ink_c = gen_hex(0x2a160a);
    // With no second line, the first line sits on the middle. Otherwise the two lines straddle it,
    // 6 above and 8 below.
    if (line2.empty()) {
        gen_text_centered(cr, line1, w / 2, (h - 8) / 2 + 1, size, true, ink_c);
    } else {
        gen_text_centered(cr, line1, w / 2, (h - 8) / 2 - 6, size, true, ink_c);
        gen_text_centered(cr, line2, w / 2, (h - 8) / 2 + 8, size, true, ink_c);
    }
}

// Draws the title with a gem to its left and a beetle to its right. Both are scaled by k = size /
// 28 and placed from the text's half width, so they follow the title at any size. At size 68, k ≈
// 2.43.
void gen_draw_logo(cairo_t* cr, double x, double y, double size) {
    gen_title_text(cr, "GEM BEETLE", x, y, size, gen_hex(gold), gen_hex(0x2a1238), size / 9);
    double half = gen_text_width(cr, "GEM BEETLE", size, true) / 2;
    double k = size / 28;
    cairo_save(cr);
    // The gem's origin sits 40k left of the text's left edge and 16k above y. The save and restore
    // around each drawing keep its translate and scale from reaching the next one.
    cairo_translate(cr, x - half - 40 * k, y - 16 * k);
    cairo_scale(cr, k, k);
    gen_draw_gem(cr, gem_blue, 0.3);
    cairo_restore(cr);
    cairo_save(cr);
    cairo_translate(cr, x + half + 8 * k, y - 16 * k);
    cairo_scale(cr, k, k);
    // Turns the beetle a quarter turn about (16, 16) in its own units: move that point to the
    // origin, rotate, then move it back. The angle is negative, the opposite turn to the load
    // icon's.
    cairo_translate(cr, 16, 16);
    cairo_rotate(cr, -M_PI / 2);
    cairo_translate(cr, -16, -16);
    gen_draw_beetle(cr, 0.2, 0.0);
    cairo_restore(cr);
}

// A dark translucent rounded panel. Its gold border is stroked on a path inset by 1.5, so the
// 2-wide line stays inside the canvas.
static void gen_draw_panel(cairo_t* cr, double w, double h) {
    gen_rounded_rect(cr, 0, 0, w, h, 12, gen_hex(0x0c0a1e, 0.72));
    gen_rounded_rect_path(cr, 1.5, 1.5, w - 3, h - 3, 11);
    cairo_set_line_width(cr, 2);
    gen_set(cr, gen_hex(gold, 0.7));
    cairo_stroke(cr);
}

// One line of the keys panel: key caps in gold, what they do in white.
static void gen_draw_key_row(cairo_t* cr, double y, const std::vector<std::pair<std::string, std::string>>& keys,
                             double w) {
    // The row is split into equal cells, one per key. At w = 560 with three keys, each cell is
    // about 186.7 wide, centred at 93.3, 280 and 466.7.
    double cell = w / keys.size();
    for (std::size_t i = 0; i < keys.size(); ++i) {
        double cx = cell * i + cell / 2;
        // A key cap is its bold text plus 6 on each side. The cap, a 6 gap and the plain label are
        // centred together as one group on the cell's centre.
        double kw = gen_text_width(cr, keys[i].first, 12, true) + 12;
        double tw = gen_text_width(cr, keys[i].second, 12, false);
        double x0 = cx - (kw + 6 + tw) / 2;
        // y is the middle of the row, so the cap spans y - 10 to y + 10.
        gen_rounded_rect(cr, x0, y - 10, kw, 20, 4, gen_hex(gold));
        gen_text_centered(cr, keys[i].first, x0 + kw / 2, y, 12, true, gen_hex(0x2a1238));
        gen_text_centered(cr, keys[i].second, x0 + kw + 6 + tw / 2, y, 12, false, gen_hex(0xf0ecff));
    }
}

static void gen_draw_title_island(cairo_t* cr, double w, double h) {
    // The strip of garden at the foot of the title, with its rocky underside.
    cairo_new_path(cr);
    // The outline has a flat top at y = 16 and rounded sides. Its underside bulges down to the
    // canvas bottom, h, between 30% and 70% of the width.
    cairo_move_to(cr, 20, 16);
    cairo_line_to(cr, w - 20, 16);
    cairo_curve_to(cr, w - 4, 16, w - 4, 100, w - 40, 104);
    cairo_curve_to(cr, w * 0.7, h, w * 0.3, h, 40, 104);
    cairo_curve_to(cr, 4, 100, 4, 16, 20, 16);
    cairo_close_path(cr);
    // The rock fades from earth colour at the top to a nearly clear tint at the bottom.
    gen_fill_linear(cr, 0, 16, 0, h, gen_hex(earth), gen_hex(0x2a1a22, 0.2));
    // The grass top overlaps the rock's upper edge and is filled after it, so it covers the rock
    // there.
    gen_rounded_rect_path(cr, 16, 8, w - 32, 100, 18);
    gen_fill_linear(cr, 0, 8, 0, 108, gen_hex(0x62b24c), gen_hex(0x3f7d33));
    // A fixed seed gives the same specks and flowers on every run.
    gen_rng rng = gen_rng_new(400);
    for (int i = 0; i < 500; ++i) {
        double x = gen_rand_range(rng, 28, w - 28), y = gen_rand_range(rng, 16, 100);
        // Every third speck (i divisible by 3) takes the darker green; the rest take the lighter
        // one.
        gen_circle(cr, x, y, gen_rand_range(rng, 0.8, 2.0), gen_hex(i % 3 ? 0x78c85a : 0x2f6a25, 0.5));
    }
    for (int i = 0; i < 30; ++i) {
        double x = gen_rand_range(rng, 30, w - 30), y = gen_rand_range(rng, 20, 96);
        // The flowers alternate between two colours by the parity of i.
        gen_circle(cr, x, y, 1.6, gen_hex(i % 2 ? 0xfff6a0 : 0xff8aa0));
    }
}

static void gen_draw_splash_card(cairo_t* cr, double w, double h, const std::string& line) {
    // The last argument grows with the card's area: 400 × 225 gives 100, and 640 × 360 gives 256.
    gen_draw_sky(cr, w, h, sky_top, sky_bottom, 21, int(w * h / 900));
    // The logo and caption are placed by fractions of the height, so both card sizes look alike.
    // At h = 225 the logo's size is 36.
    gen_draw_logo(cr, w / 2, h * 0.42, h * 0.16);
    gen_text_centered(cr, line, w / 2, h * 0.66, h * 0.05, true, gen_hex(0xf0ecff, 0.9));
}

void gen_write_pictures_screens() {
    std::string gfx = gen_graphic_folder;
    // Each sign becomes its name plus .png, such as board_gems.png, drawn at gen_board_width by
    // gen_board_height.
    for (const gen_board& b : gen_boards()) {
        gen_canvas c = gen_canvas_new(gen_board_width, gen_board_height);
        gen_draw_board(c.cr, gen_board_width, gen_board_height, b.line1, b.line2);
        gen_canvas_save(c, gfx + b.name + ".png");
    }

    // Each picture gets a fresh canvas, assigned over the previous one once that one is saved.
    gen_canvas c = gen_canvas_new(400, 225);
    gen_draw_sky(c.cr, 400, 225, sky_top, sky_bottom, 14, 160);
    gen_canvas_save(c, gfx + "sky_title.png");

    c = gen_canvas_new(720, 120);
    gen_draw_logo(c.cr, 360, 58, 68);
    gen_canvas_save(c, gfx + "title_logo.png");

    c = gen_canvas_new(420, 44);
    gen_title_text(c.cr, "PRESS SPACE TO PLAY", 210, 22, 26, gen_hex(0xffffff), gen_hex(0x6b3cff), 4);
    gen_canvas_save(c, gfx + "title_press_space.png");

    c = gen_canvas_new(560, 96);
    gen_draw_panel(c.cr, 560, 96);
    // Two rows of three keys are centred at y = 24 and y = 50, with the hint line below them at
    // 77.
    gen_draw_key_row(c.cr, 24, {{"ARROW KEYS", "walk"}, {"P", "pause"}, {"M", "music"}}, 560);
    gen_draw_key_row(c.cr, 50, {{"SPACE", "start"}, {"ESC", "quit"}, {"INSERT", "debug view"}}, 560);
    gen_text_centered(c.cr, "Collect the gems, wake the portal, squash the spiders.", 280, 77, 12, false,
                      gen_hex(0xd8cff8));
    gen_canvas_save(c, gfx + "title_keys.png");

    c = gen_canvas_new(800, 140);
    gen_draw_title_island(c.cr, 800, 140);
    gen_canvas_save(c, gfx + "title_island.png");

    c = gen_canvas_new(400, 225);
    gen_draw_splash_card(c.cr, 400, 225, "a sky-garden adventure");
    gen_canvas_save(c, gfx + "splash_card.png");

    c = gen_canvas_new(640, 360);
    gen_draw_splash_card(c.cr, 640, 360, "loading the sky garden ...");
    gen_canvas_save(c, gfx + "boot.png");

    // The loading icon runs along the bottom of the loading screen: the
    // beetle, facing right.
    c = gen_canvas_new(48, 48);
    // The 1.5 scale makes 32 units fill the 48-pixel canvas. The rotation turns about (16, 16),
    // which after the scale is the canvas centre, (24, 24).
    cairo_scale(c.cr, 1.5, 1.5);
    cairo_translate(c.cr, 16, 16);
    cairo_rotate(c.cr, M_PI / 2);
    cairo_translate(c.cr, -16, -16);
    gen_draw_beetle(c.cr, 0.25, 0.0);
    gen_canvas_save(c, gfx + "loadicon.png");

    // The two background pictures of the settings are loaded but never
    // drawn; small ones do.
    c = gen_canvas_new(160, 90);
    gen_draw_sky(c.cr, 160, 90, sky_top, sky_bottom, 15, 30);
    gen_canvas_save(c, gfx + "backscreen.png");
    c = gen_canvas_new(160, 90);
    // A dark green field with grid lines every 10 pixels, edges included: 17 vertical lines and 10
    // horizontal ones.
    cairo_rectangle(c.cr, 0, 0, 160, 90);
    gen_set(c.cr, gen_hex(0x003a00));
    cairo_fill(c.cr);
    for (int x = 0; x <= 160; x += 10) gen_line(c.cr, x, 0, x, 90, 0.6, gen_hex(0x00a000, 0.5));
    for (int y = 0; y <= 90; y += 10) gen_line(c.cr, 0, y, 160, y, 0.6, gen_hex(0x00a000, 0.5));
    gen_canvas_save(c, gfx + "debugbackscreen.png");
}
