// Start-up and the main window: settings, the window with its form and its
// menu bar, the DNA template and the start log.
#include "ovrasmith.h"
#include "platform/draw.h"
#include "platform/gadget.h"
#include "platform/menu.h"
#include "platform/runtime.h"
#include "platform/sysinfo.h"
#include "platform/text.h"
#include "platform/window.h"

namespace {

const char* const form_font_face = "Arial";
constexpr int form_font_points = 10;

}  // namespace

void smith_start_up() {
    runtime_start();
    for (const char* codec : {"png", "jpeg", "jpeg2000", "tiff", "tga"}) codec_register(codec);  // BMP is built in
    smith_state_reset();
    display_enumerate();
    smith.form_font = font_open(pf_auto, form_font_face, form_font_points);
    smith_read_settings(smith.start_directory + smith.settings_file_name);
    smith_open_main_window();
    smith_load_definition_file(smith.dna_file_name);
    smith_set_field_hints();
    smith_write_start_log();
}

void smith_main() {
    smith_start_up();
    smith_run_event_loop();
    runtime_end();
}

void smith_open_main_window() {
    // The free memory in the title tells at a glance how the machine stood
    // when the editor started.
    std::string title = smith.title_base + " " + text_from_int(sysinfo_memory(sysinfo_memory_available));
    if (window_create(smith_main_window, 0, 0, smith.window_width, smith.window_height, title,
                      window_style_main) == 0)
        smith_report(smith_msg_no_window);
    if (gadget_target_window(window_native_handle(smith_main_window)) == 0) smith_report(smith_msg_no_window);
    smith_build_form();
    if (menu_bar_create(pf_auto, window_native_handle(smith_main_window)) == 0) smith_report(smith_msg_no_window);
    smith_build_menu(smith.menu_file_path);
    smith_color_form();
}
