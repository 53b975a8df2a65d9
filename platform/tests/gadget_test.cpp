// Gadgets driven by injected mouse, key and text events: what a click, a
// hover and typing give, and what the window shows.
#include "gui_fixture.h"

#include <filesystem>

#include "platform/draw.h"
#include "platform/image.h"
#include "platform/runtime.h"
#include "platform/testing.h"

namespace {

// Each test gets a 300 by 200 window as the target for new gadgets, so gadget places are in that
// window.
class GadgetTest : public GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        window = open_window(300, 200, 0xC00000u);
        // gadget_target_window gives 0 for an unknown window, as tested further down.
        ASSERT_NE(gadget_target_window(native(window)), 0);
    }
    // A blank image painted one colour.
    static pf_handle solid_image(std::int64_t width, std::int64_t height, std::uint8_t r, std::uint8_t g,
                                 std::uint8_t b) {
        // The PNG is written to its own temporary folder and loaded; once it is loaded the folder
        // is removed.
        char pattern[] = "/tmp/pf_gadget_XXXXXX";
        char* dir = mkdtemp(pattern);
        EXPECT_NE(dir, nullptr);
        std::string path = std::string(dir) + "/solid.png";
        pf_picture p;
        p.width = int(width);
        p.height = int(height);
        // Four bytes per pixel, with the last always 255.
        for (std::int64_t i = 0; i < width * height; ++i) p.rgba.insert(p.rgba.end(), {r, g, b, 255});
        EXPECT_TRUE(picture_encode_png(path, p));
        // The png codec is registered before image_load reads the file.
        codec_register("png");
        pf_handle image = image_load(pf_auto, path);
        std::filesystem::remove_all(dir);
        return image;
    }
    pf_handle window = 0;
};

TEST_F(GadgetTest, ClicksOnButtonsAndPicturesAreGadgetEvents) {
    ASSERT_NE(gadget_create_button(0, 1, 1, 62, 32, "UP"), 0);
    ASSERT_NE(gadget_create_button(1, 64, 1, 62, 32, "DOWN"), 0);
    pf_handle image = solid_image(64, 64, 200, 0, 0);
    ASSERT_NE(gadget_create_picture(7, 0, 65, 64, 64, image_native_handle(image), gadget_picture_border), 0);
    const struct {
        const char* what;
        int x, y;
        std::vector<gui_event> expected;
    } rows[] = {
        {"UP", 30, 15, {{event_gadget, window, 0}}},
        {"DOWN", 100, 20, {{event_gadget, window, 1}}},
        {"picture", 10, 100, {{event_gadget, window, 7}}},
        {"empty client area", 250, 150, {{event_left_button_up, window, 0}}},
    };
    for (const auto& r : rows) EXPECT_EQ(click(window, r.x, r.y), r.expected) << r.what;
    // A right click on a button gives no event at all.
    EXPECT_EQ(click(window, 30, 15, mouse_button_right), std::vector<gui_event>{}) << "right click on a button";
}

TEST_F(GadgetTest, APressOnAGadgetReleasedElsewhereIsNothing) {
    ASSERT_NE(gadget_create_button(3, 10, 10, 50, 20, "B"), 0);
    move(window, 20, 20);
    // A gadget event needs both press and release over the same gadget; this pair gives nothing.
    press(window);
    move(window, 200, 150);
    release(window);
    EXPECT_EQ(events(), std::vector<gui_event>{});
    move(window, 200, 150);
    press(window);
    move(window, 20, 20);
    release(window);
    // The release over a button doesn't make it a gadget event, because the press began in the
    // client area.
    EXPECT_EQ(events(), (std::vector<gui_event>{{event_left_button_up, window, 0}}))
        << "pressed in the client area, released over a button";
}

TEST_F(GadgetTest, LaterGadgetsLieOnTopAndTakeTheClick) {
    ASSERT_NE(gadget_create_text_field(1, 0, 0, 200, 20, "under", 0), 0);
    pf_handle image = solid_image(50, 50, 0, 0, 255);
    // The picture covers x 100 to 150, inside the field's 0 to 200; made later, it lies on top and
    // takes the click at 120.
    ASSERT_NE(gadget_create_picture(513, 100, 0, 50, 50, image_native_handle(image)), 0);
    EXPECT_EQ(click(window, 120, 10), (std::vector<gui_event>{{event_gadget, window, 513}}));
    EXPECT_EQ(click(window, 20, 10), std::vector<gui_event>{}) << "a click into a field only focuses it";
    // The frame takes no clicks, whatever lies under it.
    ASSERT_NE(gadget_create_frame(515, 0, 0, 300, 200, "", frame_flat), 0);
    // The frame, made last and covering the whole window, lets the click through to the picture.
    EXPECT_EQ(click(window, 120, 10), (std::vector<gui_event>{{event_gadget, window, 513}}));
}

TEST_F(GadgetTest, TypedTextReadsBackExactly) {
    ASSERT_NE(gadget_create_text_field(1, 8, 28, 198, 19, "", text_field_centered | text_field_flat), 0);
    ASSERT_NE(gadget_create_text_field(2, 8, 48, 198, 19, "", text_field_centered | text_field_flat), 0);
    const struct {
        std::string typed;
    } rows[] = {
        {"object_source#"}, {"  two  blanks  "}, {"##id %s %d & _x"}, {"C:\\pics\\tree.png"}, {"\xC3\xA4\xC3\xB6\xC3\xBC"},
    };
    for (const auto& r : rows) {
        gadget_write_text(2, "");
        // (100, 55) lies inside field 2, which spans y 48 to 67.
        click(window, 100, 55);
        input_inject_text(r.typed);
        std::vector<gui_event> got = events();
        ASSERT_FALSE(got.empty()) << r.typed;
        EXPECT_EQ(got.back(), (gui_event{event_gadget, window, 2})) << "an edit is a gadget event";
        EXPECT_EQ(gadget_read_text(2), r.typed);
        EXPECT_EQ(gadget_read_text(1), "") << "the other field is untouched";
    }
    type(14);  // backspace
    events();
    // The backspace removes the last character of the last row, two bytes, not a single byte.
    EXPECT_EQ(gadget_read_text(2), "\xC3\xA4\xC3\xB6");
}

TEST_F(GadgetTest, WrittenTextReplacesTheTextEvenWhileEdited) {
    ASSERT_NE(gadget_create_text_field(1, 0, 0, 150, 20, "start", 0), 0);
    // At x 140 the click lies right of the text, so typing appends.
    click(window, 140, 10);  // right of the text: the caret goes to its end
    input_inject_text("x");
    events();
    EXPECT_EQ(gadget_read_text(1), "startx");
    gadget_write_text(1, "replaced");
    window_redraw_all();
    EXPECT_EQ(gadget_read_text(1), "replaced");
    input_inject_text("!");
    events();
    // The write ended the edit, so the '!' reaches no field.
    EXPECT_EQ(gadget_read_text(1), "replaced") << "the edit ended with the write";
    // A fresh click starts a new edit, and the typed mark is appended to "replaced".
    click(window, 120, 12);
    input_inject_text("!");
    events();
    EXPECT_EQ(gadget_read_text(1), "replaced!");
}

TEST_F(GadgetTest, TooltipShowsWhileTheMouseIsOverItsGadget) {
    pf_handle image = solid_image(64, 64, 0, 128, 0);
    ASSERT_NE(gadget_create_picture(2, 0, 65, 64, 64, image_native_handle(image), gadget_picture_border), 0);
    gadget_attach_tooltip(2, "/res/tree.png");
    const struct {
        int x, y;
        std::string tooltip;
    } rows[] = {{10, 70, "/res/tree.png"}, {200, 70, ""}, {63, 128, "/res/tree.png"}, {64, 129, ""}};
    for (const auto& r : rows) {
        move(window, r.x, r.y);
        events();
        window_redraw_all();
        EXPECT_EQ(gui_test_tooltip(window), r.tooltip) << r.x << "," << r.y;
    }
}

TEST_F(GadgetTest, PicturesShowACopyAtTheirPlace) {
    window_set_background(window, color_pack_rgb(50, 50, 50));
    pf_handle image = solid_image(10, 10, 255, 0, 0);
    ASSERT_NE(gadget_create_picture(5, 20, 30, 64, 64, image_native_handle(image)), 0);
    image_free(image);  // the gadget keeps its copy
    drawn d = draw(window);
    // The 10 by 10 image at (20, 30) covers x 20 to 29, so 25 is red, 19 is left of it, and 40
    // lies inside the gadget but past the image.
    EXPECT_EQ(d.at(25, 35), color_pack_rgb(255, 0, 0));
    EXPECT_EQ(d.at(19, 35), color_pack_rgb(50, 50, 50));
    EXPECT_EQ(d.at(40, 35), color_pack_rgb(50, 50, 50)) << "drawn at its own size, not stretched";

    pf_handle green = solid_image(64, 64, 0, 255, 0);
    gadget_show_picture(5, image_native_handle(green));
    // The gadget shows the image as it was given; scaling it afterwards leaves the shown picture
    // alone.
    image_scale_to(green, 5, 5);  // changing the image later changes nothing
    d = draw(window);
    EXPECT_EQ(d.at(80, 90), color_pack_rgb(0, 255, 0));
    // Showing 0 removes the picture and the background shows again.
    gadget_show_picture(5, 0);
    d = draw(window);
    EXPECT_EQ(d.at(25, 35), color_pack_rgb(50, 50, 50));
}

TEST_F(GadgetTest, FieldColoursAndPlacesShow) {
    window_set_background(window, color_pack_rgb(50, 50, 50));
    ASSERT_NE(gadget_create_text_field(1, 8, 28, 198, 19, "", text_field_centered | text_field_flat), 0);
    ASSERT_NE(gadget_create_text_field(2, 8, 48, 198, 19, "", text_field_centered | text_field_flat), 0);
    gadget_apply_color(1, gadget_color_background, color_pack_rgb(80, 80, 80));
    gadget_apply_color(2, gadget_color_background, color_pack_rgb(100, 100, 100));
    gadget_apply_color(2, gadget_color_text, color_pack_rgb(240, 240, 240));
    drawn d = draw(window);
    EXPECT_EQ(d.at(10, 30), color_pack_rgb(80, 80, 80));
    EXPECT_EQ(d.at(10, 50), color_pack_rgb(100, 100, 100));
    // Field 1 starts at x 8, so x 7 is the window background.
    EXPECT_EQ(d.at(7, 30), color_pack_rgb(50, 50, 50));

    // gadget_keep keeps y, width and height, moving field 2 to x 100 only.
    gadget_place(2, 100, gadget_keep, gadget_keep, gadget_keep);
    EXPECT_EQ(gadget_x(2), 100);
    EXPECT_EQ(gadget_y(2), 48);
    EXPECT_EQ(gadget_width(2), 198);
    d = draw(window);
    EXPECT_EQ(d.at(10, 50), color_pack_rgb(50, 50, 50));
    EXPECT_EQ(d.at(110, 50), color_pack_rgb(100, 100, 100));
}

TEST_F(GadgetTest, PlacesAreLogicalPixelsAtTheDisplayScale) {
    display_test_set_scale(2, 2);
    // At scale 2 the button's logical 10,10 and 20 by 10 cover physical x 20 to 60 and y 20 to 40.
    pf_handle scaled = open_window(100, 100);
    ASSERT_NE(gadget_target_window(native(scaled)), 0);
    ASSERT_NE(gadget_create_button(4, 10, 10, 20, 10, "x2"), 0);
    const struct {
        int x, y;  // physical pixels
        std::vector<gui_event> expected;
    } rows[] = {
        {50, 35, {{event_gadget, scaled, 4}}},
        {15, 15, {{event_left_button_up, scaled, 0}}},
        {70, 30, {{event_left_button_up, scaled, 0}}},
    };
    for (const auto& r : rows) EXPECT_EQ(click(scaled, r.x, r.y), r.expected) << r.x << "," << r.y;
}

TEST_F(GadgetTest, NumbersNameGadgetsAcrossWindows) {
    // Fixed number 0 returns 1 on success, so it can't be taken for a failure.
    EXPECT_EQ(gadget_create_button(0, 0, 0, 10, 10, "zero"), 1) << "fixed number 0 gives 1";
    EXPECT_TRUE(gadget_exists(0));
    pf_handle a = gadget_create_button(pf_auto, 0, 0, 10, 10, "auto");
    // Automatic gadget numbers lie above 0xFFFF, clear of the fixed ones.
    EXPECT_GT(a, 0xFFFF);
    EXPECT_TRUE(gadget_exists(a));
    EXPECT_EQ(gadget_read_text(a), "auto");
    EXPECT_EQ(gadget_create_button(-7, 0, 0, 10, 10, "bad"), 0);

    pf_handle other = open_window(100, 100);
    ASSERT_NE(gadget_target_window(native(other)), 0);
    // Number 0 names the new field in the other window and no longer the button.
    EXPECT_EQ(gadget_create_text_field(0, 0, 0, 50, 20, "again", 0), 1) << "the number moves to the new gadget";
    EXPECT_EQ(gadget_read_text(0), "again");
    window_close(other);
    EXPECT_FALSE(gadget_exists(0)) << "gadgets go with their window";
    EXPECT_TRUE(gadget_exists(a));
    // The target is still the closed window, so creation fails until another target is set.
    EXPECT_EQ(gadget_create_button(9, 0, 0, 10, 10, "x"), 0) << "the target window is gone";

    EXPECT_EQ(gadget_target_window(12345), 0);
    gadget_free(a);
    EXPECT_FALSE(gadget_exists(a));
    gadget_write_text(a, "nothing");
    EXPECT_EQ(gadget_read_text(a), "");
}

TEST_F(GadgetTest, AFormOf512FieldsStaysResponsive) {
    // The definition editor's form: 30 rows a column, pitch 200 x 20.
    pf_handle font = font_open(pf_auto, "Arial", 10);
    ASSERT_NE(font, 0);
    gadget_default_font(font_native_handle(font));
    ASSERT_NE(gadget_create_frame(515, 1, 20, 3700, 625, "", frame_flat), 0);
    for (int n = 1; n <= 512; ++n) {
        int slot = n - 1;
        // Slot s goes to column s / 30 and row s mod 30 + 1: slot 30 gives x 208, y 28; slot 29
        // gives x 8, y 608.
        ASSERT_NE(gadget_create_text_field(n, (slot / 30) * 200 + 8, (slot % 30 + 1) * 20 + 8, 198, 19, "",
                                           text_field_centered | text_field_flat),
                  0);
    }
    window_redraw_all();
    // Field 31 is at (208, 28), field 30 at (8, 608) (outside this window).
    click(window, 210, 30);
    input_inject_text("object_file#");
    std::vector<gui_event> got = events();
    ASSERT_FALSE(got.empty());
    EXPECT_EQ(got.back(), (gui_event{event_gadget, window, 31}));
    EXPECT_EQ(gadget_read_text(31), "object_file#");
    EXPECT_EQ(gadget_read_text(30), "");
    font_free(font);
}

}  // namespace

namespace {

// Key codes used by press_tab.
constexpr int key_tab = 15;
constexpr int key_left_shift = 42;

// Three columns of two fields in a scroll area 150 wide and 60 high, made
// after a field of the window itself: the fields are placed as in the
// window, and the area shows the first column and part of the second.
class ScrollAreaTest : public GadgetTest {
protected:
    void SetUp() override {
        GadgetTest::SetUp();
        // Field 9 belongs to the window and is made first, so Tab order starts with it.
        ASSERT_NE(gadget_create_text_field(9, 200, 120, 80, 18, ""), 0);
        ASSERT_NE(gadget_create_scroll_area(50, 10, 10, 150, 60), 0);
        ASSERT_EQ(gadget_target_area(50), 1);
        for (int n = 1; n <= 6; ++n)
            ASSERT_NE(gadget_create_text_field(n, column_x(n), 12 + ((n - 1) % 2) * 20, 100, 18, ""), 0);
        // gadget_no_area sends new gadgets back to the window and returns 0.
        EXPECT_EQ(gadget_target_area(gadget_no_area), 0);
        window_redraw_all();
    }
    // Fields 1 and 2 sit at x 12, 3 and 4 at 132, 5 and 6 at 252; odd fields at y 12, even at 32.
    static std::int64_t column_x(int n) { return 12 + ((n - 1) / 2) * 120; }

    // Where gadget n shows in the client area; false when it does not.
    bool shown(pf_handle n, float rect[4]) const {
        // The rect is left, top, right and bottom; y is turned into client-area coordinates by
        // subtracting the client top.
        if (!gadget_test_shown_rect(n, rect)) return false;
        rect[1] -= float(window_client_top(window));
        rect[3] -= float(window_client_top(window));
        return true;
    }
    bool shown_whole(pf_handle n) const {
        float r[4];
        // Shown whole means the visible rect has the gadget's full width and height, so no edge is
        // clipped by the area.
        return shown(n, r) && r[2] - r[0] == float(gadget_width(n)) && r[3] - r[1] == float(gadget_height(n));
    }
    // The field whose text grew by the typed mark (0 for none).
    static pf_handle field_typed_into(const std::string& mark) {
        input_inject_text(mark);
        events();
        window_redraw_all();
        // Each step's mark is unique, so only the field just typed into contains it.
        for (pf_handle n : {1, 2, 3, 4, 5, 6, 9})
            if (gadget_read_text(n).find(mark) != std::string::npos) return n;
        return 0;
    }
    static void press_tab(bool shift) {
        if (shift) input_inject_key(key_left_shift, true);
        type(key_tab);
        if (shift) input_inject_key(key_left_shift, false);
    }
};

TEST_F(ScrollAreaTest, TabMovesTheKeyboardThroughTheFieldsInTheOrderMade) {
    const struct {
        const char* what;
        bool shift;
        pf_handle expected;
    } rows[] = {
        {"Tab from the first field of the area", false, 2},
        {"Tab into the next column, scrolled into view", false, 3},
        {"Tab", false, 4},
        {"Tab", false, 5},
        {"Tab to the last column", false, 6},
        {"Tab round to the first field made (the window's own)", false, 9},
        {"Shift+Tab back into the area", true, 6},
        {"Shift+Tab", true, 5},
        {"Tab again", false, 6},
    };
    // (40, 20) lies inside field 1, at x 12 to 112 and y 12 to 30.
    click(window, 40, 20);
    ASSERT_EQ(field_typed_into("@"), 1);
    int mark = 0;
    for (const auto& r : rows) {
        press_tab(r.shift);
        const std::string typed = "<" + std::to_string(++mark) + ">";
        EXPECT_EQ(field_typed_into(typed), r.expected) << r.what;
        EXPECT_TRUE(shown_whole(r.expected)) << r.what << ": the field taking the keyboard shows whole";
    }
    EXPECT_EQ(gadget_read_text(3), "<2>") << "the text of a field left by Tab stays as typed";
}

TEST_F(ScrollAreaTest, TabSelectsTheTextOfTheFieldItEnters) {
    gadget_write_text(2, "old");
    click(window, 40, 20);
    press_tab(false);
    EXPECT_EQ(field_typed_into("new"), 2);
    EXPECT_EQ(gadget_read_text(2), "new");
}

TEST_F(ScrollAreaTest, TheWheelScrollsTheAreaUnderTheMouse) {
    float r[4];
    ASSERT_TRUE(shown(3, r));
    // Field 3 starts at x 132 but the area ends at 160, so only part of it shows.
    ASSERT_FALSE(shown_whole(3)) << "the second column is cut at the area's edge";
    EXPECT_FALSE(shown(5, r));
    // Beside the area the wheel is the window's.
    move(window, 250, 150);
    input_inject_mouse_wheel(window, 0, -1);
    events();
    window_redraw_all();
    EXPECT_FALSE(shown(5, r));
    // Over it, the wheel turned down moves it sideways (it cannot move up
    // and down), then the horizontal wheel back to the left.
    move(window, 100, 30);
    const struct {
        int x, y;
        pf_handle whole;  // a field then shown whole
        pf_handle hidden;
    } rows[] = {{0, -1, 3, 1}, {0, -3, 6, 2}, {0, -5, 6, 2}, {-9, 0, 1, 5}};
    for (const auto& row : rows) {
        input_inject_mouse_wheel(window, row.x, row.y);
        events();
        window_redraw_all();
        EXPECT_TRUE(shown_whole(row.whole)) << row.x << " " << row.y;
        EXPECT_FALSE(shown(row.hidden, r)) << row.x << " " << row.y;
    }
}

TEST_F(ScrollAreaTest, OnlyWhatTheAreaShowsTakesClicks) {
    // Field 3 lies at x 132..232: right of the area's edge (160) the click
    // is the window's, inside it the field's.
    EXPECT_EQ(click(window, 200, 20), (std::vector<gui_event>{{event_left_button_up, window, 0}}));
    move(window, 100, 30);
    input_inject_mouse_wheel(window, 0, -2);
    events();
    window_redraw_all();
    float r[4];
    ASSERT_TRUE(shown(5, r));
    // Five pixels inside the scrolled field's shown rect, already in client coordinates.
    click(window, std::int64_t(r[0] + 5), std::int64_t(r[1] + 5));
    EXPECT_EQ(field_typed_into("x"), 5);
}

TEST_F(ScrollAreaTest, AnAreaHigherThanItsWindowScrollsUpAndDown) {
    gadget_free(50);
    // Freeing the area frees fields 1 to 6 made inside it.
    for (pf_handle n : {1, 2, 3, 4, 5, 6}) EXPECT_FALSE(gadget_exists(n)) << "the area's gadgets go with it";
    ASSERT_NE(gadget_create_scroll_area(51, 0, 0, 150, 100), 0);
    ASSERT_EQ(gadget_target_area(51), 1);
    // Fields at y 30 to 300 in an area 100 high, so field 9 at 270 starts hidden.
    for (int n = 1; n <= 10; ++n) ASSERT_NE(gadget_create_text_field(n, 5, n * 30, 100, 18, ""), 0);
    window_redraw_all();
    float r[4];
    EXPECT_FALSE(shown(9, r));
    move(window, 50, 50);
    input_inject_mouse_wheel(window, 0, -5);
    events();
    window_redraw_all();
    EXPECT_TRUE(shown_whole(10)) << "the wheel moves it down to its end";
    EXPECT_FALSE(shown(1, r));
    // Scrolling moves what shows, not the places the gadgets were given.
    EXPECT_EQ(gadget_x(10), 5) << "places stay as given";
    EXPECT_EQ(gadget_y(10), 300);
}

TEST_F(GadgetTest, AHintShowsInAnEmptyFieldAndIsNoText) {
    ASSERT_NE(gadget_create_text_field(1, 0, 0, 200, 20, "", 0), 0);
    gadget_apply_color(1, gadget_color_background, 0x505050);
    gadget_apply_color(1, gadget_color_text, 0xF0F0F0);
    // Pixels of the field that are not its background colour.
    auto ink = [&] {
        drawn d = draw(window);
        int count = 0;
        // The interior, 2 pixels in from each edge, is sampled; y is shifted by the client top
        // because draw gives window pixels.
        for (int y = 2; y < 18; ++y)
            for (int x = 2; x < 198; ++x) count += d.at(x, y + window_client_top(window)) != 0x505050;
        return count;
    };
    const int bare = ink();
    gadget_set_hint(1, "object_file#");
    EXPECT_GT(ink(), bare) << "the hint shows";
    EXPECT_EQ(gadget_read_text(1), "");
    gadget_write_text(1, "x");
    const int with_text = ink();
    gadget_write_text(1, "");
    // The hint, longer than "x", leaves more ink than the text did, so it shows again.
    EXPECT_GT(ink(), with_text) << "the hint shows again once the text is gone";
    click(window, 100, 10);
    input_inject_text("tree");
    events();
    EXPECT_EQ(gadget_read_text(1), "tree") << "typing starts from the empty text, not the hint";
}

}  // namespace
