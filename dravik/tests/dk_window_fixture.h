// Test fixture for the editor's windows: the start folder of dk_fixture
// with the main window, its menu bar and screen and the source window
// opened as the start-up opens them, driven by injected mouse events and
// posted window events, and read back through window captions, gadgets and
// screen pixels.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "dk_fixture.h"
#include "platform/event.h"
#include "platform/gadget.h"
#include "platform/input.h"
#include "platform/screen.h"
#include "platform/testing.h"
#include "platform/window.h"

// One event as event_wait handed it out.
struct dk_test_event {
    int code;
    pf_handle window;
    std::int64_t source;
    bool operator==(const dk_test_event& o) const {
        return code == o.code && window == o.window && source == o.source;
    }
};

inline std::ostream& operator<<(std::ostream& out, const dk_test_event& e) {
    return out << "{" << e.code << ", window " << e.window << ", source " << e.source << "}";
}

class dk_window_fixture : public dk_fixture {
protected:
    void SetUp() override {
        dk_fixture::SetUp();
        ASSERT_TRUE(platform_video_ready());
        screen_set_pacing(false);
        drain();
        display_test_set_scale(1, 1);
    }

    void TearDown() override {
        dk_fixture::TearDown();  // closes the windows with every runtime object
        drain();
        display_test_set_scale(1, 1);
    }

    static void drain() {
        for (int i = 0; i < 10000 && event_wait(0) != 0; ++i) {
        }
    }

    // The editor's windows as the start-up opens them: a desktop of this
    // size, the main window that much smaller, the source window beside it.
    // The main window stands at (0, 0) here: under the offscreen driver a
    // window without the mouse focus reads the mouse off by its position.
    void open_windows(std::int32_t main_width = 400, std::int32_t main_height = 300,
                      std::int32_t source_width = 262, std::int32_t main_x = 0) {
        dk.main_x = main_x;
        dk.main_y = main_x;
        dk.desktop_width = main_width + 300;
        dk.desktop_height = main_height + 100;
        dk.main_width = main_width;
        dk.main_height = main_height;
        dk.source_window_width = source_width;
        dk_open_windows();
        ASSERT_NE(dk.main_window, 0);
        ASSERT_NE(dk.source_window, 0);
    }

    // Handles every waiting event as the loop passes would (without their
    // 5 ms wait), then draws one frame.
    void run_events() {
        for (int i = 0; i < 1000; ++i) {
            dk.event_code = event_wait(0);
            if (dk.event_code == 0) break;
            dk_focus_main_window();
            dk_dispatch_event(dk.event_code);
            dk_on_keyboard(event_window());
        }
        dk_draw_frame();
    }

    // Every waiting event without the "something else happened" ones.
    static std::vector<dk_test_event> events() {
        std::vector<dk_test_event> out;
        for (int i = 0; i < 1000; ++i) {
            int code = event_wait(0);
            if (code == 0) break;
            if (code != event_other) out.push_back(dk_test_event{code, event_window(), event_source()});
        }
        return out;
    }

    // A click at client pixels of a window: the press, then the release.
    static void click(pf_handle window, std::int64_t x, std::int64_t y, int button = mouse_button_left) {
        input_inject_mouse_move(window, x, y);
        input_inject_mouse_button(window, button, true);
        input_inject_mouse_button(window, button, false);
    }

    // A point given in the window's own pixels (the menu bar lies above the
    // client area, at negative client y).
    static void click_window_point(pf_handle window, float x, float y) {
        click(window, std::int64_t(x), std::int64_t(y) - window_client_top(window));
    }

    // Opens a drop-down of the main window's menu bar and clicks an item;
    // the menu event waits in the queue. Events waiting before are lost.
    static bool choose_menu_item(const std::string& title, std::int64_t id) {
        window_redraw_all();
        float r[4];
        if (!menu_test_title_rect(dk.main_window, title, r)) return false;
        click_window_point(dk.main_window, (r[0] + r[2]) / 2, (r[1] + r[3]) / 2);
        events();
        for (int i = 0; i < 3; ++i) window_redraw_all();
        if (!menu_test_item_rect(dk.main_window, id, r)) return false;
        click_window_point(dk.main_window, (r[0] + r[2]) / 2, (r[1] + r[3]) / 2);
        return true;
    }

    // A picture of one colour with full alpha, in the resource folder.
    void write_solid(const std::string& name, int width, int height, std::uint8_t r, std::uint8_t g,
                     std::uint8_t b) {
        pf_picture picture;
        picture.width = width;
        picture.height = height;
        for (int i = 0; i < width * height; ++i) picture.rgba.insert(picture.rgba.end(), {r, g, b, 255});
        ASSERT_TRUE(picture_encode_png(start + "res/" + name, picture));
    }

    // Screen pixel as (r, g, b) packed 0xRRGGBB, for readable expectations.
    static std::int64_t rgb_at(std::int64_t x, std::int64_t y) {
        std::int64_t c = screen_pixel(x, y);
        if (c < 0) return c;
        return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
    }
};
