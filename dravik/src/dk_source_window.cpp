// The source window: the UP and DOWN buttons, one picture gadget per source
// entry on a grid of four columns, selecting a source by its picture, and
// scrolling the pictures by rows.
#include "dravik.h"
#include "dravik_state.h"
#include "platform/event.h"
#include "platform/gadget.h"
#include "platform/gui_image.h"
#include "platform/list.h"
#include "platform/text.h"
#include "platform/window.h"

// Gadgets 0 and 1 are the buttons; the entry at list position k has the
// picture gadget k + 2.
enum { gadget_up = 0, gadget_down = 1, gadget_first_picture = 2 };
enum { scroll_up = 0, scroll_down = 1 };
static const int grid_columns = 4;
static const int palette_cell = 64;      // logical pixels
static const int grid_pitch = 65;        // a cell and one pixel between cells
static const int third_entry = 2;

// The cell of the entry at list position k: column k mod 4, row 1 + k div 4
// below the buttons' row, moved by the scroll rows.
static void place_in_cell(dk_source_entry& entry, std::int64_t k) {
    entry.gadget_x = static_cast<std::int32_t>((k % grid_columns) * grid_pitch);
    entry.gadget_y = static_cast<std::int32_t>((1 + dk.source_row_base + k / grid_columns) * grid_pitch);
}

void dk_build_source_gadgets() {
    gadget_target_window(window_native_handle(dk.source_window));
    const std::int64_t width = round_half_even(display_scale_x() * palette_cell);
    const std::int64_t height = round_half_even(display_scale_y() * palette_cell);
    std::int64_t k = 0;
    list_rewind(dk.sources);
    while (dk_source_entry* entry = list_advance(dk.sources)) {
        // Every entry records its cell, also one without a picture, so that
        // the scroll limits (which read the last and the third entry) hold
        // whichever pictures loaded.
        place_in_cell(*entry, k);
        entry->palette_image = image_load(pf_auto, entry->graphic_path);
        if (image_exists(entry->palette_image)) {
            image_scale_to(entry->palette_image, width, height);
            const pf_handle number = gadget_first_picture + k;
            gadget_create_picture(number, entry->gadget_x, entry->gadget_y, palette_cell, palette_cell,
                                  image_native_handle(entry->palette_image), gadget_picture_border);
            gadget_attach_tooltip(number, entry->graphic_path);
        }
        ++k;  // an entry without a picture leaves its cell empty
    }
    // The buttons come last so that they lie over the pictures: a row
    // scrolled up onto them would otherwise cover both for good.
    gadget_create_button(gadget_up, 1, 1, 62, 32, "UP");
    gadget_create_button(gadget_down, 64, 1, 62, 32, "DOWN");
}

void dk_on_source_window_event(int code) {
    if (code != event_gadget) return;
    const std::int64_t n = event_source();
    if (list_seek_index(dk.sources, n - gadget_first_picture)) dk_select_source_for_spawn();
    if (n == gadget_up) dk_scroll_source_window(scroll_up);
    if (n == gadget_down) dk_scroll_source_window(scroll_down);
}

void dk_scroll_source_window(int button) {
    if (button == scroll_up) {
        // While the last entry still lies below the top edge.
        const dk_source_entry* last = list_seek_last(dk.sources);
        if (last && last->gadget_y > 0) dk.source_row_base -= 1;
    } else if (button == scroll_down) {
        // While the first row lies at or above the top edge. Its third entry
        // tells; with fewer entries the first one, so that one or two
        // pictures lifted by UP can come back.
        const dk_source_entry* first_row = list_seek_index(dk.sources, third_entry);
        if (!first_row) first_row = list_first(dk.sources);
        if (first_row && first_row->gadget_y <= 0) dk.source_row_base += 1;
    }
    std::int64_t k = 0;
    list_rewind(dk.sources);
    while (dk_source_entry* entry = list_advance(dk.sources)) {
        place_in_cell(*entry, k);
        gadget_place(gadget_first_picture + k, entry->gadget_x, entry->gadget_y, gadget_keep, gadget_keep);
        ++k;
    }
}
