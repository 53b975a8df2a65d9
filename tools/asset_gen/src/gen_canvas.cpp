// Canvas and drawing helpers over cairo; saving through picture_encode_png.
#include "gen_canvas.h"
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include "gen.h"
#include "platform/files.h"
#include "platform/image.h"

// Splits 0xRRGGBB into channels of 0..1 and passes the opacity through: 0xFF8000 gives r 1, g
// 128/255 ≈ 0.502, b 0.
gen_rgba gen_hex(unsigned rgb, double alpha) {
    return gen_rgba{((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0, alpha};
}

// Interpolates all four channels; t is not clamped, so t above 1 runs past b.
gen_rgba gen_mix(gen_rgba a, gen_rgba b, double t) {
    return gen_rgba{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

gen_rgba gen_shade(gen_rgba c, double factor) {
    // A factor up to 1 scales the colour toward black and keeps alpha: 0.5 halves every channel.
    if (factor <= 1.0) return gen_rgba{c.r * factor, c.g * factor, c.b * factor, c.a};
    // Above 1 the colour moves toward white by factor - 1, capped at 1: factor 1.35 takes r 0.2 to
    // 0.2 + 0.8 × 0.35 = 0.48, and any factor from 2 on gives white.
    double t = std::min(1.0, factor - 1.0);
    return gen_rgba{c.r + (1 - c.r) * t, c.g + (1 - c.g) * t, c.b + (1 - c.b) * t, c.a};
}

gen_rgba gen_alpha(gen_rgba c, double alpha) { return gen_rgba{c.r, c.g, c.b, alpha}; }

// The canvas owns both the surface and the context; they are released only by gen_canvas_save or
// gen_canvas_free.
gen_canvas gen_canvas_new(int width, int height) {
    gen_canvas canvas;
    canvas.width = width;
    canvas.height = height;
    canvas.surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    canvas.cr = cairo_create(canvas.surface);
    cairo_set_antialias(canvas.cr, CAIRO_ANTIALIAS_GOOD);
    return canvas;
}

void gen_canvas_free(gen_canvas& canvas) {
    if (canvas.cr) cairo_destroy(canvas.cr);
    if (canvas.surface) cairo_surface_destroy(canvas.surface);
    canvas = gen_canvas();
}

bool gen_canvas_save(gen_canvas& canvas, const std::string& relative_path) {
    cairo_surface_flush(canvas.surface);
    pf_picture picture;
    picture.width = canvas.width;
    picture.height = canvas.height;
    // The output is packed at width × 4 bytes per row, while cairo rows lie stride bytes apart and
    // may be padded, so reading uses stride and writing uses width.
    picture.rgba.resize(std::size_t(canvas.width) * canvas.height * 4);
    const unsigned char* data = cairo_image_surface_get_data(canvas.surface);
    int stride = cairo_image_surface_get_stride(canvas.surface);
    for (int y = 0; y < canvas.height; ++y) {
        for (int x = 0; x < canvas.width; ++x) {
            std::uint32_t argb;
            // ARGB32 keeps each pixel as one native-endian 32-bit word with alpha in the top byte,
            // so shifting the word gives the channels on any byte order.
            std::memcpy(&argb, data + std::size_t(y) * stride + std::size_t(x) * 4, 4);
            unsigned a = argb >> 24;
            unsigned r = (argb >> 16) & 0xFF, g = (argb >> 8) & 0xFF, b = argb & 0xFF;
            // cairo keeps premultiplied colour; pictures on disk carry straight alpha.
            if (a != 0 && a != 255) {
                // Undoes premultiplication with rounding: premultiplied r 64 at alpha 128 gives
                // (64 × 255 + 64) / 128 = 128. Alpha 0 is skipped to avoid dividing by zero, alpha
                // 255 because it changes nothing.
                r = std::min(255u, (r * 255 + a / 2) / a);
                g = std::min(255u, (g * 255 + a / 2) / a);
                b = std::min(255u, (b * 255 + a / 2) / a);
            }
            std::uint8_t* out = &picture.rgba[(std::size_t(y) * canvas.width + x) * 4];
            out[0] = std::uint8_t(r);
            out[1] = std::uint8_t(g);
            out[2] = std::uint8_t(b);
            out[3] = std::uint8_t(a);
        }
    }
    // The canvas is freed before writing, so it is gone even when the folder or the PNG fails; the
    // caller must not draw on it afterwards.
    gen_canvas_free(canvas);
    std::string folder = path_folder_part(relative_path);
    if (!folder.empty() && !gen_make_folders(folder)) return false;
    if (!picture_encode_png(gen_path(relative_path), picture)) {
        gen_fail("cannot write picture " + gen_path(relative_path));
        return false;
    }
    // Only a written picture is recorded; saving the same path twice overwrites its size in
    // picture_sizes.
    gen_note_written(relative_path);
    gen.picture_sizes[relative_path] = std::make_pair(picture.width, picture.height);
    return true;
}

void gen_set(cairo_t* cr, gen_rgba c) { cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a); }

void gen_circle(cairo_t* cr, double x, double y, double r, gen_rgba c) {
    cairo_new_path(cr);
    cairo_arc(cr, x, y, r, 0, 2 * M_PI);
    gen_set(cr, c);
    cairo_fill(cr);
}

void gen_ellipse_path(cairo_t* cr, double x, double y, double rx, double ry) {
    cairo_new_path(cr);
    // Cairo fixes the path in device space as it is built, so restoring the matrix keeps the
    // stretched shape while a later stroke uses an unscaled line width.
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, rx, ry);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
}

void gen_ellipse(cairo_t* cr, double x, double y, double rx, double ry, gen_rgba c) {
    gen_ellipse_path(cr, x, y, rx, ry);
    gen_set(cr, c);
    cairo_fill(cr);
}

void gen_rounded_rect_path(cairo_t* cr, double x, double y, double w, double h, double r) {
    cairo_new_path(cr);
    // The radius is clamped to half the shorter side so opposite corners never overlap: w 10, h 6,
    // r 5 draws with r 3.
    r = std::min(r, std::min(w, h) / 2);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

void gen_rounded_rect(cairo_t* cr, double x, double y, double w, double h, double r, gen_rgba c) {
    gen_rounded_rect_path(cr, x, y, w, h, r);
    gen_set(cr, c);
    cairo_fill(cr);
}

void gen_line(cairo_t* cr, double x0, double y0, double x1, double y1, double width, gen_rgba c) {
    cairo_new_path(cr);
    cairo_move_to(cr, x0, y0);
    cairo_line_to(cr, x1, y1);
    cairo_set_line_width(cr, width);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    gen_set(cr, c);
    cairo_stroke(cr);
}

void gen_fill_radial(cairo_t* cr, double x, double y, double r, gen_rgba inner, gen_rgba outer) {
    cairo_pattern_t* p = cairo_pattern_create_radial(x, y, 0, x, y, r);
    cairo_pattern_add_color_stop_rgba(p, 0, inner.r, inner.g, inner.b, inner.a);
    cairo_pattern_add_color_stop_rgba(p, 1, outer.r, outer.g, outer.b, outer.a);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

void gen_fill_linear(cairo_t* cr, double x0, double y0, double x1, double y1, gen_rgba c0, gen_rgba c1) {
    cairo_pattern_t* p = cairo_pattern_create_linear(x0, y0, x1, y1);
    cairo_pattern_add_color_stop_rgba(p, 0, c0.r, c0.g, c0.b, c0.a);
    cairo_pattern_add_color_stop_rgba(p, 1, c1.r, c1.g, c1.b, c1.a);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

static void gen_select_font(cairo_t* cr, double size, bool bold) {
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL,
                           bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, size);
}

double gen_text_width(cairo_t* cr, const std::string& text, double size, bool bold) {
    gen_select_font(cr, size, bold);
    cairo_text_extents_t ext;
    cairo_text_extents(cr, text.c_str(), &ext);
    return ext.x_advance;
}

// Text is placed by its advance and the font's ascent, so that lines of one
// size line up whatever letters they hold.
static void gen_text_origin(cairo_t* cr, const std::string& text, double x, double y, double* ox, double* oy) {
    // With ascent 10 and descent 3 the baseline lands at y + 3.5, so the letters span y - 6.5 to y
    // + 6.5; starting half the advance left of x centres the text horizontally.
    cairo_text_extents_t ext;
    cairo_text_extents(cr, text.c_str(), &ext);
    cairo_font_extents_t fext;
    cairo_font_extents(cr, &fext);
    *ox = x - ext.x_advance / 2;
    *oy = y + (fext.ascent - fext.descent) / 2;
}

void gen_text_centered(cairo_t* cr, const std::string& text, double x, double y, double size, bool bold,
                       gen_rgba c) {
    gen_select_font(cr, size, bold);
    double ox, oy;
    gen_text_origin(cr, text, x, y, &ox, &oy);
    cairo_new_path(cr);
    cairo_move_to(cr, ox, oy);
    gen_set(cr, c);
    cairo_show_text(cr, text.c_str());
}

void gen_title_text(cairo_t* cr, const std::string& text, double x, double y, double size, gen_rgba fill,
                    gen_rgba outline, double outline_width) {
    gen_select_font(cr, size, true);
    double ox, oy;
    gen_text_origin(cr, text, x, y, &ox, &oy);
    // The shadow offset is at least 2 pixels and grows past size 28: size 42 gives 3.
    double drop = std::max(2.0, size / 14);
    cairo_new_path(cr);
    cairo_move_to(cr, ox + drop, oy + drop);
    cairo_text_path(cr, text.c_str());
    // The shadow is painted first, then the outline, then the gradient fill over the inner half of
    // the outline stroke, leaving only its outer half seen.
    gen_set(cr, gen_rgba{0, 0, 0, 0.45});
    cairo_fill(cr);
    cairo_new_path(cr);
    cairo_move_to(cr, ox, oy);
    cairo_text_path(cr, text.c_str());
    cairo_set_line_width(cr, outline_width);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    gen_set(cr, outline);
    cairo_stroke_preserve(cr);
    // The gradient runs from 1.35 lighter at baseline minus 0.8 × size down to the plain fill at
    // the baseline.
    double top = oy - size * 0.8;
    gen_fill_linear(cr, 0, top, 0, oy, gen_shade(fill, 1.35), fill);
}

void gen_star4(cairo_t* cr, double x, double y, double r, double inner, gen_rgba c) {
    cairo_new_path(cr);
    // Eight points 45° apart starting straight up: even ones at radius r are the tips at top,
    // right, bottom and left, odd ones at `inner` are the notches between.
    for (int i = 0; i < 8; ++i) {
        double a = i * M_PI / 4 - M_PI / 2;
        double rr = (i % 2 == 0) ? r : inner;
        double px = x + std::cos(a) * rr, py = y + std::sin(a) * rr;
        if (i == 0)
            cairo_move_to(cr, px, py);
        else
            cairo_line_to(cr, px, py);
    }
    cairo_close_path(cr);
    gen_set(cr, c);
    cairo_fill(cr);
}
