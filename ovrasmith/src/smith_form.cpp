// The definition form: a frame and a grid of one-line text fields, keyword
// fields (odd numbers) above their value fields (even numbers), filled
// column by column, 30 rows a column. The grid lies in a scroll area inside
// the frame that ends left of the preview, so that every field can be
// reached in a window of any size and the preview never covers one.
#include <algorithm>

#include "ovrasmith.h"
#include "platform/dialog.h"
#include "platform/draw.h"
#include "platform/gadget.h"
#include "platform/text.h"
#include "platform/window.h"

namespace {

constexpr std::int32_t rows_per_column = 30;
constexpr std::int64_t column_pitch = 200;
constexpr std::int64_t row_pitch = 20;
constexpr std::int64_t grid_margin = 8;
constexpr std::int64_t field_width = 198;
constexpr std::int64_t field_height = 19;
constexpr int field_flags = text_field_centered | text_field_flat;  // 0x20001

constexpr std::int64_t frame_x = 1;
constexpr std::int64_t frame_y = 20;
constexpr std::int64_t frame_height = 625;
// The scroll area fills the frame's inside up to this gap before the preview.
constexpr std::int64_t area_gap_before_preview = 2;

// A field that cannot be made leaves its slot empty and its number moves on
// to the next slot; after this many failures in a row the form gives up
// (the window cannot take gadgets any more).
constexpr int failures_before_giving_up = 3;

int grey(int level) { return int(color_pack_rgb(level, level, level)); }

const char* const reference_keywords[] = {"object_source#", "object_file#", "object_type#"};

// Top-left corner of slot s of the grid.
std::int64_t slot_x(std::int32_t slot) {
    return (slot / rows_per_column) * column_pitch + grid_margin;
}

std::int64_t slot_y(std::int32_t slot) {
    return (slot % rows_per_column + 1) * row_pitch + grid_margin;
}

}  // namespace

bool smith_field_exists(pf_handle n) {
    return n >= 1 && n < smith_preview_gadget && gadget_exists(n);
}

void smith_build_form() {
    const std::int64_t client_width = window_client_width(smith_main_window);
    std::int64_t frame_width = std::max<std::int64_t>(client_width - 2, 0);
    gadget_create_frame(smith_form_frame, frame_x, frame_y, frame_width, frame_height, "", frame_flat);
    if (smith.form_font != 0) gadget_default_font(font_native_handle(smith.form_font));

    // Inside the frame's border, as high as the window lets it be.
    const std::int64_t area_x = frame_x + 1, area_y = frame_y + 1;
    const std::int64_t area_right = client_width - smith_preview_right_offset - area_gap_before_preview;
    const std::int64_t area_bottom =
        std::min(frame_y + frame_height - 1, window_client_height(smith_main_window));
    gadget_create_scroll_area(smith_form_area, area_x, area_y, std::max<std::int64_t>(area_right - area_x, 0),
                              std::max<std::int64_t>(area_bottom - area_y, 0));
    gadget_target_area(smith_form_area);

    std::int32_t n = 1;
    std::int32_t slot = 0;
    int failures = 0;
    while (n < smith.field_count && failures < failures_before_giving_up) {
        if (gadget_create_text_field(n, slot_x(slot), slot_y(slot), field_width, field_height, "",
                                     field_flags) != 0) {
            ++n;
            failures = 0;
        } else {
            ++failures;
            dialog_message("ERROR_ OVRA:", "Can not create text field " + text_from_int(n), dialog_ok);
        }
        ++slot;
    }
    gadget_target_area(gadget_no_area);  // the preview lies beside the area

    smith_fill_object_fields();
    smith_show_preview(smith_preview_image);
}

void smith_set_field_hints() {
    for (pf_handle n = 1; smith_field_exists(n); n += 2) {
        std::string keyword = gadget_read_text(n);
        if (smith_is_placeholder(keyword)) keyword.clear();
        gadget_set_hint(n, keyword);
        if (smith_field_exists(n + 1)) gadget_set_hint(n + 1, keyword);
    }
}

void smith_color_form() {
    window_set_background(smith_main_window, grey(50));
    for (pf_handle n = 1; smith_field_exists(n); ++n) {
        gadget_apply_color(n, gadget_color_text, grey(240));
        gadget_apply_color(n, gadget_color_background, grey(n % 2 ? 80 : 100));
    }
}

void smith_fill_object_fields() {
    const std::string* picked[] = {&smith.picked_source, &smith.picked_name, &smith.picked_type};
    pf_handle n = 1;
    while (smith_field_exists(n)) {
        std::string text = gadget_read_text(n);
        int which = -1;
        for (int k = 0; k < 3; ++k)
            if (text_equal(text, reference_keywords[k])) which = k;
        if (which < 0) {
            ++n;
            continue;
        }
        if (smith_field_exists(n + 1)) gadget_write_text(n + 1, *picked[which]);
        n += 2;
    }
}
