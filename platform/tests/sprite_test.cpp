// Sprites in the real OpenGL renderer (offscreen): loading and the shared
// picture cache, blended, tinted, turned and scaled draws, blend factors,
// captures, PNG saving and the two overlap tests.
#include <fstream>
#include <iterator>

#include "platform/draw.h"
#include "platform/testing.h"
#include "test_screen.h"

namespace {

// clear_red keeps red colour channels under zero alpha, so a draw that ignores alpha shows red
// there. Colours read back are packed with red in the low byte: red reads as 0x0000FF, blue as
// 0xFF0000.
const rgba_pixel red = {255, 0, 0, 255}, green = {0, 255, 0, 255}, blue = {0, 0, 255, 255},
                 white = {255, 255, 255, 255}, clear_red = {255, 0, 0, 0};

// 2 x 2 pixels: red green / blue white.
pf_picture checker() {
    // Row 0 holds red then green, row 1 blue then white. The scaled tests find each quadrant by
    // these colours.
    return test_picture(2, 2, [](int x, int y) { return y == 0 ? (x == 0 ? red : green) : (x == 0 ? blue : white); });
}

// Left half fully transparent, right half opaque green.
pf_picture half_transparent(int width, int height) {
    // For an odd width the transparent part is the smaller: width 5 gives columns 0 and 1
    // transparent and 2 to 4 green.
    return test_picture(width, height, [width](int x, int) { return x < width / 2 ? clear_red : green; });
}

using SpriteTest = ScreenTest;

// A hundred masked, alpha handles and one plain handle of the same file share a single decode, so
// the load flags do not split the cache entry.
TEST_F(SpriteTest, OneDecodePerFileSharedByEveryHandle) {
    std::string wall = write_png("wall.png", test_solid(8, 8, green));
    std::vector<pf_handle> walls;
    for (int i = 0; i < 100; ++i) walls.push_back(sprite_load(pf_auto, wall, sprite_flag_mask | sprite_flag_alpha));
    pf_handle plain = sprite_load(pf_auto, wall, 0);
    ASSERT_NE(plain, 0);
    for (pf_handle w : walls) ASSERT_NE(w, 0);
    EXPECT_EQ(sprite_cache_decodes(), 1);

    // Size and angle stay each handle's own.
    sprite_scale_to(walls[0], 20, 30);
    // Turning walls[1] leaves its width at the source 8, while walls[0] keeps the scaled 20 and
    // angle 0.
    sprite_set_angle(walls[1], 45, 0);
    EXPECT_EQ(sprite_current_width(walls[1]), 8);
    EXPECT_EQ(sprite_current_width(walls[0]), 20);
    EXPECT_EQ(sprite_angle(walls[0]), 0);
    EXPECT_EQ(sprite_angle(walls[1]), 45);

    // Freeing 100 of the 101 handles keeps the picture; only the last free drops the count to
    // zero.
    for (std::size_t i = 1; i < walls.size(); ++i) sprite_free(walls[i]);
    sprite_free(plain);
    EXPECT_EQ(sprite_cache_decodes(), 1);
    sprite_free(walls[0]);
    EXPECT_EQ(sprite_cache_decodes(), 0);
}

TEST_F(SpriteTest, AFileChangedOnDiskIsDecodedAnew) {
    std::string file = write_png("frame.png", test_solid(8, 8, green));
    // This handle keeps its 8 x 8 picture after the file changes, for its size and for what it
    // draws. The load after the change gets the new 4 x 6 one.
    pf_handle old_frame = sprite_load(pf_auto, file, sprite_flag_alpha);
    write_png("frame.png", test_solid(4, 6, red));
    pf_handle new_frame = sprite_load(pf_auto, file, sprite_flag_alpha);
    EXPECT_EQ(sprite_source_width(new_frame), 4);
    EXPECT_EQ(sprite_source_height(new_frame), 6);
    EXPECT_EQ(sprite_source_width(old_frame), 8);
    sprite_draw_blended(old_frame, 0, 0, 255);
    // (7, 7) is the old picture's last pixel, which a 4 x 6 picture would not reach.
    EXPECT_EQ(screen_pixel(7, 7), 0x00FF00);
}

TEST_F(SpriteTest, NumbersFollowTheNumberedObjectRules) {
    std::string file = write_png("n.png", test_solid(2, 2, green));
    // An explicit number is used as given, and sprite_exists answers with that number. Loading
    // under 0 gives a non-zero result and makes 0 exist.
    EXPECT_EQ(sprite_load(7, file, 0), 7);
    EXPECT_EQ(sprite_exists(7), 7);
    EXPECT_NE(sprite_load(0, file, 0), 0);
    EXPECT_NE(sprite_exists(0), 0);
    pf_handle a = sprite_load(pf_auto, file, 0);
    sprite_free(a);
    EXPECT_EQ(sprite_exists(a), 0);
    pf_handle b = sprite_load(pf_auto, file, 0);
    // The next automatic load must not hand out a freed number again.
    EXPECT_NE(b, a);  // a stale number never names a new sprite
    // Loading under a number in use replaces that sprite.
    sprite_scale_to(7, 50, 50);
    // Reloading 7 resets the 50 x 50 scale to the source 2 x 2. Every load in this test still
    // counts as one decode.
    EXPECT_EQ(sprite_load(7, file, 0), 7);
    EXPECT_EQ(sprite_current_width(7), 2);
    EXPECT_EQ(sprite_cache_decodes(), 1);
}

TEST_F(SpriteTest, FailedLoadsGiveZero) {
    std::ofstream(path("text.png")) << "not a picture";
    // A missing file, text in place of picture data, a folder, and a negative number with a valid
    // picture each give 0, and none leaves a decode behind.
    EXPECT_EQ(sprite_load(pf_auto, path("missing.png"), 12), 0);
    EXPECT_EQ(sprite_load(pf_auto, path("text.png"), 12), 0);
    EXPECT_EQ(sprite_load(pf_auto, folder, 12), 0);
    EXPECT_EQ(sprite_load(-7, write_png("ok.png", checker()), 0), 0);
    EXPECT_EQ(sprite_cache_decodes(), 0);
}

TEST_F(SpriteTest, NumbersThatNameNothingDoNothing) {
    // 0 with nothing under it, a number never handed out, and pf_auto name no sprite. Each call
    // must do nothing or read as 0 or false, and the screen stays black.
    const pf_handle nothing[] = {0, 12345, pf_auto};
    for (pf_handle s : nothing) {
        EXPECT_EQ(sprite_exists(s), 0);
        sprite_scale_to(s, 5, 5);
        sprite_set_angle(s, 10, 1);
        sprite_draw_blended(s, 0, 0, 255, 0);
        sprite_draw_opaque(s, 0, 0);
        sprite_free(s);
        EXPECT_EQ(sprite_current_width(s), 0);
        EXPECT_EQ(sprite_current_height(s), 0);
        EXPECT_EQ(sprite_clone(s, pf_auto), 0);
        EXPECT_FALSE(sprite_write_png(s, path("x.png")));
    }
    EXPECT_EQ(screen_pixel(0, 0), 0);
}

TEST_F(SpriteTest, AlphaIsKeptOnlyWithFlag8) {
    std::string file = write_png("half.png", half_transparent(8, 4));
    struct alpha_case {
        int flags;
        std::int64_t left, right;  // pixel colours drawn over blue
    };
    // Over the blue-cleared buffer only the alpha flag lets the left half show blue. Without it
    // the left half draws its red channels, and the mask flag changes nothing.
    const alpha_case cases[] = {
        {0, 0x0000FF, 0x00FF00},
        {sprite_flag_mask, 0x0000FF, 0x00FF00},
        {sprite_flag_alpha, 0xFF0000, 0x00FF00},
        {sprite_flag_alpha | sprite_flag_mask, 0xFF0000, 0x00FF00},
    };
    for (const alpha_case& row : cases) {
        SCOPED_TRACE(row.flags);
        screen_clear(0xFF0000);
        pf_handle s = sprite_load(pf_auto, file, row.flags);
        sprite_draw_blended(s, 0, 0, 255);
        EXPECT_EQ(screen_pixel(1, 1), row.left);
        EXPECT_EQ(screen_pixel(6, 1), row.right);
    }
}

// The white square sits at (10, 10): (11, 11) is inside it and (9, 9) just outside, where the
// background must survive.
TEST_F(SpriteTest, IntensityMultipliesAlphaAndTintColours) {
    pf_handle s = sprite_load(pf_auto, write_png("white.png", test_solid(4, 4, white)), sprite_flag_alpha);
    struct draw_case {
        std::int64_t background;
        int intensity;
        std::int64_t tint;
        int r, g, b;
    };
    // Intensity acts as alpha clamped to 0..255, so 300 draws as 255 and -20 as 0. A tint of -1
    // leaves white as white. Tint 0 is black: at 128 over white, 255 * (1 - 128/255) = 127.
    // 0x804020 unpacks to red 32, green 64, blue 128.
    const draw_case cases[] = {
        {0x000000, 255, -1, 255, 255, 255},  {0x000000, 128, -1, 128, 128, 128}, {0x000000, 0, -1, 0, 0, 0},
        {0x000000, 300, -1, 255, 255, 255},  {0x000000, -20, -1, 0, 0, 0},      {0xFFFFFF, 255, 0, 0, 0, 0},
        {0xFFFFFF, 128, 0, 127, 127, 127},   {0x000000, 255, 0x0000FF, 255, 0, 0},
        {0x000000, 255, 0x804020, 32, 64, 128},
    };
    for (const draw_case& row : cases) {
        SCOPED_TRACE(::testing::Message() << "intensity " << row.intensity << " tint " << row.tint);
        screen_clear(row.background);
        sprite_draw_blended(s, 10, 10, row.intensity, row.tint);
        EXPECT_TRUE(near_colour(screen_pixel(11, 11), row.r, row.g, row.b));
        EXPECT_EQ(screen_pixel(9, 9), row.background);
    }
}

// One channel of a Direct3D 9 blend: source * factor + destination * factor
// over a back buffer whose alpha is one.
double blend_factor(int code, double s, double d, double a) {
    switch (code) {
    case blend_zero: return 0;
    case blend_one: return 1;
    case blend_source_color: return s / 255;
    case blend_invert_source_color: return 1 - s / 255;
    case blend_destination_color: return d / 255;
    case blend_invert_destination_color: return 1 - d / 255;
    case blend_source_alpha: return a / 255;
    case blend_invert_source_alpha: return 1 - a / 255;
    // The buffer's alpha is one, so destination alpha gives 1 and its inverse, the default, gives
    // 0.
    case blend_destination_alpha: return 1;
    default: return 0;  // inverse destination alpha
    }
}

int blend_channel(int source_code, int destination_code, double s, double d, double a) {
    // The sum is clipped to 255, then rounded. For red under source alpha and inverse source
    // alpha: 200 * 128/255 + 40 * 127/255 = 100.4 + 19.9 = 120.3, giving 120.
    double v = s * blend_factor(source_code, s, d, a) + d * blend_factor(destination_code, s, d, a);
    return int(std::lround(std::min(255.0, v)));
}

TEST_F(SpriteTest, BlendFactorsFollowTheDirect3DOrder) {
    const rgba_pixel source = {200, 100, 60, 128};
    const int dr = 40, dg = 80, db = 160;
    pf_handle s = sprite_load(pf_auto, write_png("blend.png", test_solid(4, 4, source)), sprite_flag_alpha);
    std::vector<std::pair<int, int>> pairs;
    // Each code from 0 through 9 is tried as the source factor over zero, as the destination
    // factor under zero, and as the destination factor under source alpha. A code not named in
    // blend_factor's switch is predicted as zero.
    for (int code = 0; code <= 9; ++code) {
        pairs.push_back({code, blend_zero});
        pairs.push_back({blend_zero, code});
        pairs.push_back({blend_source_alpha, code});
    }
    std::vector<std::int64_t> seen;
    for (const auto& pair : pairs) {
        SCOPED_TRACE(::testing::Message() << "factors " << pair.first << ", " << pair.second);
        screen_clear(color_pack_rgb(dr, dg, db));
        sprite_set_blend_factors(pair.first, pair.second);
        sprite_draw_blended(s, 0, 0, 255);
        // Each channel may miss the prediction by up to 3.
        EXPECT_TRUE(near_colour(screen_pixel(1, 1), blend_channel(pair.first, pair.second, source.r, dr, source.a),
                                blend_channel(pair.first, pair.second, source.g, dg, source.a),
                                blend_channel(pair.first, pair.second, source.b, db, source.a), 3));
    }
    // The factors stay in force until reset; opaque draws ignore them.
    sprite_set_blend_factors(blend_zero, blend_one);
    screen_clear(0x000000);
    // Factors zero and one leave the black buffer untouched.
    sprite_draw_blended(s, 0, 0, 255);
    EXPECT_EQ(screen_pixel(1, 1), 0x000000);
    sprite_draw_opaque(s, 0, 0);
    // The opaque draw copies the source 200, 100, 60, which packs to 0x3C64C8.
    EXPECT_EQ(screen_pixel(1, 1), 0x3C64C8);
    sprite_blend_reset();
    screen_clear(0x000000);
    sprite_draw_blended(s, 0, 0, 255);
    // After the reset, half alpha over black halves each channel: 200 * 128/255 rounds to 100,
    // then 50 and 30.
    EXPECT_TRUE(near_colour(screen_pixel(1, 1), 100, 50, 30));
}

TEST_F(SpriteTest, TurnsAboutTheCentreWithoutChangingTheSize) {
    // 20 x 10: left half red, right half green, drawn with its unturned
    // box at (20, 20), so the centre is (30, 25).
    pf_handle s = sprite_load(
        pf_auto, write_png("bar.png", test_picture(20, 10, [](int x, int) { return x < 10 ? red : green; })),
        sprite_flag_alpha);
    // At 90 degrees the bar stands 10 wide and 20 tall about (30, 25), rows 15 to 34. So (30, 17)
    // is in the red end and (30, 33) in the green end.
    sprite_set_angle(s, 90, 0);
    sprite_draw_blended(s, 20, 20, 255);
    EXPECT_EQ(screen_pixel(30, 17), 0x0000FF);  // the left end now points up
    EXPECT_EQ(screen_pixel(30, 33), 0x00FF00);
    EXPECT_EQ(screen_pixel(22, 25), 0x000000);  // inside the unturned box only
    // The reported size stays the unturned 20 x 10.
    EXPECT_EQ(sprite_current_width(s), 20);
    EXPECT_EQ(sprite_current_height(s), 10);

    // A second argument of 1 adds to the angle, so 90 plus 90 gives 180. That puts red at the
    // right, (37, 25), and green at the left, (23, 25).
    sprite_set_angle(s, 90, 1);
    EXPECT_EQ(sprite_angle(s), 180);
    screen_clear(0);
    sprite_draw_blended(s, 20, 20, 255);
    EXPECT_EQ(screen_pixel(37, 25), 0x0000FF);
    EXPECT_EQ(screen_pixel(23, 25), 0x00FF00);

    // Angles wrap to one turn: an absolute -90 reads as 270, and 270 plus 450 is 720, read as 0.
    sprite_set_angle(s, -90, 0);
    EXPECT_EQ(sprite_angle(s), 270);
    sprite_set_angle(s, 450, 1);
    EXPECT_EQ(sprite_angle(s), 0);
}

TEST_F(SpriteTest, ScaledDrawsFollowTheSmoothingSwitch) {
    pf_handle s = sprite_load(pf_auto, write_png("checker.png", checker()), sprite_flag_alpha);
    // At 20 x 10 each checker pixel becomes a 10 x 5 block. Red covers x 4 to 13 and y 4 to 8,
    // green x 14 to 23, and blue and white rows 9 to 13.
    sprite_scale_to(s, 20, 10);
    sprite_set_smoothing(0);
    sprite_draw_blended(s, 4, 4, 255);
    // Turning on smoothing must not change a draw already made.
    sprite_set_smoothing(1);
    sprite_draw_blended(s, 4, 30, 255);
    EXPECT_EQ(screen_pixel(4, 4), 0x0000FF);
    EXPECT_EQ(screen_pixel(23, 4), 0x00FF00);
    EXPECT_EQ(screen_pixel(4, 13), 0xFF0000);
    EXPECT_EQ(screen_pixel(23, 13), 0xFFFFFF);
    EXPECT_EQ(screen_pixel(24, 4), 0x000000);
    EXPECT_EQ(screen_pixel(4, 14), 0x000000);
    // Column 13 is the last red column. Nearest sampling keeps it pure red, while at (13, 32), in
    // the smoothed copy, red and green mix.
    EXPECT_EQ(screen_pixel(13, 6), 0x0000FF);  // nearest: no mixing at the seam
    std::int64_t mixed = screen_pixel(13, 32);
    EXPECT_GT(test_red(mixed), 0);
    EXPECT_GT(test_green(mixed), 0);
}

TEST_F(SpriteTest, AnySizeIsAcceptedAndDrawsSafely) {
    pf_handle s = sprite_load(pf_auto, write_png("w.png", test_solid(4, 4, white)), sprite_flag_alpha | sprite_flag_mask);
    // probe is a second handle of the file, so it stays 4 x 4 at (1, 1) while s is rescaled.
    pf_handle probe = sprite_load(pf_auto, path("w.png"), sprite_flag_alpha | sprite_flag_mask);
    struct size_case {
        std::int64_t w, h, want_w, want_h;
        bool covers_screen;
    };
    // Negative sizes read as 0. Sizes above 1 << 24 clamp to it, each axis on its own: INT64_MIN
    // by 1 becomes 0 by 1.
    const size_case cases[] = {
        {0, 0, 0, 0, false},
        {-5, -7, 0, 0, false},
        {INT64_MIN, 1, 0, 1, false},
        {INT64_MAX, INT64_MAX, std::int64_t(1) << 24, std::int64_t(1) << 24, true},
        {std::int64_t(1) << 40, 100, std::int64_t(1) << 24, 100, true},
    };
    for (const size_case& row : cases) {
        SCOPED_TRACE(::testing::Message() << row.w << " x " << row.h);
        sprite_scale_to(s, row.w, row.h);
        EXPECT_EQ(sprite_current_width(s), row.want_w);
        EXPECT_EQ(sprite_current_height(s), row.want_h);
        for (double angle : {0.0, 33.0}) {
            sprite_set_angle(s, angle, 0);
            screen_clear(0);
            sprite_draw_blended(s, 0, 0, 255);
            // At the int64 extremes, position plus size cannot be formed in int64, yet the draws
            // must return quietly.
            sprite_draw_opaque(s, INT64_MIN, INT64_MAX);
            sprite_draw_blended(s, INT64_MAX, INT64_MIN, 255);
            // Turned, a huge picture's corners swing away: only no crash.
            if (angle == 0) {
                // Only the clamped huge sizes reach (63, 63), the buffer's last pixel.
                EXPECT_EQ(screen_pixel(63, 63), row.covers_screen ? 0xFFFFFF : 0);
            }
        }
        // Pixel tests stay bounded: past the mask limit they test boxes.
        EXPECT_EQ(sprite_pixels_overlap(s, 0, 0, probe, 1, 1), row.covers_screen);
        // Two huge sprites at (0, 0) and (1, 1) meet, and a zero-width one meets nothing, in both
        // tests.
        EXPECT_EQ(sprite_boxes_overlap(s, 0, 0, probe, 1, 1), row.covers_screen);
    }
}

TEST_F(SpriteTest, DrawsFarOutsideTheBufferLeaveItAlone) {
    pf_handle s = sprite_load(pf_auto, write_png("w.png", test_solid(4, 4, white)), sprite_flag_alpha);
    // Each place puts the 4 x 4 square just past an edge: (-4, 0) ends at column -1 and (64, 0)
    // starts after column 63. The last two places are int64 extremes.
    const std::int64_t places[][2] = {{-4, 0}, {64, 0}, {0, -4}, {0, 64}, {INT64_MIN, 0}, {INT64_MAX, INT64_MAX}};
    for (const auto& p : places) {
        sprite_draw_blended(s, p[0], p[1], 255);
        sprite_draw_opaque(s, p[0], p[1]);
    }
    std::vector<std::uint8_t> rgba;
    std::int64_t w = 0, h = 0;
    ASSERT_TRUE(screen_read_pixels(rgba, w, h));
    // Only the red byte is checked: a white draw landing anywhere would make it non-zero.
    for (std::size_t i = 0; i < rgba.size(); i += 4) ASSERT_EQ(rgba[i], 0) << "pixel " << i / 4;
}

TEST_F(SpriteTest, CaptureThenScaledOpaqueDraw) {
    // Red green / blue white in 8 x 8 quadrants at (10, 10).
    pf_handle pattern = sprite_load(pf_auto, write_png("c.png", checker()), 0);
    // At 16 x 16 each checker pixel fills an 8 x 8 quadrant of the square from (10, 10) to (25,
    // 25), and the grab takes exactly that square.
    sprite_scale_to(pattern, 16, 16);
    sprite_draw_opaque(pattern, 10, 10);
    pf_handle grab = sprite_capture(pf_auto, 10, 10, 16, 16, sprite_flag_alpha);
    ASSERT_NE(grab, 0);
    EXPECT_EQ(sprite_current_width(grab), 16);
    // The capture is a copy: clearing the buffer leaves it whole.
    screen_clear(0);
    sprite_scale_to(grab, 32, 32);
    // At 32 x 32 each quadrant is 16 x 16. The top quadrants span y -8 to 7 and the bottom ones y
    // 8 to 23, so (2, 24) is below.
    sprite_draw_opaque(grab, 0, -8);  // the top rows fall outside
    EXPECT_EQ(screen_pixel(2, 2), 0x0000FF);
    EXPECT_EQ(screen_pixel(20, 2), 0x00FF00);
    EXPECT_EQ(screen_pixel(2, 20), 0xFF0000);
    EXPECT_EQ(screen_pixel(20, 20), 0xFFFFFF);
    EXPECT_EQ(screen_pixel(2, 24), 0x000000);
}

TEST_F(SpriteTest, OpaqueDrawsCopyColoursAndKeepTheBufferOpaque) {
    // A 4 x 4 picture: green, its left half transparent.
    const std::string file = write_png("half.png", test_picture(4, 4, [](int x, int) {
        return x < 2 ? rgba_pixel{0, 255, 0, 0} : rgba_pixel{0, 255, 0, 255};
    }));
    // Both loads are copied colour for colour by an opaque draw, so their transparent half shows
    // green over the blue-cleared buffer.
    pf_handle without_alpha = sprite_load(pf_auto, file, 0);
    pf_handle with_alpha = sprite_load(pf_auto, file, sprite_flag_alpha);
    screen_clear(0x00FF00);
    pf_handle capture = sprite_capture(pf_auto, 0, 0, 4, 4);
    // The new target has never been drawn on, so its pixels read as black.
    pf_handle target = sprite_create_target(pf_auto, 4, 4);
    const struct {
        const char* name;
        pf_handle sprite;
        std::int64_t left;  // colour of the transparent half
    } rows[] = {
        {"picture without alpha", without_alpha, 0x00FF00},
        {"picture with alpha", with_alpha, 0x00FF00},
        {"capture", capture, 0x00FF00},
        {"target", target, 0x000000},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        screen_clear(0xFF0000);
        sprite_draw_opaque(r.sprite, 10, 10);
        EXPECT_EQ(screen_pixel(10, 10), r.left);
        std::vector<std::uint8_t> rgba;
        std::int64_t w = 0, h = 0;
        ASSERT_TRUE(screen_read_pixels(rgba, w, h));
        // The read-back is row-major RGBA, so alpha at (x, y) is byte (y * w + x) * 4 + 3.
        EXPECT_EQ(rgba[std::size_t((10 * w + 10) * 4 + 3)], 255);  // the buffer stays opaque
    }
}

TEST_F(SpriteTest, CaptureOfAnEmptyOrOutsideRectangleIsZero) {
    // Rejected: a zero or negative width or height, a negative origin, a rectangle reaching past
    // column or row 63 (such as (55, 0) with width 10), and origins or sizes near INT64_MAX.
    const std::int64_t rects[][4] = {
        {0, 0, 0, 10},  {0, 0, 10, 0},          {0, 0, -5, 10},         {-1, 0, 10, 10},
        {0, -1, 10, 10}, {55, 0, 10, 10},       {0, 55, 10, 10},        {0, 0, 65, 64},
        {0, 0, 64, 65},  {INT64_MAX, 0, 1, 1},  {1, 1, INT64_MAX, 1},   {0, 0, INT64_MAX, INT64_MAX},
    };
    for (const auto& r : rects) {
        EXPECT_EQ(sprite_capture(pf_auto, r[0], r[1], r[2], r[3]), 0) << r[0] << " " << r[1] << " " << r[2] << " " << r[3];
    }
    // The whole 64 x 64 buffer and the single pixel (63, 63) are accepted, so the far edge counts
    // as inside.
    EXPECT_NE(sprite_capture(pf_auto, 0, 0, 64, 64), 0);
    EXPECT_NE(sprite_capture(pf_auto, 63, 63, 1, 1), 0);
    screen_close();
    EXPECT_EQ(sprite_capture(pf_auto, 0, 0, 8, 8), 0);
}

TEST_F(SpriteTest, CapturesOfEveryFrameReuseTheirTexture) {
    // The engine captures the view every frame and frees it after the flip.
    pf_handle s = sprite_load(pf_auto, write_png("w.png", test_solid(4, 4, white)), 0);
    // Backgrounds alternate green and blue, and the square moves one column each frame. A capture
    // holding an earlier frame fails both checks.
    for (int frame = 0; frame < 5; ++frame) {
        screen_clear(frame % 2 ? 0xFF0000 : 0x00FF00);
        sprite_draw_opaque(s, frame, 0);
        pf_handle grab = sprite_capture(pf_auto, 0, 0, 64, 64, sprite_flag_alpha);
        ASSERT_NE(grab, 0);
        screen_clear(0);
        sprite_draw_opaque(grab, 0, 0);
        EXPECT_EQ(screen_pixel(frame, 0), 0xFFFFFF);
        EXPECT_EQ(screen_pixel(10, 10), frame % 2 ? 0xFF0000 : 0x00FF00);
        screen_flip();
        sprite_free(grab);
    }
}

TEST_F(SpriteTest, SavedPngHoldsTheSourcePicture) {
    pf_picture source = half_transparent(6, 3);
    std::string file = write_png("src.png", source);
    struct save_case {
        const char* name;
        int flags;
        bool opaque;
    };
    const save_case cases[] = {{"with alpha", sprite_flag_alpha, false}, {"opaque", 0, true}};
    for (const save_case& row : cases) {
        SCOPED_TRACE(row.name);
        pf_handle s = sprite_load(pf_auto, file, row.flags);
        sprite_scale_to(s, 30, 30);  // the file keeps the source size
        std::string out = path(std::string("saved_") + row.name + ".png");
        ASSERT_TRUE(sprite_write_png(s, out));
        pf_picture got;
        ASSERT_TRUE(picture_decode_file(out, got));
        ASSERT_EQ(got.width, 6);
        ASSERT_EQ(got.height, 3);
        for (std::size_t i = 0; i < got.rgba.size(); i += 4) {
            // With the alpha flag the saved alpha is the source's; without it every pixel is 255.
            // Colour is compared only where the source is opaque.
            EXPECT_EQ(got.rgba[i + 3], row.opaque ? 255 : source.rgba[i + 3]);
            if (source.rgba[i + 3]) {
                EXPECT_EQ(got.rgba[i + 1], source.rgba[i + 1]);
            }
        }
    }
}

TEST_F(SpriteTest, SavedCaptureHoldsTheBackBuffer) {
    pf_handle s = sprite_load(pf_auto, write_png("c.png", checker()), 0);
    sprite_draw_opaque(s, 3, 4);
    pf_handle grab = sprite_capture(pf_auto, 3, 4, 2, 2);
    // The 2 x 2 grab of the checker drawn at (3, 4) must save as the checker's exact RGBA.
    ASSERT_TRUE(sprite_write_png(grab, path("area.png")));
    pf_picture got;
    ASSERT_TRUE(picture_decode_file(path("area.png"), got));
    EXPECT_EQ(got.rgba, checker().rgba);
}

// A picture the user keeps is replaced only when the new one is complete:
// a full disk leaves the old file byte for byte and says so.
TEST_F(SpriteTest, ASavedPictureThatCannotBeWrittenLeavesTheOldOne) {
    pf_handle s = sprite_load(pf_auto, write_png("c.png", checker()), 0);
    const std::string out = write_png("kept.png", half_transparent(6, 3));
    auto read_bytes = [](const std::string& file) {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };
    const std::string before = read_bytes(out);
    // Only the next write to out fails, so the second save can land.
    file_test_fail_next_write_to(out);
    EXPECT_FALSE(sprite_write_png(s, out));
    EXPECT_EQ(read_bytes(out), before);
    // The failed save must leave no .part file beside the target.
    EXPECT_FALSE(std::filesystem::exists(out + ".part"));
    ASSERT_TRUE(sprite_write_png(s, out)) << "the next save lands";
    pf_picture got;
    ASSERT_TRUE(picture_decode_file(out, got));
    EXPECT_EQ(got.rgba, checker().rgba);
}

TEST_F(SpriteTest, CopyKeepsPictureSizeAndAngle) {
    pf_handle s = sprite_load(pf_auto, write_png("c.png", checker()), sprite_flag_alpha);
    sprite_scale_to(s, 10, 10);
    sprite_set_angle(s, 180, 0);
    // The copy shares the one decode, yet keeps 10 x 10 and 180 degrees after the original is
    // freed.
    pf_handle copy = sprite_clone(s, pf_auto);
    ASSERT_NE(copy, 0);
    EXPECT_EQ(sprite_cache_decodes(), 1);
    sprite_free(s);
    EXPECT_EQ(sprite_current_width(copy), 10);
    EXPECT_EQ(sprite_angle(copy), 180);
    // Changing the copy leaves others alone.
    pf_handle second = sprite_clone(copy, pf_auto);
    sprite_set_angle(second, 0, 0);
    EXPECT_EQ(sprite_angle(copy), 180);
    sprite_draw_blended(copy, 0, 0, 255);
    // Turned 180 degrees, the 10 x 10 checker has its white quadrant at (0, 0) to (4, 4).
    EXPECT_EQ(screen_pixel(1, 1), 0xFFFFFF);  // white, turned to the top left
}

TEST_F(SpriteTest, LoadedBeforeTheScreenAndKeptAcrossScreens) {
    std::string file = write_png("w.png", test_solid(4, 4, green));
    pf_handle early = sprite_load(pf_auto, file, sprite_flag_alpha);
    screen_close();
    // early was loaded with a screen open, during with none; both must draw on the reopened
    // screen.
    pf_handle during = sprite_load(pf_auto, file, 0);
    ASSERT_NE(during, 0);
    ASSERT_NE(screen_open_in_window(window_native_handle(window), 0, 0, 64, 64, 0, 0, 0, 1), 0);
    sprite_draw_blended(early, 0, 0, 255);
    sprite_draw_opaque(during, 10, 0);
    EXPECT_EQ(screen_pixel(1, 1), 0x00FF00);
    EXPECT_EQ(screen_pixel(11, 1), 0x00FF00);
}

TEST_F(SpriteTest, PixelOverlapSeesOnlyOpaquePixelsBoxOverlapTheRectangles) {
    // a: 16 x 16, left half transparent; b: 4 x 4 opaque; both at their
    // current sizes, a at (0, 0).
    pf_handle a = sprite_load(pf_auto, write_png("a.png", half_transparent(16, 16)), sprite_flag_alpha | sprite_flag_mask);
    pf_handle b = sprite_load(pf_auto, write_png("b.png", test_solid(4, 4, red)), sprite_flag_alpha | sprite_flag_mask);
    struct overlap_case {
        std::int64_t bx, by;
        bool boxes, pixels;
    };
    // b spans bx to bx + 3. At (2, 2) and (4, 2) it covers only a's transparent columns 0 to 7; at
    // (6, 2) it reaches opaque 8 and 9. Rows -3 to 0 still meet row 0, rows -4 to -1 do not.
    const overlap_case cases[] = {
        {2, 2, true, false},   {4, 2, true, false},     {6, 2, true, true},    {10, 2, true, true},
        {16, 0, false, false}, {-4, 0, false, false},   {0, 16, false, false}, {12, -3, true, true},
        {12, -4, false, false}, {INT64_MAX, 0, false, false}, {INT64_MIN, INT64_MIN, false, false},
    };
    for (const overlap_case& row : cases) {
        SCOPED_TRACE(::testing::Message() << "b at " << row.bx << ", " << row.by);
        EXPECT_EQ(sprite_boxes_overlap(a, 0, 0, b, row.bx, row.by), row.boxes);
        EXPECT_EQ(sprite_pixels_overlap(a, 0, 0, b, row.bx, row.by), row.pixels);
        // Swapping the two sprites must not change the answer.
        EXPECT_EQ(sprite_pixels_overlap(b, row.bx, row.by, a, 0, 0), row.pixels);
    }
    // Far out in the world the same holds.
    const std::int64_t far = std::int64_t(1) << 50;
    // At 2^50 the offsets repeat (2, 2) and (10, 2) from the table, with the same answers.
    EXPECT_FALSE(sprite_pixels_overlap(a, far, far, b, far + 2, far + 2));
    EXPECT_TRUE(sprite_pixels_overlap(a, far, far, b, far + 10, far + 2));
}

TEST_F(SpriteTest, PixelOverlapUsesTheMaskAtTheCurrentSize) {
    pf_handle a = sprite_load(pf_auto, write_png("a.png", half_transparent(16, 16)), sprite_flag_alpha | sprite_flag_mask);
    pf_handle b = sprite_load(pf_auto, write_png("b.png", test_solid(4, 4, red)), sprite_flag_alpha | sprite_flag_mask);
    sprite_scale_to(a, 32, 32);  // transparent now up to x 15
    EXPECT_FALSE(sprite_pixels_overlap(a, 0, 0, b, 10, 2));
    // At 32 x 32 columns 16 to 31 are opaque; at (14, 30) b covers columns 14 to 17 and rows 30 to
    // 33.
    EXPECT_TRUE(sprite_pixels_overlap(a, 0, 0, b, 14, 30));
    EXPECT_FALSE(sprite_pixels_overlap(a, 0, 0, b, 10, 30));
    sprite_scale_to(b, 1, 1);
    // As a 1 x 1 dot, b misses at column 15 and hits at 16, the first opaque column.
    EXPECT_FALSE(sprite_pixels_overlap(a, 0, 0, b, 15, 0));
    EXPECT_TRUE(sprite_pixels_overlap(a, 0, 0, b, 16, 0));
    // Turning does not change the test.
    sprite_set_angle(a, 90, 0);
    // The test uses the unturned mask.
    EXPECT_FALSE(sprite_pixels_overlap(a, 0, 0, b, 15, 0));
    // Back at the source size.
    sprite_scale_to(a, 16, 16);
    // Back at 16 x 16, opaque columns start at 8 again.
    EXPECT_TRUE(sprite_pixels_overlap(a, 0, 0, b, 8, 0));
    EXPECT_FALSE(sprite_pixels_overlap(a, 0, 0, b, 7, 0));
}

TEST_F(SpriteTest, PixelOverlapAcrossWordBoundaries) {
    // 200 x 2, opaque only in the columns 63, 64 and 130 of row 1.
    pf_picture thin = test_picture(200, 2, [](int x, int y) {
        return y == 1 && (x == 63 || x == 64 || x == 130) ? green : clear_red;
    });
    pf_handle line = sprite_load(pf_auto, write_png("thin.png", thin), sprite_flag_alpha | sprite_flag_mask);
    pf_handle dot = sprite_load(pf_auto, write_png("dot.png", test_solid(1, 1, red)), sprite_flag_alpha | sprite_flag_mask);
    struct column_case {
        std::int64_t line_x, dot_x;
        bool hit;
    };
    // Shifting the line moves its columns: at -37, columns 63, 64 and 130 land on 26, 27 and 93;
    // at 5, 130 lands on 135; at -64, 63 and 64 land on -1 and 0.
    const column_case cases[] = {
        {0, 62, false},  {0, 63, true},   {0, 64, true},    {0, 65, false},  {0, 129, false},
        {0, 130, true},  {-37, 93, true}, {-37, 92, false}, {-37, 27, true}, {-37, 26, true},
        {-37, 25, false}, {5, 135, true}, {5, 134, false},  {-64, 0, true},  {-64, -1, true},
    };
    for (const column_case& row : cases) {
        SCOPED_TRACE(::testing::Message() << "line at " << row.line_x << ", dot at " << row.dot_x);
        EXPECT_EQ(sprite_pixels_overlap(line, row.line_x, 0, dot, row.dot_x, 1), row.hit);
        // Row 0 of the line is fully transparent, so a dot there never hits.
        EXPECT_FALSE(sprite_pixels_overlap(line, row.line_x, 0, dot, row.dot_x, 0));
    }
}

TEST_F(SpriteTest, OverlapNeedsTwoRealHandlesAndMasks) {
    std::string file = write_png("a.png", half_transparent(8, 8));
    pf_handle masked = sprite_load(pf_auto, file, sprite_flag_alpha | sprite_flag_mask);
    pf_handle unmasked = sprite_load(pf_auto, file, sprite_flag_alpha);
    pf_handle opaque_masked = sprite_load(pf_auto, file, sprite_flag_mask);
    // Loading under 0 works, yet 0 passed to an overlap test still matches nothing.
    ASSERT_NE(sprite_load(0, file, sprite_flag_alpha | sprite_flag_mask), 0);
    // 0 never overlaps, even when a sprite has that number.
    EXPECT_FALSE(sprite_boxes_overlap(0, 0, 0, masked, 0, 0));
    EXPECT_FALSE(sprite_boxes_overlap(masked, 0, 0, 0, 0, 0));
    EXPECT_FALSE(sprite_pixels_overlap(0, 0, 0, masked, 6, 0));
    EXPECT_FALSE(sprite_pixels_overlap(masked, 0, 0, 99999, 6, 0));
    // Without a mask: boxes only.
    EXPECT_TRUE(sprite_boxes_overlap(unmasked, 0, 0, masked, 0, 0));
    // Without a mask, the pixel test says no even where the boxes meet.
    EXPECT_FALSE(sprite_pixels_overlap(unmasked, 0, 0, masked, 0, 0));
    // Without the alpha flag every pixel counts.
    EXPECT_TRUE(sprite_pixels_overlap(opaque_masked, 0, 0, masked, -4, 0));
    EXPECT_FALSE(sprite_pixels_overlap(masked, 0, 0, masked, -4, 0));
    EXPECT_TRUE(sprite_pixels_overlap(masked, 0, 0, masked, -3, 0));
    // A zero size overlaps nothing.
    sprite_scale_to(masked, 0, 8);
    // Width 0 leaves no area, even with height 8.
    EXPECT_FALSE(sprite_boxes_overlap(masked, 0, 0, opaque_masked, 0, 0));
    EXPECT_FALSE(sprite_pixels_overlap(masked, 0, 0, opaque_masked, 0, 0));
}

TEST_F(SpriteTest, CaptureWithMaskIsOpaqueEverywhere) {
    pf_handle grab = sprite_capture(pf_auto, 0, 0, 8, 8, sprite_flag_alpha | sprite_flag_mask);
    pf_handle dot = sprite_load(pf_auto, write_png("dot.png", test_solid(1, 1, red)), sprite_flag_alpha | sprite_flag_mask);
    // Every pixel of the 8 x 8 grab counts: the dot hits at (7, 7), the last pixel, and misses at
    // (8, 7), just outside.
    EXPECT_TRUE(sprite_pixels_overlap(grab, 0, 0, dot, 7, 7));
    EXPECT_FALSE(sprite_pixels_overlap(grab, 0, 0, dot, 8, 7));
}

}  // namespace
