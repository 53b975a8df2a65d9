// Window events: translation of SDL events into event codes, the
// platform's own queue shared with keyboard_poll, posted GUI events.
#include <gtest/gtest.h>

#include <SDL.h>

#include <vector>

#include "../src/event_local.h"
#include "../src/input_local.h"
#include "platform/event.h"
#include "platform/input.h"
#include "platform/testing.h"
#include "platform/window.h"
#include "../src/window_local.h"

namespace {

// The 10000 cap ends the drain even if events keep arriving.
void drain_events() {
    for (int i = 0; i < 10000 && event_wait(0) != 0; ++i) {
    }
}

// Every code event_wait(0) hands out until the queue is empty.
std::vector<int> codes_waiting() {
    std::vector<int> codes;
    // Capped at 100 so a queue that never empties still ends the test.
    for (int i = 0; i < 100; ++i) {
        int code = event_wait(0);
        if (code == 0) break;
        codes.push_back(code);
    }
    return codes;
}

void push_mouse_button(bool down, Uint8 button, Uint32 window_id) {
    SDL_Event e;
    // Zeroed first so fields not set here, such as the position, are 0.
    SDL_zero(e);
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.button = button;
    e.button.windowID = window_id;
    ASSERT_EQ(SDL_PushEvent(&e), 1);
}

void push_window_event(Uint8 what, Uint32 window_id) {
    SDL_Event e;
    SDL_zero(e);
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    e.window.windowID = window_id;
    ASSERT_EQ(SDL_PushEvent(&e), 1);
}

class EventTest : public ::testing::Test {
protected:
    // Both queues and the input state are emptied before and after each test so no event or held
    // key crosses between tests.
    void SetUp() override {
        ASSERT_TRUE(events_ready());
        drain_events();
        event_test_reset();
        input_test_reset();
    }
    void TearDown() override {
        drain_events();
        event_test_reset();
        input_test_reset();
    }
};

TEST_F(EventTest, EmptyPollReturnsZeroAndNoWindow) {
    EXPECT_EQ(event_wait(0), 0);
    EXPECT_EQ(event_window(), -1);
    EXPECT_EQ(event_source(), 0);
}

TEST_F(EventTest, InjectedKeyWakesEveryKindOfWait) {
    // A 5 ms wait and a wait with no limit (-1) return as soon as an event is queued, just like a
    // poll with 0.
    for (std::int64_t ms : {0, 5, -1}) {
        input_inject_key(key_p, true);
        EXPECT_EQ(event_wait(ms), event_other) << "wait " << ms;
        input_inject_key(key_p, false);
        EXPECT_EQ(event_wait(ms), event_other) << "wait " << ms;
    }
    EXPECT_EQ(event_wait(0), 0);
}

TEST_F(EventTest, KeyboardPollLeavesTheEventForEventWait) {
    input_inject_key(key_escape, true);
    // Both readers see the same key event: keyboard_poll updates key state without taking the
    // event, and event_wait takes it without hiding it from keyboard_poll.
    keyboard_poll();
    EXPECT_TRUE(key_down(key_escape));
    EXPECT_EQ(event_wait(0), event_other);
    EXPECT_EQ(event_wait(0), 0);
}

TEST_F(EventTest, EventWaitLeavesTheKeyForKeyboardPoll) {
    input_inject_key(key_space, true);
    EXPECT_EQ(event_wait(0), event_other);
    keyboard_poll();
    EXPECT_TRUE(key_down(key_space));
}

TEST_F(EventTest, RunsOfOtherEventsCountOnce) {
    // Fifty alternating key events come out as a single event_other.
    for (int i = 0; i < 50; ++i) input_inject_key(key_up, i % 2 == 0);
    EXPECT_EQ(codes_waiting(), std::vector<int>{event_other});
}

TEST_F(EventTest, PostedEventsKeepOrderWindowAndSource) {
    event_test_post(event_menu, 3, 42);
    event_test_post(event_gadget, 4, 2);
    // Without a source, the posted close reports 0.
    event_test_post(event_close, 3);

    const struct {
        int code;
        pf_handle window;
        std::int64_t source;
    } expected[] = {{event_menu, 3, 42}, {event_gadget, 4, 2}, {event_close, 3, 0}};
    for (const auto& x : expected) {
        EXPECT_EQ(event_wait(0), x.code);
        EXPECT_EQ(event_window(), x.window);
        EXPECT_EQ(event_source(), x.source);
    }
    // An empty queue reports no window again.
    EXPECT_EQ(event_wait(0), 0);
    EXPECT_EQ(event_window(), -1);
}

TEST_F(EventTest, SdlEventsTranslateToCodes) {
    const struct {
        const char* what;
        void (*push)();
        std::vector<int> codes;
    } rows[] = {
        {"left click", [] { push_mouse_button(true, SDL_BUTTON_LEFT, 7); push_mouse_button(false, SDL_BUTTON_LEFT, 7); },
         {event_other, event_left_button_up}},
        {"right click", [] { push_mouse_button(true, SDL_BUTTON_RIGHT, 7); push_mouse_button(false, SDL_BUTTON_RIGHT, 7); },
         {event_other, event_right_button_up}},
        {"release without its press", [] { push_mouse_button(false, SDL_BUTTON_LEFT, 7); }, {event_other}},
        {"pressed in another window", [] { push_mouse_button(true, SDL_BUTTON_LEFT, 8); push_mouse_button(false, SDL_BUTTON_LEFT, 7); },
         {event_other}},
        {"press, focus lost, release",
         [] {
             push_mouse_button(true, SDL_BUTTON_LEFT, 7);
             push_window_event(SDL_WINDOWEVENT_FOCUS_LOST, 7);
             push_mouse_button(false, SDL_BUTTON_LEFT, 7);
         },
         {event_other}},
        {"middle click", [] { push_mouse_button(true, SDL_BUTTON_MIDDLE, 7); push_mouse_button(false, SDL_BUTTON_MIDDLE, 7); },
         {event_other}},
        {"close box", [] { push_window_event(SDL_WINDOWEVENT_CLOSE, 7); }, {event_close}},
        {"maximize", [] { push_window_event(SDL_WINDOWEVENT_MAXIMIZED, 7); }, {event_maximize}},
        {"resize", [] { push_window_event(SDL_WINDOWEVENT_SIZE_CHANGED, 7); }, {event_other}},
        {"quit is no window event",
         [] {
             SDL_Event e;
             SDL_zero(e);
             e.type = SDL_QUIT;
             SDL_PushEvent(&e);
         },
         {}},
    };
    // A press yields event_other. Only the release of a left or right button that was pressed in
    // the same window, with focus kept, yields a button-up; quit yields nothing.
    for (const auto& r : rows) {
        // Reset per row so a press left over from one row cannot complete a click in the next.
        event_test_reset();
        r.push();
        EXPECT_EQ(codes_waiting(), r.codes) << r.what;
    }
}

TEST_F(EventTest, AfterAModalBoxAPressDoesNotClick) {
    push_mouse_button(true, SDL_BUTTON_LEFT, 7);
    EXPECT_EQ(event_wait(0), event_other);  // the press opens a dialog
    // event_after_modal forgets the pending press, so the following release counts only as
    // event_other.
    event_after_modal();
    push_mouse_button(false, SDL_BUTTON_LEFT, 7);
    EXPECT_EQ(codes_waiting(), std::vector<int>{event_other});
}

TEST_F(EventTest, EventsNameTheWindowTheyHappenedIn) {
    pf_handle w = window_create(pf_auto, 0, 0, 64, 48, "events", window_style_caption | window_style_sysmenu);
    ASSERT_NE(w, 0);
    drain_events();  // shown, exposed...
    // Events carry SDL's window id; the checks show it mapped back to the platform's handle.
    Uint32 id = SDL_GetWindowID(window_sdl(w));
    push_window_event(SDL_WINDOWEVENT_CLOSE, id);
    push_mouse_button(true, SDL_BUTTON_RIGHT, id);
    push_mouse_button(false, SDL_BUTTON_RIGHT, id);
    const struct {
        int code;
        pf_handle window;
    } expected[] = {{event_close, w}, {event_other, w}, {event_right_button_up, w}};
    for (const auto& x : expected) {
        EXPECT_EQ(event_wait(0), x.code);
        EXPECT_EQ(event_window(), x.window);
    }
    window_close(w);
}

int g_hook_seen = 0;
// Counts every event offered and takes mouse presses and releases by returning true.
bool take_mouse_buttons(const SDL_Event& e) {
    ++g_hook_seen;
    return e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_MOUSEBUTTONUP;
}

TEST_F(EventTest, GuiHookSeesEventsAndTakesWhatItHandles) {
    g_hook_seen = 0;
    event_set_sdl_hook(take_mouse_buttons);
    push_mouse_button(true, SDL_BUTTON_LEFT, 7);
    push_mouse_button(false, SDL_BUTTON_LEFT, 7);
    input_inject_key(key_space, true);
    // The hook sees all three events; the two mouse events it takes yield no code, and the key it
    // leaves reports as one event_other.
    EXPECT_EQ(codes_waiting(), std::vector<int>{event_other});
    EXPECT_EQ(g_hook_seen, 3);
    // A key passed over by the hook still reaches keyboard_poll.
    keyboard_poll();
    EXPECT_TRUE(key_down(key_space));
}

int g_pumps = 0;
void count_pump() {
    // Posts on the third call, so a waiter must pump at least three times before it wakes.
    if (++g_pumps == 3) event_post(event_gadget, 2, 1);
}

TEST_F(EventTest, WaitingRunsThePumpHookUntilItPosts) {
    g_pumps = 0;
    event_set_pump_hook(count_pump);
    // With no time limit, the wait keeps running the pump hook until the posted gadget event
    // arrives.
    EXPECT_EQ(event_wait(-1), event_gadget);
    EXPECT_EQ(event_source(), 1);
    EXPECT_GE(g_pumps, 3);
}

}  // namespace
