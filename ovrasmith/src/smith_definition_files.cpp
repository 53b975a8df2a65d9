// Definition files: loading a file into the form, opening one through the
// requester, writing the form as a definition, and the default DNA file
// (the form's keyword column with empty values).
#include "formats/ovra.h"
#include "ovrasmith.h"
#include "platform/dialog.h"
#include "platform/files.h"
#include "platform/gadget.h"
#include "platform/text.h"
#include "platform/window.h"

namespace {

const char* const keyword_placeholder = "OVRA_KEYWORD";
const char* const value_placeholder = "OVRA_VALUE";

const char* const open_patterns = "AIFILE (*.*)|*.*";
const char* const save_title = "Save DNA";
const char* const save_patterns = "AIFILE (*ovra)|*.ovra";

// A field's text as one file line: a line end inside it would split the
// pair and put every later pair out of step.
std::string as_line(const std::string& text) {
    std::string line;
    for (char c : text) line += (c == '\r' || c == '\n') ? ' ' : c;
    return line;
}

// Writes the form's line pairs in field order. A pair whose keyword field
// holds a placeholder is left out whole; a value field with a placeholder
// under a used keyword is written empty, so that the pairs never go out of
// step. A lone keyword field at the end is written alone.
void write_form(pf_handle file) {
    for (pf_handle n = 1; smith_field_exists(n); n += 2) {
        std::string keyword = gadget_read_text(n);
        if (smith_is_placeholder(keyword)) continue;
        if (!smith_field_exists(n + 1)) {
            file_write_line(file, as_line(keyword));
            break;
        }
        std::string value = gadget_read_text(n + 1);
        if (smith_is_placeholder(value)) value.clear();
        ovra_write_pair(file, as_line(keyword), as_line(value));
    }
}

// Writes the form as the file, which takes the place of an old one only
// when it is complete, with the messages of both outcomes.
void save_form_as_file(const std::string& path) {
    pf_handle file = file_open_replacement(pf_auto, path);
    if (file != 0) write_form(file);
    smith_report(file != 0 && file_commit(file) ? smith_msg_created : smith_msg_cannot_create, path);
}

// The files that only the keyword column comes from: saving the object
// over them without a requester would lose the template. The requester
// gives absolute paths and the settings relative ones: the same file is
// found by what it is on disk, whatever the spelling.
bool is_same_file(const std::string& a, const std::string& b) { return text_equal(a, b) || file_same(a, b); }

bool is_template_file(const std::string& path) {
    return is_same_file(path, smith.dna_file_name) ||
           is_same_file(path, smith.start_directory + smith_default_dna_name);
}

// Save DNA starts beside the picked picture, where the world editor and the
// engine look for the definition; without a picture, in the start folder.
std::string save_requester_default(const std::string& default_name) {
    std::string folder = smith.picked_source.empty() ? std::string() : path_folder_part(smith.picked_source);
    return folder + default_name + smith.default_extension;
}

bool load_definition(const std::string& path) {
    pf_handle file = file_open_read(pf_auto, path);
    if (file == 0) return false;
    smith_fill_form_from_file(file, path);
    file_release(file);
    // The box stands over the filled form, not over a window not yet drawn
    // (at start-up, before the event loop has drawn anything).
    window_redraw_all();
    smith_report(smith_msg_loaded, path);
    return true;
}

}  // namespace

bool smith_is_placeholder(const std::string& text) {
    return text_find(text, keyword_placeholder) != 0 || text_find(text, value_placeholder) != 0;
}

// Paired reading, keywords taken as plain text. Lines with no field left
// are read and dropped; a pair of two empty lines ends the definition.
void smith_fill_form_from_file(pf_handle file, const std::string& path) {
    pf_handle n = 1;
    ovra_line_pair pair;
    while (ovra_read_paired(file, 0, pair)) {
        if (pair.line.empty() && pair.value.empty()) break;
        if (smith_field_exists(n)) gadget_write_text(n++, pair.line);
        if (smith_field_exists(n)) gadget_write_text(n++, pair.value);
    }
    // The fields after the definition are emptied: what a longer definition
    // left there would otherwise be saved into this one.
    for (pf_handle rest = n; smith_field_exists(rest); ++rest) gadget_write_text(rest, "");
    smith.current_definition_path = path;
}

void smith_load_definition_file(const std::string& path) {
    load_definition(path);
}

void smith_open_definition(const std::string& default_path) {
    std::string path = dialog_pick_file_to_open(smith.open_requester_title, default_path, open_patterns, 0);
    // A cancelled requester, or a file that cannot be read, leaves the form,
    // its name and the title as they were: Save DNA must not offer to write
    // the old form over the file that was not loaded.
    if (path.empty() || !load_definition(path)) return;
    smith.current_definition_name = path_file_name(path, false);
    smith_preview_from_fields();
    window_set_caption(smith_main_window, smith.current_definition_name);
}

void smith_save_definition_as(const std::string& default_name) {
    std::string path = dialog_pick_file_to_save(save_title, save_requester_default(default_name), save_patterns, 0);
    if (path.empty()) return;  // cancelled: nothing to create, nothing to report
    smith.current_definition_path = path;
    save_form_as_file(path);
}

void smith_save_definition() {
    const std::string& path = smith.current_definition_path;
    if (path.empty() || is_template_file(path)) {
        smith_save_definition_as(smith.current_definition_name);
        return;
    }
    save_form_as_file(path);
}

void smith_save_default_dna(const std::string& folder) {
    std::string path = folder + smith_default_dna_name;
    pf_handle file = file_open_replacement(pf_auto, path);
    if (file != 0) {
        for (pf_handle n = 1; smith_field_exists(n); n += 2) ovra_write_pair(file, as_line(gadget_read_text(n)), "");
    }
    smith_report(file != 0 && file_commit(file) ? smith_msg_created : smith_msg_cannot_create, path);
}

void smith_save_default_dna_in_start_dir() {
    smith_save_default_dna(smith.start_directory);
}
