// The islands: skies, floors, cliffs, walls, plants and the other
// decorations that nothing collides with.
#include <cmath>
#include "gen.h"
#include "gen_pictures.h"

using namespace gen_colour;

// Fills a w-by-h sky with a vertical gradient, then stars, low clouds and a dark vignette. Stars
// and clouds draw from one generator made from seed, so changing the star count also moves every
// cloud.
void gen_draw_sky(cairo_t* cr, double w, double h, unsigned top, unsigned bottom, unsigned seed, int stars) {
    cairo_new_path(cr);
    cairo_rectangle(cr, 0, 0, w, h);
    gen_fill_linear(cr, 0, 0, 0, h, gen_hex(top), gen_hex(bottom));
    gen_rng rng = gen_rng_new(seed);
    for (int i = 0; i < stars; ++i) {
        // Stars stay in the top 80% of the height and their alpha falls linearly with depth: full
        // random value at y 0, a fifth of it at 0.8h. On a 225-px sky a star at y 90 keeps 0.6 of
        // its alpha.
        double x = gen_rand01(rng) * w, y = gen_rand01(rng) * h * 0.8;
        double r = gen_rand_range(rng, 0.3, 1.1);
        double a = gen_rand_range(rng, 0.35, 1.0) * (1.0 - y / h);
        gen_circle(cr, x, y, r, gen_hex(0xffffff, a));
    }
    // Low clouds drifting far below the islands.
    for (int i = 0; i < 14; ++i) {
        // Clouds sit in the bottom 30% of the height; on a 400-wide sky their horizontal radius
        // runs from 32 to 80 and the vertical one is a quarter of that.
        double x = gen_rand01(rng) * w, y = h * gen_rand_range(rng, 0.7, 1.0);
        double rx = w * gen_rand_range(rng, 0.08, 0.2), ry = rx * 0.25;
        gen_ellipse_path(cr, x, y, rx, ry);
        gen_fill_radial(cr, x, y, rx, gen_hex(0xffffff, 0.10), gen_hex(0xffffff, 0.0));
    }
    // Vignette.
    cairo_new_path(cr);
    cairo_rectangle(cr, 0, 0, w, h);
    // The pattern is clear within 0.3h of the centre and darkens to alpha 0.45 at 0.7w, that is
    // 67.5 and 280 px on a 400-by-225 sky; it is released after the fill that uses it.
    cairo_pattern_t* p = cairo_pattern_create_radial(w / 2, h / 2, h * 0.3, w / 2, h / 2, w * 0.7);
    cairo_pattern_add_color_stop_rgba(p, 0, 0, 0, 0, 0);
    cairo_pattern_add_color_stop_rgba(p, 1, 0, 0, 0, 0.45);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

// Floor textures tile without seams: every mark is drawn wrapped around
// the tile's edges.
static void gen_wrapped_circle(cairo_t* cr, double size, double x, double y, double r, gen_rgba c) {
    // Nine copies at offsets of -size, 0 and +size on each axis: a mark at x 63 with radius 2 on a
    // 64 tile also lands at x -1, so its overflow shows on the left edge. One wrap covers the
    // overflow only while the radius is below size.
    for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy) gen_circle(cr, x + dx * size, y + dy * size, r, c);
}

// Fills a size-square grass tile, then wrapped shade marks, blades and, if flowers is set, three
// dots. The random draws run marks, blades, flowers in that order, so the flag never shifts
// earlier marks for a given seed.
static void gen_draw_grass(cairo_t* cr, double size, unsigned seed, bool flowers) {
    cairo_new_path(cr);
    cairo_rectangle(cr, 0, 0, size, size);
    gen_set(cr, gen_hex(grass));
    cairo_fill(cr);
    gen_rng rng = gen_rng_new(seed);
    // Mark count scales with area: 4096/18 truncates to 227 on a 64 tile and 1024/18 to 56 on a 32
    // tile; a fifth of that, 45 or 11, become blades.
    int marks = int(size * size / 18);
    for (int i = 0; i < marks; ++i) {
        double x = gen_rand01(rng) * size, y = gen_rand01(rng) * size;
        double shade = gen_rand_range(rng, 0.78, 1.22);
        gen_wrapped_circle(cr, size, x, y, gen_rand_range(rng, 0.8, 2.2), gen_alpha(gen_shade(gen_hex(grass), shade), 0.6));
    }
    for (int i = 0; i < marks / 5; ++i) {
        // Blades are not wrapped, so their bases stay 2 px from the sides and at least 5 down;
        // with a rise of at most 4.5 and a lean of at most 1.5, every blade ends inside the tile.
        double x = gen_rand01(rng) * (size - 4) + 2, y = gen_rand01(rng) * (size - 6) + 5;
        double lean = gen_rand_range(rng, -1.5, 1.5);
        gen_line(cr, x, y, x + lean, y - gen_rand_range(rng, 2.5, 4.5), 0.9, gen_hex(0x78c85a, 0.8));
    }
    if (flowers) {
        for (int i = 0; i < 3; ++i) {
            double x = gen_rand01(rng) * (size - 8) + 4, y = gen_rand01(rng) * (size - 8) + 4;
            gen_circle(cr, x, y, 1.3, gen_hex(i % 2 ? 0xfff6a0 : 0xffffff, 0.9));
        }
    }
}

// Draws rows of 16-px boards; rows is size/16 truncated, 4 on a 64 tile and 2 on a 32, so only
// sizes that are multiples of 16, as both callers pass, are fully covered.
static void gen_draw_planks(cairo_t* cr, double size, unsigned seed) {
    gen_rng rng = gen_rng_new(seed);
    int rows = int(size / 16);
    for (int r = 0; r < rows; ++r) {
        // Each row draws its shade and then five grain positions and slopes, so the number of rows
        // fixes how far the generator runs.
        double shade = gen_rand_range(rng, 0.85, 1.1);
        cairo_new_path(cr);
        cairo_rectangle(cr, 0, r * 16, size, 16);
        gen_set(cr, gen_shade(gen_hex(planks), shade));
        cairo_fill(cr);
        for (int k = 0; k < 5; ++k) {
            double y = r * 16 + 2 + gen_rand01(rng) * 12;
            gen_line(cr, 0, y, size, y + gen_rand_range(rng, -0.6, 0.6), 0.5, gen_hex(0x5a3a20, 0.35));
        }
        // A dark seam tops each row; with 16-px rows the next tile's top seam continues the
        // pattern when tiles stack.
        gen_line(cr, 0, r * 16 + 0.5, size, r * 16 + 0.5, 1.0, gen_hex(0x3a2412, 0.8));
        // Odd rows get a joint at half width; for even rows joint equals size and the test skips
        // it, so board ends alternate.
        double joint = (r % 2) ? size * 0.5 : size;
        if (joint < size) gen_line(cr, joint, r * 16, joint, r * 16 + 16, 1.0, gen_hex(0x3a2412, 0.8));
        gen_circle(cr, 3, r * 16 + 8, 0.9, gen_hex(0x2a2a2a, 0.8));
        gen_circle(cr, size - 3, r * 16 + 8, 0.9, gen_hex(0x2a2a2a, 0.8));
    }
}

static void gen_draw_crystal_floor(cairo_t* cr, double size, unsigned seed) {
    cairo_new_path(cr);
    cairo_rectangle(cr, 0, 0, size, size);
    gen_set(cr, gen_hex(crystal_floor));
    cairo_fill(cr);
    gen_rng rng = gen_rng_new(seed);
    // size squared over 40 speckles: 102 on a 64 tile, 25 on a 32 tile.
    for (int i = 0; i < int(size * size / 40); ++i) {
        double x = gen_rand01(rng) * size, y = gen_rand01(rng) * size;
        // One draw a statement: the order of a call's arguments is the compiler's.
        double shade = gen_rand_range(rng, 0.7, 1.3);
        double r = gen_rand_range(rng, 0.6, 2.0);
        gen_wrapped_circle(cr, size, x, y, r, gen_alpha(gen_shade(gen_hex(crystal_floor), shade), 0.7));
    }
    // Glowing cracks.
    for (int i = 0; i < int(size / 24); ++i) {
        double x = gen_rand01(rng) * size, y = gen_rand01(rng) * size;
        cairo_new_path(cr);
        cairo_move_to(cr, x, y);
        for (int k = 0; k < 4; ++k) {
            x += gen_rand_range(rng, -7, 7);
            y += gen_rand_range(rng, -7, 7);
            cairo_line_to(cr, x, y);
        }
        cairo_set_line_width(cr, 2.2);
        gen_set(cr, gen_hex(0xb57bff, 0.25));
        // The same crack path is stroked twice: a wide faint glow kept by stroke_preserve, then a
        // narrow bright core over it.
        cairo_stroke_preserve(cr);
        cairo_set_line_width(cr, 0.8);
        gen_set(cr, gen_hex(0xe6d0ff, 0.7));
        cairo_stroke(cr);
    }
}

static void gen_draw_cliff(cairo_t* cr, unsigned top, unsigned bottom, unsigned seed) {
    // The underside of the island, 32 wide and 48 deep, fading into the sky.
    cairo_new_path(cr);
    cairo_move_to(cr, 0, 0);
    cairo_line_to(cr, 32, 0);
    cairo_line_to(cr, 32, 30);
    // Both sides drop straight to y 30, then curve in to meet at (16,47), one px above the 48-px
    // canvas's bottom.
    cairo_curve_to(cr, 26, 40, 22, 47, 16, 47);
    cairo_curve_to(cr, 10, 47, 6, 40, 0, 30);
    cairo_close_path(cr);
    // The gradient ends at alpha 0.6 of bottom, so the lower tip lets the sky behind show through.
    gen_fill_linear(cr, 0, 0, 0, 48, gen_hex(top), gen_hex(bottom, 0.6));
    gen_rng rng = gen_rng_new(seed);
    for (int i = 0; i < 10; ++i) {
        // ry is drawn before rx; swapping these statements would change every shadow for the same
        // seed.
        double x = gen_rand_range(rng, 3, 29), y = gen_rand_range(rng, 4, 30);
        double ry = gen_rand_range(rng, 1, 2);
        double rx = gen_rand_range(rng, 1.5, 3.5);
        gen_ellipse(cr, x, y, rx, ry, gen_hex(0x000000, 0.18));
    }
    // A 2-px dark band along the top, y 0 to 2, shades the lip where the floor meets the cliff.
    gen_line(cr, 0, 1, 32, 1, 2, gen_hex(0x000000, 0.35));
}

// style 1 draws bricks, 2 a crystal block and any other value stone; each branch returns, so only
// one is drawn on the 32-px tile, and the seed varies only the random parts within that style.
static void gen_draw_wall_block(cairo_t* cr, unsigned colour, unsigned seed, int style) {
    gen_rgba c = gen_hex(colour);
    gen_rng rng = gen_rng_new(seed);
    if (style == 1) {
        // Bricks: two courses of two bricks each, offset.
        gen_rounded_rect(cr, 0, 0, 32, 32, 1.5, gen_hex(0x3a2a26));
        for (int row = 0; row < 2; ++row) {
            // Row 0 starts at x 1 and row 1 at -7. Clamping to 1..31 gives row 0 bricks at 1-15
            // and 17-31, its third at 33 being skipped, and row 1 a 6-px piece at 1-7, a full
            // brick at 9-23 and another 6-px piece at 25-31.
            double off = row ? -8 : 0;
            for (int b = 0; b < 3; ++b) {
                double x = off + b * 16 + 1, y = row * 16 + 1;
                double x0 = x < 1 ? 1 : x, x1 = (x + 14 > 31) ? 31 : x + 14;
                // A skipped brick is dropped before its shade is drawn, so it uses no random
                // value.
                if (x1 <= x0) continue;
                gen_rgba bc = gen_shade(c, gen_rand_range(rng, 0.85, 1.15));
                gen_rounded_rect_path(cr, x0, y, x1 - x0, 14, 1.5);
                gen_fill_linear(cr, 0, y, 0, y + 14, gen_shade(bc, 1.2), gen_shade(bc, 0.85));
            }
        }
        gen_line(cr, 1, 1.2, 31, 1.2, 1.2, gen_hex(0xffffff, 0.25));
        return;
    }
    if (style == 2) {
        // A crystal block: facets meeting at a bright point.
        gen_rounded_rect(cr, 0, 0, 32, 32, 3, gen_shade(c, 0.45));
        // The apex lands in the middle of the tile; each facet is a triangle from it to one edge
        // of the inset square, and (i + 1) % 4 wraps the last edge back to the first corner.
        double px = gen_rand_range(rng, 12, 20), py = gen_rand_range(rng, 11, 19);
        const double corners[][2] = {{2, 2}, {30, 2}, {30, 30}, {2, 30}};
        // Fixed facet shades in corner order: top, right, bottom, left.
        const double shades[] = {1.5, 1.1, 0.7, 0.95};
        for (int i = 0; i < 4; ++i) {
            cairo_new_path(cr);
            cairo_move_to(cr, px, py);
            cairo_line_to(cr, corners[i][0], corners[i][1]);
            cairo_line_to(cr, corners[(i + 1) % 4][0], corners[(i + 1) % 4][1]);
            cairo_close_path(cr);
            gen_set(cr, gen_shade(c, shades[i]));
            cairo_fill(cr);
        }
        gen_circle(cr, px, py, 1.6, gen_hex(0xffffff, 0.8));
        gen_rounded_rect_path(cr, 1, 1, 30, 30, 3);
        cairo_set_line_width(cr, 1.2);
        gen_set(cr, gen_hex(0xe0d4ff, 0.6));
        cairo_stroke(cr);
        return;
    }
    // Stone: a bevelled block with a few cracks and moss.
    gen_rounded_rect(cr, 0, 0, 32, 32, 3, gen_shade(c, 0.5));
    gen_rounded_rect_path(cr, 1, 1, 30, 30, 2.5);
    gen_fill_linear(cr, 0, 0, 32, 32, gen_shade(c, 1.25), gen_shade(c, 0.8));
    gen_rounded_rect_path(cr, 4, 4, 24, 24, 2);
    gen_fill_linear(cr, 0, 0, 32, 32, gen_shade(c, 1.05), gen_shade(c, 0.92));
    for (int i = 0; i < 2; ++i) {
        double x = gen_rand_range(rng, 6, 26), y = gen_rand_range(rng, 6, 26);
        // dy is drawn before dx; keep this order to keep the same cracks for each seed.
        double dy = gen_rand_range(rng, -5, 5);
        double dx = gen_rand_range(rng, -5, 5);
        gen_line(cr, x, y, x + dx, y + dy, 0.7, gen_hex(0x2a2e3a, 0.6));
    }
    for (int i = 0; i < 5; ++i) {
        // Moss dots stay in the lower part of the block, y 18 to 30.
        double x = gen_rand_range(rng, 2, 30), y = gen_rand_range(rng, 18, 30);
        gen_circle(cr, x, y, gen_rand_range(rng, 1.0, 2.4), gen_hex(0x5e9a3a, 0.75));
    }
}

// Draws three flowers at random spots; each stem hangs 6 px below the head and leans up to 2 px,
// and the petals come after the stem so they hide its top.
static void gen_draw_flower(cairo_t* cr, unsigned petal, unsigned seed) {
    gen_rng rng = gen_rng_new(seed);
    for (int f = 0; f < 3; ++f) {
        double x = gen_rand_range(rng, 8, 24), y = gen_rand_range(rng, 9, 24);
        gen_line(cr, x, y, x + gen_rand_range(rng, -2, 2), y + 6, 1.0, gen_hex(0x2f6a25));
        for (int p = 0; p < 5; ++p) {
            // Five petals 72 degrees apart on radius 2.4; adding f, in radians, turns each
            // flower's petals by a different amount.
            double a = p * 2 * M_PI / 5 + f;
            gen_circle(cr, x + std::cos(a) * 2.4, y + std::sin(a) * 2.4, 1.8, gen_hex(petal));
        }
        gen_circle(cr, x, y, 1.3, gen_hex(0xffe04a));
    }
}

// Four rounded stones, each an ellipse 1.2 times as wide as tall, lit by a gradient centred a
// third of the radius up and left and reaching 1.6 radii. The writer uses it for both rocks and
// bolts.
static void gen_draw_rocks(cairo_t* cr, unsigned colour, unsigned seed) {
    gen_rng rng = gen_rng_new(seed);
    for (int i = 0; i < 4; ++i) {
        double x = gen_rand_range(rng, 8, 24), y = gen_rand_range(rng, 10, 24);
        double r = gen_rand_range(rng, 2.5, 5.5);
        gen_ellipse_path(cr, x, y, r * 1.2, r);
        gen_fill_radial(cr, x - r / 3, y - r / 3, r * 1.6, gen_shade(gen_hex(colour), 1.35), gen_shade(gen_hex(colour), 0.6));
    }
}

static void gen_draw_mushroom(cairo_t* cr) {
    // Each entry is x, y and scale: the second mushroom is at 0.8 size. The stem is drawn first so
    // the cap covers its top; the gradient's 2-px offset is not scaled.
    const double spots[][3] = {{12, 18, 1.0}, {21, 14, 0.8}};
    for (const auto& s : spots) {
        double x = s[0], y = s[1], k = s[2];
        gen_rounded_rect(cr, x - 2 * k, y, 4 * k, 7 * k, 1.5, gen_hex(0xf2ead8));
        gen_ellipse_path(cr, x, y, 6 * k, 4.5 * k);
        gen_fill_radial(cr, x - 2, y - 2, 7 * k, gen_hex(0xff6a5a), gen_hex(0xb81e2a));
        gen_circle(cr, x - 2 * k, y - 1.5 * k, 1.1 * k, gen_hex(0xffffff));
        gen_circle(cr, x + 2.2 * k, y - 0.5 * k, 0.9 * k, gen_hex(0xffffff));
    }
}

static void gen_draw_gear(cairo_t* cr) {
    cairo_new_path(cr);
    // Sixteen arcs of pi/8 alternate radius 11 and 8.5. Cairo joins each arc to the current point
    // with a straight line, so the radial steps between arcs become the flanks of eight teeth.
    for (int i = 0; i < 16; ++i) {
        double a0 = i * M_PI / 8, a1 = a0 + M_PI / 8;
        double r = (i % 2 == 0) ? 11 : 8.5;
        cairo_arc(cr, 16, 16, r, a0, a1);
    }
    cairo_close_path(cr);
    gen_fill_radial(cr, 13, 13, 14, gen_hex(0xd8b86a), gen_hex(0x7a5a22));
    gen_circle(cr, 16, 16, 3.5, gen_hex(0x3a2a14));
}

static void gen_draw_crystals(cairo_t* cr, unsigned seed) {
    gen_rng rng = gen_rng_new(seed);
    for (int i = 0; i < 3; ++i) {
        // Three shards; each outline rises from a base 3 to 5 px either side of x to a point 10 to
        // 20 px above, with shoulders at 80% of width and height, and its gradient runs across
        // that width.
        double x = gen_rand_range(rng, 9, 23), base = gen_rand_range(rng, 24, 29);
        double h = gen_rand_range(rng, 10, 20), w = gen_rand_range(rng, 3, 5);
        cairo_new_path(cr);
        cairo_move_to(cr, x - w, base);
        cairo_line_to(cr, x - w * 0.8, base - h * 0.8);
        cairo_line_to(cr, x, base - h);
        cairo_line_to(cr, x + w * 0.8, base - h * 0.8);
        cairo_line_to(cr, x + w, base);
        cairo_close_path(cr);
        gen_fill_linear(cr, x - w, 0, x + w, 0, gen_hex(0xe6d8ff, 0.95), gen_hex(0x7c52e0, 0.95));
    }
}

static void gen_draw_tree_trunk(cairo_t* cr) {
    for (int i = 0; i < 4; ++i) {
        // Four roots start at 0.6 radians and step 90 degrees, reaching 12 px sideways and 9
        // vertically; drawn first, their inner ends are covered by the trunk.
        double a = i * M_PI / 2 + 0.6;
        gen_line(cr, 16, 18, 16 + std::cos(a) * 12, 20 + std::sin(a) * 9, 3.0, gen_hex(0x4a2e18));
    }
    gen_ellipse_path(cr, 16, 17, 7, 6);
    gen_fill_radial(cr, 14, 15, 9, gen_hex(0x8a5a32), gen_hex(0x4a2e18));
    cairo_new_path(cr);
    cairo_arc(cr, 16, 17, 4, 0, 2 * M_PI);
    cairo_set_line_width(cr, 0.7);
    gen_set(cr, gen_hex(0x2e1c0e, 0.7));
    cairo_stroke(cr);
}

// Drawn for a 96-px canvas centred at (48,48).
static void gen_draw_canopy(cairo_t* cr, unsigned seed, unsigned leaves) {
    // A round crown of leaf clusters, lit from the top left.
    gen_rng rng = gen_rng_new(seed);
    gen_rgba green = gen_hex(leaves);
    for (int i = 0; i < 22; ++i) {
        double a = gen_rand_range(rng, 0, 2 * M_PI);
        // Clusters lie 10 to 30 px from the centre with radius 11 to 17, so the farthest edge is
        // at most 47 px out, inside the 48-px half width.
        double d = gen_rand_range(rng, 10, 30);
        double x = 48 + std::cos(a) * d, y = 48 + std::sin(a) * d;
        double r = gen_rand_range(rng, 11, 17);
        gen_ellipse_path(cr, x, y, r, r);
        gen_fill_radial(cr, x - r / 3, y - r / 3, r * 1.4, gen_shade(green, 1.3), gen_shade(green, 0.7));
    }
    gen_ellipse_path(cr, 48, 48, 24, 24);
    // A central glow of radius 24 fades to transparent, lightening the middle of the crown over
    // the clusters.
    gen_fill_radial(cr, 40, 40, 30, gen_shade(green, 1.45), gen_alpha(gen_shade(green, 0.9), 0.0));
    for (int i = 0; i < 6; ++i) {
        // Six red dots anywhere in the middle 48-px square, drawn last so they sit over the
        // leaves.
        double x = gen_rand_range(rng, 24, 72), y = gen_rand_range(rng, 24, 72);
        gen_circle(cr, x, y, 2.2, gen_hex(0xff5a6a, 0.9));
    }
}

// Renders the scenery pictures into the graphic folder; each randomised picture gets its own fixed
// seed and no two share one.
void gen_write_pictures_scenery() {
    std::string gfx = gen_graphic_folder;
    struct sky_kind {
        const char* file;
        unsigned top, bottom, seed;
        int stars;
    };
    const sky_kind skies[] = {{"sky_garden.png", sky_top, sky_bottom, 11, 140},
                              {"sky_workshop.png", 0x2a1838, 0xc86a4a, 12, 70},
                              {"sky_void.png", 0x05040c, 0x2a0f44, 13, 320}};
    for (const sky_kind& s : skies) {
        gen_canvas c = gen_canvas_new(400, 225);
        // The size passed matches the canvas, so the gradient, star spread and vignette span it
        // exactly.
        gen_draw_sky(c.cr, 400, 225, s.top, s.bottom, s.seed, s.stars);
        gen_canvas_save(c, gfx + s.file);
    }

    // Floors: two big variants and a small piece for the island's edges.
    for (int v = 0; v < 2; ++v) {
        std::string suffix = v ? "_b.png" : "_a.png";
        gen_canvas c = gen_canvas_new(64, 64);
        // Only the b grass variant gets flowers. Large tiles use seeds 100/101, 110/111 and
        // 120/121, and the 32-px pieces below use 102, 112 and 122, so every tile differs.
        gen_draw_grass(c.cr, 64, 100 + v, v == 1);
        gen_canvas_save(c, gfx + "floor_grass" + suffix);
        c = gen_canvas_new(64, 64);
        gen_draw_planks(c.cr, 64, 110 + v);
        gen_canvas_save(c, gfx + "floor_planks" + suffix);
        c = gen_canvas_new(64, 64);
        gen_draw_crystal_floor(c.cr, 64, 120 + v);
        gen_canvas_save(c, gfx + "floor_crystal" + suffix);
    }
    gen_canvas c = gen_canvas_new(32, 32);
    gen_draw_grass(c.cr, 32, 102, false);
    gen_canvas_save(c, gfx + "floor_grass_small.png");
    c = gen_canvas_new(32, 32);
    gen_draw_planks(c.cr, 32, 112);
    gen_canvas_save(c, gfx + "floor_planks_small.png");
    c = gen_canvas_new(32, 32);
    gen_draw_crystal_floor(c.cr, 32, 122);
    gen_canvas_save(c, gfx + "floor_crystal_small.png");

    c = gen_canvas_new(32, 48);
    gen_draw_cliff(c.cr, earth, 0x2a1a22, 130);
    gen_canvas_save(c, gfx + "cliff_earth.png");
    c = gen_canvas_new(32, 48);
    gen_draw_cliff(c.cr, 0x4a3a80, 0x120a2a, 131);
    gen_canvas_save(c, gfx + "cliff_crystal.png");

    struct wall_kind {
        const char* name;
        unsigned colour;
        int style;
    };
    const wall_kind walls[] = {{"wall_stone", stone, 0}, {"wall_brick", brick, 1}, {"wall_crystal", crystal, 2}};
    for (const wall_kind& w : walls) {
        for (int v = 0; v < 2; ++v) {
            c = gen_canvas_new(32, 32);
            // Seeds run 200 + style times 10 + variant: 200-201 stone, 210-211 brick, 220-221
            // crystal.
            gen_draw_wall_block(c.cr, w.colour, 200 + w.style * 10 + v, w.style);
            gen_canvas_save(c, gfx + w.name + (v ? "_b.png" : "_a.png"));
        }
    }

    struct flower_kind {
        const char* file;
        unsigned petal;
    };
    const flower_kind flowers[] = {
        {"flower_red.png", 0xff5a6e}, {"flower_yellow.png", 0xffd84a}, {"flower_blue.png", 0x7ab8ff}};
    unsigned seed = 300;
    for (const flower_kind& f : flowers) {
        c = gen_canvas_new(32, 32);
        // seed++ gives the three flowers seeds 300, 301 and 302.
        gen_draw_flower(c.cr, f.petal, seed++);
        gen_canvas_save(c, gfx + f.file);
    }
    c = gen_canvas_new(32, 32);
    gen_draw_rocks(c.cr, 0x9a9488, 310);
    gen_canvas_save(c, gfx + "rocks.png");
    c = gen_canvas_new(32, 32);
    gen_draw_mushroom(c.cr);
    gen_canvas_save(c, gfx + "mushroom.png");
    c = gen_canvas_new(32, 32);
    gen_draw_gear(c.cr);
    gen_canvas_save(c, gfx + "gear.png");
    c = gen_canvas_new(32, 32);
    // bolts reuses the rock drawing with another colour and seed.
    gen_draw_rocks(c.cr, 0x6c7080, 311);
    gen_canvas_save(c, gfx + "bolts.png");
    c = gen_canvas_new(32, 32);
    gen_draw_crystals(c.cr, 312);
    gen_canvas_save(c, gfx + "crystals.png");
    c = gen_canvas_new(32, 32);
    gen_draw_tree_trunk(c.cr);
    gen_canvas_save(c, gfx + "tree_trunk.png");
    c = gen_canvas_new(96, 96);
    gen_draw_canopy(c.cr, 320, 0x3f8f3a);
    gen_canvas_save(c, gfx + "tree_canopy.png");
}
