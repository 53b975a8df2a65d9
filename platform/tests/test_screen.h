// Test fixtures for the graphics units: a hidden window with the screen
// in it (no frame pacing), every picture codec on, a temporary folder for
// the pictures a test writes, and small picture helpers.
#pragma once
#include <gtest/gtest.h>
#include <SDL.h>
#include <stdlib.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/image.h"
#include "platform/runtime.h"
#include "platform/screen.h"
#include "platform/sprite.h"
#include "platform/testing.h"
#include "platform/window.h"

struct rgba_pixel {
    std::uint8_t r, g, b, a;
};

// A picture whose pixel (x, y) the function gives.
inline pf_picture test_picture(int width, int height, const std::function<rgba_pixel(int, int)>& pixel) {
    pf_picture p;
    p.width = width;
    p.height = height;
    p.rgba.resize(std::size_t(width) * height * 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            rgba_pixel c = pixel(x, y);
            std::uint8_t* o = &p.rgba[(std::size_t(y) * width + x) * 4];
            o[0] = c.r;
            o[1] = c.g;
            o[2] = c.b;
            o[3] = c.a;
        }
    }
    return p;
}

inline pf_picture test_solid(int width, int height, rgba_pixel c) {
    return test_picture(width, height, [c](int, int) { return c; });
}

// Colour channels of a 0xBBGGRR value.
inline int test_red(std::int64_t c) { return int(c & 0xFF); }
inline int test_green(std::int64_t c) { return int((c >> 8) & 0xFF); }
inline int test_blue(std::int64_t c) { return int((c >> 16) & 0xFF); }

// A temporary folder, removed with the fixture.
class TempFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/pf_gfx_XXXXXX";
        char* made = mkdtemp(pattern);
        ASSERT_NE(made, nullptr);
        folder = std::string(made) + "/";
        codec_register_all();
    }
    void TearDown() override {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    std::string path(const std::string& name) const { return folder + name; }
    // Writes the picture as PNG into the folder and returns its path.
    std::string write_png(const std::string& name, const pf_picture& p) const {
        std::string file = path(name);
        EXPECT_TRUE(picture_encode_png(file, p));
        return file;
    }
    std::string folder;
};

// The screen (width x height) at (0, 0) of a hidden borderless window.
class ScreenTest : public TempFolderTest {
protected:
    void SetUp() override {
        TempFolderTest::SetUp();
        sprite_set_smoothing(0);
        sprite_blend_reset();
        open_screen(64, 64);
    }
    void TearDown() override {
        sprite_free_all();
        screen_close();
        window_close_all();
        TempFolderTest::TearDown();
    }
    void open_screen(int width, int height, int x = 0, int y = 0) {
        ASSERT_TRUE(platform_video_ready_for_tests());
        window = window_create(pf_auto, 0, 0, width + x, height + y, "", window_style_popup);
        ASSERT_NE(window, 0);
        SDL_HideWindow(reinterpret_cast<SDL_Window*>(window_native_handle(window)));
        ASSERT_NE(screen_open_in_window(window_native_handle(window), x, y, width, height, 0, 0, 0, 1), 0);
        screen_set_pacing(false);
        screen_clear(0);
    }
    static bool platform_video_ready_for_tests() { return sprite_system_attach() != 0; }

    // Pixel with a tolerance per channel (blending rounds differently on
    // different drivers).
    static ::testing::AssertionResult near_colour(std::int64_t got, int r, int g, int b, int tolerance = 2) {
        if (got >= 0 && std::abs(test_red(got) - r) <= tolerance && std::abs(test_green(got) - g) <= tolerance &&
            std::abs(test_blue(got) - b) <= tolerance) {
            return ::testing::AssertionSuccess();
        }
        return ::testing::AssertionFailure() << "got (" << test_red(got) << ", " << test_green(got) << ", "
                                             << test_blue(got) << ") raw " << got << ", wanted (" << r << ", " << g
                                             << ", " << b << ")";
    }

    pf_handle window = 0;
};
