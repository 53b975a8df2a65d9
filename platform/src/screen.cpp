// The 2D screen: a back buffer texture inside a window. Everything draws
// into the back buffer, or into the sprite that screen_set_target names; a
// flip copies the back buffer to the window and presents, and never clears
// it, so it keeps its content from frame to frame.
#include "platform/screen.h"

#include <SDL.h>
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/testing.h"
#include "platform/window.h"
#include "gui_local.h"
#include "graphics_local.h"
#include "window_local.h"

// The state is a function static, and the environment is read on the first call only; only the
// exact value "0" turns pacing off.
gfx_screen& gfx_screen_state() {
    static gfx_screen state;
    static bool pacing_read = false;
    if (!pacing_read) {
        // PLATFORM_FRAME_LIMIT=0 lets headless runs flip as fast as they can.
        const char* limit = std::getenv("PLATFORM_FRAME_LIMIT");
        if (limit && std::strcmp(limit, "0") == 0) state.pacing = false;
        pacing_read = true;
    }
    return state;
}

namespace {

// Codes 0 to 9 pick SDL factors; any other code takes the fallback the caller gives.
SDL_BlendFactor blend_factor(int code, SDL_BlendFactor fallback) {
    switch (code) {
    case 0: return SDL_BLENDFACTOR_ZERO;
    case 1: return SDL_BLENDFACTOR_ONE;
    case 2: return SDL_BLENDFACTOR_SRC_COLOR;
    case 3: return SDL_BLENDFACTOR_ONE_MINUS_SRC_COLOR;
    case 4: return SDL_BLENDFACTOR_DST_COLOR;
    case 5: return SDL_BLENDFACTOR_ONE_MINUS_DST_COLOR;
    case 6: return SDL_BLENDFACTOR_SRC_ALPHA;
    case 7: return SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA;
    case 8: return SDL_BLENDFACTOR_DST_ALPHA;
    case 9: return SDL_BLENDFACTOR_ONE_MINUS_DST_ALPHA;
    default: return fallback;
    }
}

// Waits out the rest of one refresh when presenting did not (no vertical
// sync, as with the offscreen driver); with a waiting present the time is
// already spent and nothing more is waited.
void screen_keep_pace(gfx_screen& s) {
    // Pacing runs only when flip_mode asked for vertical sync. With a 1,000,000-tick counter at 60
    // Hz the interval is 16,666 ticks; 10,000 ticks after the last flip, wait_ms is 6, and the
    // rest is spun out.
    if (s.flip_mode == 0 || !s.pacing) return;
    std::uint64_t frequency = SDL_GetPerformanceFrequency();
    std::uint64_t interval = frequency / std::uint64_t(s.refresh_rate);
    std::uint64_t now = SDL_GetPerformanceCounter();
    std::uint64_t due = s.last_flip + interval;
    if (s.last_flip != 0 && now < due) {
        std::uint64_t wait_ms = (due - now) * 1000 / frequency;
        if (wait_ms > 0) SDL_Delay(std::uint32_t(wait_ms));
        while (SDL_GetPerformanceCounter() < due) {
        }
        // Keep a steady cadence rather than drifting by the wake-up delay.
        s.last_flip = due;
    } else {
        // A first flip (last_flip 0), or one already late, restarts the cadence from now rather
        // than trying to catch up.
        s.last_flip = now;
    }
}

}  // namespace

SDL_BlendMode gfx_blend_mode(int source_factor, int destination_factor) {
    // The colour uses the given factors; the alpha parts keep the destination alpha unchanged. The
    // pair 6 and 7 gives ordinary alpha blending.
    return SDL_ComposeCustomBlendMode(blend_factor(source_factor, SDL_BLENDFACTOR_SRC_ALPHA),
                                      blend_factor(destination_factor, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA),
                                      SDL_BLENDOPERATION_ADD, SDL_BLENDFACTOR_ZERO, SDL_BLENDFACTOR_ONE,
                                      SDL_BLENDOPERATION_ADD);
}

SDL_BlendMode gfx_opaque_mode() {
    return SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ZERO, SDL_BLENDOPERATION_ADD,
                                      SDL_BLENDFACTOR_ZERO, SDL_BLENDFACTOR_ONE, SDL_BLENDOPERATION_ADD);
}

// The sums are taken in 128 bits so x + w cannot overflow. For x -5, y 10, w 20, h 5 in 100 by
// 100, out is {0, 10, 15, 5}; returns false when nothing is left.
bool gfx_clip_rect(std::int64_t x, std::int64_t y, std::int64_t w, std::int64_t h, int bound_w, int bound_h,
                   SDL_Rect& out) {
    if (w <= 0 || h <= 0) return false;
    __int128 x0 = std::max<__int128>(x, 0), y0 = std::max<__int128>(y, 0);
    __int128 x1 = std::min<__int128>(__int128(x) + w, bound_w), y1 = std::min<__int128>(__int128(y) + h, bound_h);
    if (x0 >= x1 || y0 >= y1) return false;
    out.x = int(x0);
    out.y = int(y0);
    out.w = int(x1 - x0);
    out.h = int(y1 - y0);
    return true;
}

// The cheap checks come before screen_close, but a missing renderer or a failed texture after it
// leaves no screen open.
int screen_open_in_window(std::uintptr_t native_window, std::int64_t x, std::int64_t y, std::int64_t width,
                          std::int64_t height, int auto_stretch, int right_margin, int bottom_margin, int flip_mode) {
    if (!platform_video_ready()) return 0;
    pf_handle host = window_handle_from_native(native_window);
    if (host < 0) return 0;
    if (width <= 0 || height <= 0) return 0;
    screen_close();
    SDL_Renderer* renderer = window_renderer(host);
    if (!renderer) return 0;
    SDL_RendererInfo info;
    // The size is cut to the renderer's texture limit when it reports one.
    if (SDL_GetRendererInfo(renderer, &info) == 0 && info.max_texture_width > 0) {
        width = std::min<std::int64_t>(width, info.max_texture_width);
        height = std::min<std::int64_t>(height, info.max_texture_height);
    }
    SDL_RenderSetVSync(renderer, flip_mode != 0 ? 1 : 0);
    SDL_Texture* back =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, int(width), int(height));
    if (!back) return 0;
    // No blending, so a flip replaces the window's pixels, and nearest scaling keeps pixels sharp
    // when stretched.
    SDL_SetTextureBlendMode(back, SDL_BLENDMODE_NONE);
    SDL_SetTextureScaleMode(back, SDL_ScaleModeNearest);
    gfx_screen& s = gfx_screen_state();
    s.open = true;
    s.window = window_sdl(host);
    s.renderer = renderer;
    s.back = back;
    s.host = host;
    // The position is in the client area, below the window's menu bar.
    s.x = int(std::clamp<std::int64_t>(x, -16384, 16384));
    s.y = int(std::clamp<std::int64_t>(y, -16384, 16384)) + window_client_top(host);
    s.width = int(width);
    s.height = int(height);
    s.auto_stretch = auto_stretch;
    s.right_margin = right_margin;
    s.bottom_margin = bottom_margin;
    s.flip_mode = flip_mode;
    s.last_flip = 0;
    SDL_DisplayMode mode;
    int display = SDL_GetWindowDisplayIndex(s.window);
    s.refresh_rate = 60;
    if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0) {
        s.refresh_rate = mode.refresh_rate;
    }
    // The back buffer starts as the render target, cleared to opaque black.
    SDL_SetRenderTarget(renderer, back);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    return 1;
}

// Sprite textures are released before the back buffer is destroyed; every field is reset, except
// pacing, which lasts across reopening.
void screen_close() {
    gfx_screen& s = gfx_screen_state();
    if (!s.open) return;
    sprite_release_textures();
    SDL_SetRenderTarget(s.renderer, nullptr);
    SDL_DestroyTexture(s.back);
    bool pacing = s.pacing;
    s = gfx_screen();
    s.pacing = pacing;
}

void screen_close_if_in(SDL_Window* window) {
    const gfx_screen& s = gfx_screen_state();
    if (s.open && s.window == window) screen_close();
}

bool screen_is_open() { return gfx_screen_state().open; }
std::int64_t screen_width() { return gfx_screen_state().width; }
std::int64_t screen_height() { return gfx_screen_state().height; }

void screen_set_pacing(bool on) { gfx_screen_state().pacing = on; }

// The target is the texture gfx_draw_texture gives for the state, and it is set only when it
// differs.
void screen_target_restore() {
    gfx_screen& s = gfx_screen_state();
    if (!s.open) return;
    SDL_Texture* target = gfx_draw_texture(s);
    if (SDL_GetRenderTarget(s.renderer) != target) SDL_SetRenderTarget(s.renderer, target);
}

// A sprite without a card texture clears the target fields and returns false.
bool screen_set_target(pf_handle sprite) {
    gfx_screen& s = gfx_screen_state();
    if (!s.open) return false;
    int width = 0, height = 0;
    SDL_Texture* texture = sprite_card_texture(sprite, width, height);
    s.target = texture;
    s.target_width = texture ? width : 0;
    s.target_height = texture ? height : 0;
    screen_target_restore();
    return texture != nullptr;
}

void screen_reset_target() {
    gfx_screen& s = gfx_screen_state();
    if (!s.open) return;
    s.target = nullptr;
    s.target_width = s.target_height = 0;
    screen_target_restore();
}

// Only the current target is dropped; any other texture leaves the target as it is.
void screen_target_forget(SDL_Texture* texture) {
    gfx_screen& s = gfx_screen_state();
    if (s.open && texture && s.target == texture) screen_reset_target();
}

// Clears whatever is now drawn into, sprite or back buffer, always fully opaque.
void screen_clear(std::int64_t color) {
    gfx_screen& s = gfx_screen_state();
    if (!s.open) return;
    screen_target_restore();
    SDL_Color c = gfx_color(color);
    SDL_SetRenderDrawColor(s.renderer, c.r, c.g, c.b, 255);
    SDL_RenderClear(s.renderer);
}

// Drawing goes to the window itself for the copy. With auto_stretch, an output of 1024 by 768, x
// 0, y 24 and no margins gives a destination of {0, 24, 1024, 744}, at least 1 by 1.
void screen_flip() {
    gfx_screen& s = gfx_screen_state();
    if (!s.open) return;
    SDL_SetRenderTarget(s.renderer, nullptr);
    int ow = 0, oh = 0;
    SDL_GetRendererOutputSize(s.renderer, &ow, &oh);
    SDL_Rect to = {s.x, s.y, s.width, s.height};
    if (s.auto_stretch) {
        to.w = std::max(1, ow - s.x - s.right_margin);
        to.h = std::max(1, oh - s.y - s.bottom_margin);
    }
    // The window's background shows only where the screen leaves room.
    if (to.x > 0 || to.y > 0 || to.x + to.w < ow || to.y + to.h < oh) {
        SDL_Color bg = gfx_color(window_background(s.host));
        SDL_SetRenderDrawColor(s.renderer, bg.r, bg.g, bg.b, 255);
        SDL_RenderClear(s.renderer);
    }
    SDL_RenderCopy(s.renderer, s.back, nullptr, &to);
    // The window's menu bar and gadgets lie over the screen.
    gui_paint_overlay(s.host);
    SDL_RenderPresent(s.renderer);
    // The draw target goes back before pacing, so drawing can resume into the back buffer or
    // sprite.
    screen_target_restore();
    screen_keep_pace(s);
}

// The state's address serves as the screen's target value, and 0 means no screen.
std::uintptr_t screen_draw_target() {
    gfx_screen& s = gfx_screen_state();
    return s.open ? reinterpret_cast<std::uintptr_t>(&s) : 0;
}

// Values other than the screen's go to the windows' targets.
bool gfx_resolve_target(std::uintptr_t value, gfx_target& out) {
    if (value == 0) return false;
    gfx_screen& s = gfx_screen_state();
    if (value == screen_draw_target()) {
        out.renderer = s.renderer;
        out.texture = gfx_draw_texture(s);
        out.offset_x = 0;
        out.offset_y = 0;
        out.width = gfx_draw_width(s);
        out.height = gfx_draw_height(s);
        out.present_on_end = false;
        return true;
    }
    return window_resolve_target(value, out);
}

// Reads the current draw target in RGBA byte order with rows of width × 4 bytes; on failure the
// buffer is empty and the sizes are 0.
bool screen_read_pixels(std::vector<std::uint8_t>& rgba, std::int64_t& width, std::int64_t& height) {
    gfx_screen& s = gfx_screen_state();
    rgba.clear();
    width = height = 0;
    if (!s.open) return false;
    screen_target_restore();
    const int w = gfx_draw_width(s), h = gfx_draw_height(s);
    rgba.resize(std::size_t(w) * h * 4);
    if (SDL_RenderReadPixels(s.renderer, nullptr, SDL_PIXELFORMAT_RGBA32, rgba.data(), w * 4) != 0) {
        rgba.clear();
        return false;
    }
    width = w;
    height = h;
    return true;
}

// Red is the low byte and alpha is dropped: red 0x12, green 0x34, blue 0x56 gives 0x563412. A
// point outside or a failed read gives -1.
std::int64_t screen_pixel(std::int64_t x, std::int64_t y) {
    gfx_screen& s = gfx_screen_state();
    if (!s.open || x < 0 || y < 0 || x >= gfx_draw_width(s) || y >= gfx_draw_height(s)) return -1;
    screen_target_restore();
    std::uint8_t p[4] = {0, 0, 0, 0};
    SDL_Rect r = {int(x), int(y), 1, 1};
    if (SDL_RenderReadPixels(s.renderer, &r, SDL_PIXELFORMAT_RGBA32, p, 4) != 0) return -1;
    return std::int64_t(p[0]) | (std::int64_t(p[1]) << 8) | (std::int64_t(p[2]) << 16);
}
