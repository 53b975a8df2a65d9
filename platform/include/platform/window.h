// Windows on the desktop and the display they open on.
#pragma once
#include <cstdint>
#include <string>
#include "platform/handle.h"

// Style bits as the programs pass them (Windows values).
constexpr std::uint32_t window_style_popup = 0x80000000u;      // borderless
constexpr std::uint32_t window_style_caption = 0x00C00000u;    // title bar, no close box
constexpr std::uint32_t window_style_sysmenu = 0x00080000u;    // close box
constexpr std::uint32_t window_style_resizable = 0x00040000u;
constexpr std::uint32_t window_style_minimize = 0x00020000u;
constexpr std::uint32_t window_style_maximize = 0x00010000u;
// A main window: title bar, close box, resizable, minimize and maximize
// boxes (0xCF0000).
constexpr std::uint32_t window_style_main = window_style_caption | window_style_sysmenu | window_style_resizable |
                                            window_style_minimize | window_style_maximize;

// "No window": window numbers run from 0 (the definition editor's window is
// number 0), so none is -1.
constexpr pf_handle window_none = -1;

int display_enumerate();
std::int64_t display_width(int display);   // logical pixels
std::int64_t display_height(int display);
double display_scale_x();                   // dots per inch / 96
double display_scale_y();
std::int64_t display_cursor_x();            // desktop cursor, logical pixels
std::int64_t display_cursor_y();

// Inner size in logical pixels. Style bits: 0xC80000 a title bar with a
// close box, fixed size; 0xC00000 a title bar without a close box (close
// requests are ignored); 0xCF0000 resizable with minimize and maximize
// boxes; WS_POPUP without caption bits no frame at all. The close box only
// reports (event 13116): it never closes a window.
pf_handle window_create(pf_handle number, std::int64_t x, std::int64_t y, std::int64_t width, std::int64_t height,
                        const std::string& title, std::uint32_t style);
void window_close(pf_handle window);
void window_close_all();
bool window_exists(pf_handle window);
std::uintptr_t window_native_handle(pf_handle window);
// Shown at once, also in the middle of a long load with no event loop.
void window_set_caption(pf_handle window, const std::string& caption);
std::string window_caption(pf_handle window);
void window_set_background(pf_handle window, std::int64_t color);
void window_bring_to_front(pf_handle window);
// The client area: below the menu bar, logical pixels.
std::int64_t window_client_width(pf_handle window);
std::int64_t window_client_height(pf_handle window);
// Cursor relative to the client area in physical pixels, -1 outside (the
// menu bar is outside).
std::int64_t window_cursor_x(pf_handle window);
std::int64_t window_cursor_y(pf_handle window);
// Drawing target of the client area for draw_begin, in client physical
// pixels. While the screen is open in the window, drawing goes into the
// back buffer and shows with the next screen_flip.
std::uintptr_t window_draw_target(pf_handle window);
// Windows show their menu bars, gadgets and background when the program's
// loop turns: screen_flip draws the window holding the screen, event_wait
// every window whose picture changed. This draws every window at once (for
// a program that does neither for a while).
void window_redraw_all();
