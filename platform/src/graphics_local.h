// Shared between the graphics units: screen, sprites, text drawing, fonts
// and windows. One renderer draws everything: the screen's, living in the
// window the screen was opened in.
#pragma once
#include <SDL.h>
#include <cstdint>

#include "platform/handle.h"

struct _TTF_Font;

struct gfx_screen {
    bool open = false;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* back = nullptr;  // the back buffer, a render target
    // Where the screen's drawing goes when it is not the back buffer: the
    // texture of a sprite named by screen_set_target, and its size.
    SDL_Texture* target = nullptr;
    int target_width = 0, target_height = 0;
    pf_handle host = 0;           // our window number, 0 for a foreign window
    int x = 0, y = 0, width = 0, height = 0;
    int auto_stretch = 0, right_margin = 0, bottom_margin = 0;
    int flip_mode = 0;
    bool pacing = true;  // keep the refresh pace when presents do not wait
    int refresh_rate = 60;
    std::uint64_t last_flip = 0;  // performance counter at the last flip
};

gfx_screen& gfx_screen_state();

// Where the screen's drawing goes now (the back buffer or a sprite's
// texture) and its size.
inline SDL_Texture* gfx_draw_texture(const gfx_screen& s) { return s.target ? s.target : s.back; }
inline int gfx_draw_width(const gfx_screen& s) { return s.target ? s.target_width : s.width; }
inline int gfx_draw_height(const gfx_screen& s) { return s.target ? s.target_height : s.height; }

// A place that draw_begin draws on: the back buffer (texture set) or a
// window without a screen (texture null, presented by draw_end). Offsets
// turn the caller's coordinates into the target's pixels.
struct gfx_target {
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    int offset_x = 0, offset_y = 0;
    int width = 0, height = 0;
    bool present_on_end = false;
};

// What a value of screen_draw_target or window_draw_target names; false
// for anything else (the value is never dereferenced unchecked).
bool gfx_resolve_target(std::uintptr_t value, gfx_target& out);
bool window_resolve_target(std::uintptr_t value, gfx_target& out);
// A window's background colour (0xBBGGRR), shown around the screen.
std::int64_t window_background(pf_handle window);
// Puts the renderer back on the screen's drawing target (the back buffer
// or the sprite named by screen_set_target) after drawing elsewhere.
void screen_target_restore();
// A texture is going: drawing that went into it goes to the back buffer.
void screen_target_forget(SDL_Texture* texture);
// The texture of a sprite that lives on the graphics card only (a capture
// or a target) and its size; null for any other sprite or number.
SDL_Texture* sprite_card_texture(pf_handle sprite, int& width, int& height);
// Closes the screen when it lives in this SDL window (before it goes).
void screen_close_if_in(SDL_Window* window);
// Sprite textures belong to one renderer: dropped when it goes (decoded
// pixels stay and are uploaded again for the next screen).
void sprite_release_textures();

// Rendered texts are kept as textures of their renderer: dropped before a
// renderer or a font goes.
void draw_release_textures();

// 0xBBGGRR to SDL colour.
inline SDL_Color gfx_color(std::int64_t color, std::uint8_t alpha = 255) {
    SDL_Color c;
    c.r = std::uint8_t(color & 0xFF);
    c.g = std::uint8_t((color >> 8) & 0xFF);
    c.b = std::uint8_t((color >> 16) & 0xFF);
    c.a = alpha;
    return c;
}

// The back buffer's alpha stays 255 whatever is drawn: like a Direct3D
// back buffer without alpha, "destination alpha" then reads as one.
SDL_BlendMode gfx_blend_mode(int source_factor, int destination_factor);
SDL_BlendMode gfx_opaque_mode();

// Clips a rectangle given in 64-bit coordinates to 0..bound; false when
// nothing is left.
bool gfx_clip_rect(std::int64_t x, std::int64_t y, std::int64_t w, std::int64_t h, int bound_w, int bound_h,
                   SDL_Rect& out);

// Fonts: the default (about 16 px high) and opened ones; null when none.
_TTF_Font* font_default();
_TTF_Font* font_find(pf_handle font);

// Closes every font, the default drawing font too (runtime_release_all).
void font_free_all();
