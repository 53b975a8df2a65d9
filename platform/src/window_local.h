// Shared between the platform's window, screen, event and input units.
#pragma once
#include <cstdint>
#include <vector>
#include "platform/handle.h"
#include "platform/window.h"
// window_sdl, platform_video_ready, window_client_top and
// window_has_close_box are shared with tests.
#include "platform/testing.h"

struct SDL_Window;
struct SDL_Renderer;

// The window number of an SDL window id, window_none when it is none of ours.
pf_handle window_handle_from_sdl_id(std::uint32_t sdl_window_id);
// The window number whose window_native_handle is this value, -1 for none
// (0 is a window number of its own).
pf_handle window_handle_from_native(std::uintptr_t native);
// The window's renderer (OpenGL where it works), made on first use; the
// screen opened in the window draws with it. Null on failure.
SDL_Renderer* window_renderer(pf_handle window);
// Sets the physical pixels above the client area (the menu bar) that
// window_client_top reads; grows the window so that the client area keeps
// its size.
void window_set_client_top(pf_handle window, int pixels);
// True when (x, y), in SDL's coordinates of the window, is in its client
// area (below the menu bar).
bool window_point_in_client(pf_handle window, int x, int y);
// Every window number, lowest first.
std::vector<pf_handle> window_numbers();
bool window_has_renderer(pf_handle window);
// The window's size in pixels of its drawing surface (physical pixels).
void window_pixel_size(SDL_Window* window, int& width, int& height);
