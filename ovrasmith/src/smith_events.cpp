// The event loop and the dispatch of window and menu events, with the quit
// question and the about box.
#include "ovrasmith.h"
#include "platform/dialog.h"
#include "platform/event.h"

namespace {

const char* const quit_title = "                 OVRA QUESTION:               ";
const char* const quit_text = " DO YOU WANT TO QUIT?\n ALL UNSAVED DATA WILL BE LOST";

const char* const about_title = "INFO";
const char* const about_text =
    "OVRASMITH\nobject definition editor\n\n"
    "Fill the form, pick the object's graphic and save the definition\n"
    "beside its graphic for the world editor and the engine.";

// Menu item 20 offers the project's default base definition.
const char* const default_base_name = "velisar.ovra";

}  // namespace

void smith_run_event_loop() {
    do {
        smith.last_event = event_wait(smith.wait_time);
        smith_on_event(smith.last_event);
    } while (smith.quit_flag != smith_quit_now);
}

// Edits in the form need no answer (the fields are the definition), so
// gadget events, like every other code, do nothing.
void smith_on_event(int code) {
    switch (code) {
    case event_close: smith_confirm_quit(); break;
    case event_menu: smith_on_menu(); break;
    default: break;
    }
}

void smith_on_menu() {
    switch (event_source()) {
    case smith_item_save_as: smith_save_definition_as(smith.current_definition_name); break;
    case smith_item_save: smith_save_definition(); break;
    case smith_item_quit: smith_confirm_quit(); break;
    case smith_item_open: smith_open_definition(); break;
    case smith_item_load_default_dna: smith_load_definition_file(smith.start_directory + smith_default_dna_name); break;
    case smith_item_save_default_dna: smith_save_default_dna_in_start_dir(); break;
    case smith_item_pick_graphic: smith_pick_object_graphic(); break;
    case smith_item_about: smith_about_box(); break;
    case smith_item_snippet: smith_write_structure_snippet(); break;
    case smith_item_open_default_base: smith_open_definition(smith.start_directory + default_base_name); break;
    default: break;
    }
}

void smith_confirm_quit() {
    if (dialog_message(quit_title, quit_text, dialog_yes_no) == dialog_answer_yes) smith.quit_flag = smith_quit_now;
}

void smith_about_box() {
    dialog_message(about_title, about_text, dialog_icon_information);
}
