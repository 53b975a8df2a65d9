// The 2D screen: a back buffer inside a window, presented by flipping.
// The back buffer keeps its content after a flip. Drawing on the screen
// (sprites, clearing, text, captures and pixel read-back) goes into the
// back buffer, or into a sprite while screen_set_target names one.
#pragma once
#include <cstdint>
#include <vector>
#include "platform/handle.h"

// Opens the screen in a window (native handle from window_native_handle)
// at a position and size in physical pixels. Flip mode 0 presents at once;
// any other waits for the vertical refresh (or keeps that pace).
int screen_open_in_window(std::uintptr_t native_window, std::int64_t x, std::int64_t y, std::int64_t width,
                          std::int64_t height, int auto_stretch, int right_margin, int bottom_margin, int flip_mode);
void screen_close();
bool screen_is_open();
std::int64_t screen_width();
std::int64_t screen_height();
void screen_clear(std::int64_t color);  // 0xBBGGRR
void screen_flip();  // presents the back buffer, wherever drawing goes
// Points the screen's drawing into a sprite made by sprite_create_target
// (or a capture) until screen_reset_target: a picture drawn at its own
// size, then drawn scaled onto the back buffer in one draw. False, with
// drawing back on the back buffer, for any other number. Freeing the
// sprite or closing the screen returns drawing to the back buffer too.
bool screen_set_target(pf_handle sprite);
void screen_reset_target();
// Where presenting does not wait for the vertical refresh (offscreen
// drivers), flips with a flip mode other than 0 keep the refresh pace by
// waiting. Tests switch that off; so does PLATFORM_FRAME_LIMIT=0.
void screen_set_pacing(bool on);
// Drawing target of the screen (where its drawing goes now), for draw_begin.
std::uintptr_t screen_draw_target();
// Tests: reads back where the screen draws now (the back buffer or the
// target sprite) as RGBA rows, top-down.
bool screen_read_pixels(std::vector<std::uint8_t>& rgba, std::int64_t& width, std::int64_t& height);
// Test helper: one pixel of where the screen draws now as 0xBBGGRR, -1
// outside.
std::int64_t screen_pixel(std::int64_t x, std::int64_t y);
