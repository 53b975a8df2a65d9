// Pictures of the generator: a cairo surface to draw on, saved through the
// platform's PNG encoder, and the few drawing helpers the pictures share.
#pragma once
#include <cairo.h>
#include <string>

struct gen_rgba {
    double r, g, b, a;
};
// 0xRRGGBB and an opacity.
gen_rgba gen_hex(unsigned rgb, double alpha = 1.0);
gen_rgba gen_mix(gen_rgba a, gen_rgba b, double t);  // t = 0 gives a
gen_rgba gen_shade(gen_rgba c, double factor);       // < 1 darker, > 1 lighter
gen_rgba gen_alpha(gen_rgba c, double alpha);

struct gen_canvas {
    cairo_surface_t* surface = nullptr;
    cairo_t* cr = nullptr;
    int width = 0;
    int height = 0;
};
gen_canvas gen_canvas_new(int width, int height);
// Saves as PNG (straight alpha) and frees the canvas.
bool gen_canvas_save(gen_canvas& canvas, const std::string& relative_path);
void gen_canvas_free(gen_canvas& canvas);

// Drawing on a cairo context.
void gen_set(cairo_t* cr, gen_rgba c);
void gen_circle(cairo_t* cr, double x, double y, double r, gen_rgba c);
void gen_ellipse_path(cairo_t* cr, double x, double y, double rx, double ry);
void gen_ellipse(cairo_t* cr, double x, double y, double rx, double ry, gen_rgba c);
void gen_rounded_rect_path(cairo_t* cr, double x, double y, double w, double h, double r);
void gen_rounded_rect(cairo_t* cr, double x, double y, double w, double h, double r, gen_rgba c);
void gen_line(cairo_t* cr, double x0, double y0, double x1, double y1, double width, gen_rgba c);
// Fills the current path with a radial gradient from `inner` at (x, y) to
// `outer` at radius r; the path is consumed.
void gen_fill_radial(cairo_t* cr, double x, double y, double r, gen_rgba inner, gen_rgba outer);
void gen_fill_linear(cairo_t* cr, double x0, double y0, double x1, double y1, gen_rgba c0, gen_rgba c1);
// Text with its centre at (x, y) (DejaVu Sans through fontconfig).
void gen_text_centered(cairo_t* cr, const std::string& text, double x, double y, double size, bool bold,
                       gen_rgba c);
// The same with a dark outline and a drop shadow, for titles on pictures.
void gen_title_text(cairo_t* cr, const std::string& text, double x, double y, double size, gen_rgba fill,
                    gen_rgba outline, double outline_width);
double gen_text_width(cairo_t* cr, const std::string& text, double size, bool bold);
// A four-pointed sparkle star.
void gen_star4(cairo_t* cr, double x, double y, double r, double inner, gen_rgba c);
