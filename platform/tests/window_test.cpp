// Windows and displays as the engine and the editors create them.
#include <gtest/gtest.h>
#include <SDL.h>

#include <cmath>

#include "../src/window_local.h"
#include "platform/screen.h"
#include "platform/testing.h"
#include "platform/window.h"

namespace {

// Each test needs working video. TearDown closes the screen, then every window, and resets the
// display scale to 1 so that a scale set by one test does not reach the next.
class WindowTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(platform_video_ready()); }
    void TearDown() override {
        screen_close();
        window_close_all();
        display_test_set_scale(1, 1);
    }
    // The native handle of a window number is its SDL_Window pointer.
    static SDL_Window* sdl(pf_handle w) { return reinterpret_cast<SDL_Window*>(window_native_handle(w)); }
};

TEST_F(WindowTest, StyleBitsChooseFrameAndSizing) {
    struct style_case {
        const char* name;
        std::uint32_t style;
        bool borderless, resizable;
    };
    // 0x80000000 alone gives a borderless window, and only 0xCF0000, which adds bits to 0xC80000,
    // gives a resizable one; client size and caption come back as given in every row.
    const style_case cases[] = {
        {"popup", 0x80000000u, true, false},
        {"fixed with close box", 0xC80000u, false, false},
        {"title only", 0xC00000u, false, false},
        {"resizable", 0xCF0000u, false, true},
    };
    for (const style_case& row : cases) {
        SCOPED_TRACE(row.name);
        pf_handle w = window_create(pf_auto, 10, 10, 50, 40, row.name, row.style);
        ASSERT_NE(w, 0);
        std::uint32_t flags = SDL_GetWindowFlags(sdl(w));
        EXPECT_EQ((flags & SDL_WINDOW_BORDERLESS) != 0, row.borderless);
        EXPECT_EQ((flags & SDL_WINDOW_RESIZABLE) != 0, row.resizable);
        EXPECT_EQ(window_client_width(w), 50);
        EXPECT_EQ(window_client_height(w), 40);
        EXPECT_EQ(window_caption(w), row.name);
    }
}

TEST_F(WindowTest, SizesAreLogicalPixelsScaledByTheDisplayScale) {
    EXPECT_EQ(display_scale_x(), 1.0);
    EXPECT_EQ(display_scale_y(), 1.0);
    SDL_Rect bounds;
    ASSERT_EQ(SDL_GetDisplayBounds(0, &bounds), 0);
    EXPECT_EQ(display_width(0), bounds.w);

    // At scale 1.25 by 1.5 a 100 by 100 window is 125 by 150 SDL pixels while its client size
    // stays 100, and display sizes are divided by the scale and rounded to nearest.
    display_test_set_scale(1.25, 1.5);
    EXPECT_EQ(display_scale_x(), 1.25);
    EXPECT_EQ(display_width(0), std::int64_t(std::nearbyint(bounds.w / 1.25)));
    EXPECT_EQ(display_height(0), std::int64_t(std::nearbyint(bounds.h / 1.5)));
    pf_handle w = window_create(pf_auto, 0, 0, 100, 100, "", window_style_popup);
    int pw = 0, ph = 0;
    SDL_GetWindowSize(sdl(w), &pw, &ph);
    EXPECT_EQ(pw, 125);
    EXPECT_EQ(ph, 150);
    EXPECT_EQ(window_client_width(w), 100);
    EXPECT_EQ(window_client_height(w), 100);

    display_test_set_scale(0, NAN);  // nonsense falls back to 1
    EXPECT_EQ(display_scale_x(), 1.0);
    EXPECT_EQ(display_scale_y(), 1.0);
}

TEST_F(WindowTest, DisplaysAreCountedAndUnknownOnesAreEmpty) {
    EXPECT_GE(display_enumerate(), 1);
    EXPECT_GT(display_width(0), 0);
    EXPECT_GT(display_height(0), 0);
    // Display numbers out of range, above or below, read 0 in each dimension.
    EXPECT_EQ(display_width(99), 0);
    EXPECT_EQ(display_height(-1), 0);
}

TEST_F(WindowTest, NumbersMapToSdlWindowsAndBack) {
    // Asking for number 0 returns 1 yet makes window 0 exist, while an explicit number such as 3
    // is returned as given.
    EXPECT_EQ(window_create(0, 0, 0, 20, 20, "zero", window_style_caption), 1);
    EXPECT_TRUE(window_exists(0));
    EXPECT_EQ(window_create(3, 0, 0, 20, 20, "three", window_style_caption), 3);
    std::uint32_t id = SDL_GetWindowID(sdl(3));
    EXPECT_EQ(window_handle_from_sdl_id(id), 3);
    EXPECT_EQ(window_sdl(3), sdl(3));
    EXPECT_EQ(window_handle_from_native(window_native_handle(3)), 3);
    EXPECT_EQ(window_handle_from_native(window_native_handle(0)), 0);
    // Native handles and SDL ids that belong to no window map to -1.
    EXPECT_EQ(window_handle_from_native(12345), -1);
    EXPECT_EQ(window_handle_from_sdl_id(id + 1000), -1);

    // Closing clears both the number's native handle and its SDL id mapping; window_close_all then
    // removes numbered and automatically numbered windows alike.
    window_close(3);
    EXPECT_FALSE(window_exists(3));
    EXPECT_EQ(window_native_handle(3), 0u);
    EXPECT_EQ(window_handle_from_sdl_id(id), -1);
    pf_handle a = window_create(pf_auto, 0, 0, 20, 20, "", 0);
    window_close_all();
    EXPECT_FALSE(window_exists(0));
    EXPECT_FALSE(window_exists(a));
}

TEST_F(WindowTest, CaptionChangesAtOnce) {
    pf_handle w = window_create(pf_auto, 0, 0, 20, 20, "DRAVIK MAIN WINDOW", 0xC80000u);
    // The new caption must read back at once, both from window_caption and from SDL's own title.
    window_set_caption(w, "************************** LOADING MAP **************************");
    EXPECT_EQ(window_caption(w), "************************** LOADING MAP **************************");
    EXPECT_STREQ(SDL_GetWindowTitle(sdl(w)), "************************** LOADING MAP **************************");
}

TEST_F(WindowTest, SizesOfZeroOrLessStillMakeAWindow) {
    // Missing settings give the editors sizes of 0 or less.
    pf_handle w = window_create(pf_auto, 1, 1, 0, -40, "WORLD OBJECTS", 0xC00000u);
    // A width or height of 0 or less is raised to 1 pixel.
    ASSERT_NE(w, 0);
    EXPECT_EQ(window_client_width(w), 1);
    EXPECT_EQ(window_client_height(w), 1);
}

TEST_F(WindowTest, CursorIsReadInClientPixelsAndMinusOneElsewhere) {
    pf_handle w = window_create(pf_auto, 0, 0, 100, 80, "", window_style_popup);
    pf_handle other = window_create(pf_auto, 200, 0, 100, 80, "", window_style_popup);
    // Pumping events lets SDL record the warped position; the other window, not under the cursor,
    // reports -1, as does an unknown window number.
    SDL_WarpMouseInWindow(sdl(w), 10, 20);
    SDL_PumpEvents();
    EXPECT_EQ(window_cursor_x(w), 10);
    EXPECT_EQ(window_cursor_y(w), 20);
    EXPECT_EQ(window_cursor_x(other), -1);
    EXPECT_EQ(window_cursor_y(other), -1);
    EXPECT_EQ(window_cursor_x(999), -1);
}

TEST_F(WindowTest, NamesThatNameNoWindowDoNothing) {
    // 42 names no window: the setters, bring-to-front and close do nothing, the getters give an
    // empty caption or 0, and create with a negative number returns 0.
    window_set_caption(42, "x");
    window_set_background(42, 0);
    window_bring_to_front(42);
    window_close(42);
    EXPECT_EQ(window_caption(42), "");
    EXPECT_EQ(window_native_handle(42), 0u);
    EXPECT_EQ(window_draw_target(42), 0u);
    EXPECT_EQ(window_client_width(42), 0);
    EXPECT_EQ(window_create(-5, 0, 0, 10, 10, "", 0), 0);
}

}  // namespace
