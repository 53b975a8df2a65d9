// The object definition editor's one state record. Every editor module
// reads and writes the one global instance `smith`; tests reset it with
// smith_state_reset().
//
// The definition being edited is not held here: it exists only as the
// texts of the form's fields (gadgets 1, 2, 3 ...).
#pragma once
#include <cstdint>
#include <string>
#include "platform/handle.h"

// quit_flag holds this once the quit question was answered Yes.
constexpr int smith_quit_now = 8;
// field_count is never more: the form has at most 512 fields.
constexpr std::int32_t smith_max_field_count = 513;

struct smith_state {
    std::string start_directory;       // working folder at start, ends with "/"
    std::string settings_file_name = "ini.ini";  // joined to start_directory
    std::string title_base = "INFORMATION IS MISSING!INISCRIPT MAY BE DAMAGED...";  // "window_name"
    std::int8_t quit_flag = 0;         // the event loop ends when it holds smith_quit_now
    int last_event = 0;                // code of the last window event
    std::string dna_file_name;         // the DNA template ("ovra_source")
    std::int64_t wait_time = 0;        // longest wait for an event in ms; 0 polls
    std::string menu_file_path;        // "ovra_menu"
    std::int32_t field_count = 1;      // "ai_max_dna_gadgets": the form has field_count - 1 fields
    std::int32_t window_width = 0;     // inner size of the main window, logical pixels
    std::int32_t window_height = 0;
    std::string current_definition_path;  // definition last loaded or saved
    std::string current_definition_name;  // default name of Save DNA
    std::string picked_source;         // full path of the picked graphic
    std::string picked_name;           // its file name cut at the last dot
    std::string picked_type;           // its file name after the first dot
    std::string default_extension = ".ovra";
    pf_handle form_font = 0;           // font of the form's fields, 0 when it did not open
    std::string open_requester_title;  // "_open_file_title$" of the menu file
};

extern smith_state smith;

// Gives every field its start value (start_directory is the working folder
// now). Runtime objects are not opened or freed: form_font stays 0 until
// the start-up opens it.
void smith_state_reset();
