// Sprites: pictures on the graphics card, drawn on the current screen.
// Decoded pixels (and collision masks) are cached by path and shared
// between handles; each handle keeps its own size and angle.
#pragma once
#include <cstdint>
#include <string>
#include "platform/handle.h"

constexpr int sprite_flag_mask = 4;   // build a pixel-collision mask
constexpr int sprite_flag_alpha = 8;  // keep the picture's alpha channel

// Blend factor codes in the Direct3D 9 order.
enum {
    blend_zero = 0,
    blend_one = 1,
    blend_source_color = 2,
    blend_invert_source_color = 3,
    blend_destination_color = 4,
    blend_invert_destination_color = 5,
    blend_source_alpha = 6,
    blend_invert_source_alpha = 7,
    blend_destination_alpha = 8,
    blend_invert_destination_alpha = 9,
};

int sprite_system_attach();
pf_handle sprite_load(pf_handle number, const std::string& path, int flags = 0);
pf_handle sprite_exists(pf_handle sprite);  // the handle (1 for the number 0), or 0
void sprite_free(pf_handle sprite);
void sprite_free_all();
// Display size; 0 or less draws nothing and overlaps nothing, sizes are
// kept to at most 2^24.
void sprite_scale_to(pf_handle sprite, std::int64_t width, std::int64_t height);
std::int64_t sprite_current_width(pf_handle sprite);
std::int64_t sprite_current_height(pf_handle sprite);
std::int64_t sprite_source_width(pf_handle sprite);
std::int64_t sprite_source_height(pf_handle sprite);
// mode 0 sets the angle in degrees, 1 adds to it; turns about the centre.
void sprite_set_angle(pf_handle sprite, double degrees, int mode);
double sprite_angle(pf_handle sprite);
// 0 nearest pixel, 1 bilinear: for every scaled draw from now on.
void sprite_set_smoothing(int mode);
// Intensity 0 (invisible) to 255 (as loaded), clamped. A tint of 0 draws a
// black silhouette; a tint of -1 (the default) draws the picture's colours.
void sprite_draw_blended(pf_handle sprite, std::int64_t x, std::int64_t y, int intensity, std::int64_t tint = -1);
void sprite_draw_opaque(pf_handle sprite, std::int64_t x, std::int64_t y);
// Sets the blend factors for following blended draws (codes 0..9; others
// count as 6 for the source and 7 for the destination); ordinary alpha
// blending is (6, 7). The back buffer's alpha stays one, so destination
// alpha reads as one.
void sprite_set_blend_factors(int source_factor, int destination_factor);
// A new sprite copied from a rectangle of where the screen draws (the back
// buffer, or the target sprite); stays on the graphics card (and is lost,
// drawing nothing, when the screen closes). 0 for an empty rectangle or one
// that leaves the buffer.
pf_handle sprite_capture(pf_handle number, std::int64_t x, std::int64_t y, std::int64_t width, std::int64_t height, int flags = 0);
// A new sprite of this size, black and opaque, that screen_set_target can
// point the screen's drawing into; like a capture it stays on the graphics
// card. 0 for a size of 0 or less, or one the card does not take.
pf_handle sprite_create_target(pf_handle number, std::int64_t width, std::int64_t height);
// Copies a sprite (its picture, size and angle) into a new handle.
pf_handle sprite_clone(pf_handle sprite, pf_handle number);
// Writes the picture at its source size (captures are read back from the
// graphics card).
bool sprite_write_png(pf_handle sprite, const std::string& path);
// Opaque pixels (alpha != 0) of the masks at the current size, unrotated.
// A handle of 0 or without a mask overlaps nothing. Without the alpha flag
// every pixel is opaque. Sizes past 2^26 pixels test the boxes only.
bool sprite_pixels_overlap(pf_handle a, std::int64_t ax, std::int64_t ay, pf_handle b, std::int64_t bx, std::int64_t by);
// Rectangles at the current sizes; touching edges and 0 handles never
// overlap.
bool sprite_boxes_overlap(pf_handle a, std::int64_t ax, std::int64_t ay, pf_handle b, std::int64_t bx, std::int64_t by);
// Number of distinct decoded pictures in the cache (tests, overlay). A file
// changed on disk since its picture was decoded is decoded anew.
std::int64_t sprite_cache_decodes();
// A batch of loads (a world map's ten thousand objects): within it, a file
// checked once for changes is trusted without another look at the disk,
// and a picture whose last handle is freed stays decoded, with its
// textures, until the batch ends: a map change that frees the old map's
// sprites and loads the next one's decodes only what is new. Batches nest;
// the check comes back when the outermost one ends.
void sprite_cache_batch_begin();
void sprite_cache_batch_end();
