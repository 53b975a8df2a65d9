// The definition form: a frame and a grid of one-line text fields, keyword
// fields (odd numbers) above their value fields (even numbers), filled
// column by column, 30 rows a column.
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

bool ovra_field_exists(pf_handle n) {
    return n >= 1 && n < ovra_preview_gadget && gadget_exists(n);
}

void ovra_build_form() {
    std::int64_t frame_width = std::max<std::int64_t>(window_client_width(ovra_main_window) - 2, 0);
    gadget_create_frame(ovra_form_frame, frame_x, frame_y, frame_width, frame_height, "", frame_flat);
    if (ovra.form_font != 0) gadget_default_font(font_native_handle(ovra.form_font));

    std::int32_t n = 1;
    std::int32_t slot = 0;
    int failures = 0;
    while (n < ovra.field_count && failures < failures_before_giving_up) {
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

    ovra_fill_object_fields();
    ovra_show_preview(ovra_preview_image);
}

void ovra_color_form() {
    window_set_background(ovra_main_window, grey(50));
    for (pf_handle n = 1; ovra_field_exists(n); ++n) {
        gadget_apply_color(n, gadget_color_text, grey(240));
        gadget_apply_color(n, gadget_color_background, grey(n % 2 ? 80 : 100));
    }
}

void ovra_fill_object_fields() {
    const std::string* picked[] = {&ovra.picked_source, &ovra.picked_name, &ovra.picked_type};
    pf_handle n = 1;
    while (ovra_field_exists(n)) {
        std::string text = gadget_read_text(n);
        int which = -1;
        for (int k = 0; k < 3; ++k)
            if (text_equal(text, reference_keywords[k])) which = k;
        if (which < 0) {
            ++n;
            continue;
        }
        if (ovra_field_exists(n + 1)) gadget_write_text(n + 1, *picked[which]);
        n += 2;
    }
}
