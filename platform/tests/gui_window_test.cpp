// Editor windows driven by injected events: button releases in the client
// area, the close box, window number 0, keys, and the screen below a menu
// bar.
#include "gui_fixture.h"

#include "platform/draw.h"
#include "platform/sprite.h"
#include "platform/testing.h"

namespace {

// Inherits the fixture's SetUp and TearDown, which drain the queue and close every window between
// tests.
class GuiWindowTest : public GuiTest {};

// Each row acts on the two windows and then compares the events handed out; events() drains the
// queue, so each row starts from an empty queue.
TEST_F(GuiWindowTest, ReleasesCountOnlyInTheClientAreaOfTheirPress) {
    pf_handle main = open_window(200, 150);
    // This style lacks a close box (see TheCloseBoxOnlyReports). The window exists only to take
    // presses that start outside main.
    pf_handle source = open_window(100, 150, 0xC00000u);
    const struct {
        const char* what;
        void (*act)(pf_handle main, pf_handle source);
        std::vector<gui_event> (*expected)(pf_handle main);
    } rows[] = {
        {"left click", [](pf_handle m, pf_handle) { move(m, 50, 50); press(m); release(m); },
         [](pf_handle m) { return std::vector<gui_event>{{event_left_button_up, m, 0}}; }},
        {"right click",
         [](pf_handle m, pf_handle) {
             move(m, 50, 50);
             press(m, mouse_button_right);
             release(m, mouse_button_right);
         },
         [](pf_handle m) { return std::vector<gui_event>{{event_right_button_up, m, 0}}; }},
        {"pressed in the other window",
         [](pf_handle m, pf_handle s) {
             // The press lands in source and the release in main, so neither window gives a
             // button-up.
             move(s, 10, 10);
             press(s);
             move(m, 50, 50);
             release(m);
         },
         [](pf_handle) { return std::vector<gui_event>{}; }},
        {"dragged out of the window",
         [](pf_handle m, pf_handle) {
             move(m, 50, 50);
             press(m);
             // x 250 lies past the 200-pixel client width, so the release happens outside the
             // client area of the press.
             move(m, 250, 50);
             release(m);
         },
         [](pf_handle) { return std::vector<gui_event>{}; }},
        {"release without a press (a dialog's double-click)",
         [](pf_handle m, pf_handle) {
             // Nothing was pressed since the last drain, so this release has no press to pair
             // with.
             move(m, 50, 50);
             release(m);
         },
         [](pf_handle) { return std::vector<gui_event>{}; }},
        {"press before a modal box",
         [](pf_handle m, pf_handle) {
             move(m, 50, 50);
             press(m);
             // Hands out the press now, so only the release is still to come after
             // event_after_modal.
             events();
             // event_after_modal forgets the earlier press, so the following release counts as
             // unpaired.
             event_after_modal();
             release(m);
         },
         [](pf_handle) { return std::vector<gui_event>{}; }},
    };
    for (const auto& r : rows) {
        r.act(main, source);
        EXPECT_EQ(events(), r.expected(main)) << r.what;
    }
}

// While a modal box runs, the window system queues what happens on our
// windows; the program sees it only once the box is gone, with the mouse
// resting on the box's button.
TEST_F(GuiWindowTest, ClicksQueuedAroundAModalBoxDoNotAct) {
    pf_handle main = open_window(200, 150);
    const struct {
        const char* what;
        void (*act)(pf_handle main);
        std::vector<gui_event> (*expected)(pf_handle main);
    } rows[] = {
        {"left click on the window while the box ran",
         [](pf_handle m) {
             move(m, 50, 50);
             press(m);
             release(m);
             // Both the press and the release are still queued when event_after_modal runs, so
             // neither becomes a button-up.
             event_after_modal();
         },
         [](pf_handle) { return std::vector<gui_event>{}; }},
        {"right click on the window while the box ran",
         [](pf_handle m) {
             move(m, 50, 50);
             press(m, mouse_button_right);
             release(m, mouse_button_right);
             event_after_modal();
         },
         [](pf_handle) { return std::vector<gui_event>{}; }},
        {"click taken before the box, not yet handed out",
         [](pf_handle m) {
             move(m, 50, 50);
             press(m);
             release(m);
             // event_pump takes the click in without handing it out, and event_after_modal still
             // drops it.
             event_pump();
             event_after_modal();
         },
         [](pf_handle) { return std::vector<gui_event>{}; }},
        {"pressed while the box ran, released after it",
         [](pf_handle m) {
             move(m, 50, 50);
             press(m);
             event_after_modal();
             release(m);
         },
         [](pf_handle) { return std::vector<gui_event>{}; }},
        {"menu choice and close box waiting before the box stay",
         [](pf_handle m) {
             // Menu and close events posted before the box survive event_after_modal, keeping
             // their order and the menu's source of 7.
             event_test_post(event_menu, m, 7);
             event_test_post(event_close, m);
             event_after_modal();
         },
         [](pf_handle m) { return std::vector<gui_event>{{event_menu, m, 7}, {event_close, m, 0}}; }},
        {"click after the box",
         [](pf_handle m) {
             // event_after_modal affects only what came before it, so a click made afterwards
             // gives a normal left button-up.
             event_after_modal();
             move(m, 50, 50);
             press(m);
             release(m);
         },
         [](pf_handle m) { return std::vector<gui_event>{{event_left_button_up, m, 0}}; }},
    };
    for (const auto& r : rows) {
        r.act(main);
        EXPECT_EQ(events(), r.expected(main)) << r.what;
    }
}

TEST_F(GuiWindowTest, TheCloseBoxOnlyReports) {
    // 0xC80000 has a close box, 0xC00000 has none, and 0xCF0000 is a resizable window that also
    // has one.
    pf_handle with_box = open_window(100, 100, 0xC80000u);
    pf_handle without_box = open_window(100, 100, 0xC00000u);
    pf_handle resizable = open_window(100, 100, 0xCF0000u);
    for (pf_handle w : {with_box, without_box, resizable}) {
        // SDL_zero clears the whole event, so only the fields set below matter. Each window gets
        // the close request the window system would send.
        SDL_Event e;
        SDL_zero(e);
        e.type = SDL_WINDOWEVENT;
        e.window.event = SDL_WINDOWEVENT_CLOSE;
        e.window.windowID = SDL_GetWindowID(window_sdl(w));
        SDL_PushEvent(&e);
    }
    // Events arrive in push order, and the close request for the window without a box is dropped.
    EXPECT_EQ(events(), (std::vector<gui_event>{{event_close, with_box, 0}, {event_close, resizable, 0}}))
        << "a title bar without a system menu has no close box";
    // A close request only reports: the windows stay open until the program closes them.
    EXPECT_TRUE(window_exists(with_box));
    EXPECT_TRUE(window_exists(resizable));
}

TEST_F(GuiWindowTest, WindowNumberZeroIsAWindowAndNoneIsMinusOne) {
    // Asking for number 0 makes the window number 0 itself, so open_window returns 0.
    pf_handle w = open_window(120, 80, 0xCF0000u, 0);
    ASSERT_EQ(w, 0);
    // The event's window is 0, a real window here.
    EXPECT_EQ(click(w, 10, 10), (std::vector<gui_event>{{event_left_button_up, 0, 0}}));
    ASSERT_NE(menu_bar_create(pf_auto, native(0)), 0);
    menu_add_item(9, "Load default");
    // The redraw lays out the bar, so the item rectangle can be read next.
    window_redraw_all();
    float r[4];
    ASSERT_TRUE(menu_test_item_rect(0, 9, r));
    // r holds left, top, right and bottom in window pixels. The midpoint is clicked, and
    // click_window_point turns its y into a negative client y.
    EXPECT_EQ(click_window_point(0, (r[0] + r[2]) / 2, (r[1] + r[3]) / 2),
              (std::vector<gui_event>{{event_menu, 0, 9}}));
    // With the queue empty, event_window gives -1, which keeps "no window" apart from window 0.
    EXPECT_EQ(event_wait(0), 0);
    EXPECT_EQ(event_window(), -1);
}

TEST_F(GuiWindowTest, GadgetsMadeBeforeTheMenuBarMoveBelowIt) {
    // The definition editor builds its form first, then the menu bar.
    pf_handle w = open_window(300, 200, 0xCF0000u, 0);
    // Gadgets made from here on go into this window.
    ASSERT_NE(gadget_target_window(native(w)), 0);
    // The button covers client x 0 to 100 and y 0 to 20 while no bar exists yet.
    ASSERT_NE(gadget_create_button(5, 0, 0, 100, 20, "top left"), 0);
    ASSERT_NE(menu_bar_create(pf_auto, native(w)), 0);
    menu_add_title("Project");
    window_redraw_all();
    // Client (10, 10) lies below the bar now and still hits the button, which moved down with the
    // client area; the source 5 is the gadget number.
    EXPECT_EQ(click(w, 10, 10), (std::vector<gui_event>{{event_gadget, 0, 5}}));
    // Client y 25 is past the button's 20-pixel height, so the click is a plain button-up.
    EXPECT_EQ(click(w, 10, 25), (std::vector<gui_event>{{event_left_button_up, 0, 0}}));
    // The bar takes height from the client area, not width.
    EXPECT_EQ(window_client_width(w), 300);
}

TEST_F(GuiWindowTest, KeysBelongToTheWindowLastClicked) {
    pf_handle a = open_window(100, 100);
    pf_handle b = open_window(100, 100);
    // The order a, b, a shows that keys follow the latest click and not the first one.
    for (pf_handle w : {a, b, a}) {
        click(w, 5, 5);
        SDL_Event e;
        SDL_zero(e);
        // No windowID is set, so SDL cannot tie the key to a window; the platform gives it to the
        // window clicked last.
        e.type = SDL_KEYDOWN;
        e.key.state = SDL_PRESSED;
        e.key.keysym.scancode = SDL_SCANCODE_LEFT;
        SDL_PushEvent(&e);  // as SDL reports keys of a window it does not know
        // A key is handed out as event_other, yet it still names the clicked window.
        EXPECT_EQ(event_wait(0), event_other);
        EXPECT_EQ(event_window(), w);
        // Clears whatever the key left queued before the next round clicks.
        drain();
    }
}

TEST_F(GuiWindowTest, TheScreenAndWindowDrawingSitBelowTheMenuBar) {
    pf_handle w = open_window(200, 120);
    // A dark grey background lets the checks tell the uncovered window area apart from the screen.
    window_set_background(w, color_pack_rgb(50, 50, 50));
    ASSERT_NE(menu_bar_create(pf_auto, native(w)), 0);
    menu_add_title("File");
    // bar is how far the client area starts below the window top.
    int bar = window_client_top(w);
    ASSERT_NE(screen_open_in_window(native(w), 1, 1, 150, 100, 0, 0, 0, 1), 0);
    screen_set_pacing(false);
    screen_clear(color_pack_rgb(0, 0, 255));
    // The window's own drawing target counts from the client area's corner.
    ASSERT_TRUE(draw_begin(window_draw_target(w)));
    draw_set_mode(draw_mode_outlined);
    draw_box(11, 11, 5, 5, color_pack_rgb(255, 255, 0));
    draw_end();
    EXPECT_EQ(screen_pixel(10, 10), color_pack_rgb(255, 255, 0));

    // The mouse counts in client pixels, whatever size the screen has.
    move(w, 180, 110);
    events();
    EXPECT_EQ(window_cursor_x(w), 180);
    EXPECT_EQ(window_cursor_y(w), 110);
    EXPECT_EQ(click(w, 180, 110), (std::vector<gui_event>{{event_left_button_up, w, 0}}));

    // draw reads whole-window pixels, so every client y gains bar.
    drawn d = draw(w);
    // x 0 lies left of the screen, which starts at x 1.
    EXPECT_EQ(d.at(0, bar), color_pack_rgb(50, 50, 50)) << "background left of the screen";
    EXPECT_EQ(d.at(1, bar + 1), color_pack_rgb(0, 0, 255)) << "the screen's corner, below the bar";
    EXPECT_EQ(d.at(11, bar + 11), color_pack_rgb(255, 255, 0));
    // bar / 2 falls inside the menu bar.
    EXPECT_NE(d.at(5, bar / 2), color_pack_rgb(0, 0, 255)) << "the bar is drawn over nothing of the screen";
    // x 180 lies right of the screen's last column, 150.
    EXPECT_EQ(d.at(180, bar + 50), color_pack_rgb(50, 50, 50));

    // A screen opened before the bar moves down with the client area.
    pf_handle late = open_window(100, 100);
    // This screen is opened at client (0, 0) while the window has no bar yet.
    ASSERT_NE(screen_open_in_window(native(late), 0, 0, 50, 50, 0, 0, 0, 1), 0);
    screen_clear(color_pack_rgb(0, 255, 0));
    ASSERT_NE(menu_bar_create(pf_auto, native(late)), 0);
    d = draw(late);
    // bar, measured on the first window, is used as this window's bar height too.
    EXPECT_EQ(d.at(0, bar), color_pack_rgb(0, 255, 0));
    EXPECT_NE(d.at(0, bar - 1), color_pack_rgb(0, 255, 0));
}

TEST_F(GuiWindowTest, TheFlipDrawsTheMenuBarOverTheScreen) {
    pf_handle w = open_window(200, 120);
    ASSERT_NE(menu_bar_create(pf_auto, native(w)), 0);
    menu_add_title("File");
    menu_add_item(1, "Open");
    // A screen smaller than the window (the renderer draws into it between
    // flips).
    ASSERT_NE(screen_open_in_window(native(w), 0, 0, 60, 40, 0, 0, 0, 1), 0);
    screen_set_pacing(false);
    screen_flip();  // the frame that builds the bar
    // The redraw lays out the bar, so the title rectangle can be read.
    window_redraw_all();
    float r[4];
    ASSERT_TRUE(menu_test_title_rect(w, "File", r));
    // Clicking the title hands out no event; it only starts opening the drop-down.
    EXPECT_EQ(click_window_point(w, (r[0] + r[2]) / 2, (r[1] + r[3]) / 2), std::vector<gui_event>{});
    // Three flips give the bar frames in which to handle the click, with no event_wait in between.
    for (int i = 0; i < 3; ++i) screen_flip();
    ASSERT_TRUE(menu_test_item_rect(w, 1, r)) << "the drop-down opened through flips alone";
    // Choosing the item then gives a menu event with the item number 1 as its source.
    EXPECT_EQ(click_window_point(w, (r[0] + r[2]) / 2, (r[1] + r[3]) / 2),
              (std::vector<gui_event>{{event_menu, w, 1}}));
}

}  // namespace
