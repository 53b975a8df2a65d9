// Shared between the platform's window, screen, event and input units.
#pragma once
#include <cstdint>
#include "platform/handle.h"

struct SDL_Window;
struct SDL_Renderer;

// The window number of an SDL window id, 0 when it is none of ours.
pf_handle window_handle_from_sdl_id(std::uint32_t sdl_window_id);
SDL_Window* window_sdl(pf_handle window);
// Starts SDL's video subsystem on first use (tests may skip runtime_start).
bool platform_video_ready();
// The window number whose window_native_handle is this value, -1 for none
// (0 is a window number of its own).
pf_handle window_handle_from_native(std::uintptr_t native);
// The window's renderer (OpenGL where it works), made on first use; the
// screen opened in the window draws with it. Null on failure.
SDL_Renderer* window_renderer(pf_handle window);
