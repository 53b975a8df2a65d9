// Shared between the platform's event, input, dialog and GUI units.
//
// SDL events are taken by one pump and translated into a platform-owned
// queue of window events (event.h codes), which event_wait hands out; the
// pump also feeds the key state, so keyboard_poll and event_wait both see
// every event whoever pumps first.
#pragma once
#include <SDL.h>
#include <cstdint>
#include "platform/handle.h"
#include "platform/testing.h"  // event_test_reset

struct pf_event {
    int code = 0;
    pf_handle window = -1;  // none
    std::int64_t source = 0;
};

// Starts SDL's event subsystem on first use (tests may skip runtime_start).
bool events_ready();
// Takes every waiting SDL event into the platform queue.
void event_pump();
// The GUI unit's gadget and menu events (13100, 13101 with the gadget number
// or menu item id), queued behind the events already waiting.
void event_post(int code, pf_handle window, std::int64_t source);

// The GUI unit sees every SDL event before it is translated. Returning true
// takes the event: it is then not queued as a window event (keys still
// count for the key state).
typedef bool (*event_sdl_hook_fn)(const SDL_Event& event);
void event_set_sdl_hook(event_sdl_hook_fn hook);
// Called at every pump, before SDL's queue is read, and at least every
// 10 ms while event_wait waits (a toolkit with a loop of its own).
typedef void (*event_pump_hook_fn)();
void event_set_pump_hook(event_pump_hook_fn hook);

// After a modal dialog or requester: forgets held keys and mouse presses,
// and drops the mouse presses and releases the window system queued for
// our windows while it ran, with the button releases still waiting in the
// platform queue, so that neither the click that closed it nor one made
// beside it acts in the program.
void event_after_modal();
