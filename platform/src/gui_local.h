// Shared between the platform's GUI units: the ImGui glue (gui.cpp), menus,
// gadgets, images for gadgets, requesters, and the event and window units
// that hand them SDL events and frames.
//
// Every window that shows a menu bar or gadgets has an ImGui context of its
// own, drawn with ImGui's SDL_Renderer back end on the window's renderer.
// Input reaches ImGui from the platform's own event pump (gui_take_sdl_event),
// never from SDL's global mouse state, so injected events act like real
// ones. Each mouse button, key or text event runs one ImGui frame at once
// (ImGui 1.86 keeps input as state: a press and a release in one frame
// would be lost); clicks on gadgets and menu items are posted there as
// gadget and menu events.
//
// When windows are drawn:
// - a window that holds the screen is drawn by screen_flip: the back
//   buffer, then its menu bar and gadgets on top;
// - every other window (and the screen's window when the program has not
//   flipped for a while) is drawn by event_wait when something in it
//   changed: an input event, a gadget or menu change, an exposure;
// - window_redraw_all draws every window at once.
#pragma once
#include <SDL.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/handle.h"
#include "platform/image.h"
#include "platform/testing.h"  // the GUI's test read-outs are defined here

struct ImFont;

// A font as gadgets ask for it: a TrueType file at a pixel height (at the
// display scale). An empty path is the GUI's own font.
struct gui_font_key {
    std::string path;
    int pixels = 0;
    bool operator<(const gui_font_key& o) const { return pixels != o.pixels ? pixels < o.pixels : path < o.path; }
    bool operator==(const gui_font_key& o) const { return pixels == o.pixels && path == o.path; }
};

// --- gui.cpp ---------------------------------------------------------------

// The event pump hands every SDL event here first; true when the GUI took it
// (a click on a gadget or a menu), which is then no window event.
bool gui_take_sdl_event(const SDL_Event& event);
// event_wait: draws the windows whose picture changed; true while some
// window still wants frames (event_wait then wakes to draw them).
void gui_redraw_due();
bool gui_redraw_pending();
// Draws every window now.
void gui_redraw_all();
// screen_flip: draws the window's menu bar and gadgets over what is on the
// window's renderer, before it presents.
void gui_paint_overlay(pf_handle window);
// A window opened, closes (before its renderer goes), or changed.
void gui_window_opened(pf_handle window);
void gui_window_closing(pf_handle window);
void gui_mark_dirty(pf_handle window);
// After a modal dialog: no button or key is held in any GUI window.
void gui_after_modal();
// The window's ImGui context, made on first use (null when the window has
// no renderer); the caller's context is current afterwards.
bool gui_make_current(pf_handle window);
// Asks for a font in the window's atlas (outside a frame) and finds it
// while building a frame (the GUI's own font until it is built).
void gui_font_request(pf_handle window, const gui_font_key& key);
ImFont* gui_font_find(pf_handle window, const gui_font_key& key);
// The GUI's own font size and the menu bar height, physical pixels.
int gui_font_pixels();
int gui_menu_bar_height();
// Where the mouse is in the window, physical pixels of the window; false
// when it is elsewhere.
bool gui_mouse_in(pf_handle window, float& x, float& y);

// --- menu.cpp --------------------------------------------------------------

// Builds the window's menu bar inside a frame; clicks post menu events.
void menu_build_frame(pf_handle window);
bool menu_bar_in(pf_handle window);
void menu_window_closing(pf_handle window);

// --- gadget.cpp ------------------------------------------------------------

// Builds the window's gadgets inside a frame; clicks and edits post gadget
// events. Returns the tooltip shown ("" for none).
std::string gadget_build_frame(pf_handle window);
bool gadget_in(pf_handle window);
// True when the mouse was over a gadget that takes clicks in the last frame.
bool gadget_hovered(pf_handle window);
void gadget_window_closing(pf_handle window);
// The textures of gadget pictures belong to a renderer: dropped with it.
void gadget_release_textures(pf_handle window);
// The mouse wheel turned (notches, SDL's directions) with the mouse at
// (x, y), physical pixels of the window: scrolls the scroll area under it;
// false when there is none.
bool gadget_scroll_wheel(pf_handle window, float x, float y, float wheel_x, float wheel_y);

// --- gui_image.cpp ---------------------------------------------------------

// The pixels of the image that image_native_handle gave this value; null
// when it names no image.
const pf_picture* image_picture_of_native(std::uintptr_t native);

// --- font.cpp --------------------------------------------------------------

// The TrueType file and point size of a font_native_handle value; false
// when it names no open font.
bool font_of_native(std::uintptr_t native, std::string& path, int& points);
// The file fontconfig (or a private install) gives for a face name.
std::string font_file_for_face(const std::string& face);

// --- requester.cpp ---------------------------------------------------------

// One choice of a requester's pattern list: "GFX|*.jpg;*.png" gives
// {"GFX", {"*.jpg", "*.png"}}.
struct requester_filter {
    std::string name;
    std::vector<std::string> patterns;
};
std::vector<requester_filter> requester_parse_patterns(const std::string& list);

// --- dialog.cpp ------------------------------------------------------------

// While answers are scripted: records the call and gives the next scripted
// path ("" when none is left); false when nothing is scripted.
bool dialog_script_take_path(const pf_dialog_call& call, std::string& answer);
// While scripted, the path picked after a declined replace (false when none
// is left: the requester is cancelled).
bool dialog_script_next_path(std::string& answer);
// While scripted, records the question whether to replace `path` and
// answers it (true replaces).
bool dialog_script_take_replace(const std::string& title, const std::string& path);
// True when the video driver can show a dialog (not offscreen or dummy).
bool dialog_display_present();
