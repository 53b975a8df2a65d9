// The map template: choosing and loading its picture, fading it in steps,
// and drawing it behind the map at the scroll offset.
#include <string>
#include <vector>

#include "dk_fixture.h"
#include "platform/screen.h"
#include "platform/testing.h"
#include "platform/window.h"

namespace {

// Drives the template picture through dk_choose_map_template, dk_load_map_template, the fade,
// unfade and hide steps and dk_draw_map_template, checking dk.template_loaded,
// dk.template_intensity, the template sprite and drawn screen pixels. Each successful load sets
// the intensity back to 255, and a new load frees the previous sprite. write_colour_picture
// supplies a single-colour PNG so drawn pixels can be compared against one value.
class dk_map_template : public dk_fixture {
protected:
    // A picture of one colour in the resource folder.
    void write_colour_picture(const std::string& name, int width, int height, std::uint8_t r, std::uint8_t g,
                              std::uint8_t b) {
        // Each pixel appends four bytes, red, green, blue and an alpha of 255, so the buffer holds
        // width * height * 4 bytes; a failed encode ends only this helper, as a fatal gtest
        // assertion does in a void function.
        pf_picture picture;
        picture.width = width;
        picture.height = height;
        for (int i = 0; i < width * height; ++i) picture.rgba.insert(picture.rgba.end(), {r, g, b, 255});
        ASSERT_TRUE(picture_encode_png(start + "res/" + name, picture));
    }
};

TEST_F(dk_map_template, choosing_loads_the_picture_and_a_cancel_removes_it) {
    write_picture("template.png", 40, 30);
    write_picture("other.png", 8, 8);
    write_raw("res/broken.png", "not a picture");

    dialog_script_path(start + "res/template.png");
    dk_choose_map_template();
    ASSERT_EQ(calls().size(), 1u);
    EXPECT_EQ(calls()[0].kind, dialog_kind_open);
    EXPECT_EQ(calls()[0].title, "LOAD MAP TEMPLATE");
    EXPECT_EQ(calls()[0].default_path, "");
    EXPECT_EQ(calls()[0].patterns, "*");
    EXPECT_EQ(dk.template_path, start + "res/template.png");
    EXPECT_EQ(dk.template_loaded, 1);
    EXPECT_EQ(dk.template_intensity, 255);
    EXPECT_EQ(sprite_current_width(dk.template_sprite), 40);
    const pf_handle first = dk.template_sprite;

    // The next choice replaces it, from a faded one back to opaque.
    dk_template_fade();
    dialog_script_path(start + "res/other.png");
    dk_choose_map_template();
    // From the second choice on, the dialog opens at the previously chosen path.
    EXPECT_EQ(calls()[1].default_path, start + "res/template.png");
    EXPECT_FALSE(sprite_exists(first));
    EXPECT_EQ(dk.template_loaded, 1);
    EXPECT_EQ(dk.template_intensity, 255);
    EXPECT_EQ(sprite_current_width(dk.template_sprite), 8);

    // An unreadable picture leaves no template, and so does a cancel.
    const struct {
        std::string name;
        std::string answer;  // "" cancels
    } rows[] = {{"unreadable", start + "res/broken.png"}, {"cancelled", ""}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Reloading first gives each row an old sprite whose freeing can be checked.
        dk_load_map_template(start + "res/other.png");
        const pf_handle old = dk.template_sprite;
        if (!row.answer.empty()) dialog_script_path(row.answer);
        dk_choose_map_template();
        EXPECT_FALSE(sprite_exists(old));
        EXPECT_EQ(dk.template_loaded, 0);
        // The path takes the answer even when it fails to load or is empty.
        EXPECT_EQ(dk.template_path, row.answer);
    }
    // No message in all of it.
    for (const pf_dialog_call& c : calls()) EXPECT_EQ(c.kind, dialog_kind_open);
}

// remove loads an empty path, as a cancelled choice does.
enum template_op { load, fade, unfade, hide, remove };

struct fade_step {
    template_op op;
    int times;
    std::int32_t intensity;
    std::int8_t loaded;
};

// Fade subtracts 10 and clamps at 0, unfade adds 10 and clamps at 255: from 255, 25 fades give
// 245, then 5, then 0 rather than -5; 25 unfades from 0 give 250, then 255. Hide sets 10 from any
// value, 0 included. With no template every operation leaves both values alone, and after a
// removal the intensity keeps 60 until the next load resets it to 255.
TEST_F(dk_map_template, fading_steps_by_ten_between_zero_and_255_and_hiding_sets_ten) {
    write_picture("template.png", 4, 4);
    const std::vector<fade_step> steps = {
        {fade, 1, 0, 0},  // no template: nothing
        {unfade, 1, 0, 0},
        {hide, 1, 0, 0},
        {load, 1, 255, 1},
        {unfade, 1, 255, 1},
        {fade, 1, 245, 1},
        {fade, 24, 5, 1},
        {fade, 1, 0, 1},
        {fade, 1, 0, 1},
        {unfade, 1, 10, 1},
        {unfade, 24, 250, 1},
        {unfade, 1, 255, 1},
        {hide, 1, 10, 1},
        {fade, 1, 0, 1},
        {hide, 1, 10, 1},  // also from below 10
        {unfade, 5, 60, 1},
        {remove, 1, 60, 0},  // the choice cancelled
        {fade, 3, 60, 0},
        {hide, 1, 60, 0},
        {load, 1, 255, 1},
    };
    // Numbers the steps from 1 in the failure trace.
    int n = 0;
    for (const fade_step& step : steps) {
        SCOPED_TRACE("step " + std::to_string(++n));
        for (int i = 0; i < step.times; ++i) {
            switch (step.op) {
            case load: dk_load_map_template(start + "res/template.png"); break;
            case fade: dk_template_fade(); break;
            case unfade: dk_template_unfade(); break;
            case hide: dk_hide_map_template(); break;
            case remove: dk_load_map_template(""); break;
            }
        }
        EXPECT_EQ(dk.template_intensity, step.intensity);
        EXPECT_EQ(dk.template_loaded, step.loaded);
    }
}

// The 30 x 20 red picture at scroll 10, 20 covers screen columns 10 to 39 and rows 20 to 39; 26
// fades take 255 past 0, where it clamps, so the picture draws as black.
TEST_F(dk_map_template, the_template_is_drawn_at_the_scroll_offset_with_its_intensity) {
    const pf_handle window = window_create(pf_auto, 0, 0, 120, 100, "DRAVIK MAIN WINDOW", 0xC80000u);
    ASSERT_NE(window, 0);
    ASSERT_NE(screen_open_in_window(window_native_handle(window), 0, 0, 120, 100, 0, 0, 0, 0), 0);
    write_colour_picture("template.png", 30, 20, 255, 0, 0);
    dk.scroll_x = 10;
    dk.scroll_y = 20;

    const struct {
        std::string name;
        bool loaded;
        int fades;
        int red;  // inside the picture; outside it stays black
    } rows[] = {{"no template", false, 0, 0}, {"opaque", true, 0, 255}, {"faded to 0", true, 26, 0}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        dk_load_map_template(row.loaded ? start + "res/template.png" : "");
        for (int i = 0; i < row.fades; ++i) dk_template_fade();
        screen_clear(0);
        dk_draw_map_template();
        EXPECT_EQ(screen_pixel(10, 20), row.red);  // the picture's top-left on the map origin
        EXPECT_EQ(screen_pixel(39, 39), row.red);
        EXPECT_EQ(screen_pixel(9, 20), 0);
        EXPECT_EQ(screen_pixel(10, 19), 0);
        // One past the right edge and one below the bottom edge.
        EXPECT_EQ(screen_pixel(40, 30), 0);
        EXPECT_EQ(screen_pixel(20, 40), 0);
    }

    // Hidden: nearly invisible, not gone.
    dk_load_map_template(start + "res/template.png");
    dk_hide_map_template();
    screen_clear(0);
    dk_draw_map_template();
    // Hiding sets intensity 10, so red drawn over black reads about 10, allowed to differ by one.
    EXPECT_NEAR(screen_pixel(20, 25) & 0xFF, 10, 1);
}

}  // namespace
