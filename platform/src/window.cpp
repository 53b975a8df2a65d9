// Windows on the desktop, the displays they open on, and the start of
// SDL's video subsystem.
#include "platform/testing.h"
#include "platform/window.h"

#include <SDL.h>
#include <cmath>
#include <algorithm>
#include <memory>
#include <vector>

#include "gui_local.h"
#include "handles.h"
#include "graphics_local.h"
#include "window_local.h"

namespace {

struct window_record {
    pf_handle number = window_none;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::string caption;
    std::int64_t background = 0;
    std::uint32_t style = 0;
    // Physical pixels above the client area (the menu bar).
    int client_top = 0;
    // Its address is the window's drawing target value: unique per window
    // and stable while the window lives (the record is on the heap).
    std::unique_ptr<char> target_tag;
};

void window_release(window_record& w) {
    gui_window_closing(w.number);
    if (w.window) screen_close_if_in(w.window);
    if (w.renderer) {
        draw_release_textures();
        SDL_DestroyRenderer(w.renderer);
    }
    if (w.window) SDL_DestroyWindow(w.window);
    w.renderer = nullptr;
    w.window = nullptr;
}

struct window_state {
    pf_registry<window_record> windows;
    bool scale_set = false;
    double scale_x = 1.0, scale_y = 1.0;
    window_state() { windows.release = window_release; }
};

window_state& windows_state() {
    static window_state state;
    return state;
}

window_record* window_find(pf_handle window) { return registry_find(windows_state().windows, window); }

// Logical to physical pixels, rounded, kept to what SDL can make.
int window_physical(std::int64_t logical, double scale, int low, int high) {
    double v = std::nearbyint(double(logical) * scale);
    if (!(v >= low)) return low;
    if (v > high) return high;
    return int(v);
}

// The mouse in physical pixels of the window; false outside it.
bool window_mouse(SDL_Window* w, int& px, int& py) {
    int mx = 0, my = 0;
    if (SDL_GetMouseFocus() == w) {
        SDL_GetMouseState(&mx, &my);
    } else {
        int gx = 0, gy = 0, wx = 0, wy = 0;
        SDL_GetGlobalMouseState(&gx, &gy);
        SDL_GetWindowPosition(w, &wx, &wy);
        mx = gx - wx;
        my = gy - wy;
    }
    int ww = 0, wh = 0, dw = 0, dh = 0;
    SDL_GetWindowSize(w, &ww, &wh);
    if (mx < 0 || my < 0 || mx >= ww || my >= wh || ww <= 0 || wh <= 0) return false;
    window_pixel_size(w, dw, dh);
    px = int(std::int64_t(mx) * dw / ww);
    py = int(std::int64_t(my) * dh / wh);
    return true;
}

}  // namespace

void window_pixel_size(SDL_Window* window, int& width, int& height) {
    // Not the renderer's output size: that is the back buffer's while the
    // screen draws into it.
    width = height = 0;
    if (window) SDL_GetWindowSizeInPixels(window, &width, &height);
}

bool platform_video_ready() {
    if (SDL_WasInit(SDL_INIT_VIDEO)) return true;
    return SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
}

int display_enumerate() {
    if (!platform_video_ready()) return 0;
    int n = SDL_GetNumVideoDisplays();
    return n > 0 ? n : 0;
}

std::int64_t display_width(int display) {
    SDL_Rect r;
    if (!platform_video_ready() || SDL_GetDisplayBounds(display, &r) != 0) return 0;
    return std::int64_t(std::nearbyint(r.w / display_scale_x()));
}

std::int64_t display_height(int display) {
    SDL_Rect r;
    if (!platform_video_ready() || SDL_GetDisplayBounds(display, &r) != 0) return 0;
    return std::int64_t(std::nearbyint(r.h / display_scale_y()));
}

// X11 and Wayland desktops without scaling draw one logical pixel as one
// physical pixel; the monitor's measured dots per inch say nothing about
// the user's scale, so it is not used.
double display_scale_x() { return windows_state().scale_x; }
double display_scale_y() { return windows_state().scale_y; }

void display_test_set_scale(double x, double y) {
    window_state& s = windows_state();
    s.scale_x = x > 0 && std::isfinite(x) ? x : 1.0;
    s.scale_y = y > 0 && std::isfinite(y) ? y : 1.0;
}

std::int64_t display_cursor_x() {
    int x = 0, y = 0;
    if (!platform_video_ready()) return 0;
    SDL_GetGlobalMouseState(&x, &y);
    return std::int64_t(std::nearbyint(x / display_scale_x()));
}

std::int64_t display_cursor_y() {
    int x = 0, y = 0;
    if (!platform_video_ready()) return 0;
    SDL_GetGlobalMouseState(&x, &y);
    return std::int64_t(std::nearbyint(y / display_scale_y()));
}

pf_handle window_create(pf_handle number, std::int64_t x, std::int64_t y, std::int64_t width, std::int64_t height,
                        const std::string& title, std::uint32_t style) {
    if (!registry_number_ok(number) || !platform_video_ready()) return 0;
    double sx = display_scale_x(), sy = display_scale_y();
    std::uint32_t flags = 0;
    // A popup has no frame; anything with a caption gets the window
    // manager's frame (SDL cannot take the close box away).
    if ((style & window_style_popup) && !(style & window_style_caption)) flags |= SDL_WINDOW_BORDERLESS;
    if (style & window_style_resizable) flags |= SDL_WINDOW_RESIZABLE;
    window_record w;
    w.window = SDL_CreateWindow(title.c_str(), window_physical(x, sx, -32768, 32767),
                                window_physical(y, sy, -32768, 32767), window_physical(width, sx, 1, 16384),
                                window_physical(height, sy, 1, 16384), flags);
    if (!w.window) return 0;
    w.caption = title;
    w.style = style;
    w.target_tag.reset(new char(0));
    pf_handle used = 0;
    window_record* stored = registry_add(windows_state().windows, number, std::move(w), &used);
    if (!stored) return 0;
    stored->number = used;
    gui_window_opened(used);
    return registry_result(number, used);
}

void window_close(pf_handle window) { registry_remove(windows_state().windows, window); }

void window_close_all() { registry_clear(windows_state().windows); }

bool window_exists(pf_handle window) { return window_find(window) != nullptr; }

std::uintptr_t window_native_handle(pf_handle window) {
    window_record* w = window_find(window);
    return w ? reinterpret_cast<std::uintptr_t>(w->window) : 0;
}

void window_set_caption(pf_handle window, const std::string& caption) {
    window_record* w = window_find(window);
    if (!w) return;
    w->caption = caption;
    SDL_SetWindowTitle(w->window, caption.c_str());
}

std::string window_caption(pf_handle window) {
    window_record* w = window_find(window);
    return w ? w->caption : std::string();
}

void window_set_background(pf_handle window, std::int64_t color) {
    window_record* w = window_find(window);
    if (!w) return;
    w->background = color;
    // The colour shows when the loop turns: the window needs its renderer.
    window_renderer(window);
    gui_mark_dirty(window);
}

void window_bring_to_front(pf_handle window) {
    window_record* w = window_find(window);
    if (w) SDL_RaiseWindow(w->window);
}

std::int64_t window_client_width(pf_handle window) {
    window_record* w = window_find(window);
    if (!w) return 0;
    int cw = 0, ch = 0;
    SDL_GetWindowSize(w->window, &cw, &ch);
    return std::int64_t(std::nearbyint(cw / display_scale_x()));
}

std::int64_t window_client_height(pf_handle window) {
    window_record* w = window_find(window);
    if (!w) return 0;
    int cw = 0, ch = 0;
    SDL_GetWindowSize(w->window, &cw, &ch);
    return std::int64_t(std::nearbyint(std::max(0, ch - w->client_top) / display_scale_y()));
}

std::int64_t window_cursor_x(pf_handle window) {
    window_record* w = window_find(window);
    int px = 0, py = 0;
    return w && window_mouse(w->window, px, py) && py >= w->client_top ? px : -1;
}

std::int64_t window_cursor_y(pf_handle window) {
    window_record* w = window_find(window);
    int px = 0, py = 0;
    return w && window_mouse(w->window, px, py) && py >= w->client_top ? py - w->client_top : -1;
}

void window_redraw_all() { gui_redraw_all(); }

std::uintptr_t window_draw_target(pf_handle window) {
    window_record* w = window_find(window);
    return w ? reinterpret_cast<std::uintptr_t>(w->target_tag.get()) : 0;
}

// A window holding the screen draws into the back buffer (client
// coordinates shifted by the screen's place), so that what is drawn shows
// with the next flip; any other window draws straight on its renderer.
bool window_resolve_target(std::uintptr_t value, gfx_target& out) {
    if (value == 0) return false;
    for (auto& entry : windows_state().windows.objects) {
        window_record& w = entry.second;
        if (reinterpret_cast<std::uintptr_t>(w.target_tag.get()) != value) continue;
        const gfx_screen& screen = gfx_screen_state();
        if (screen.open && screen.window == w.window) {
            out.renderer = screen.renderer;
            out.texture = screen.back;
            out.offset_x = -screen.x;
            out.offset_y = w.client_top - screen.y;
            out.width = screen.width;
            out.height = screen.height;
            out.present_on_end = false;
            return true;
        }
        SDL_Renderer* renderer = window_renderer(entry.first);
        if (!renderer) return false;
        out.renderer = renderer;
        out.texture = nullptr;
        out.offset_x = 0;
        out.offset_y = w.client_top;
        window_pixel_size(w.window, out.width, out.height);
        out.present_on_end = true;
        return true;
    }
    return false;
}

pf_handle window_handle_from_sdl_id(std::uint32_t sdl_window_id) {
    for (auto& entry : windows_state().windows.objects) {
        if (SDL_GetWindowID(entry.second.window) == sdl_window_id) return entry.first;
    }
    return window_none;
}

pf_handle window_handle_from_native(std::uintptr_t native) {
    if (native == 0) return -1;
    for (auto& entry : windows_state().windows.objects) {
        if (reinterpret_cast<std::uintptr_t>(entry.second.window) == native) return entry.first;
    }
    return -1;
}

SDL_Window* window_sdl(pf_handle window) {
    window_record* w = window_find(window);
    return w ? w->window : nullptr;
}

SDL_Renderer* window_renderer(pf_handle window) {
    window_record* w = window_find(window);
    if (!w) return nullptr;
    if (!w->renderer) {
        // Environment variables still win over these (SDL_RENDER_DRIVER...).
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
        // Naming a driver switches SDL's draw batching off unless asked for.
        SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
        w->renderer = SDL_CreateRenderer(w->window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
    }
    if (!w->renderer) {
        w->renderer = SDL_CreateRenderer(w->window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
    }
    return w->renderer;
}

int window_client_top(pf_handle window) {
    window_record* w = window_find(window);
    return w ? w->client_top : 0;
}

void window_set_client_top(pf_handle window, int pixels) {
    window_record* w = window_find(window);
    if (!w || pixels == w->client_top) return;
    int width = 0, height = 0;
    SDL_GetWindowSize(w->window, &width, &height);
    // The client area keeps its size: the window grows by the bar.
    SDL_SetWindowSize(w->window, width, std::max(1, height - w->client_top + pixels));
    w->client_top = pixels;
    gui_mark_dirty(window);
}

bool window_has_close_box(pf_handle window) {
    window_record* w = window_find(window);
    // A title bar without the system menu has no close box.
    return !w || !(w->style & window_style_caption) || (w->style & window_style_sysmenu);
}

bool window_point_in_client(pf_handle window, int x, int y) {
    window_record* w = window_find(window);
    if (!w) return false;
    int ww = 0, wh = 0, dw = 0, dh = 0;
    SDL_GetWindowSize(w->window, &ww, &wh);
    if (x < 0 || y < 0 || x >= ww || y >= wh || ww <= 0 || wh <= 0) return false;
    window_pixel_size(w->window, dw, dh);
    return std::int64_t(y) * dh / wh >= w->client_top;
}

std::vector<pf_handle> window_numbers() { return registry_numbers(windows_state().windows); }

bool window_has_renderer(pf_handle window) {
    window_record* w = window_find(window);
    return w && w->renderer;
}

std::int64_t window_background(pf_handle window) {
    window_record* w = window_find(window);
    return w ? w->background : 0;
}
