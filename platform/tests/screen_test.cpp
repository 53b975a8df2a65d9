// The screen: back buffer, clearing, flipping and frame pacing, in the
// real OpenGL renderer (offscreen).
#include <chrono>

#include "platform/draw.h"
#include "test_screen.h"

namespace {

TEST_F(ScreenTest, ClearFillsTheBackBufferWithABgrColour) {
    const std::int64_t colours[] = {0x000000, 0xFFFFFF, 0x0000FF, 0x00FF00, 0xFF0000, 0x1E140A};
    for (std::int64_t c : colours) {
        screen_clear(c);
        EXPECT_EQ(screen_pixel(0, 0), c);
        EXPECT_EQ(screen_pixel(63, 63), c);
    }
    screen_clear(color_pack_rgb(10, 20, 30));
    EXPECT_EQ(screen_pixel(5, 5), 0x1E140A);
}

TEST_F(ScreenTest, BackBufferKeepsItsContentAcrossFlips) {
    screen_clear(0x0000FF);
    pf_handle s = sprite_load(pf_auto, write_png("dot.png", test_solid(4, 4, {0, 255, 0, 255})), sprite_flag_alpha);
    ASSERT_NE(s, 0);
    sprite_draw_blended(s, 10, 10, 255);
    screen_flip();
    screen_flip();
    EXPECT_EQ(screen_pixel(0, 0), 0x0000FF);
    EXPECT_EQ(screen_pixel(11, 11), 0x00FF00);
    // Drawing after a flip goes over the old picture, not a blank one.
    sprite_draw_blended(s, 30, 30, 255);
    screen_flip();
    EXPECT_EQ(screen_pixel(11, 11), 0x00FF00);
    EXPECT_EQ(screen_pixel(31, 31), 0x00FF00);
}

TEST_F(ScreenTest, ReadPixelsGivesTheWholeBufferTopDown) {
    screen_clear(0x000000);
    ASSERT_TRUE(draw_begin(screen_draw_target()));
    draw_box(0, 63, 64, 1, 0xFFFFFF);  // the bottom row
    draw_end();
    std::vector<std::uint8_t> rgba;
    std::int64_t w = 0, h = 0;
    ASSERT_TRUE(screen_read_pixels(rgba, w, h));
    ASSERT_EQ(w, 64);
    ASSERT_EQ(h, 64);
    ASSERT_EQ(rgba.size(), std::size_t(64 * 64 * 4));
    EXPECT_EQ(rgba[0], 0);
    std::size_t bottom = std::size_t(63 * 64) * 4;
    EXPECT_EQ(rgba[bottom], 255);
    EXPECT_EQ(rgba[bottom + 3], 255);  // the buffer stays opaque
}

TEST_F(ScreenTest, PixelOutsideTheBufferIsMinusOne) {
    const std::int64_t outside[][2] = {{-1, 0}, {0, -1}, {64, 0}, {0, 64}, {INT64_MAX, 0}, {INT64_MIN, INT64_MIN}};
    for (const auto& p : outside) EXPECT_EQ(screen_pixel(p[0], p[1]), -1) << p[0] << ", " << p[1];
}

TEST_F(ScreenTest, OpeningNeedsOneOfOurWindowsAndASize) {
    std::uintptr_t native = window_native_handle(window);
    EXPECT_EQ(screen_open_in_window(0, 0, 0, 64, 64, 0, 0, 0, 1), 0);
    EXPECT_EQ(screen_open_in_window(native + 8, 0, 0, 64, 64, 0, 0, 0, 1), 0);
    EXPECT_EQ(screen_open_in_window(native, 0, 0, 0, 64, 0, 0, 0, 1), 0);
    EXPECT_EQ(screen_open_in_window(native, 0, 0, 64, -1, 0, 0, 0, 1), 0);
    // A failed open leaves the open screen alone.
    EXPECT_TRUE(screen_is_open());
    EXPECT_NE(screen_open_in_window(native, 0, 0, 32, 16, 0, 0, 0, 1), 0);
    EXPECT_EQ(screen_width(), 32);
    EXPECT_EQ(screen_height(), 16);
}

TEST_F(ScreenTest, NothingHappensWithoutAScreen) {
    screen_close();
    EXPECT_FALSE(screen_is_open());
    EXPECT_EQ(screen_draw_target(), 0u);
    screen_clear(0xFFFFFF);
    screen_flip();
    EXPECT_EQ(screen_pixel(0, 0), -1);
    EXPECT_FALSE(draw_begin(screen_draw_target()));
}

TEST_F(ScreenTest, ClosingItsWindowClosesTheScreen) {
    window_close(window);
    EXPECT_FALSE(screen_is_open());
}

// --- Drawing into a target sprite ------------------------------------------

TEST_F(ScreenTest, DrawingGoesIntoATargetSpriteUntilReset) {
    const std::int64_t red = 0x0000FF, green = 0x00FF00, white = 0xFFFFFF;
    screen_clear(red);
    pf_handle view = sprite_create_target(pf_auto, 16, 8);
    ASSERT_NE(view, 0);
    ASSERT_TRUE(screen_set_target(view));
    EXPECT_EQ(screen_pixel(0, 0), 0x000000);  // made black
    EXPECT_EQ(screen_pixel(16, 0), -1);       // read back at the target's size
    pf_handle dot = sprite_load(pf_auto, write_png("dot.png", test_solid(4, 4, {0, 255, 0, 255})), sprite_flag_alpha);
    sprite_draw_blended(dot, 2, 2, 255);
    ASSERT_TRUE(draw_begin(screen_draw_target()));
    draw_box(0, 7, 16, 1, white);
    draw_end();
    sprite_draw_opaque(view, 4, 0);  // never into itself
    EXPECT_EQ(screen_pixel(3, 3), green);
    EXPECT_EQ(screen_pixel(5, 7), white);
    EXPECT_EQ(screen_pixel(5, 0), 0x000000);
    screen_flip();  // presents the back buffer; drawing stays on the target
    EXPECT_EQ(screen_pixel(3, 3), green);

    screen_reset_target();
    EXPECT_EQ(screen_pixel(3, 3), red);  // the back buffer was not drawn on
    EXPECT_EQ(screen_pixel(5, 7), red);
    // The target drawn twice as large: one scaled draw.
    sprite_scale_to(view, 32, 16);
    sprite_draw_opaque(view, 8, 8);
    EXPECT_EQ(screen_pixel(8 + 6, 8 + 6), green);  // target (3, 3)
    EXPECT_EQ(screen_pixel(8 + 10, 8 + 15), white);  // target (5, 7)
    EXPECT_EQ(screen_pixel(7, 8), red);
    EXPECT_EQ(screen_pixel(40, 8), red);
}

TEST_F(ScreenTest, CapturesComeFromWhereTheDrawingGoes) {
    screen_clear(0x0000FF);
    pf_handle view = sprite_create_target(pf_auto, 16, 8);
    ASSERT_TRUE(screen_set_target(view));
    screen_clear(0x00FF00);
    EXPECT_EQ(sprite_capture(pf_auto, 0, 0, 17, 8), 0);  // larger than the target
    pf_handle part = sprite_capture(pf_auto, 0, 0, 4, 4);
    ASSERT_NE(part, 0);
    screen_reset_target();
    sprite_draw_opaque(part, 20, 20);
    EXPECT_EQ(screen_pixel(21, 21), 0x00FF00);
    EXPECT_EQ(screen_pixel(19, 21), 0x0000FF);
}

TEST_F(ScreenTest, OnlyATargetThatIsThereTakesTheDrawing) {
    pf_handle file = sprite_load(pf_auto, write_png("dot.png", test_solid(4, 4, {0, 255, 0, 255})), sprite_flag_alpha);
    pf_handle freed = sprite_create_target(pf_auto, 8, 8);
    sprite_free(freed);
    struct row {
        const char* name;
        pf_handle sprite;
    } rows[] = {{"a picture file", file}, {"a freed target", freed}, {"no sprite", 4321}};
    pf_handle view = sprite_create_target(pf_auto, 8, 8);
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        ASSERT_TRUE(screen_set_target(view));
        EXPECT_FALSE(screen_set_target(r.sprite));
        EXPECT_NE(screen_pixel(63, 63), -1);  // back on the 64 x 64 back buffer
    }

    // Freeing the target, or closing the screen, ends drawing into it.
    ASSERT_TRUE(screen_set_target(view));
    sprite_free(view);
    EXPECT_NE(screen_pixel(63, 63), -1);
    pf_handle lost = sprite_create_target(pf_auto, 8, 8);
    screen_close();
    open_screen(64, 64);
    EXPECT_FALSE(screen_set_target(lost));
    EXPECT_NE(screen_pixel(63, 63), -1);
}

TEST_F(ScreenTest, TargetsNeedASizeTheCardTakes) {
    const std::int64_t sizes[][2] = {{0, 8}, {8, 0}, {-1, 8}, {8, -5}, {std::int64_t(1) << 40, 8}, {8, INT64_MAX}};
    for (const auto& size : sizes) EXPECT_EQ(sprite_create_target(pf_auto, size[0], size[1]), 0) << size[0] << " x " << size[1];
    screen_close();
    EXPECT_EQ(sprite_create_target(pf_auto, 8, 8), 0);  // no screen
}

TEST_F(ScreenTest, FlipsKeepTheRefreshPaceWhenPresentingDoesNotWait) {
    // The offscreen driver presents at once; the limiter must hold about
    // 60 flips a second (three intervals here), or the engine would run
    // its frames as fast as the machine goes.
    screen_set_pacing(true);
    screen_flip();
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < 3; ++i) screen_flip();
    auto elapsed = std::chrono::steady_clock::now() - start;
    screen_set_pacing(false);
    EXPECT_GE(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count(), 40);
}

}  // namespace
