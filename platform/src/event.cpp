// Window events: SDL events translated into the codes of event.h and kept
// in a queue of our own, so that keyboard_poll may pump without losing what
// event_wait is still to report.
#include "platform/event.h"
#include "platform/testing.h"

#include <algorithm>
#include <deque>

#include "event_local.h"
#include "gui_local.h"
#include "input_local.h"
#include "window_local.h"

namespace {

// Enough for any burst a program would still want to see; beyond it the
// oldest events go (a program that never asks would otherwise grow it).
constexpr std::size_t queue_limit = 1024;
constexpr int button_slots = 8;
constexpr std::uint32_t hook_slice_ms = 10;

struct event_state {
    std::deque<pf_event> queue;
    pf_event current;
    event_sdl_hook_fn sdl_hook = nullptr;
    event_pump_hook_fn pump_hook = nullptr;
    // Per mouse button: pressed in which SDL window (a release counts as a
    // click only over the window that saw the press).
    bool pressed[button_slots] = {};
    std::uint32_t press_window[button_slots] = {};
    // The window that had the focus last (by a focus event or a press): keys
    // that SDL reports without a window belong to it.
    std::uint32_t focus_window = 0;
    // Set while event_after_modal takes what the window system queued
    // during a modal box: its mouse presses and releases are dropped.
    bool modal_ending = false;
};

event_state g_events;

pf_handle window_of(std::uint32_t sdl_window_id) {
    return sdl_window_id ? window_handle_from_sdl_id(sdl_window_id) : window_none;
}

std::uint32_t key_window(std::uint32_t sdl_window_id) {
    return sdl_window_id ? sdl_window_id : g_events.focus_window;
}

void queue_event(int code, pf_handle window, std::int64_t source) {
    std::deque<pf_event>& q = g_events.queue;
    // Key repeats and mouse motion come far faster than a program asks;
    // one "something happened" per window in a row is all they can tell.
    if (code == event_other && !q.empty() && q.back().code == event_other && q.back().window == window) return;
    if (q.size() >= queue_limit) q.pop_front();
    pf_event e;
    e.code = code;
    e.window = window;
    e.source = source;
    q.push_back(e);
}

void queue_other(std::uint32_t sdl_window_id) { queue_event(event_other, window_of(sdl_window_id), 0); }

// Presses and releases on our windows count in the client area only (not
// on the menu bar, not outside after a drag); foreign ones as they come.
bool in_client(const SDL_MouseButtonEvent& b) {
    pf_handle w = window_of(b.windowID);
    return w == window_none || window_point_in_client(w, b.x, b.y);
}

void note_press(const SDL_MouseButtonEvent& b) {
    if (b.windowID) g_events.focus_window = b.windowID;
    if (b.button >= button_slots) return;
    g_events.pressed[b.button] = in_client(b);
    g_events.press_window[b.button] = b.windowID;
}

// A release is a click only in the client area that saw its press.
void translate_release(const SDL_MouseButtonEvent& b) {
    bool clicked = b.button < button_slots && g_events.pressed[b.button] &&
                   g_events.press_window[b.button] == b.windowID && in_client(b);
    if (b.button < button_slots) g_events.pressed[b.button] = false;
    if (clicked && b.button == SDL_BUTTON_LEFT) {
        queue_event(event_left_button_up, window_of(b.windowID), 0);
    } else if (clicked && b.button == SDL_BUTTON_RIGHT) {
        queue_event(event_right_button_up, window_of(b.windowID), 0);
    } else {
        queue_other(b.windowID);
    }
}

void translate_window_event(const SDL_WindowEvent& w) {
    switch (w.event) {
    case SDL_WINDOWEVENT_CLOSE:
        if (window_has_close_box(window_of(w.windowID))) {
            queue_event(event_close, window_of(w.windowID), 0);
        } else {
            queue_other(w.windowID);
        }
        break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        g_events.focus_window = w.windowID;
        queue_other(w.windowID);
        break;
    case SDL_WINDOWEVENT_MAXIMIZED:
        queue_event(event_maximize, window_of(w.windowID), 0);
        break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        // A press whose window lost the focus (to a menu, a dialog) is no
        // click when it is released.
        for (int b = 0; b < button_slots; ++b) {
            if (g_events.press_window[b] == w.windowID) g_events.pressed[b] = false;
        }
        queue_other(w.windowID);
        break;
    default:
        queue_other(w.windowID);
        break;
    }
}

bool is_mouse_button(const SDL_Event& e) { return e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_MOUSEBUTTONUP; }

void take_sdl_event(SDL_Event& e) {
    // Clicks made while a modal box ran went to a window that could not
    // answer them; after the box they would act where the mouse is now.
    if (g_events.modal_ending && is_mouse_button(e)) return;
    bool taken = gui_take_sdl_event(e);
    if (g_events.sdl_hook && g_events.sdl_hook(e)) taken = true;
    if (e.type == SDL_KEYDOWN || e.type == SDL_KEYUP) input_note_key(e.key);
    if (!taken) {
        switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            queue_other(key_window(e.key.windowID));
            break;
        case SDL_MOUSEMOTION:
            queue_other(e.motion.windowID);
            break;
        case SDL_MOUSEWHEEL:
            queue_other(e.wheel.windowID);
            break;
        case SDL_MOUSEBUTTONDOWN:
            note_press(e.button);
            queue_other(e.button.windowID);
            break;
        case SDL_MOUSEBUTTONUP:
            translate_release(e.button);
            break;
        case SDL_WINDOWEVENT:
            translate_window_event(e.window);
            break;
        default:
            // SDL_QUIT included: a program ends through its own close handling.
            break;
        }
    } else if (e.type == SDL_MOUSEBUTTONUP && e.button.button < button_slots) {
        g_events.pressed[e.button.button] = false;
    } else if (e.type == SDL_MOUSEBUTTONDOWN && e.button.windowID) {
        g_events.focus_window = e.button.windowID;
    }
    if (e.type == SDL_DROPFILE || e.type == SDL_DROPTEXT) SDL_free(e.drop.file);
}

bool pop_event() {
    if (g_events.queue.empty()) return false;
    g_events.current = g_events.queue.front();
    g_events.queue.pop_front();
    return true;
}

}  // namespace

bool events_ready() {
    if (SDL_WasInit(SDL_INIT_EVENTS)) return true;
    return SDL_InitSubSystem(SDL_INIT_EVENTS) == 0;
}

void event_pump() {
    if (!events_ready()) return;
    if (g_events.pump_hook) g_events.pump_hook();
    SDL_PumpEvents();
    SDL_Event batch[64];
    for (;;) {
        int n = SDL_PeepEvents(batch, 64, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT);
        if (n <= 0) break;
        for (int i = 0; i < n; ++i) take_sdl_event(batch[i]);
    }
}

void event_post(int code, pf_handle window, std::int64_t source) { queue_event(code, window, source); }

void event_test_post(int code, pf_handle window, std::int64_t source) { event_post(code, window, source); }

void event_set_sdl_hook(event_sdl_hook_fn hook) { g_events.sdl_hook = hook; }

void event_set_pump_hook(event_pump_hook_fn hook) { g_events.pump_hook = hook; }

void event_after_modal() {
    g_events.modal_ending = true;
    input_forget_keys();  // pumps first
    g_events.modal_ending = false;
    // Releases translated before the box and not yet handed out would act
    // where the mouse is now: on the box's button.
    std::deque<pf_event>& q = g_events.queue;
    q.erase(std::remove_if(q.begin(), q.end(),
                           [](const pf_event& e) {
                               return e.code == event_left_button_up || e.code == event_right_button_up;
                           }),
            q.end());
    for (bool& p : g_events.pressed) p = false;
    gui_after_modal();
}

void event_test_reset() { g_events = event_state(); }

int event_wait(std::int64_t ms) {
    g_events.current = pf_event();
    // The program's loop turns here: show what changed since the last turn.
    gui_redraw_due();
    if (pop_event()) return g_events.current.code;
    event_pump();
    if (pop_event()) return g_events.current.code;
    if (ms == 0 || !events_ready()) return 0;

    std::uint64_t deadline = SDL_GetTicks64() + static_cast<std::uint64_t>(ms > 0 ? ms : 0);
    for (;;) {
        std::uint32_t slice = 0;  // 0: no limit
        if (ms > 0) {
            std::uint64_t now = SDL_GetTicks64();
            if (now >= deadline) return 0;
            slice = static_cast<std::uint32_t>(deadline - now);
        }
        bool wake_often = g_events.pump_hook || gui_redraw_pending();
        if (wake_often && (slice == 0 || slice > hook_slice_ms)) slice = hook_slice_ms;

        SDL_Event e;
        int got = slice ? SDL_WaitEventTimeout(&e, static_cast<int>(slice)) : SDL_WaitEvent(&e);
        if (got) {
            take_sdl_event(e);
        } else if (!slice) {
            return 0;  // SDL cannot wait at all
        }
        event_pump();
        if (pop_event()) return g_events.current.code;
        gui_redraw_due();
    }
}

pf_handle event_window() { return g_events.current.window; }

std::int64_t event_source() { return g_events.current.source; }
