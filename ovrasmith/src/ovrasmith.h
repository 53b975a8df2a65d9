// The object definition editor's whole interface. Every operation runs
// inside the handling of one window event on the main thread and works on
// the state record `ovra` (ovraglobalenv.h) and the form's fields.
#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include "ovraglobalenv.h"
#include "platform/handle.h"

// Shell: start-up, event loop, dispatch (main, ovrawindow, ovraevent).
[[noreturn]] void ovra_main();
// Start-up up to the event loop: runtime, state, settings, main window with
// form and menu, the DNA template, the start log.
void ovra_start_up();
void ovra_open_main_window();
// Waits for events and handles them until quit_flag holds 8.
void ovra_run_event_loop();
void ovra_on_event(int code);
void ovra_on_menu();
void ovra_on_gadget_event(std::int64_t gadget);
// Yes sets quit_flag to 8; nothing is saved.
void ovra_confirm_quit();
void ovra_about_box();

// Settings and menu file (ovraparser, ovraglobalenv).
void ovra_read_settings(const std::string& path);   // ends the program when missing
void ovra_apply_setting(const std::string& keyword, const std::string& value);
void ovra_build_menu(const std::string& path);      // ends the program when missing

// One record of the menu file as it adds to the menu bar.
enum {
    ovra_menu_title = 0,
    ovra_menu_item = 1,
    ovra_menu_requester_title = 2,   // sets open_requester_title, adds nothing
};
struct ovra_menu_entry {
    int kind;
    std::int64_t id;       // items
    std::string caption;
};
// The records of the menu file that add something, in file order; false
// when the file cannot be opened.
bool ovra_read_menu_file(const std::string& path, std::vector<ovra_menu_entry>& entries);

// Messages and the start log (ovraerror).
// Shows the box of a message code; codes 0 and 1 end the program.
void ovra_report(int code, const std::string& text = "");
void ovra_write_start_log();

// Definition form (ovragadget, ovraparser).
// Field n is gadget n; the form is fields 1, 2, 3 ... up to the first
// missing number (the preview gadget 513 is never a field).
bool ovra_field_exists(pf_handle n);
// The frame, the form's scroll area with the fields in it, and the preview.
void ovra_build_form();
// Each field of pair k shows the keyword of the form's pair k (as the DNA
// template put it there) as a grey hint while it is empty: a definition
// opened later still shows which keywords the form offers. Placeholder
// keywords give no hint.
void ovra_set_field_hints();
void ovra_color_form();
// Paired reading of an open file into fields 1, 2, 3 ...
void ovra_fill_form_from_file(pf_handle file, const std::string& path);
// Writes the picked graphic's path, name and type after the reference keywords.
void ovra_fill_object_fields();

// Definition files (ovra_gadget_io_control).
// Fills the form from the file and reports it loaded; a file that cannot be
// read changes nothing and shows nothing.
void ovra_load_definition_file(const std::string& path);
// The open requester (starting at default_path), then load, preview and title.
void ovra_open_definition(const std::string& default_path = "");
void ovra_save_definition_as(const std::string& default_name);
// Menu item 2: saves the form over the definition last opened or saved;
// asks as Save DNA does when there is none, or when that file is the DNA
// template or the default DNA file.
void ovra_save_definition();
void ovra_save_default_dna(const std::string& folder);
void ovra_save_default_dna_in_start_dir();
// True when a field's text holds "OVRA_KEYWORD" or "OVRA_VALUE".
bool ovra_is_placeholder(const std::string& text);

// Graphic preview (ovra_preview).
void ovra_show_preview(pf_handle image);
void ovra_pick_object_graphic();
void ovra_preview_from_fields();
void ovra_load_preview_image(const std::string& value);

// Structure snippet (ovra_snippet).
void ovra_write_structure_snippet();
