// The graphic preview: a 200 x 200 picture gadget at the top right of the
// form, the pick of the object's graphic (which names it in the form's
// reference fields) and the preview of an opened definition's graphic,
// looked up beside the definition file.
#include "ovrasmith.h"
#include "platform/dialog.h"
#include "platform/files.h"
#include "platform/gadget.h"
#include "platform/gui_image.h"
#include "platform/text.h"
#include "platform/window.h"

namespace {

constexpr std::int64_t preview_size = 200;
constexpr std::int64_t preview_y = 32;

// The first filter is the designer's usual choice; the second lets every
// format the decoders read be picked as well (TIFF and JPEG 2000 too).
const char* const pick_patterns =
    "GFX|*.jpg;*.png;*.bmp;*.tga"
    "|GFX (all)|*.jpg;*.jpeg;*.png;*.bmp;*.tga;*.tif;*.tiff;*.jp2;*.j2k;*.jpf;*.jpx";

const char* const source_keyword = "object_source#";

// The preview image shown stretched to the preview's size; false when the
// file is no picture the decoders read.
bool load_preview(const std::string& path) {
    if (image_exists(smith_preview_image)) image_free(smith_preview_image);
    if (image_load(smith_preview_image, path) == 0) return false;
    image_scale_to(smith_preview_image, preview_size, preview_size);
    return true;
}

// A failed load leaves no image behind: the preview turns black.
void show_blank_preview() {
    if (!gadget_exists(smith_preview_gadget)) return;
    image_create_blank(smith_preview_image, preview_size, preview_size);
    gadget_show_picture(smith_preview_gadget, image_native_handle(smith_preview_image));
}

// The text of the file name from the character after its first dot; a name
// without a dot is taken whole.
std::string type_of_file_name(const std::string& name) {
    std::int64_t dot = text_find(name, ".");
    return dot == 0 ? name : text_mid(name, dot + 1);
}

}  // namespace

void smith_show_preview(pf_handle image) {
    if (!gadget_exists(smith_preview_gadget)) {
        if (!image_exists(image)) image_create_blank(image, preview_size, preview_size);
        gadget_create_picture(smith_preview_gadget, window_client_width(smith_main_window) - smith_preview_right_offset,
                              preview_y, preview_size, preview_size, image_native_handle(image));
    }
    if (image_exists(image)) gadget_show_picture(smith_preview_gadget, image_native_handle(image));
}

void smith_pick_object_graphic() {
    std::string path = dialog_pick_file_to_open("SELECT GFX FILE", "", pick_patterns, 0);
    if (!load_preview(path)) {
        smith_report(smith_msg_no_image, path);
        show_blank_preview();
        return;
    }
    smith.picked_source = path;
    smith.picked_name = path_file_name(path, false);
    smith.picked_type = type_of_file_name(path_file_name(path, true));
    smith.current_definition_name = smith.picked_name;
    smith_fill_object_fields();
    smith_show_preview(smith_preview_image);
    window_set_caption(smith_main_window, smith.picked_source);
}

void smith_preview_from_fields() {
    pf_handle n = 1;
    while (smith_field_exists(n)) {
        if (text_equal(gadget_read_text(n), source_keyword)) {
            n = n + 1;
            if (smith_field_exists(n)) smith_load_preview_image(gadget_read_text(n));
        }
        n = n + 1;
    }
}

void smith_load_preview_image(const std::string& value) {
    // Only the file name counts: a definition names its graphic beside itself,
    // wherever the graphic lay when it was picked.
    std::string path = path_folder_part(smith.current_definition_path) + path_file_name(value, true);
    window_set_caption(smith_main_window, value);
    if (load_preview(path)) {
        smith_show_preview(smith_preview_image);
        return;
    }
    smith_report(smith_msg_no_image, path);
    show_blank_preview();
}
