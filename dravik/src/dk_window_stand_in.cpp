// STAND-INS for the window steps of the start-up and the event loop whose
// modules do not exist yet (windows, menu and dispatch; source gadgets and
// list log; keyboard editing; frame drawing). Each does the least that
// keeps the editor running and lets it be quit; delete a function here
// when its real module lands.
#include "dk_const.h"
#include "dk_vars.h"
#include "dravik.h"
#include "platform/event.h"
#include "platform/input.h"
#include "platform/screen.h"
#include "platform/text.h"
#include "platform/window.h"

static const char* const main_window_title = "DRAVIK MAIN WINDOW";
static const std::uint32_t main_window_style = window_style_caption | window_style_sysmenu;

// The main window with its screen; no menu bar, no source window.
void dk_open_windows() {
    const std::int64_t height = round_half_even(display_scale_y() * dk.main_height);
    dk.main_window = window_create(pf_auto, dk.main_x, dk.main_y, dk.main_width, height, main_window_title,
                                   main_window_style);
    screen_open_in_window(window_native_handle(dk.main_window), 1, 1, dk.main_width, height, 0, 0, 0, 1);
}

void dk_build_source_gadgets() {}
void dk_build_menu() {}
void dk_load_delete_pointer() {}
void dk_write_list_log() {}
void dk_focus_main_window() {}

// Only the main window's close box: the quit question.
void dk_dispatch_event() {
    if (dk.event_code == event_close && event_window() == dk.main_window) dk_ask_quit();
}

void dk_on_keyboard(pf_handle) {
    keyboard_poll();
}

void dk_draw_frame() {
    screen_clear(0);
    screen_flip();
}
