// Menu bars driven by injected clicks: choosing items, captions shown as
// written, the bar above the client area.
#include "gui_fixture.h"
#include "platform/testing.h"

namespace {

// Each test gets a 400 by 300 window and a bar made for it with pf_auto. If creation returns 0,
// the test stops. The bar made here is the one that later menu_add_title and menu_add_item calls
// add to.
class MenuTest : public GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        window = open_window(400, 300);
        menu = menu_bar_create(pf_auto, native(window));
        ASSERT_NE(menu, 0);
    }
    // Opens the drop-down of a title and lets it settle.
    void open_title(const std::string& caption) {
        // Redraw first, so the bar is laid out before its title rectangle is read. The click lands
        // at the centre of that rectangle and must not produce any gui_event. The extra redraws
        // let the drop-down appear before an item is looked up.
        window_redraw_all();
        float r[4];
        ASSERT_TRUE(menu_test_title_rect(window, caption, r)) << caption;
        EXPECT_EQ(click_window_point(window, (r[0] + r[2]) / 2, (r[1] + r[3]) / 2), std::vector<gui_event>{})
            << "opening a menu is no event";
        for (int i = 0; i < 3; ++i) window_redraw_all();
    }
    std::vector<gui_event> choose(std::int64_t id) {
        float r[4];
        // If the item is not shown, the failure is recorded and an empty list is returned. The
        // caller's comparison then fails as well, instead of clicking at an unset point.
        if (!menu_test_item_rect(window, id, r)) {
            ADD_FAILURE() << "item " << id << " not shown";
            return {};
        }
        return click_window_point(window, (r[0] + r[2]) / 2, (r[1] + r[3]) / 2);
    }
    pf_handle window = 0;
    pf_handle menu = 0;
};

TEST_F(MenuTest, ChoosingAnItemIsAMenuEventOfItsWindow) {
    menu_add_title("File");
    menu_add_item(1, "#DK_MENU_LOAD_MAP caption");
    menu_add_item(3, "Quit");
    menu_add_title("Layers");
    menu_add_item(14, "Layer 0");
    menu_add_item(14, "Layer 0 again");  // the same id may stand twice

    const struct {
        const char* title;
        std::int64_t id;
    } rows[] = {{"File", 3}, {"File", 1}, {"Layers", 14}};
    // The rows run in order, and each one reopens its title. After an item is chosen and the
    // window is redrawn, the item has no rectangle, which shows the drop-down closed. Id 14
    // appears twice, but choosing it still yields one event.
    for (const auto& r : rows) {
        open_title(r.title);
        EXPECT_EQ(choose(r.id), (std::vector<gui_event>{{event_menu, window, r.id}})) << r.title << " " << r.id;
        for (int i = 0; i < 3; ++i) window_redraw_all();
        float gone[4];
        EXPECT_FALSE(menu_test_item_rect(window, r.id, gone)) << "the drop-down closed";
    }
}

TEST_F(MenuTest, AClickBesideAnOpenMenuOnlyClosesIt) {
    menu_add_title("File");
    menu_add_item(1, "Open");
    open_title("File");
    // The first click outside the open menu only closes it. The same click again reaches the
    // window as event_left_button_up with a value of 0.
    EXPECT_EQ(click(window, 300, 250), std::vector<gui_event>{}) << "no left-button event for the map";
    for (int i = 0; i < 3; ++i) window_redraw_all();
    float gone[4];
    EXPECT_FALSE(menu_test_item_rect(window, 1, gone));
    EXPECT_EQ(click(window, 300, 250), (std::vector<gui_event>{{event_left_button_up, window, 0}}));
}

TEST_F(MenuTest, ItemsBeforeAnyTitleStandOnTheBar) {
    menu_add_item(43, "Info");
    menu_add_title("File");
    window_redraw_all();
    float r[4];
    ASSERT_TRUE(menu_test_item_rect(window, 43, r));
    // An item added before any title sits on the bar itself. Its top is above the client area, and
    // one click on it gives a menu event without opening anything.
    EXPECT_LT(r[1], float(window_client_top(window)));
    EXPECT_EQ(click_window_point(window, (r[0] + r[2]) / 2, (r[1] + r[3]) / 2),
              (std::vector<gui_event>{{event_menu, window, 43}}));
}

TEST_F(MenuTest, CaptionsAreShownAsWritten) {
    // ImGui would hide everything from "##" on and take "###" as an id.
    const char* captions[] = {"A", "A##B", "A###B", "&File", "50%", "a_b"};
    for (const char* c : captions) menu_add_title(c);
    window_redraw_all();
    float plain[4], hashed[4], triple[4];
    ASSERT_TRUE(menu_test_title_rect(window, "A", plain));
    ASSERT_TRUE(menu_test_title_rect(window, "A##B", hashed));
    ASSERT_TRUE(menu_test_title_rect(window, "A###B", triple));
    // Widths grow as more of the caption is shown, so "A##B" is wider than "A" and "A###B" wider
    // still. Every caption in the list gets its own title.
    EXPECT_GT(hashed[2] - hashed[0], plain[2] - plain[0]) << "\"##B\" is shown";
    EXPECT_GT(triple[2] - triple[0], hashed[2] - hashed[0]);
    for (const char* c : captions) {
        float r[4];
        EXPECT_TRUE(menu_test_title_rect(window, c, r)) << c;
    }
    // Items with captions ImGui would read as one id stay apart.
    menu_add_title("Twins");
    menu_add_item(5, "##");
    menu_add_item(6, "##");
    open_title("Twins");
    // Two items both captioned "##" stay apart: choosing 6 yields id 6, not 5.
    EXPECT_EQ(choose(6), (std::vector<gui_event>{{event_menu, window, 6}}));
}

TEST_F(MenuTest, TheBarSitsAboveTheClientArea) {
    // The bar adds its height above the client area. The client stays 400 by 300, and the SDL
    // window grows to 300 plus the bar's height.
    int bar = window_client_top(window);
    EXPECT_GT(bar, 10);
    EXPECT_EQ(window_client_width(window), 400);
    EXPECT_EQ(window_client_height(window), 300) << "the window grew by the bar";
    int w = 0, h = 0;
    SDL_GetWindowSize(window_sdl(window), &w, &h);
    EXPECT_EQ(h, 300 + bar);

    // A press on the bar and a release in the client area is no click.
    move(window, 50, -bar / 2);
    press(window);
    move(window, 50, 50);
    release(window);
    EXPECT_EQ(events(), std::vector<gui_event>{});
    move(window, 10, -2);
    // Cursor positions are client-relative. Two pixels above the client area is on the bar and
    // gives x = -1, while y = 0 is the first client row.
    EXPECT_EQ(window_cursor_x(window), -1) << "the bar is outside the client area";
    move(window, 10, 0);
    events();
    EXPECT_EQ(window_cursor_x(window), 10);
    EXPECT_EQ(window_cursor_y(window), 0);

    // A new bar replaces the old one; the window keeps its size.
    menu_add_title("Old");
    // Creating a second bar for the same window with id 7 replaces the first. The old handle stops
    // existing, the window keeps its height and the old title is gone.
    pf_handle second = menu_bar_create(7, native(window));
    EXPECT_EQ(second, 7);
    EXPECT_FALSE(menu_exists(menu));
    EXPECT_TRUE(menu_exists(7));
    SDL_GetWindowSize(window_sdl(window), &w, &h);
    EXPECT_EQ(h, 300 + bar);
    window_redraw_all();
    float r[4];
    EXPECT_FALSE(menu_test_title_rect(window, "Old", r));
}

TEST_F(MenuTest, BarsNeedAWindow) {
    // Creation returns 0 for a window handle of 0, for 12345 and for an id of -3. After the window
    // closes, its bar no longer exists. With no current bar, adding a title or an item does
    // nothing.
    EXPECT_EQ(menu_bar_create(pf_auto, 0), 0);
    EXPECT_EQ(menu_bar_create(pf_auto, 12345), 0);
    EXPECT_EQ(menu_bar_create(-3, native(window)), 0);
    window_close(window);
    EXPECT_FALSE(menu_exists(menu)) << "the bar goes with its window";
    menu_add_title("nowhere");  // no current bar: nothing happens
    menu_add_item(1, "nowhere");
}

}  // namespace
