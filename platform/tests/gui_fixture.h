// Test fixture for the GUI units: windows driven by injected mouse, key
// and text events, the events they give, and their drawn pixels.
#pragma once
#include <gtest/gtest.h>
#include <SDL.h>

#include <cstdint>
#include <string>
#include <vector>

#include "../src/event_local.h"
#include "../src/gui_local.h"
#include "../src/input_local.h"
#include "../src/window_local.h"
#include "platform/dialog.h"
#include "platform/event.h"
#include "platform/gadget.h"
#include "platform/gui_image.h"
#include "platform/input.h"
#include "platform/menu.h"
#include "platform/screen.h"
#include "platform/testing.h"
#include "platform/window.h"

// One event as event_wait handed it out.
struct gui_event {
    int code;
    pf_handle window;
    std::int64_t source;
    bool operator==(const gui_event& o) const { return code == o.code && window == o.window && source == o.source; }
};

inline std::ostream& operator<<(std::ostream& out, const gui_event& e) {
    return out << "{" << e.code << ", window " << e.window << ", source " << e.source << "}";
}

class GuiTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(platform_video_ready());
        ASSERT_TRUE(events_ready());
        screen_set_pacing(false);
        drain();
        event_test_reset();
        input_test_reset();
    }
    void TearDown() override {
        gadget_free_all();
        image_free_all();
        screen_close();
        window_close_all();
        drain();
        event_test_reset();
        input_test_reset();
        dialog_script_end();
        display_test_set_scale(1, 1);
    }

    static void drain() {
        for (int i = 0; i < 10000 && event_wait(0) != 0; ++i) {
        }
    }

    // Every event waiting, in order, without the "something else happened"
    // ones (motion, presses, keys).
    static std::vector<gui_event> events() {
        std::vector<gui_event> out;
        for (int i = 0; i < 1000; ++i) {
            int code = event_wait(0);
            if (code == 0) break;
            if (code != event_other) out.push_back(gui_event{code, event_window(), event_source()});
        }
        return out;
    }

    static pf_handle open_window(std::int64_t width, std::int64_t height, std::uint32_t style = 0xC80000u,
                                 pf_handle number = pf_auto) {
        pf_handle w = window_create(number, 0, 0, width, height, "gui test", style);
        EXPECT_NE(w, 0);
        return number == pf_auto ? w : number;
    }

    static std::uintptr_t native(pf_handle window) { return window_native_handle(window); }

    // Client-area coordinates, physical pixels.
    static void move(pf_handle window, std::int64_t x, std::int64_t y) { input_inject_mouse_move(window, x, y); }
    static void press(pf_handle window, int button = mouse_button_left) {
        input_inject_mouse_button(window, button, true);
    }
    static void release(pf_handle window, int button = mouse_button_left) {
        input_inject_mouse_button(window, button, false);
    }
    static std::vector<gui_event> click(pf_handle window, std::int64_t x, std::int64_t y,
                                        int button = mouse_button_left) {
        move(window, x, y);
        press(window, button);
        release(window, button);
        return events();
    }
    // A point given in the window's own pixels (the menu bar lies above the
    // client area, at negative client y).
    static std::vector<gui_event> click_window_point(pf_handle window, float x, float y) {
        return click(window, std::int64_t(x), std::int64_t(y) - window_client_top(window));
    }
    static void type(int scan_code) {
        input_inject_key(scan_code, true);
        input_inject_key(scan_code, false);
    }

    // The window as it is drawn, pixel (x, y) of the whole window as
    // 0xBBGGRR (-1 outside).
    struct drawn {
        std::vector<std::uint8_t> rgba;
        int width = 0, height = 0;
        std::int64_t at(int x, int y) const {
            if (x < 0 || y < 0 || x >= width || y >= height) return -1;
            const std::uint8_t* p = &rgba[(std::size_t(y) * width + x) * 4];
            return std::int64_t(p[0]) | (std::int64_t(p[1]) << 8) | (std::int64_t(p[2]) << 16);
        }
    };
    static drawn draw(pf_handle window) {
        drawn d;
        EXPECT_TRUE(gui_test_read_window(window, d.rgba, d.width, d.height));
        return d;
    }
};
