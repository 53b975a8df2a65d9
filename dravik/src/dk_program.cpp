// The program's life around its event loop: the start-up sequence, one
// pass of the loop, the about box, the bootstrap and settings files, the
// resource folder with its requester, and the quit question.
#include "dravik.h"
#include "dravik_state.h"
#include "platform/dialog.h"
#include "platform/event.h"
#include "platform/files.h"
#include "platform/runtime.h"
#include "platform/text.h"

void dk_start_up() {
    dk_attach_runtime();
    dk_state_reset();  // start directory and every start value, empty lists
    dk_read_display();
    dk_attach_audio();
    dk_show_about();
    dk_read_bootstrap_file();
    dk_read_settings_file(dk.settings_file);
    dk_open_windows();
    dk_read_resource_folder();
    dk_scan_resource_folder();
    dk_read_source_definitions();
    dk_sort_source_list();
    dk_build_source_gadgets();
    dk_build_menu(dk.menu_file);
    dk_load_delete_pointer();
    dk_write_list_log();
}

void dk_loop_pass() {
    dk.event_code = event_wait(dk_event_wait_ms);
    if (dk.event_code != 0) {
        // Keys are looked at only in passes that brought an event.
        dk_focus_main_window();
        dk_dispatch_event(dk.event_code);
        dk_on_keyboard(event_window());
    }
    dk_draw_frame();
}

void dk_show_about() {
    const std::string nine(9, ' ');
    const std::string title = nine + dk_version + nine + dk_about_warning + std::string(35, ' ');
    dialog_message(title, dk_about_credits, dialog_ok | dialog_icon_information);
}

// --- Bootstrap and settings files -----------------------------------------

void dk_read_bootstrap_file() {
    const std::string path = dk.start_directory + dk_bootstrap_file;
    pf_handle file = file_open_read(pf_auto, path);
    if (file == 0) {
        dk_report(dk_report_missing_file, path);
        return;
    }
    while (!file_at_end(file)) {
        std::string keyword = file_read_line(file);
        std::string value = file_read_line(file);
        if (text_equal(keyword, dk_key_settings_file)) dk.settings_file = dk.start_directory + value;
        if (text_equal(keyword, dk_key_menu_file)) dk.menu_file = dk.start_directory + value;
    }
    file_release(file);
}

void dk_read_settings_file(const std::string& path) {
    pf_handle file = file_open_read(pf_auto, path);
    if (file == 0) {
        dk_report(dk_report_missing_file, path);
        return;  // every setting keeps its start value
    }
    while (!file_at_end(file)) {
        std::string keyword = file_read_line(file);
        std::string value = file_read_line(file);  // "" after a last odd line
        dk_apply_setting(keyword, value);
    }
    file_release(file);
}


// The window sizes are 32-bit like every setting: the difference wraps as
// the value itself does, instead of overflowing.
static std::int32_t int_difference(std::int32_t a, std::int32_t b) {
    return wrap_int32(std::int64_t{a} - b);
}

void dk_apply_setting(const std::string& keyword, const std::string& value) {
    if (text_equal(keyword, dk_key_window_main_w)) {
        dk.main_width = int_difference(dk.desktop_width, text_to_int32(value));
    } else if (text_equal(keyword, dk_key_window_main_h)) {
        dk.main_height = int_difference(dk.desktop_height, text_to_int32(value));
    } else if (text_equal(keyword, dk_key_source_window_w)) {
        dk.source_window_width = text_to_int32(value);
    } else if (text_equal(keyword, dk_key_source_window_h)) {
        dk.source_window_height = text_to_int32(value);
    } else if (text_equal(keyword, dk_key_resource_file)) {
        dk.resource_file = value;  // relative to the current folder, not joined
    } else if (text_equal(keyword, dk_key_resource_pattern)) {
        dk.resource_pattern = value;
    } else if (text_equal(keyword, dk_key_delete_pointer)) {
        dk.delete_pointer_file = dk.start_directory + value;
    } else if (text_equal(keyword, dk_key_engine_screen_w)) {
        dk.view_width = text_to_int32(value);
    } else if (text_equal(keyword, dk_key_engine_screen_h)) {
        dk.view_height = text_to_int32(value);
    } else if (text_equal(keyword, dk_key_cache)) {
        // Cache file names follow the folder directly: a value without a
        // final separator puts them beside the folder, not into it.
        dk.cache_folder = dk.start_directory + value;
        dir_make(dk.cache_folder);
    } else if (text_equal(keyword, dk_key_clean_cache)) {
        dk.clean_cache = static_cast<std::int8_t>(static_cast<std::uint8_t>(text_to_int(value) & 0xFF));
    }
}

// --- Resource folder ------------------------------------------------------

void dk_read_resource_folder() {
    pf_handle file = file_open_read(pf_auto, dk.resource_file);
    if (file != 0) {
        dk.resource_folder = file_read_line(file);
        file_release(file);
        return;
    }
    if (dk.ignore_errors == 1) return;
    dk_report(dk_report_warning, dk_text_no_source);
    dk_set_resource_folder();
}

std::string dk_resource_file_path() {
    // The start-up opens the resource file relative to the current folder,
    // which is the start directory; an absolute name stays as it is.
    if (!dk.resource_file.empty() && dk.resource_file[0] == '/') return dk.resource_file;
    return dk.start_directory + dk.resource_file;
}

// Writes the chosen folder, without a line end, where the start-up reads
// it. A failed write keeps the old file whole, so the next start still
// finds the folder it had.
static bool write_resource_file(const std::string& path, const std::string& folder) {
    pf_handle file = file_open_replacement(pf_auto, path);
    if (file == 0) return false;
    // A failed write leaves nothing to commit: the commit then fails and
    // removes the part file.
    const bool written = file_write_text(file, folder);
    return file_commit(file) && written;
}

void dk_set_resource_folder() {
    std::string folder = dialog_pick_folder(dk_title_set_resource, dk.resource_folder);
    // A chosen folder ends the editor: changes of the map are offered for
    // saving first, and Cancel there keeps the editor and the folder as
    // they were, as if no folder had been chosen.
    if (!folder.empty() && !dk_offer_to_save()) folder.clear();
    if (!folder.empty()) {
        const std::string path = dk_resource_file_path();
        if (write_resource_file(path, folder)) {
            dialog_message(dk_title_resource_files, folder + "\r" + dk_text_must_restart, dialog_ok);
            runtime_end();  // the new folder takes effect at the next start
        }
        // Ending now would lose the unsaved map for nothing: the next start
        // would ask again. Say so and go on as after a cancel.
        dialog_message(dk_title_resource_files,
                       std::string(dk_text_cannot_write) + path + "\r" + dk_text_not_changed + "\r" +
                           dk_text_ignore_next,
                       dialog_ok);
        dk.ignore_errors = 1;
        return;
    }
    dialog_message(dk_title_resource_files, std::string(dk_text_not_changed) + "\r" + dk_text_ignore_next, dialog_ok);
    dk.ignore_errors = 1;
}

// --- Quitting -------------------------------------------------------------

void dk_ask_quit() {
    // The cache files go at quit, and they may hold the only copy of the
    // changes: those are offered for saving first.
    if (!dk_offer_to_save()) return;
    if (dialog_message(dk_title_quit, dk_text_quit, dialog_yes_no) != dialog_answer_yes) return;
    dk_clean_cache(dk.clean_cache);
    runtime_end();
}
