// Drawings shared by the still pictures and the animation frames. Each
// draws into a 32 by 32 cell at the context's current origin; the figures
// face up, as the engine turns the frames of the other directions itself.
#pragma once
#include <string>
#include "gen_canvas.h"

// The game's colour scheme: a dusk sky, warm gold for the hero, purple for
// the spiders, cool gems, stone, wood and crystal for the three islands.
namespace gen_colour {
constexpr unsigned sky_top = 0x141a3a;
constexpr unsigned sky_bottom = 0x5a3a6e;
constexpr unsigned beetle_light = 0xffd36b;
constexpr unsigned beetle_dark = 0xd9651c;
constexpr unsigned beetle_head = 0x2b1f17;
constexpr unsigned spider_light = 0x6e3a86;
constexpr unsigned spider_dark = 0x24102e;
constexpr unsigned spider_eye = 0xff4646;
constexpr unsigned gem_blue = 0x3fd8e8;
constexpr unsigned gem_red = 0xff4d6a;
constexpr unsigned gem_violet = 0xb57bff;
constexpr unsigned grass = 0x4e9a3e;
constexpr unsigned planks = 0x9a6a40;
constexpr unsigned crystal_floor = 0x3a2d63;
constexpr unsigned stone = 0x8d97ab;
constexpr unsigned brick = 0xb0533c;
constexpr unsigned crystal = 0x7c64e0;
constexpr unsigned earth = 0x6b4630;
constexpr unsigned wood = 0xb9844c;
constexpr unsigned gold = 0xf2c14e;
}  // namespace gen_colour

// walk: 0..1 through one walk cycle; antenna: 0..1 through the idle wiggle.
void gen_draw_beetle(cairo_t* cr, double walk, double antenna);
void gen_draw_spider(cairo_t* cr, double walk);
// shine: 0..1 across the sweep of light over the stone.
void gen_draw_gem(cairo_t* cr, unsigned colour, double shine);
// burst: 0..1 from the first flash to the last glints.
void gen_draw_sparkle(cairo_t* cr, double burst);

// A wooden sign with one or two lines of text, w by h pixels.
void gen_draw_board(cairo_t* cr, double w, double h, const std::string& line1, const std::string& line2);
// Sky behind everything: gradient, stars, distant clouds.
void gen_draw_sky(cairo_t* cr, double w, double h, unsigned top, unsigned bottom, unsigned seed, int stars);
// The game's name as the title shows it, centred at (x, y).
void gen_draw_logo(cairo_t* cr, double x, double y, double size);
