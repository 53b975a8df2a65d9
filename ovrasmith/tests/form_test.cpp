// The definition form: the grid of keyword and value fields, its colours,
// filling it from a file in line pairs, and the reference fields that a
// picked graphic fills.
#include "smith_fixture.h"
#include "platform/draw.h"
#include "platform/input.h"
#include "platform/testing.h"

#include <algorithm>
#include <array>

namespace {

class Form : public smith_fixture {};

TEST_F(Form, GridOfFields) {
    const struct {
        std::int32_t field_count;
        pf_handle last_field;  // 0 for none
        // Fields and where they lie.
        std::vector<std::array<std::int64_t, 3>> places;
    } rows[] = {
        {1, 0, {}},
        {4, 3, {{1, 8, 28}, {2, 8, 48}, {3, 8, 68}}},
        {62, 61, {{1, 8, 28}, {30, 8, 608}, {31, 208, 28}, {60, 208, 608}, {61, 408, 28}}},
        {513, 512, {{512, 3408, 28 + 1 * 20}}},  // slot 511: column 17, row 2
    };
    for (const auto& r : rows) {
        open_form(r.field_count);
        EXPECT_EQ(pf_handle(form_texts().size()), r.last_field) << r.field_count;
        EXPECT_FALSE(smith_field_exists(r.last_field + 1)) << r.field_count;
        for (const auto& p : r.places) {
            ASSERT_TRUE(gadget_exists(p[0])) << p[0];
            EXPECT_EQ(gadget_x(p[0]), p[1]) << p[0];
            EXPECT_EQ(gadget_y(p[0]), p[2]) << p[0];
            EXPECT_EQ(gadget_width(p[0]), 198);
            EXPECT_EQ(gadget_height(p[0]), 19);
        }
        // The frame behind the fields and the preview at the top right.
        EXPECT_EQ(gadget_x(smith_form_frame), 1);
        EXPECT_EQ(gadget_y(smith_form_frame), 20);
        EXPECT_EQ(gadget_width(smith_form_frame), 1298);
        EXPECT_EQ(gadget_height(smith_form_frame), 625);
        EXPECT_TRUE(gadget_exists(smith_preview_gadget));
        runtime_release_all();
    }
}

TEST_F(Form, TheFullFormNeverTakesThePreviewForAField) {
    open_form(smith_max_field_count);
    EXPECT_TRUE(gadget_exists(smith_preview_gadget));
    EXPECT_EQ(form_texts().size(), 512u);
    gadget_write_text(512, "object_source#");
    smith.picked_source = "/pics/tree.png";
    smith_fill_object_fields();
    EXPECT_EQ(gadget_read_text(512), "object_source#") << "no field after the last one";
}

TEST_F(Form, Colours) {
    open_form(11);
    window_redraw_all();
    std::vector<std::uint8_t> rgba;
    int width = 0, height = 0;
    ASSERT_TRUE(gui_test_read_window(smith_main_window, rgba, width, height));
    auto at = [&](int x, int y) {
        const std::uint8_t* p = &rgba[(std::size_t(y) * width + x) * 4];
        return std::int64_t(p[0]) | (std::int64_t(p[1]) << 8) | (std::int64_t(p[2]) << 16);
    };
    const struct {
        const char* label;
        int x, y;
        int grey;
    } rows[] = {
        {"keyword field 1", 30, 37, 80},  {"value field 2", 30, 57, 100}, {"keyword field 9", 190, 197, 80},
        {"value field 10", 190, 217, 100}, {"window below the fields", 30, 260, 50}, {"window right of the fields", 600, 300, 50},
    };
    for (const auto& r : rows) EXPECT_EQ(at(r.x, r.y), color_pack_rgb(r.grey, r.grey, r.grey)) << r.label;
}

TEST_F(Form, FillingFromAFile) {
    const struct {
        const char* label;
        std::int32_t field_count;
        smith_lines before;
        std::string bytes;
        smith_lines after;
    } rows[] = {
        {"pairs in field order", 7, {}, "a\r\n1\r\nb\r\n2\r\n", {"a", "1", "b", "2", "", ""}},
        {"lines are taken whole, blanks included", 5, {}, " object_file# \r\n  tree \r\n\t\r\n#\r\n",
         {" object_file# ", "  tree ", "\t", "#"}},
        {"any line end", 7, {}, "a\r1\nb\r\n2\rc\n3", {"a", "1", "b", "2", "c", "3"}},
        {"a line with no field is dropped", 4, {}, "a\r\n1\r\nb\r\n2\r\nc\r\n3\r\n", {"a", "1", "b"}},
        {"an odd number of lines empties the last value field", 5, {"w", "x", "y", "z"}, "a\r\n1\r\nb\r\n",
         {"a", "1", "b", ""}},
        {"an empty pair ends the definition", 9, {}, "a\r\n1\r\nb\r\n2\r\n\r\n\r\nc\r\n3\r\n",
         {"a", "1", "b", "2", "", "", "", ""}},
        {"an empty keyword with a value goes on", 7, {}, "\r\n1\r\nb\r\n\r\nc\r\n3\r\n", {"", "1", "b", "", "c", "3"}},
        {"fields after a shorter definition are emptied", 7, {"k1", "v1", "k2", "v2", "k3", "v3"}, "a\r\n1\r\n",
         {"a", "1", "", "", "", ""}},
        {"a byte-order mark stays in the first keyword", 3, {}, "\xEF\xBB\xBFobject_file#\r\ntree\r\n",
         {"\xEF\xBB\xBFobject_file#", "tree"}},
        {"no fields: everything is dropped", 1, {}, "a\r\n1\r\n", {}},
    };
    for (const auto& r : rows) {
        open_form(r.field_count);
        set_form_texts(r.before);
        write_raw("def.ovra", r.bytes);
        pf_handle file = file_open_read(pf_auto, "def.ovra");
        ASSERT_NE(file, 0);
        smith_fill_form_from_file(file, "some/where/def.ovra");
        file_release(file);
        EXPECT_EQ(form_texts(), r.after) << r.label;
        EXPECT_EQ(smith.current_definition_path, "some/where/def.ovra") << r.label;
        runtime_release_all();
    }
}

TEST_F(Form, PickedGraphicFillsTheReferenceFields) {
    const struct {
        const char* label;
        smith_lines before;
        smith_lines after;
    } rows[] = {
        {"the three reference keywords",
         {"object_source#", "", "object_file#", "old", "object_type#", "", "object_is_active.b", "1"},
         {"object_source#", "/pics/tree.png", "object_file#", "tree", "object_type#", "png", "object_is_active.b", "1"}},
        {"name in field 6 after object_file# in field 5",
         {"a", "1", "b", "2", "object_file#", "", "c", ""},
         {"a", "1", "b", "2", "object_file#", "tree", "c", ""}},
        {"a keyword typed into a value field fills the next keyword field",
         {"a", "object_type#", "b", "2", "", "", "", ""},
         {"a", "object_type#", "png", "2", "", "", "", ""}},
        {"a keyword as a value is taken once: its own value is skipped",
         {"object_file#", "object_file#", "x", "", "", "", "", ""},
         {"object_file#", "tree", "x", "", "", "", "", ""}},
        {"blanks and letter case make other keywords",
         {" object_source#", "", "object_file# ", "", "OBJECT_TYPE#", "", "object_source", ""},
         {" object_source#", "", "object_file# ", "", "OBJECT_TYPE#", "", "object_source", ""}},
        {"a keyword in the last field has no value field", {"a", "1", "b", "2", "c", "3", "d", "object_source#"},
         {"a", "1", "b", "2", "c", "3", "d", "object_source#"}},
    };
    for (const auto& r : rows) {
        open_form(9);
        set_form_texts(r.before);
        smith.picked_source = "/pics/tree.png";
        smith.picked_name = "tree";
        smith.picked_type = "png";
        smith_fill_object_fields();
        EXPECT_EQ(form_texts(), r.after) << r.label;
        runtime_release_all();
    }
}

// --- Reaching every field -------------------------------------------------

constexpr int key_tab = 15;
constexpr int key_left_shift = 42;

// Where a gadget showed in the window's last frame, in client pixels;
// false when it did not show.
bool shown_rect(pf_handle gadget, float r[4]) {
    if (!gadget_test_shown_rect(gadget, r)) return false;
    r[1] -= float(window_client_top(smith_main_window));
    r[3] -= float(window_client_top(smith_main_window));
    return true;
}

bool shown_whole(pf_handle gadget) {
    float r[4];
    return shown_rect(gadget, r) && r[2] - r[0] == float(gadget_width(gadget)) &&
           r[3] - r[1] == float(gadget_height(gadget));
}

// Handles every event waiting as the loop would, then draws the window.
void handle_waiting_events() {
    for (int i = 0; i < 1000; ++i) {
        int code = event_wait(0);
        if (code == 0) break;
        smith_on_event(code);
    }
    window_redraw_all();
}

void click_at(float x, float y) {
    input_inject_mouse_move(smith_main_window, std::int64_t(x), std::int64_t(y));
    input_inject_mouse_button(smith_main_window, mouse_button_left, true);
    input_inject_mouse_button(smith_main_window, mouse_button_left, false);
    handle_waiting_events();
}

void turn_wheel(int x, int y) {
    input_inject_mouse_move(smith_main_window, 100, 100);
    input_inject_mouse_wheel(smith_main_window, x, y);
    handle_waiting_events();
}

void press_tab(bool shift) {
    if (shift) input_inject_key(key_left_shift, true);
    input_inject_key(key_tab, true);
    input_inject_key(key_tab, false);
    if (shift) input_inject_key(key_left_shift, false);
    handle_waiting_events();
}

// The field whose text the typed mark went into; 0 for none.
pf_handle field_typed_into(const std::string& mark) {
    input_inject_text(mark);
    handle_waiting_events();
    for (pf_handle n = 1; smith_field_exists(n); ++n)
        if (gadget_read_text(n).find(mark) != std::string::npos) return n;
    return 0;
}

// Turns the wheel over the form until field n shows whole: sideways until
// the head of its column shows its whole width, then down; and clicks it.
void click_field(pf_handle n) {
    turn_wheel(-100, 100);  // back to the start
    const pf_handle head = n - (n - 1) % 30;
    auto column_in_view = [&] {
        float r[4];
        return shown_rect(head, r) && r[2] - r[0] == float(gadget_width(head));
    };
    for (int turn = 0; turn < 80 && !column_in_view(); ++turn) turn_wheel(1, 0);
    for (int turn = 0; turn < 80 && !shown_whole(n); ++turn) turn_wheel(0, -1);
    float r[4];
    ASSERT_TRUE(shown_rect(n, r)) << n;
    click_at((r[0] + r[2]) / 2, (r[1] + r[3]) / 2);
}

// The window sizes a designer meets: a 1366 x 768 window, the sample
// settings' share of a 1366 x 768 desktop, and a small window.
struct window_size {
    const char* label;
    std::int64_t width, height;
};
const window_size window_1366 = {"1366 x 768", 1366, 768};
const window_size window_sample = {"sample settings on 1366 x 768", 1229, 653};
const window_size window_small = {"small", 700, 400};

TEST_F(Form, TheWheelShowsEveryFieldBesideThePreview) {
    for (const window_size& size : {window_1366, window_sample}) {
        open_form(smith_max_field_count, size.width, size.height);
        window_redraw_all();
        float preview[4];
        ASSERT_TRUE(shown_rect(smith_preview_gadget, preview)) << size.label;
        // The wheel turned down over the form (which cannot move up and
        // down) moves it sideways: every field shows whole at some point,
        // field 512 last, and none under the preview.
        std::vector<pf_handle> never_whole;
        for (pf_handle n = 1; n <= 512; ++n) never_whole.push_back(n);
        for (int turn = 0; turn < 80 && !never_whole.empty(); ++turn) {
            for (pf_handle n = 1; n <= 512; ++n) {
                float r[4];
                if (!shown_rect(n, r)) continue;
                bool apart = r[2] <= preview[0] || r[0] >= preview[2] || r[3] <= preview[1] || r[1] >= preview[3];
                ASSERT_TRUE(apart) << size.label << ": field " << n << " under the preview";
                if (shown_whole(n)) never_whole.erase(std::remove(never_whole.begin(), never_whole.end(), n), never_whole.end());
            }
            turn_wheel(0, -1);
        }
        EXPECT_EQ(never_whole, std::vector<pf_handle>{}) << size.label;

        // Field 512 takes a click and what is typed, and the save writes it.
        float r[4];
        ASSERT_TRUE(shown_rect(512, r)) << size.label;
        click_at((r[0] + r[2]) / 2, (r[1] + r[3]) / 2);
        input_inject_text("last");
        handle_waiting_events();
        EXPECT_EQ(gadget_read_text(512), "last") << size.label;
        EXPECT_EQ(gadget_read_text(511), "") << size.label;
        std::filesystem::remove(start_dir / "all.ovra");
        dialog_script_path(start + "all.ovra");
        smith_save_definition_as("all");
        smith_lines lines = smith_crlf_lines(read_file("all.ovra"));
        ASSERT_EQ(lines.size(), 512u) << size.label;
        EXPECT_EQ(lines[511], "last") << size.label;
        runtime_release_all();
    }
}

TEST_F(Form, TabMovesThroughTheFieldsInOrder) {
    const struct {
        pf_handle from;
        bool shift;
        pf_handle to;
    } rows[] = {
        {1, false, 2},      // keyword to its value
        {2, false, 3},      // value to the next keyword
        {30, false, 31},    // the foot of a column to the head of the next
        {511, false, 512},  // into the last column, out of view before
        {512, false, 1},    // round to the first
        {3, true, 2},
        {31, true, 30},
        {1, true, 512},
    };
    for (const window_size& size : {window_1366, window_sample, window_small}) {
        open_form(smith_max_field_count, size.width, size.height);
        for (const auto& r : rows) {
            set_form_texts(smith_lines(512, ""));
            click_field(r.from);
            ASSERT_EQ(field_typed_into("a"), r.from) << size.label << ", field " << r.from;
            press_tab(r.shift);
            EXPECT_EQ(field_typed_into("b"), r.to) << size.label << ", from field " << r.from;
            EXPECT_TRUE(shown_whole(r.to)) << size.label << ", field " << r.to << " shows whole";
        }
        runtime_release_all();
    }
}

TEST_F(Form, AFormThatCannotMakeFieldsGivesUp) {
    // No window takes gadgets (gadget_target_window was never called): no
    // field can be made, each try shows a box, and the form stops trying.
    smith.field_count = 5;
    ASSERT_NE(window_create(smith_main_window, 0, 0, 800, 600, "form", window_style_main), 0);
    smith_build_form();
    EXPECT_FALSE(gadget_exists(1));
    ASSERT_EQ(dialog_script_calls().size(), 3u);
    EXPECT_EQ(call_summary()[0], "ERROR_ OVRA:|Can not create text field 1|0");
}

}  // namespace
