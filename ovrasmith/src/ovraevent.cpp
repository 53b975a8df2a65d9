// The event loop and the dispatch of window, menu and gadget events, with
// the quit question and the about box.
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

// Waits at most wait_time ms for each event and hands whatever event_wait returns to
// ovra_on_event; only ovra_confirm_quit setting quit_flag to ovra_quit_now ends the loop.
void ovra_run_event_loop() {
    do {
        ovra.last_event = event_wait(ovra.wait_time);
        ovra_on_event(ovra.last_event);
    } while (ovra.quit_flag != ovra_quit_now);
}

// Any code other than close, menu and gadget is ignored; closing the window asks the same question
// as the Quit item.
void ovra_on_event(int code) {
    switch (code) {
    case event_close: ovra_confirm_quit(); break;
    case event_menu: ovra_on_menu(); break;
    case event_gadget: ovra_on_gadget_event(event_source()); break;
    default: break;
    }
}

// event_source gives the id of the chosen menu item; ids not listed here do nothing.
void ovra_on_menu() {
    switch (event_source()) {
    // Save As offers current_definition_name as its default name.
    case ovra_item_save_as: ovra_save_definition_as(ovra.current_definition_name); break;
    case ovra_item_save: ovra_save_definition(); break;
    case ovra_item_quit: ovra_confirm_quit(); break;
    case ovra_item_open: ovra_open_definition(); break;
    // The default DNA is ovra.ovra in the start folder, and start_directory already ends with "/".
    case ovra_item_load_default_dna: ovra_load_definition_file(ovra.start_directory + "ovra.ovra"); break;
    case ovra_item_save_default_dna: ovra_save_default_dna_in_start_dir(); break;
    case ovra_item_pick_graphic: ovra_pick_object_graphic(); break;
    case ovra_item_about: ovra_about_box(); break;
    case ovra_item_snippet: ovra_write_structure_snippet(); break;
    case ovra_item_open_default_base: ovra_open_definition(ovra.start_directory + default_base_name); break;
    default: break;
    }
}

// Edits in the form need no answer: the fields are the definition.
void ovra_on_gadget_event(std::int64_t) {}

// Only a Yes answer sets quit_flag; any other answer leaves the event loop running.
void ovra_confirm_quit() {
    if (dialog_message(quit_title, quit_text, dialog_yes_no) == dialog_answer_yes) ovra.quit_flag = ovra_quit_now;
}

void ovra_about_box() {
    dialog_message(about_title, about_text, dialog_icon_information);
}
