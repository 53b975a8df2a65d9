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

// Caption, system menu, sizing border, minimize and maximize boxes.
constexpr std::uint32_t main_window_style = 0xCF0000u;

const char* const form_font_face = "Arial";
constexpr int form_font_points = 10;

}  // namespace

void ovra_start_up() {
    runtime_start();
    for (const char* codec : {"png", "jpeg", "jpeg2000", "tiff", "tga"}) codec_register(codec);  // BMP is built in
    ovra_state_reset();
    display_enumerate();
    ovra.form_font = font_open(pf_auto, form_font_face, form_font_points);
    ovra_read_settings(ovra.start_directory + ovra.settings_file_name);
    ovra_open_main_window();
    ovra_load_definition_file(ovra.dna_file_name);
    ovra_set_field_hints();
    ovra_write_start_log();
}

void ovra_main() {
    ovra_start_up();
    ovra_run_event_loop();
    runtime_end();
}

void ovra_open_main_window() {
    // The free memory in the title tells at a glance how the machine stood
    // when the editor started.
    std::string title = ovra.title_base + " " + text_from_int(sysinfo_memory(sysinfo_memory_available));
    if (window_create(ovra_main_window, 0, 0, ovra.window_width, ovra.window_height, title, main_window_style) == 0)
        ovra_report(ovra_msg_no_window);
    if (gadget_target_window(window_native_handle(ovra_main_window)) == 0) ovra_report(ovra_msg_no_window);
    ovra_build_form();
    if (menu_bar_create(pf_auto, window_native_handle(ovra_main_window)) == 0) ovra_report(ovra_msg_no_window);
    ovra_build_menu(ovra.menu_file_path);
    ovra_color_form();
}
