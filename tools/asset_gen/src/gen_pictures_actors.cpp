// The living things: the beetle hero, the spiders, their eggs and what is
// left of them.
#include <cmath>
#include "gen.h"
#include "gen_pictures.h"

using namespace gen_colour;

// Draws in a 32 by 32 cell centred on x = 16 with the head at the top. walk and antenna each run
// one full sine cycle from 0 to 1, so 0 and 1 give the same frame.
void gen_draw_beetle(cairo_t* cr, double walk, double antenna) {
    gen_rgba leg = gen_hex(0x3a2414);
    // Tripod gait: front and back legs of one side swing with the middle
    // leg of the other.
    for (int side = -1; side <= 1; side += 2) {
        for (int i = 0; i < 3; ++i) {
            // Left front and back legs (i 0 and 2) and the right middle leg get phase 0; the other
            // three get π. For example, side -1 with i = 0 gives true == true, which is phase 0.
            double group = ((i % 2 == 0) == (side < 0)) ? 0.0 : M_PI;
            // At walk 0 both phases give sin of 0 or π, about 0, so the saved still picture shows
            // every leg at rest.
            double swing = std::sin(walk * 2 * M_PI + group) * 2.6;
            double ay = 14 + i * 5.5;
            double ax = 16 + side * 6.5;
            // The knee moves by half the foot's swing, so the lower leg does most of the stepping.
            double kx = 16 + side * 11.5, ky = ay - 2.5 + i * 1.5 + swing * 0.5;
            // The term (i - 1) * 4.5 moves the front feet 4.5 px up and the back feet 4.5 px down,
            // splaying the legs.
            double fx = 16 + side * 13.5, fy = ay + (i - 1) * 4.5 + swing;
            gen_line(cr, ax, ay, kx, ky, 1.8, leg);
            gen_line(cr, kx, ky, fx, fy, 1.4, leg);
        }
    }
    // Antennae, wiggling while the beetle stands.
    double wiggle = std::sin(antenna * 2 * M_PI) * 1.5;
    for (int side = -1; side <= 1; side += 2) {
        cairo_new_path(cr);
        cairo_move_to(cr, 16 + side * 2, 5.5);
        // side mirrors the curve for the right antenna, and the wiggle also bends the control
        // point up or down by side.
        cairo_curve_to(cr, 16 + side * 3.5, 2.5, 16 + side * (6 + wiggle), 2 + wiggle * side * 0.3,
                       16 + side * (8.5 + wiggle), 1.2);
        cairo_set_line_width(cr, 1.2);
        gen_set(cr, leg);
        cairo_stroke(cr);
    }
    // Head and neck shield.
    gen_circle(cr, 16, 7.5, 4.2, gen_hex(beetle_head));
    gen_ellipse(cr, 16, 11.5, 6.5, 3.6, gen_hex(0x3d2b1f));
    gen_circle(cr, 14.0, 6.2, 1.35, gen_hex(0xffffff));
    gen_circle(cr, 18.0, 6.2, 1.35, gen_hex(0xffffff));
    // The pupils sit 0.2 px right of and 0.4 px above the eye centres.
    gen_circle(cr, 14.2, 5.8, 0.6, gen_hex(0x000000));
    gen_circle(cr, 18.2, 5.8, 0.6, gen_hex(0x000000));
    // Shell: two golden wing cases with a seam and dark spots.
    gen_ellipse_path(cr, 16, 20, 9.6, 10.2);
    gen_fill_radial(cr, 13, 15, 13, gen_hex(beetle_light), gen_hex(beetle_dark));
    // The ellipse path is built again so the wing cases get a dark outline over the gradient.
    gen_ellipse_path(cr, 16, 20, 9.6, 10.2);
    cairo_set_line_width(cr, 1.0);
    gen_set(cr, gen_hex(0x5a2a0a, 0.9));
    cairo_stroke(cr);
    gen_line(cr, 16, 10.5, 16, 29.5, 1.0, gen_hex(0x5a2a0a, 0.9));
    const double spots[][2] = {{12, 16}, {20, 16}, {11.2, 22.5}, {20.8, 22.5}, {13.5, 27}, {18.5, 27}};
    for (const auto& s : spots) gen_circle(cr, s[0], s[1], 1.7, gen_hex(0x2b1208, 0.85));
    // A translucent white highlight near the top left of the shell.
    gen_ellipse(cr, 12.8, 14.6, 2.6, 1.5, gen_hex(0xffffff, 0.55));
}

void gen_draw_spider(cairo_t* cr, double walk) {
    gen_rgba leg = gen_hex(0x1c0c24);
    // Four legs a side, bent at the knee; neighbours swing against each other.
    const double base_angle[4] = {-62, -24, 14, 50};
    for (int side = -1; side <= 1; side += 2) {
        for (int i = 0; i < 4; ++i) {
            // The same grouping rule as the beetle, so neighbouring legs on each side, and facing
            // legs across the body, swing in opposite phase.
            double group = ((i % 2 == 0) == (side < 0)) ? 0.0 : M_PI;
            double swing = std::sin(walk * 2 * M_PI + group) * 9.0;
            // swing is added in degrees, ±9 around each leg's base angle, and then converted to
            // radians.
            double a = (base_angle[i] + swing) * M_PI / 180.0;
            double ax = 16 + side * 3.5, ay = 9.5 + i * 1.8;
            // side multiplies only the x offsets, mirroring the right legs. The knee is raised 3
            // px and the foot lowered 4 px so that each leg bends.
            double kx = ax + side * std::cos(a) * 7.5, ky = ay + std::sin(a) * 7.5 - 3.0;
            double fx = kx + side * std::cos(a) * 5.5, fy = ky + std::sin(a) * 5.5 + 4.0;
            gen_line(cr, ax, ay, kx, ky, 1.7, leg);
            gen_line(cr, kx, ky, fx, fy, 1.3, leg);
        }
    }
    // Abdomen with a red mark, then the head part with its fangs and eyes.
    gen_ellipse_path(cr, 16, 21.5, 7.2, 8.2);
    gen_fill_radial(cr, 14, 18, 10, gen_hex(spider_light), gen_hex(spider_dark));
    cairo_new_path(cr);
    // The mark is two triangles meeting at the abdomen's centre (16, 21.5), an hourglass.
    cairo_move_to(cr, 14, 18.5);
    cairo_line_to(cr, 18, 18.5);
    cairo_line_to(cr, 16, 21.5);
    cairo_line_to(cr, 18, 24.5);
    cairo_line_to(cr, 14, 24.5);
    cairo_line_to(cr, 16, 21.5);
    cairo_close_path(cr);
    gen_set(cr, gen_hex(0xe83a3a, 0.9));
    cairo_fill(cr);
    gen_line(cr, 14.5, 5.5, 15.2, 3.2, 1.2, gen_hex(0x120616));
    gen_line(cr, 17.5, 5.5, 16.8, 3.2, 1.2, gen_hex(0x120616));
    gen_ellipse_path(cr, 16, 10.5, 5.2, 4.8);
    gen_fill_radial(cr, 15, 9, 6, gen_hex(0x57306a), gen_hex(0x2a1236));
    const double eyes[][2] = {{14.0, 8.2}, {15.4, 7.4}, {16.6, 7.4}, {18.0, 8.2}};
    for (const auto& e : eyes) {
        // A translucent halo of radius 1.5 under a solid core of radius 0.8 makes each eye glow.
        gen_circle(cr, e[0], e[1], 1.5, gen_hex(spider_eye, 0.35));
        gen_circle(cr, e[0], e[1], 0.8, gen_hex(spider_eye));
    }
}

static void gen_draw_dead_spider(cairo_t* cr) {
    // On its back, legs folded in over the belly.
    gen_ellipse_path(cr, 16, 18, 8.5, 8);
    gen_fill_radial(cr, 14, 16, 11, gen_hex(0x7a6880), gen_hex(0x35283c));
    gen_rgba leg = gen_hex(0x1e1424);
    for (int side = -1; side <= 1; side += 2) {
        for (int i = 0; i < 4; ++i) {
            double ay = 12 + i * 3.4;
            // The knee is 11 px out, and the foot comes back to 7.5 px and 3.5 px higher, folding
            // the leg over the belly.
            double kx = 16 + side * 11, ky = ay - 2 + i * 0.5;
            gen_line(cr, 16 + side * 6, ay, kx, ky, 1.6, leg);
            gen_line(cr, kx, ky, 16 + side * 7.5, ky - 3.5, 1.3, leg);
        }
    }
    gen_ellipse(cr, 16, 9, 4.8, 3.8, gen_hex(0x3a2e40));
    for (int side = -1; side <= 1; side += 2) {
        double x = 16 + side * 2.0;
        // Two crossed strokes on each side draw X eyes.
        gen_line(cr, x - 1, 7.8, x + 1, 9.8, 0.8, gen_hex(0xe0e0e0));
        gen_line(cr, x + 1, 7.8, x - 1, 9.8, 0.8, gen_hex(0xe0e0e0));
    }
}

static void gen_draw_eggs(cairo_t* cr) {
    // Fixed seed, so the speckles are the same in every build.
    gen_rng rng = gen_rng_new(77);
    // Web strands under the clutch.
    for (int i = 0; i < 7; ++i) {
        // Seven strands evenly spaced from a 0.3 rad offset, reaching 14 px across and 12 px down.
        double a = i * 2 * M_PI / 7 + 0.3;
        gen_line(cr, 16, 19, 16 + std::cos(a) * 14, 19 + std::sin(a) * 12, 0.6, gen_hex(0xffffff, 0.45));
    }
    cairo_new_path(cr);
    cairo_arc(cr, 16, 19, 9, 0, 2 * M_PI);
    cairo_set_line_width(cr, 0.6);
    gen_set(cr, gen_hex(0xffffff, 0.35));
    cairo_stroke(cr);
    const double eggs[][2] = {{11.5, 18}, {20.5, 17}, {16, 23.5}, {15.5, 13}};
    for (const auto& e : eggs) {
        gen_ellipse_path(cr, e[0], e[1], 5.0, 5.8);
        gen_fill_radial(cr, e[0] - 1.5, e[1] - 2, 7, gen_hex(0xfffaf0), gen_hex(0xd8c9a4));
        for (int k = 0; k < 4; ++k) {
            // One draw a statement: the order of a call's arguments is the compiler's.
            double r = gen_rand_range(rng, 0.4, 0.8);
            double dy = gen_rand_range(rng, -2.5, 3);
            double dx = gen_rand_range(rng, -2.5, 2.5);
            // Four speckles per egg, sixteen draws of three numbers each, all taken in a fixed
            // order.
            gen_circle(cr, e[0] + dx, e[1] + dy, r, gen_hex(0x8a6f9a, 0.6));
        }
    }
}

static void gen_draw_splash(cairo_t* cr) {
    // Fixed seed, so the nine drops fall in the same places every time.
    gen_rng rng = gen_rng_new(31);
    gen_rgba green = gen_hex(0x8be04a, 0.85);
    gen_rgba dark = gen_hex(0x4f9a26, 0.85);
    for (int i = 0; i < 9; ++i) {
        double a = gen_rand_range(rng, 0, 2 * M_PI);
        double d = gen_rand_range(rng, 7, 13);
        double r = gen_rand_range(rng, 1.2, 3.2);
        // The streak stops at distance d - r, the near edge of its drop, and is 0.8 times the
        // drop's radius thick.
        gen_line(cr, 16, 16, 16 + std::cos(a) * (d - r), 16 + std::sin(a) * (d - r), r * 0.8, dark);
        gen_circle(cr, 16 + std::cos(a) * d, 16 + std::sin(a) * d, r, green);
    }
    cairo_new_path(cr);
    // 25 points; the last, at 2π, repeats the first so the ragged outline closes on its start.
    for (int i = 0; i <= 24; ++i) {
        double a = i * 2 * M_PI / 24;
        // The two sines keep the radius between 5.2 and 9.8 px around the 7.5 px base.
        double r = 7.5 + std::sin(a * 3 + 1) * 1.5 + std::sin(a * 5) * 0.8;
        if (i == 0)
            cairo_move_to(cr, 16 + std::cos(a) * r, 16 + std::sin(a) * r);
        else
            cairo_line_to(cr, 16 + std::cos(a) * r, 16 + std::sin(a) * r);
    }
    cairo_close_path(cr);
    gen_fill_radial(cr, 14, 14, 10, gen_hex(0xc6ff7a, 0.9), dark);
}

void gen_write_pictures_actors() {
    std::string gfx = gen_graphic_folder;
    // Each picture gets a new blank 32 by 32 canvas, so no earlier drawing shows through.
    gen_canvas c = gen_canvas_new(32, 32);
    // Walk and antenna at 0 give the resting pose of the first animation frame.
    gen_draw_beetle(c.cr, 0.0, 0.0);
    gen_canvas_save(c, gfx + "player.png");

    c = gen_canvas_new(32, 32);
    gen_draw_spider(c.cr, 0.0);
    gen_canvas_save(c, gfx + "spider.png");

    c = gen_canvas_new(32, 32);
    gen_draw_dead_spider(c.cr);
    gen_canvas_save(c, gfx + "spider_dead.png");

    c = gen_canvas_new(32, 32);
    gen_draw_eggs(c.cr);
    gen_canvas_save(c, gfx + "spider_egg.png");

    c = gen_canvas_new(32, 32);
    gen_draw_splash(c.cr);
    gen_canvas_save(c, gfx + "splash.png");
}
