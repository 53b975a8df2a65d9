// Text, box and line drawing on the back buffer and on windows, colours
// and fonts.
#include <filesystem>
#include <fstream>

#include "platform/draw.h"
#include "test_screen.h"

namespace {

// System font file copied into the test folder wherever a private font is needed.
const char* const dejavu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

TEST(ColourTest, PackRgbGivesBgrAndBack) {
    struct colour_case {
        int r, g, b;
        std::int64_t packed;
    };
    // Packing puts blue in the high byte and red in the low one: (10, 20, 30) gives 0x1E140A, 30
    // being 0x1E. color_red returns the clamped red.
    const colour_case cases[] = {
        {0, 0, 0, 0x000000},     {255, 0, 0, 0x0000FF},  {0, 255, 0, 0x00FF00},
        {0, 0, 255, 0xFF0000},   {10, 20, 30, 0x1E140A}, {200, 200, 200, 0xC8C8C8},
        {300, -5, 128, 0x8000FF},  // out of range channels are clamped
    };
    for (const colour_case& row : cases) {
        SCOPED_TRACE(::testing::Message() << row.r << " " << row.g << " " << row.b);
        EXPECT_EQ(color_pack_rgb(row.r, row.g, row.b), row.packed);
        EXPECT_EQ(color_red(row.packed), std::clamp(row.r, 0, 255));
    }
}

using DrawTest = ScreenTest;

// Whether any pixel of the rectangle has this colour.
bool any_pixel(std::int64_t x, std::int64_t y, std::int64_t w, std::int64_t h, std::int64_t colour) {
    // Rows run from y to y + h - 1 and columns from x to x + w - 1, so an empty or negative size
    // gives false.
    for (std::int64_t j = y; j < y + h; ++j) {
        for (std::int64_t i = x; i < x + w; ++i) {
            if (screen_pixel(i, j) == colour) return true;
        }
    }
    return false;
}

TEST_F(DrawTest, BoxesAreFilledOrOutlinedByMode) {
    struct box_case {
        int mode;
        bool outlined;
    };
    // Only mode 0 and the transparent mode fill; the outlined mode and the other value listed draw
    // just the border.
    const box_case cases[] = {{0, false}, {draw_mode_transparent, false}, {draw_mode_outlined, true}, {5, true}};
    for (const box_case& row : cases) {
        SCOPED_TRACE(row.mode);
        screen_clear(0xFF0000);
        ASSERT_TRUE(draw_begin(screen_draw_target()));
        draw_set_mode(row.mode);
        // The box covers x 10 to 29 and y 10 to 19: right and bottom edges are exclusive, as the
        // checks at x 30 and y 20 show.
        draw_box(10, 10, 20, 10, 0x00FF00);
        draw_end();
        EXPECT_EQ(screen_pixel(10, 10), 0x00FF00);
        EXPECT_EQ(screen_pixel(29, 19), 0x00FF00);
        EXPECT_EQ(screen_pixel(20, 15), row.outlined ? 0xFF0000 : 0x00FF00);
        EXPECT_EQ(screen_pixel(30, 15), 0xFF0000);
        EXPECT_EQ(screen_pixel(20, 20), 0xFF0000);
    }
}

TEST_F(DrawTest, BoxesFarOutsideAreClipped) {
    const std::int64_t big = std::int64_t(1) << 40;
    ASSERT_TRUE(draw_begin(screen_draw_target()));
    // Boxes reaching far past the 64 by 64 screen are clipped to it, and a zero or negative width
    // draws nothing, so (5, 7) stays black.
    draw_box(-big, 5, 2 * big, 2, 0xFFFFFF);
    draw_box(INT64_MIN / 2, INT64_MIN / 2, 10, 10, 0xFFFFFF);
    draw_box(5, 5, 0, 10, 0x0000FF);
    draw_box(5, 5, -3, 10, 0x0000FF);
    draw_end();
    EXPECT_EQ(screen_pixel(0, 5), 0xFFFFFF);
    EXPECT_EQ(screen_pixel(63, 6), 0xFFFFFF);
    EXPECT_EQ(screen_pixel(5, 7), 0x000000);
}

TEST_F(DrawTest, TextBackgroundFollowsTheMode) {
    struct text_case {
        int mode;
        bool background_drawn;
    };
    const text_case cases[] = {{0, true}, {draw_mode_transparent, false}, {draw_mode_outlined, true}};
    for (const text_case& row : cases) {
        SCOPED_TRACE(row.mode);
        screen_clear(0xFF0000);
        ASSERT_TRUE(draw_begin(screen_draw_target()));
        draw_set_mode(row.mode);
        draw_string_at(10, 10, "Wii", 0xFFFFFF, 0x0000FF);
        std::int64_t w = draw_text_width("Wii"), h = draw_text_height("Wii");
        draw_end();
        // The top left corner of the text box lies above every glyph.
        EXPECT_EQ(screen_pixel(10, 10), row.background_drawn ? 0x0000FF : 0xFF0000);
        EXPECT_TRUE(any_pixel(10, 10, w, h, 0xFFFFFF));
        // The glyphs end within the measured width.
        EXPECT_EQ(screen_pixel(10 + w + 1, 12), 0xFF0000);
    }
}

TEST_F(DrawTest, RepeatedTextsKeepTheirOwnColourAndFont) {
    std::string face = path("Face.ttf");
    std::filesystem::copy_file(dejavu, face);
    ASSERT_NE(font_install_private(face), 0);
    ASSERT_TRUE(draw_begin(screen_draw_target()));
    draw_set_mode(draw_mode_transparent);
    std::int64_t w = draw_text_width("HH"), h = draw_text_height("HH");
    // Two frames of the same text in two colours; each copy must keep its own colour.
    for (int frame = 0; frame < 2; ++frame) {
        draw_string_at(0, 0, "HH", 0x0000FF);
        draw_string_at(0, 20, "HH", 0x00FF00);
    }
    // A font opened again under the same number draws at its new size.
    ASSERT_EQ(font_open(5, "Face", 8), 5);
    draw_set_font(5);
    draw_string_at(0, 40, "HH", 0xFFFFFF);
    // Reopening number 5 at 30 pixels while it is selected changes the height measured and drawn
    // next.
    ASSERT_EQ(font_open(5, "Face", 30), 5);
    std::int64_t big_h = draw_text_height("HH");
    draw_string_at(0, 40, "HH", 0xFFFFFF);
    draw_end();
    EXPECT_TRUE(any_pixel(0, 0, w, h, 0x0000FF));
    EXPECT_FALSE(any_pixel(0, 0, w, h, 0x00FF00));
    EXPECT_TRUE(any_pixel(0, 20, w, h, 0x00FF00));
    EXPECT_FALSE(any_pixel(0, 20, w, h, 0x0000FF));
    EXPECT_GT(big_h, 30);
    // With big_h above 30 the checked band starts below row 55, past where the 8-pixel text drawn
    // at row 40 reaches, so white there comes from the larger size.
    EXPECT_TRUE(any_pixel(0, 40 + big_h / 2, 64, 64 - 40 - big_h / 2, 0xFFFFFF));
}

TEST_F(DrawTest, DefaultFontIsAbout16PixelsAndWhiteOnBlack) {
    screen_clear(0x808080);
    ASSERT_TRUE(draw_begin(screen_draw_target()));
    std::int64_t h = draw_text_height("Ag");
    EXPECT_GE(h, 13);
    EXPECT_LE(h, 19);
    EXPECT_GT(draw_text_width("WWWW"), draw_text_width("W"));
    draw_string_at(0, 0, "88");
    draw_end();
    // The default background is black and the default glyph colour white.
    EXPECT_EQ(screen_pixel(0, 0), 0x000000);
    EXPECT_TRUE(any_pixel(0, 0, draw_text_width("88"), h, 0xFFFFFF));
}

TEST_F(DrawTest, NothingIsDrawnOutsideBeginAndEnd) {
    int not_a_target = 0;
    EXPECT_FALSE(draw_begin(0));
    EXPECT_FALSE(draw_begin(12345));
    // Begin rejects 0, a number that names nothing and the address of an ordinary int.
    EXPECT_FALSE(draw_begin(reinterpret_cast<std::uintptr_t>(&not_a_target)));
    draw_box(0, 0, 64, 64, 0xFFFFFF);
    draw_string_at(0, 0, "text", 0xFFFFFF, 0xFFFFFF);
    ASSERT_TRUE(draw_begin(screen_draw_target()));
    draw_end();
    // After draw_end further calls draw nothing until the next begin.
    draw_box(0, 0, 64, 64, 0xFFFFFF);
    EXPECT_EQ(screen_pixel(10, 10), 0x000000);
}

TEST_F(DrawTest, WindowTargetDrawsIntoTheBackBufferAtTheScreensPlace) {
    screen_close();
    window_close(window);
    // With the screen at (1, 1) of the client area, window coordinates are one pixel ahead of
    // screen ones. The box at (1, 1), 10 wide, lands on screen pixels 0 to 9 and is hollow in the
    // middle.
    open_screen(32, 32, 1, 1);  // the screen at (1, 1) of the client area
    ASSERT_TRUE(draw_begin(window_draw_target(window)));
    draw_set_mode(draw_mode_outlined);
    draw_box(1, 1, 10, 10, 0xC8C8C8);
    draw_end();
    EXPECT_EQ(screen_pixel(0, 0), 0xC8C8C8);
    EXPECT_EQ(screen_pixel(9, 9), 0xC8C8C8);
    EXPECT_EQ(screen_pixel(5, 5), 0x000000);
    // Sprites drawn after it still land on the back buffer.
    pf_handle s = sprite_load(pf_auto, write_png("w.png", test_solid(2, 2, {0, 255, 0, 255})), 0);
    sprite_draw_opaque(s, 20, 20);
    EXPECT_EQ(screen_pixel(20, 20), 0x00FF00);
}

TEST_F(DrawTest, WindowWithoutAScreenIsATargetToo) {
    pf_handle other = window_create(pf_auto, 0, 0, 40, 30, "other", window_style_caption);
    ASSERT_NE(other, 0);
    ASSERT_TRUE(draw_begin(window_draw_target(other)));
    draw_box(0, 0, 10, 10, 0xFFFFFF);
    draw_string_at(0, 0, "1");
    draw_end();
    // The screen is left as it was and still draws.
    EXPECT_EQ(screen_pixel(1, 1), 0x000000);
    screen_clear(0x00FF00);
    EXPECT_EQ(screen_pixel(1, 1), 0x00FF00);
    window_close(other);
    // A closed window's target is refused.
    EXPECT_FALSE(draw_begin(window_draw_target(other)));
}

TEST_F(DrawTest, PrivateFontsOpenByFileNameAndOthersThroughFontconfig) {
    std::string face = path("MyFace.ttf");
    std::filesystem::copy_file(dejavu, face);
    std::ofstream(path("Broken.ttf")) << "no font here";
    // Private fonts are installed from a file; a file that is no font, or one that does not exist,
    // gives 0.
    EXPECT_NE(font_install_private(face), 0);
    EXPECT_EQ(font_install_private(path("Broken.ttf")), 0);
    EXPECT_EQ(font_install_private(path("Missing.ttf")), 0);

    pf_handle big = font_open(pf_auto, "MyFace", 30);
    ASSERT_NE(big, 0);
    EXPECT_NE(font_open(pf_auto, "myface", 10), 0);  // face names ignore case
    EXPECT_NE(font_open(pf_auto, "Arial", 10), 0);   // a metric-compatible substitute
    // An explicit number is returned as given; a negative one gives 0.
    EXPECT_EQ(font_open(3, "Arial", 10), 3);
    EXPECT_EQ(font_open(-9, "Arial", 10), 0);

    ASSERT_TRUE(draw_begin(screen_draw_target()));
    std::int64_t normal = draw_text_height("A");
    draw_set_font(big);
    EXPECT_GT(draw_text_height("A"), normal + 10);
    font_free(big);
    EXPECT_EQ(draw_text_height("A"), normal);  // a freed font falls back to the default
    draw_end();
}

}  // namespace
