// Things of the play maps: gems, the portal and its glitter, gates and
// exits, crates and blades.
#include <cmath>
#include "gen.h"
#include "gen_pictures.h"

using namespace gen_colour;

// Draws one frame of a gem in a 32-pixel square; shine runs from 0 to 1 and moves both the light
// sweep and the twinkle, so a caller can step it to animate. The stone spans x 6 to 26 and y 7 to
// 28: crown corners at (11,7) and (21,7), girdle ends at (6,13) and (26,13), tip at (16,28).
void gen_draw_gem(cairo_t* cr, unsigned colour, double shine) {
    gen_rgba base = gen_hex(colour);
    // A brilliant cut seen from the side: crown above the girdle, pavilion
    // below, with lighter facets on the left.
    const double gx0 = 6, gx1 = 26, gy = 13;
    const double cx0 = 11, cx1 = 21, cy = 7;
    const double tip = 28;
    cairo_new_path(cr);
    cairo_move_to(cr, cx0, cy);
    cairo_line_to(cr, cx1, cy);
    cairo_line_to(cr, gx1, gy);
    cairo_line_to(cr, 16, tip);
    cairo_line_to(cr, gx0, gy);
    cairo_close_path(cr);
    // The body gradient runs from (6,7) to (26,28), the corners of the stone's bounding box, so it
    // crosses the stone diagonally.
    gen_fill_linear(cr, 6, 7, 26, 28, gen_shade(base, 1.45), gen_shade(base, 0.55));
    // Facets.
    cairo_new_path(cr);
    // Left crown facet: the triangle from the left girdle end up to the left crown corner and down
    // to 13.5 on the girdle, where that corner's edge line lands.
    cairo_move_to(cr, gx0, gy);
    cairo_line_to(cr, cx0, cy);
    cairo_line_to(cr, 13.5, gy);
    cairo_close_path(cr);
    gen_set(cr, gen_alpha(gen_shade(base, 1.6), 0.8));
    cairo_fill(cr);
    cairo_new_path(cr);
    // Two pavilion facets follow, split by the lines from 13.5 and 18.5 on the girdle down to the
    // tip; the left gets shade 1.25 and the right 0.6.
    cairo_move_to(cr, 13.5, gy);
    cairo_line_to(cr, 16, tip);
    cairo_line_to(cr, gx0, gy);
    cairo_close_path(cr);
    gen_set(cr, gen_alpha(gen_shade(base, 1.25), 0.7));
    cairo_fill(cr);
    cairo_new_path(cr);
    cairo_move_to(cr, 18.5, gy);
    cairo_line_to(cr, 16, tip);
    cairo_line_to(cr, gx1, gy);
    cairo_close_path(cr);
    gen_set(cr, gen_alpha(gen_shade(base, 0.6), 0.7));
    cairo_fill(cr);
    // The girdle line is 0.8 wide and the crown edges 0.6; the pavilion edges get half the edge
    // alpha, so they read fainter than those above the girdle.
    gen_rgba edge = gen_alpha(gen_shade(base, 1.8), 0.9);
    gen_line(cr, gx0, gy, gx1, gy, 0.8, edge);
    gen_line(cr, cx0, cy, 13.5, gy, 0.6, edge);
    gen_line(cr, cx1, cy, 18.5, gy, 0.6, edge);
    gen_line(cr, 13.5, gy, 16, tip, 0.6, gen_alpha(edge, 0.5));
    gen_line(cr, 18.5, gy, 16, tip, 0.6, gen_alpha(edge, 0.5));
    // Outline, then the sweep of light clipped to the stone.
    cairo_new_path(cr);
    // The outline is rebuilt because each facet fill consumed its own path; stroke_preserve keeps
    // this one so the clip below uses the same shape.
    cairo_move_to(cr, cx0, cy);
    cairo_line_to(cr, cx1, cy);
    cairo_line_to(cr, gx1, gy);
    cairo_line_to(cr, 16, tip);
    cairo_line_to(cr, gx0, gy);
    cairo_close_path(cr);
    cairo_set_line_width(cr, 1.0);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    gen_set(cr, gen_alpha(gen_shade(base, 0.35), 0.9));
    cairo_stroke_preserve(cr);
    // The save and restore scope the clip, so the twinkle drawn afterwards is not limited to the
    // stone.
    cairo_save(cr);
    cairo_clip(cr);
    // The slanted band is 5 wide and leans 14 px left over its 32-px height. At shine 0, sx is -10
    // and the band lies left of x -5, clear of the stone; at shine 1, sx is 36 and at the girdle
    // the band starts near x 30, right of the stone's edge at 26, so the sweep enters and leaves
    // within one cycle.
    double sx = -10 + shine * 46;
    cairo_new_path(cr);
    cairo_move_to(cr, sx, 0);
    cairo_line_to(cr, sx + 5, 0);
    cairo_line_to(cr, sx - 9, 32);
    cairo_line_to(cr, sx - 14, 32);
    cairo_close_path(cr);
    gen_set(cr, gen_hex(0xffffff, 0.55));
    cairo_fill(cr);
    cairo_restore(cr);
    // A twinkle on the crown.
    double tw = 0.5 + 0.5 * std::sin(shine * 2 * M_PI);
    gen_star4(cr, 12.5, 8.5, 2 + tw * 2.5, 0.6 + tw * 0.4, gen_hex(0xffffff, 0.6 + tw * 0.4));
}

// Draws one frame of a burst centred at (16,16) in a 32-px square; burst from 0 to 1 grows every
// part while fade falls from 1 to 0.2. At burst 0 the main star has radius 5 and the halo 3; at
// burst 1 they reach 15 and 9.
void gen_draw_sparkle(cairo_t* cr, double burst) {
    double fade = 1.0 - burst * 0.8;
    double r = 5 + burst * 10;
    gen_circle(cr, 16, 16, 3 + burst * 6, gen_hex(0xffffff, 0.35 * fade));
    gen_star4(cr, 16, 16, r, r * 0.18, gen_hex(0xffffff, fade));
    cairo_save(cr);
    // The smaller star is turned 45 degrees about the centre by moving the origin there, which is
    // why it is drawn at (0,0); restore returns the transform before the dots.
    cairo_translate(cr, 16, 16);
    cairo_rotate(cr, M_PI / 4);
    gen_star4(cr, 0, 0, r * 0.6, r * 0.12, gen_hex(0xbff8ff, fade * 0.9));
    cairo_restore(cr);
    for (int i = 0; i < 6; ++i) {
        // Six dots sit 60 degrees apart on a ring whose radius grows from 4 to 15 and which turns
        // up to 1.2 radians over the burst; their own radius shrinks from 1.6 to 0.56 as fade
        // falls.
        double a = i * M_PI / 3 + burst * 1.2;
        double d = 4 + burst * 11;
        gen_circle(cr, 16 + std::cos(a) * d, 16 + std::sin(a) * d, 1.3 * fade + 0.3, gen_hex(0xfff6b0, fade));
    }
}

// Fills a 64-px square centred at (32,32): a radial glow of radius 30, four spiral arms, a ring
// and a bright core.
static void gen_draw_portal(cairo_t* cr) {
    // A swirl of light in a ring; the engine keeps it turning.
    gen_ellipse_path(cr, 32, 32, 30, 30);
    gen_fill_radial(cr, 32, 32, 30, gen_hex(0xffffff, 0.95), gen_hex(0x6b3cff, 0.0));
    // The arms start 90 degrees apart; each is a 41-point polyline whose radius grows from 4 to 28
    // while its angle advances 2.6 radians, the first point opening the path and the rest
    // extending it.
    for (int arm = 0; arm < 4; ++arm) {
        cairo_new_path(cr);
        for (int i = 0; i <= 40; ++i) {
            double t = i / 40.0;
            double a = arm * M_PI / 2 + t * 2.6;
            double r = 4 + t * 24;
            double x = 32 + std::cos(a) * r, y = 32 + std::sin(a) * r;
            if (i == 0)
                cairo_move_to(cr, x, y);
            else
                cairo_line_to(cr, x, y);
        }
        cairo_set_line_width(cr, 4.5);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        // Colour follows arm parity, so opposite arms, 0 and 2 or 1 and 3, match.
        gen_set(cr, arm % 2 ? gen_hex(0x58e0ff, 0.85) : gen_hex(0xc77dff, 0.85));
        cairo_stroke(cr);
    }
    cairo_new_path(cr);
    // The ring at radius 27 lies just inside the radius-30 glow, and the core of radius 6 covers
    // where the arms begin at radius 4.
    cairo_arc(cr, 32, 32, 27, 0, 2 * M_PI);
    cairo_set_line_width(cr, 3);
    gen_set(cr, gen_hex(0xe8d8ff, 0.9));
    cairo_stroke(cr);
    gen_circle(cr, 32, 32, 6, gen_hex(0xffffff, 0.95));
}

static void gen_draw_portal_base(cairo_t* cr) {
    // The dormant socket: a stone ring with dim runes, always on the floor.
    gen_ellipse_path(cr, 32, 32, 31, 31);
    // The stone's gradient is centred up and left at (28,28) and reaches radius 34, so the ring's
    // shading is lopsided toward the upper left.
    gen_fill_radial(cr, 28, 28, 34, gen_hex(0x9aa0b8), gen_hex(0x4a4e66));
    gen_ellipse_path(cr, 32, 32, 24, 24);
    gen_fill_radial(cr, 32, 32, 24, gen_hex(0x1a1430), gen_hex(0x2e2650));
    // Eight rune dots at 22.5 degrees plus steps of 45, on radius 27.5: midway between the dark
    // inner disc (24) and the stone's edge (31).
    for (int i = 0; i < 8; ++i) {
        double a = i * M_PI / 4 + M_PI / 8;
        double x = 32 + std::cos(a) * 27.5, y = 32 + std::sin(a) * 27.5;
        gen_circle(cr, x, y, 1.8, gen_hex(0xb48cff, 0.8));
    }
    cairo_new_path(cr);
    cairo_arc(cr, 32, 32, 31, 0, 2 * M_PI);
    cairo_set_line_width(cr, 1.2);
    gen_set(cr, gen_hex(0x2a2a3a));
    cairo_stroke(cr);
}

static void gen_draw_gate(cairo_t* cr) {
    // A tile of an iron grating in a gold frame; rails on all four sides so
    // that nothing slips through whichever way the gate is set.
    gen_rounded_rect(cr, 0, 0, 32, 32, 3, gen_hex(0x2a2036, 0.55));
    // Four bars at x 5, 12.3, 19.6 and 26.9, each 3.2 wide and 28 tall, with a thin lighter line
    // just left of each bar's centre.
    for (int i = 0; i < 4; ++i) {
        double x = 5 + i * 7.3;
        gen_rounded_rect(cr, x - 1.6, 2, 3.2, 28, 1.2, gen_hex(0x4a4a5e));
        gen_line(cr, x - 0.6, 3, x - 0.6, 29, 0.8, gen_hex(0x9a9ab8, 0.8));
    }
    // Two cross rails at y 10 and 22, drawn after the bars so they lie on top.
    for (int j = 0; j < 2; ++j) {
        double y = 10 + j * 12;
        gen_rounded_rect(cr, 2, y - 1.5, 28, 3, 1.2, gen_hex(0x55556a));
    }
    // The frame stroke is 2.4 wide on a path inset by 1, so it covers about 0 to 2.2 px on each
    // side and stays inside the 32-px tile.
    gen_rounded_rect_path(cr, 1, 1, 30, 30, 3);
    cairo_set_line_width(cr, 2.4);
    gen_set(cr, gen_hex(gold));
    cairo_stroke(cr);
    const double rivets[][2] = {{4, 4}, {28, 4}, {4, 28}, {28, 28}};
    for (const auto& r : rivets) gen_circle(cr, r[0], r[1], 1.5, gen_hex(0xfff0b0));
}

static void gen_draw_exit_right(cairo_t* cr) {
    // A stone doorway on the island's edge with a glowing arrow.
    gen_rounded_rect(cr, 1, 2, 30, 61, 6, gen_hex(0x6c7288));
    gen_rounded_rect_path(cr, 5, 6, 22, 53, 5);
    // The gradient spans y 6 to 59, the inner panel's own height, so both ends of the ramp fall on
    // the panel.
    gen_fill_linear(cr, 0, 6, 0, 59, gen_hex(0x9dffb0), gen_hex(0x1f9a5a));
    cairo_new_path(cr);
    // Right-pointing arrow: a shaft from x 9 to 17 between y 26 and 38, and a head from x 17 to
    // its tip at (25,32), the 64-px canvas's vertical middle; fill_preserve keeps the path for the
    // outline stroke.
    cairo_move_to(cr, 9, 26);
    cairo_line_to(cr, 17, 26);
    cairo_line_to(cr, 17, 20);
    cairo_line_to(cr, 25, 32);
    cairo_line_to(cr, 17, 44);
    cairo_line_to(cr, 17, 38);
    cairo_line_to(cr, 9, 38);
    cairo_close_path(cr);
    gen_set(cr, gen_hex(0xffffff, 0.95));
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 1.2);
    gen_set(cr, gen_hex(0x0f5a30));
    cairo_stroke(cr);
    // The outer frame is stroked last so its edge lies over the fills inside it.
    gen_rounded_rect_path(cr, 1, 2, 30, 61, 6);
    cairo_set_line_width(cr, 1.5);
    gen_set(cr, gen_hex(0x33364a));
    cairo_stroke(cr);
}

static void gen_draw_exit_demo(cairo_t* cr) {
    // A golden arch with a star: the end of the demo.
    cairo_new_path(cr);
    cairo_move_to(cr, 4, 62);
    cairo_line_to(cr, 4, 26);
    // In Cairo's y-down space, angles from pi to 2 pi run over the top, so this arc joins the left
    // leg at (4,26) to the right leg at (60,26) through the apex above the centre.
    cairo_arc(cr, 32, 26, 28, M_PI, 2 * M_PI);
    cairo_line_to(cr, 60, 62);
    cairo_close_path(cr);
    gen_fill_linear(cr, 0, 0, 64, 64, gen_hex(0xffe58a), gen_hex(0xb8841e));
    cairo_new_path(cr);
    cairo_move_to(cr, 12, 62);
    cairo_line_to(cr, 12, 28);
    // The inner arch, radius 20 about (32,28), peaks at y 8, where its vertical gradient begins.
    cairo_arc(cr, 32, 28, 20, M_PI, 2 * M_PI);
    cairo_line_to(cr, 52, 62);
    cairo_close_path(cr);
    gen_fill_linear(cr, 0, 8, 0, 62, gen_hex(0xfffbe0), gen_hex(0xffb84a));
    cairo_new_path(cr);
    // Ten points alternating radius 12 and 5, 36 degrees apart and starting straight up at -pi/2,
    // trace a five-pointed star centred at (32,30).
    for (int i = 0; i < 10; ++i) {
        double a = i * M_PI / 5 - M_PI / 2;
        double r = (i % 2 == 0) ? 12 : 5;
        double x = 32 + std::cos(a) * r, y = 30 + std::sin(a) * r;
        if (i == 0)
            cairo_move_to(cr, x, y);
        else
            cairo_line_to(cr, x, y);
    }
    cairo_close_path(cr);
    gen_set(cr, gen_hex(0xff7a1a));
    cairo_fill(cr);
    gen_text_centered(cr, "END", 32, 53, 10, true, gen_hex(0x8a4a0a));
}

// Draws a 32-px crate: a dark rim, a diagonal-lit panel, board lines at y 9.3, 16.1 and 22.9, and
// an X brace; bands adds four 6-px corner plates and cracked adds three dark splits.
static void gen_draw_crate(cairo_t* cr, unsigned wood_colour, bool bands, bool cracked) {
    gen_rgba w = gen_hex(wood_colour);
    gen_rounded_rect(cr, 0.5, 0.5, 31, 31, 2.5, gen_shade(w, 0.55));
    gen_rounded_rect_path(cr, 2.5, 2.5, 27, 27, 1.5);
    gen_fill_linear(cr, 0, 0, 32, 32, gen_shade(w, 1.2), gen_shade(w, 0.85));
    for (int i = 1; i < 4; ++i) gen_line(cr, 3, 2.5 + i * 6.8, 29, 2.5 + i * 6.8, 0.8, gen_shade(w, 0.6));
    // Each brace is drawn twice on the same line, 3.2 wide and darker then 1.8 wide and lighter,
    // leaving a 0.7-px dark edge on each side of a light core.
    gen_line(cr, 5, 5, 27, 27, 3.2, gen_shade(w, 0.7));
    gen_line(cr, 5, 5, 27, 27, 1.8, gen_shade(w, 1.3));
    gen_line(cr, 27, 5, 5, 27, 3.2, gen_shade(w, 0.7));
    gen_line(cr, 27, 5, 5, 27, 1.8, gen_shade(w, 1.3));
    if (bands) {
        gen_rounded_rect(cr, 0.5, 0.5, 6, 6, 1.5, gen_hex(0x6c7080));
        gen_rounded_rect(cr, 25.5, 0.5, 6, 6, 1.5, gen_hex(0x6c7080));
        gen_rounded_rect(cr, 0.5, 25.5, 6, 6, 1.5, gen_hex(0x6c7080));
        gen_rounded_rect(cr, 25.5, 25.5, 6, 6, 1.5, gen_hex(0x6c7080));
    }
    if (cracked) {
        gen_line(cr, 20, 3, 16, 11, 1.0, gen_hex(0x2a1608));
        gen_line(cr, 16, 11, 19, 16, 1.0, gen_hex(0x2a1608));
        gen_line(cr, 6, 22, 12, 19, 1.0, gen_hex(0x2a1608));
    }
}

static void gen_draw_crate_broken(cairo_t* cr) {
    // The opened box, drawn over the whole crate it replaces.
    gen_rgba w = gen_hex(wood);
    gen_rounded_rect(cr, 0.5, 0.5, 31, 31, 2.5, gen_shade(w, 0.5));
    gen_rounded_rect(cr, 3, 3, 26, 26, 1.5, gen_hex(0x2a1a10));
    gen_rounded_rect(cr, 5, 6, 22, 20, 1.5, gen_hex(0x3c2616));
    // Three loose boards cross the open box at different angles; the five dots step 3.3 apart from
    // x 10 to 23.2, alternating between y 16 and 19.
    gen_line(cr, 2, 8, 14, 3, 3.2, gen_shade(w, 1.1));
    gen_line(cr, 18, 29, 30, 20, 3.2, gen_shade(w, 0.95));
    gen_line(cr, 4, 24, 10, 30, 2.6, gen_shade(w, 1.2));
    for (int i = 0; i < 5; ++i) gen_circle(cr, 10 + i * 3.3, 16 + (i % 2) * 3, 1.0, gen_hex(0xc9a46a, 0.7));
}

// Draws a 12-tooth blade in a 32-px square; colour sets every blade shade and hub only the central
// disc, so one shape serves both blades in the writer.
static void gen_draw_saw(cairo_t* cr, unsigned colour, unsigned hub) {
    gen_rgba c = gen_hex(colour);
    cairo_new_path(cr);
    const int teeth = 12;
    // Each tooth rises from radius 11 at its start angle to a tip of radius 15.2 at 55% of its
    // 30-degree span and drops back to 11; the tip stays within 16 px of the centre, inside the
    // canvas. With no current point, Cairo treats the first line_to as a move.
    for (int i = 0; i < teeth; ++i) {
        double a0 = i * 2 * M_PI / teeth;
        double a1 = a0 + 2 * M_PI / teeth * 0.55;
        double a2 = a0 + 2 * M_PI / teeth;
        cairo_line_to(cr, 16 + std::cos(a0) * 11, 16 + std::sin(a0) * 11);
        cairo_line_to(cr, 16 + std::cos(a1) * 15.2, 16 + std::sin(a1) * 15.2);
        cairo_line_to(cr, 16 + std::cos(a2) * 11, 16 + std::sin(a2) * 11);
    }
    cairo_close_path(cr);
    gen_fill_radial(cr, 12, 12, 18, gen_shade(c, 1.5), gen_shade(c, 0.7));
    cairo_new_path(cr);
    cairo_arc(cr, 16, 16, 9, 0, 2 * M_PI);
    cairo_set_line_width(cr, 1.0);
    gen_set(cr, gen_shade(c, 0.5));
    cairo_stroke(cr);
    // Three holes 120 degrees apart on radius 5.5, between the ring at 9 and the hub of radius
    // 3.2.
    for (int i = 0; i < 3; ++i) {
        double a = i * 2 * M_PI / 3;
        gen_circle(cr, 16 + std::cos(a) * 5.5, 16 + std::sin(a) * 5.5, 1.8, gen_shade(c, 0.45));
    }
    gen_circle(cr, 16, 16, 3.2, gen_hex(hub));
    gen_circle(cr, 15, 15, 1.0, gen_hex(0xffffff, 0.8));
}

static void gen_draw_fountain(cairo_t* cr) {
    gen_ellipse_path(cr, 32, 36, 30, 22);
    gen_fill_radial(cr, 26, 30, 36, gen_hex(0xb4bccf), gen_hex(0x5d6479));
    gen_ellipse_path(cr, 32, 35, 23, 15);
    gen_fill_radial(cr, 32, 32, 24, gen_hex(0x9ff2ff), gen_hex(0x2a7fb8));
    // The ripple rings grow from 6 by 4 to 18 by 12 while their alpha falls 0.5, 0.38, 0.26, so
    // outer rings are fainter.
    for (int i = 0; i < 3; ++i) {
        cairo_new_path(cr);
        gen_ellipse_path(cr, 32, 35, 6 + i * 6, 4 + i * 4);
        cairo_set_line_width(cr, 0.8);
        gen_set(cr, gen_hex(0xffffff, 0.5 - i * 0.12));
        cairo_stroke(cr);
    }
    gen_circle(cr, 32, 33, 4, gen_hex(0x8a92a8));
}

// Renders every item picture on its own fresh canvas, sized for its use, and saves it under a
// fixed name in the graphic folder; the animated ones are saved at their first frame.
void gen_write_pictures_items() {
    std::string gfx = gen_graphic_folder;
    struct gem_kind {
        const char* file;
        unsigned colour;
    };
    const gem_kind gems[] = {{"gem_blue.png", gem_blue}, {"gem_red.png", gem_red}, {"gem_violet.png", gem_violet}};
    for (const gem_kind& g : gems) {
        // Drawn at shine 0, where the light sweep lies outside the stone, so only the twinkle
        // shows in the saved gem.
        gen_canvas c = gen_canvas_new(32, 32);
        gen_draw_gem(c.cr, g.colour, 0.0);
        gen_canvas_save(c, gfx + g.file);
    }
    // Each later picture reassigns c to a new canvas rather than drawing over the previous one.
    gen_canvas c = gen_canvas_new(32, 32);
    gen_draw_sparkle(c.cr, 0.0);
    gen_canvas_save(c, gfx + "sparkle.png");

    c = gen_canvas_new(64, 64);
    gen_draw_portal(c.cr);
    gen_canvas_save(c, gfx + "portal.png");
    c = gen_canvas_new(64, 64);
    gen_draw_portal_base(c.cr);
    gen_canvas_save(c, gfx + "portal_base.png");

    // Particles, small enough to rise in numbers.
    c = gen_canvas_new(12, 12);
    // Glitter: a faint disc under a 4-point star whose radius of 6 reaches the edges of the 12-px
    // square.
    gen_circle(c.cr, 6, 6, 5, gen_hex(0xffffff, 0.25));
    gen_star4(c.cr, 6, 6, 6, 1.2, gen_hex(0xffffff));
    gen_canvas_save(c, gfx + "glitter.png");
    c = gen_canvas_new(12, 12);
    gen_ellipse_path(c.cr, 6, 6, 5.5, 5.5);
    gen_fill_radial(c.cr, 6, 6, 5.5, gen_hex(0xffe6ff), gen_hex(0xb066ff, 0.0));
    gen_canvas_save(c, gfx + "stardust.png");
    c = gen_canvas_new(12, 12);
    // Bubble: a faint fill and an outline of the same 4.8 radius, with a white highlight up and
    // left of centre.
    gen_circle(c.cr, 6, 6, 4.8, gen_hex(0x9fe8ff, 0.3));
    cairo_new_path(c.cr);
    cairo_arc(c.cr, 6, 6, 4.8, 0, 2 * M_PI);
    cairo_set_line_width(c.cr, 1.0);
    gen_set(c.cr, gen_hex(0xd8f8ff, 0.9));
    cairo_stroke(c.cr);
    gen_circle(c.cr, 4.5, 4.3, 1.2, gen_hex(0xffffff));
    gen_canvas_save(c, gfx + "bubble.png");
    // The emitters that set the particles free are never seen.
    c = gen_canvas_new(8, 8);
    gen_circle(c.cr, 4, 4, 3, gen_hex(0xffffff));
    gen_canvas_save(c, gfx + "emitter.png");

    c = gen_canvas_new(32, 32);
    gen_draw_gate(c.cr);
    gen_canvas_save(c, gfx + "stop_gate.png");
    c = gen_canvas_new(32, 64);
    gen_draw_exit_right(c.cr);
    gen_canvas_save(c, gfx + "exit_right.png");
    c = gen_canvas_new(64, 64);
    gen_draw_exit_demo(c.cr);
    gen_canvas_save(c, gfx + "exit_demo.png");

    c = gen_canvas_new(32, 32);
    // The moving crate gets its own wood colour and corner bands; the breakable one uses the
    // shared wood colour with cracks, the same colour gen_draw_crate_broken draws with.
    gen_draw_crate(c.cr, 0x8a5a32, true, false);
    gen_canvas_save(c, gfx + "crate_moving.png");
    c = gen_canvas_new(32, 32);
    gen_draw_crate(c.cr, wood, false, true);
    gen_canvas_save(c, gfx + "crate_breakable.png");
    c = gen_canvas_new(32, 32);
    gen_draw_crate_broken(c.cr);
    gen_canvas_save(c, gfx + "crate_broken.png");

    c = gen_canvas_new(32, 32);
    // Both blades share gen_draw_saw and differ only in blade and hub colours.
    gen_draw_saw(c.cr, 0xc4ccd8, 0x3a3f4e);
    gen_canvas_save(c, gfx + "saw_blade.png");
    c = gen_canvas_new(32, 32);
    gen_draw_saw(c.cr, 0xff7a3a, 0x5a1a0a);
    gen_canvas_save(c, gfx + "cutter.png");

    c = gen_canvas_new(64, 64);
    gen_draw_fountain(c.cr);
    gen_canvas_save(c, gfx + "fountain.png");
}
