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
int event_wait(std::int64_t ms);
pf_handle event_window();
std::int64_t event_source();

// Tests: queues an event as the window system would report it (a menu
// choice, a gadget, a click, a close box).
void event_test_post(int code, pf_handle window, std::int64_t source = 0);
