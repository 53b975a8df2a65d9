// The object definition editor's whole interface, unit by unit. Every
// operation runs inside the handling of one window event on the main thread
// and works on the state record `smith` (ovrasmith_state.h) and the form's
// fields.
#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include "ovrasmith_state.h"
#include "platform/handle.h"
#include "platform/window.h"

// --- Runtime objects --------------------------------------------------------
// The editor's windows, gadgets and images have fixed numbers. The form's
// text fields are gadgets 1 to field_count - 1 and share one numbering with
// the preview, the form's scroll area and the frame.
constexpr pf_handle smith_main_window = 0;
constexpr pf_handle smith_preview_gadget = 513;
constexpr pf_handle smith_form_area = 514;
constexpr pf_handle smith_form_frame = 515;
constexpr pf_handle smith_preview_image = 2;
// The preview's left edge lies this far from the client area's right edge.
constexpr std::int64_t smith_preview_right_offset = 202;

// The default DNA file: the form's keyword column with empty values, in the
// start folder (menu items 9 and 10).
constexpr const char* smith_default_dna_name = "ovra.ovra";

// --- smith_start_up: the program and its main window ------------------------
// Start-up, the event loop, then the end of the process.
[[noreturn]] void smith_main();
// Start-up up to the event loop: runtime, state, settings, main window with
// form and menu, the DNA template, the start log.
void smith_start_up();
// The main window with the form, the menu bar and the form's colours; ends
// the program when one of them cannot be made.
void smith_open_main_window();

// --- smith_events: the event loop and what the menu starts ------------------
// Menu item ids, as the menu file's keywords create them.
enum {
    smith_item_save_as = 1,
    smith_item_save = 2,
    smith_item_quit = 3,
    smith_item_open = 4,
    smith_item_load_default_dna = 9,
    smith_item_save_default_dna = 10,
    smith_item_pick_graphic = 13,
    smith_item_about = 14,
    smith_item_snippet = 17,
    smith_item_open_default_base = 20,
};
// Waits for events and handles them until quit_flag holds smith_quit_now.
void smith_run_event_loop();
void smith_on_event(int code);
// Runs the action of the menu item the current event names.
void smith_on_menu();
// Yes sets quit_flag to smith_quit_now; nothing is saved.
void smith_confirm_quit();
void smith_about_box();

// --- smith_settings: the settings file "ini.ini" -----------------------------
void smith_read_settings(const std::string& path);   // ends the program when missing
void smith_apply_setting(const std::string& keyword, const std::string& value);

// --- smith_menu: the menu file ----------------------------------------------
// One record of the menu file as it adds to the menu bar.
enum {
    smith_menu_title = 0,
    smith_menu_item = 1,
    smith_menu_requester_title = 2,   // sets open_requester_title, adds nothing
};
struct smith_menu_entry {
    int kind;
    std::int64_t id;       // items
    std::string caption;
};
// The records of the menu file that add something, in file order; false
// when the file cannot be opened.
bool smith_read_menu_file(const std::string& path, std::vector<smith_menu_entry>& entries);
void smith_build_menu(const std::string& path);      // ends the program when missing

// --- smith_report: messages and the start log --------------------------------
// Message codes of smith_report.
enum {
    smith_msg_no_window = 0,     // ends the program
    smith_msg_no_settings = 1,   // ends the program
    smith_msg_cannot_create = 3,
    smith_msg_created = 6,
    smith_msg_loaded = 7,
    smith_msg_no_image = 11,
};
// Shows the box of a message code; codes 0 and 1 end the program.
void smith_report(int code, const std::string& text = "");
// Appends the start record to "ovra_log.txt" in the working folder.
void smith_write_start_log();

// --- smith_form: the definition form ----------------------------------------
// Field n is gadget n; the form is fields 1, 2, 3 ... up to the first
// missing number (the preview gadget 513 is never a field).
bool smith_field_exists(pf_handle n);
// The frame, the form's scroll area with the fields in it, and the preview.
void smith_build_form();
// Each field of pair k shows the keyword of the form's pair k (as the DNA
// template put it there) as a grey hint while it is empty: a definition
// opened later still shows which keywords the form offers. Placeholder
// keywords give no hint.
void smith_set_field_hints();
void smith_color_form();
// Writes the picked graphic's path, name and type after the reference keywords.
void smith_fill_object_fields();

// --- smith_definition_files: opening and saving definitions -----------------
// Paired reading of an open file into fields 1, 2, 3 ...
void smith_fill_form_from_file(pf_handle file, const std::string& path);
// Fills the form from the file and reports it loaded; a file that cannot be
// read changes nothing and shows nothing.
void smith_load_definition_file(const std::string& path);
// The open requester (starting at default_path), then load, preview and title.
void smith_open_definition(const std::string& default_path = "");
void smith_save_definition_as(const std::string& default_name);
// Menu item 2: saves the form over the definition last opened or saved;
// asks as Save DNA does when there is none, or when that file is the DNA
// template or the default DNA file.
void smith_save_definition();
void smith_save_default_dna(const std::string& folder);
void smith_save_default_dna_in_start_dir();
// True when a field's text holds "OVRA_KEYWORD" or "OVRA_VALUE".
bool smith_is_placeholder(const std::string& text);

// --- smith_preview: the object's graphic ------------------------------------
// Makes the preview gadget when there is none and shows the image in it.
void smith_show_preview(pf_handle image);
void smith_pick_object_graphic();
// Previews the graphic an opened definition names after "object_source#".
void smith_preview_from_fields();
void smith_load_preview_image(const std::string& value);

// --- smith_snippet: the structure snippet -----------------------------------
// The form's keyword column as a structure declaration, in a file the user
// picks.
void smith_write_structure_snippet();
