// The definition form: the grid of keyword and value fields, its colours,
// filling it from a file in line pairs, and the reference fields that a
// picked graphic fills.
#include "../../platform/src/gui_local.h"
#include "ovra_fixture.h"
#include "platform/draw.h"

#include <array>

namespace {

class Form : public ovra_fixture {};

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
        EXPECT_FALSE(ovra_field_exists(r.last_field + 1)) << r.field_count;
        for (const auto& p : r.places) {
            ASSERT_TRUE(gadget_exists(p[0])) << p[0];
            EXPECT_EQ(gadget_x(p[0]), p[1]) << p[0];
            EXPECT_EQ(gadget_y(p[0]), p[2]) << p[0];
            EXPECT_EQ(gadget_width(p[0]), 198);
            EXPECT_EQ(gadget_height(p[0]), 19);
        }
        // The frame behind the fields and the preview at the top right.
        EXPECT_EQ(gadget_x(ovra_form_frame), 1);
        EXPECT_EQ(gadget_y(ovra_form_frame), 20);
        EXPECT_EQ(gadget_width(ovra_form_frame), 1298);
        EXPECT_EQ(gadget_height(ovra_form_frame), 625);
        EXPECT_TRUE(gadget_exists(ovra_preview_gadget));
        runtime_release_all();
    }
}

TEST_F(Form, TheFullFormNeverTakesThePreviewForAField) {
    open_form(ovra_max_field_count);
    EXPECT_TRUE(gadget_exists(ovra_preview_gadget));
    EXPECT_EQ(form_texts().size(), 512u);
    gadget_write_text(512, "object_source#");
    ovra.picked_source = "/pics/tree.png";
    ovra_fill_object_fields();
    EXPECT_EQ(gadget_read_text(512), "object_source#") << "no field after the last one";
}

TEST_F(Form, Colours) {
    open_form(11);
    window_redraw_all();
    std::vector<std::uint8_t> rgba;
    int width = 0, height = 0;
    ASSERT_TRUE(gui_test_read_window(ovra_main_window, rgba, width, height));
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
        ovra_lines before;
        std::string bytes;
        ovra_lines after;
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
        ovra_fill_form_from_file(file, "some/where/def.ovra");
        file_release(file);
        EXPECT_EQ(form_texts(), r.after) << r.label;
        EXPECT_EQ(ovra.current_definition_path, "some/where/def.ovra") << r.label;
        runtime_release_all();
    }
}

TEST_F(Form, PickedGraphicFillsTheReferenceFields) {
    const struct {
        const char* label;
        ovra_lines before;
        ovra_lines after;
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
        ovra.picked_source = "/pics/tree.png";
        ovra.picked_name = "tree";
        ovra.picked_type = "png";
        ovra_fill_object_fields();
        EXPECT_EQ(form_texts(), r.after) << r.label;
        runtime_release_all();
    }
}

TEST_F(Form, AFormThatCannotMakeFieldsGivesUp) {
    // No window takes gadgets (gadget_target_window was never called): no
    // field can be made, each try shows a box, and the form stops trying.
    ovra.field_count = 5;
    ASSERT_NE(window_create(ovra_main_window, 0, 0, 800, 600, "form", 0xCF0000u), 0);
    ovra_build_form();
    EXPECT_FALSE(gadget_exists(1));
    ASSERT_EQ(dialog_script_calls().size(), 3u);
    EXPECT_EQ(call_summary()[0], "ERROR_ OVRA:|Can not create text field 1|0");
}

}  // namespace
