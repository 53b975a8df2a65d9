// The object definition editor's one state record and its fixed numbers.
// Every editor module reads and writes the one global instance `ovra`;
// tests reset it with ovra_state_reset().
//
// The definition being edited is not held here: it exists only as the
// texts of the form's fields (gadgets 1, 2, 3 ...).
#pragma once
#include <cstdint>
#include <string>
#include "platform/handle.h"

// Runtime object numbers. The form's text fields are gadgets 1 to
// field_count - 1 and share one numbering with the preview, the form's
// scroll area and the frame.
constexpr pf_handle ovra_main_window = 0;
constexpr pf_handle ovra_preview_gadget = 513;
constexpr pf_handle ovra_form_area = 514;
constexpr pf_handle ovra_form_frame = 515;
constexpr pf_handle ovra_preview_image = 2;
constexpr std::int32_t ovra_max_field_count = 513;  // at most 512 fields
// The preview's left edge lies this far from the client area's right edge.
constexpr std::int64_t ovra_preview_right_offset = 202;

// quit_flag holds this once the quit question was answered Yes.
constexpr int ovra_quit_now = 8;

// Menu item ids, as the menu file's keywords create them.
enum {
    ovra_item_save_as = 1,
    ovra_item_save = 2,
    ovra_item_quit = 3,
    ovra_item_open = 4,
    ovra_item_load_default_dna = 9,
    ovra_item_save_default_dna = 10,
    ovra_item_pick_graphic = 13,
    ovra_item_about = 14,
    ovra_item_snippet = 17,
    ovra_item_open_default_base = 20,
};

// Message codes of ovra_report.
enum {
    ovra_msg_no_window = 0,     // ends the program
    ovra_msg_no_settings = 1,   // ends the program
    ovra_msg_cannot_create = 3,
    ovra_msg_created = 6,
    ovra_msg_loaded = 7,
    ovra_msg_no_image = 11,
};

struct ovra_state {
    std::string start_directory;       // working folder at start, ends with "/"
    std::string settings_file_name;    // "ini.ini", joined to start_directory
    std::string title_base;            // start of the window title ("window_name")
    std::int8_t quit_flag;             // the event loop ends when it holds 8
    int last_event;                    // code of the last window event
    std::string dna_file_name;         // the DNA template ("ovra_source")
    std::int64_t wait_time;            // longest wait for an event in ms; 0 polls
    std::string menu_file_path;        // "ovra_menu"
    std::int32_t field_count;          // "ai_max_dna_gadgets": the form has field_count - 1 fields
    std::int32_t window_width;         // inner size of the main window, logical pixels
    std::int32_t window_height;
    std::string current_definition_path;  // definition last loaded or saved
    std::string current_definition_name;  // default name of Save DNA
    std::string picked_source;         // full path of the picked graphic
    std::string picked_name;           // its file name cut at the last dot
    std::string picked_type;           // its file name after the first dot
    std::string default_extension;     // ".ovra"
    pf_handle form_font;               // font of the form's fields, 0 when it did not open
    std::string open_requester_title;  // "_open_file_title$" of the menu file
};

extern ovra_state ovra;

// Gives every field its start value (start_directory is the working folder
// now). Runtime objects are not opened or freed: form_font stays 0 until
// the start-up opens it.
void ovra_state_reset();
