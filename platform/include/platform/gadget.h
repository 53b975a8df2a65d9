// Gadgets: buttons, pictures, text fields and frames inside a window's
// client area, at positions and sizes in logical pixels.
//
// Gadget numbers are one family across all windows (a fixed number or
// pf_auto, as for every numbered object); a gadget goes with its window.
// Clicking a button or a picture, and editing a text field, gives a gadget
// event (13100) with the gadget's number as event_source. Gadgets made
// later lie over earlier ones and take the clicks where they overlap.
#pragma once
#include <cstdint>
#include <string>
#include "platform/handle.h"

// gadget_place: keeps that coordinate or size.
constexpr std::int64_t gadget_keep = -65535;
// gadget_create_picture: a thin border around the picture.
constexpr int gadget_picture_border = 1;
// gadget_create_text_field: text centred; flat (no sunken edge).
constexpr int text_field_centered = 0x1;
constexpr int text_field_flat = 0x20000;
// gadget_create_frame: a plain one-pixel border (other styles: a group box
// with the caption in its top edge).
constexpr int frame_flat = 3;
// gadget_apply_color kinds.
constexpr int gadget_color_text = 1;
constexpr int gadget_color_background = 2;

// Later gadgets go into this window (window_native_handle), into the window
// itself, not one of its scroll areas; 0 when it names no window.
int gadget_target_window(std::uintptr_t native_window);
// Later gadgets (other than scroll areas) go into this scroll area of the
// target window; 0 when it names none (gadget_no_area, for one), and they
// go into the window itself.
constexpr pf_handle gadget_no_area = -1;
int gadget_target_area(pf_handle area);
// Font of gadgets made from now on (font_native_handle); 0 for the GUI's own.
void gadget_default_font(std::uintptr_t native_font);

// Each returns 0 on failure (no target window, a bad number).
pf_handle gadget_create_button(pf_handle number, std::int64_t x, std::int64_t y, std::int64_t width,
                               std::int64_t height, const std::string& caption, int flags = 0);
// Shows a copy of the image (image_native_handle; 0 for none) at its own
// size in physical pixels from the top-left corner, cut at the gadget's
// edge: freeing or changing the image later does not change the gadget.
pf_handle gadget_create_picture(pf_handle number, std::int64_t x, std::int64_t y, std::int64_t width,
                                std::int64_t height, std::uintptr_t native_image, int flags = 0);
// One line of editable text, read and written exactly as typed. Tab and
// Shift+Tab move the keyboard to the window's next or previous text field
// in the order they were made (round at the ends), its text selected.
pf_handle gadget_create_text_field(pf_handle number, std::int64_t x, std::int64_t y, std::int64_t width,
                                   std::int64_t height, const std::string& text, int flags = 0);
// A border (and caption) drawn behind later gadgets; takes no clicks.
pf_handle gadget_create_frame(pf_handle number, std::int64_t x, std::int64_t y, std::int64_t width,
                              std::int64_t height, const std::string& caption, int style = 0);
// A scroll area: a part of the window that shows the gadgets put into it
// (gadget_target_area) cut at its edges. They are placed as in the window
// itself and scrolled from there: by the mouse wheel over the area
// (sideways when it cannot move up and down), by its scroll bars, which
// show when its gadgets reach past its edges, and so that a text field
// shows whole when it takes the keyboard or its text changes. Freeing the
// area frees the gadgets in it.
pf_handle gadget_create_scroll_area(pf_handle number, std::int64_t x, std::int64_t y, std::int64_t width,
                                    std::int64_t height);

bool gadget_exists(pf_handle gadget);
void gadget_free(pf_handle gadget);
void gadget_free_all();
// Shown while the mouse is over the gadget; "" removes it.
void gadget_attach_tooltip(pf_handle gadget, const std::string& text);
// A text field shows this text in grey while its own text is empty; it is
// never part of the field's text. "" removes it.
void gadget_set_hint(pf_handle gadget, const std::string& text);
// Moves and sizes; gadget_keep keeps a value.
void gadget_place(pf_handle gadget, std::int64_t x, std::int64_t y, std::int64_t width, std::int64_t height);
std::int64_t gadget_x(pf_handle gadget);
std::int64_t gadget_y(pf_handle gadget);
std::int64_t gadget_width(pf_handle gadget);
std::int64_t gadget_height(pf_handle gadget);
// A text field's text, a button's or a frame's caption.
std::string gadget_read_text(pf_handle gadget);
void gadget_write_text(pf_handle gadget, const std::string& text);
// A picture gadget shows a copy of this image from now on (0: nothing).
void gadget_show_picture(pf_handle gadget, std::uintptr_t native_image);
// kind 1 text colour, 2 background colour; colours 0xBBGGRR.
void gadget_apply_color(pf_handle gadget, int kind, std::int64_t color);
