// Window events.
#pragma once
#include <cstdint>
#include "platform/handle.h"

enum {
    event_gadget = 13100,
    event_menu = 13101,
    event_maximize = 13108,
    event_right_button_up = 13111,
    event_left_button_up = 13112,
    event_close = 13116,
    // Every other window event (keys, mouse motion, focus, size) reports
    // this code, so that a waiting loop wakes for it.
    event_other = 13199,
};

// Next event's code, or 0 when none came within ms (0 polls, -1 waits).
// One queue holds the events of every window, gadget and menu. A left or
// right button release counts (13112, 13111) only in the client area that
// saw its press; clicks on gadgets and menus are gadget and menu events.
// Windows are drawn here too (see window_redraw_all).
int event_wait(std::int64_t ms);
// The event's window; for keys the window with the keyboard focus;
// window_none (-1) when the event belongs to no window of ours (or there is
// no event).
pf_handle event_window();
// Gadget number (13100) or menu item id (13101).
std::int64_t event_source();
