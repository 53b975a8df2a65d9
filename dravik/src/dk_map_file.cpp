// World map files and the undo cache: saving the map object list into a
// world map or cache file, loading one back, stepping through the cache
// files for undo and redo, and removing the cache files at quit.
//
// Every fixed line comes from formats/worldmap.h, which the engine's reader
// uses too.
#include <vector>

#include "dravik.h"
#include "dravik_state.h"
#include "formats/worldmap.h"
#include "platform/dialog.h"
#include "platform/files.h"
#include "platform/list.h"
#include "platform/sprite.h"
#include "platform/text.h"
#include "platform/window.h"


static void append(std::vector<std::string>& lines, const std::vector<std::string>& more) {
    lines.insert(lines.end(), more.begin(), more.end());
}

std::string dk_cache_file_name(std::int32_t slot) {
    return dk.cache_folder + text_from_int(slot) + worldmap_cache_extension;
}

std::string dk_requester_default_path() {
    return dk.requester_path;
}

bool dk_is_world_map_path(const std::string& path) {
    // Matched as the engine's listing of the world folder matches it.
    return !path.empty() && dir_pattern_match(path_file_name(path), dk_pattern_save_map);
}

std::string dk_map_requester_default_path() {
    // Never an area, a picture or a cache file: a Return in the requester
    // would write the world map over it.
    if (dk_is_world_map_path(dk.map_file)) return dk.map_file;
    return dk.map_folder;
}

// The map now stands for this world map file.
static void remember_map_file(const std::string& path) {
    dk.map_file = path;
    dk.map_folder = path_folder_part(path);
}

// --- Saving -----------------------------------------------------------------

// The file's lines; quest_total counts the written quest objects.
static std::vector<std::string> map_file_lines(bool cache_file) {
    std::vector<std::string> lines = worldmap_preamble_lines(list_count(dk.map_objects));
    append(lines, worldmap_view_lines(dk.view_width, dk.view_height));
    append(lines, worldmap_global_sound_lines(dk.global_sound_path));
    append(lines, worldmap_layout_lines(dk.auto_layer_value, dk.scroll_x, dk.scroll_y));

    list_rewind(dk.map_objects);
    while (dk_map_object* object = list_advance(dk.map_objects)) {
        if (object->do_not_save == 1) continue;
        // Procedural bases stay in the undo cache but never reach the engine.
        if (!cache_file && object->procedural_base != 0) continue;
        worldmap_element element;
        element.definition_file = object->definition_file;
        element.x = object->x;
        element.y = object->y;
        element.layer = object->layer;
        element.width = sprite_current_width(object->sprite);
        element.height = sprite_current_height(object->sprite);
        append(lines, worldmap_element_lines(element));
        if (object->add_to_quest != 0) dk.quest_total += 1;
    }
    append(lines, worldmap_questbook_lines(dk.quest_total));
    return lines;
}

bool dk_write_lines(pf_handle file, const std::vector<std::string>& lines) {
    bool written = true;
    std::int64_t bytes = 0;
    for (const std::string& line : lines) {
        written = file_write_line(file, line) && written;
        bytes += static_cast<std::int64_t>(line.size()) + 2;  // CR LF
    }
    file_flush(file);
    return written && file_byte_length(file) == bytes;
}

// Removes the cache files above a slot just written: they belong to an
// abandoned branch of the undo history (or an earlier run), and redo must
// never bring them back.
static void remove_cache_files_above(std::int32_t slot);

void dk_save_map(int code) {
    const bool cache_file = code == dk_code_cache;
    dk.quest_total = 0;
    std::string path;
    if (cache_file) {
        path = dk_cache_file_name(dk.cache_slot);
    } else {
        // A bare name gets ".worldmap": the engine lists only those.
        dk.map_path = dialog_pick_file_to_save(dk_title_save_map, dk_map_requester_default_path(), dk_pattern_save_map,
                                               0, worldmap_extension);
        if (!dk.map_path.empty()) dk.requester_path = dk.map_path;
        path = dk.map_path;
    }

    // The file takes its place only when it is complete, so a failed write
    // never destroys the map that was there.
    pf_handle file = file_open_replacement(pf_auto, path);
    if (file == 0) {
        // A cancelled requester stays silent; a map that cannot be created
        // is said so. A missing cache file only costs the undo step.
        if (!cache_file && !path.empty())
            dialog_message(dk_title_warning, path + "\r" + dk_text_not_created, dialog_ok);
        return;
    }
    dk_sort_map_objects();
    bool written = dk_write_lines(file, map_file_lines(cache_file));
    if (written) written = file_commit(file);
    else file_release(file);
    if (!written) {
        if (!cache_file) dialog_message(dk_title_warning, path + "\r" + dk_text_not_created, dialog_ok);
        return;  // the slots stay where they were
    }

    if (cache_file) {
        remove_cache_files_above(dk.cache_slot);
        dk.cache_slot += 1;
        dk.map_changed = 1;  // an undo step is an edit
    } else {
        remember_map_file(path);
        dk.map_changed = 0;
    }
    dk.cache_top = dk.cache_slot;  // a saved world map ends the redo range too
    if (!cache_file)
        dialog_message(dk_title_info, dk.map_path + "\r" + dk_text_created, dialog_ok | dialog_icon_information);
}

bool dk_offer_to_save() {
    if (dk.map_changed != 1) return true;
    const int answer = dialog_message(dk_title_warning, dk_text_unsaved_changes, dialog_yes_no_cancel);
    if (answer == dialog_answer_no) return true;
    if (answer != dialog_answer_yes) return false;  // Cancel, or the box closed
    dk_save_map(dk_code_requester);
    // A cancelled or failed save keeps the editor where it was.
    return dk.map_changed == 0;
}

// --- Loading ----------------------------------------------------------------

void dk_read_view_size_line(pf_handle file, const std::string& line) {
    if (text_equal(line, worldmap_view_w)) dk.view_width = text_to_int32(file_read_line(file));
    else if (text_equal(line, worldmap_view_h)) dk.view_height = text_to_int32(file_read_line(file));
}

static void read_auto_layer(const std::string& value) {
    dk.auto_layer_on = text_equal(value, worldmap_auto_layer_yes) ? 1 : 0;
    dk.auto_layer_label = dk.auto_layer_on ? dk_label_loaded_auto_layer : dk_label_loaded_no_auto_layer;
    dk.auto_layer_value = dk.auto_layer_on ? worldmap_auto_layer_yes : worldmap_auto_layer_no;
}

// The four pairs right after "NEXTELEMENT:", in this order only. A line
// that is not the expected keyword is used up and leaves its field empty.
static void read_element_pairs(pf_handle file, dk_map_object& object) {
    if (text_equal(file_read_line(file), worldmap_object_source)) object.definition_file = file_read_line(file);
    if (text_equal(file_read_line(file), worldmap_object_x)) object.x = text_to_int32(file_read_line(file));
    if (text_equal(file_read_line(file), worldmap_object_y)) object.y = text_to_int32(file_read_line(file));
    if (text_equal(file_read_line(file), worldmap_object_layer))
        object.layer = worldmap_layer_from_text(file_read_line(file));
}

void dk_parse_world_map(pf_handle file) {
    while (!file_at_end(file)) {
        std::string line = file_read_line(file);
        if (text_equal(line, worldmap_world_start)) break;
        dk_read_view_size_line(file, line);
    }

    // The title shows at once; one setting does what one per line would.
    window_set_caption(dk.main_window, dk_caption_loading_map);
    while (!file_at_end(file)) {
        std::string line = file_read_line(file);
        if (text_equal(line, worldmap_global_sound)) {
            dk_set_global_sound(file_read_line(file));
        } else if (text_equal(line, worldmap_use_auto_layer)) {
            read_auto_layer(file_read_line(file));
        } else if (text_equal(line, worldmap_offset_x)) {
            dk.scroll_x = text_to_int32(file_read_line(file));
        } else if (text_equal(line, worldmap_offset_y)) {
            dk.scroll_y = text_to_int32(file_read_line(file));
        } else if (text_equal(line, worldmap_next_element)) {
            dk_map_object* object = list_try_add_element(dk.map_objects);
            if (object) read_element_pairs(file, *object);
            else dk_report(dk_report_continue, dk_text_cannot_add);  // its pairs are skipped as unknown lines
        }
        // Any other line ("OBJECT_W:", "QUESTBOOK_CHAPTERS", their values) is skipped alone.
    }
    dk_load_map_object_definitions();
}

namespace {
// Undo and redo apply kept definitions instead of reading them again; the
// switch goes off also when a report ends the program under a test.
struct reuse_scope {
    explicit reuse_scope(bool on) { dk.reuse_definitions = on ? 1 : 0; }
    ~reuse_scope() { dk.reuse_definitions = 0; }
};
}  // namespace

void dk_load_map(int code) {
    const bool cache_file = code == dk_code_cache;
    // Before the requester: the map it would replace may have changes.
    if (!cache_file && !dk_offer_to_save()) return;
    dk.quest_total = 0;
    if (cache_file) {
        dk.map_path = dk_cache_file_name(dk.cache_slot);
    } else {
        dk.map_path = dialog_pick_file_to_open(dk_title_load_map, dk_map_requester_default_path(), dk_pattern_load_map, 0);
        if (!dk.map_path.empty()) dk.requester_path = dk.map_path;
    }
    pf_handle file = file_open_read(pf_auto, dk.map_path);
    if (file == 0) return;  // map, sound and slots stay as they are

    // The path stays: a map without a sound line writes it again.
    dk_free_global_sound();
    dk_clear_map();
    // A world map is the file's content from here on, also while its
    // definitions are read; an undo step differs from the saved map.
    if (cache_file) {
        dk.map_changed = 1;
    } else {
        remember_map_file(dk.map_path);
        dk.map_changed = 0;
    }
    {
        reuse_scope reuse(cache_file);
        dk_parse_world_map(file);
    }
    file_release(file);
    dk_sort_map_objects();
}

// --- Undo and redo ------------------------------------------------------------

void dk_undo() {
    if (dk.cache_slot <= 0) return;
    dk.cache_slot -= 1;
    dk_load_map(dk_code_cache);
}

void dk_redo() {
    if (dk.cache_slot >= dk.cache_top) return;
    dk.cache_slot += 1;
    dk_load_map(dk_code_cache);
}

// --- The cache files on disk ------------------------------------------------

// The editor's own cache files are named cache_folder + digits + ".cache":
// the folder part of that name and the prefix the name starts with.
struct cache_location {
    std::string folder;  // "" for the current folder
    std::string prefix;
};

static cache_location cache_location_of(const std::string& cache_folder) {
    cache_location where;
    where.folder = path_folder_part(cache_folder);
    where.prefix = path_file_name(cache_folder);
    return where;
}

// The slot a file name holds, or -1 when it is no cache file of ours.
static std::int64_t cache_slot_of(const std::string& name, const std::string& prefix) {
    const std::string extension = worldmap_cache_extension;
    if (name.size() <= prefix.size() + extension.size()) return -1;
    if (name.compare(0, prefix.size(), prefix) != 0) return -1;
    if (name.compare(name.size() - extension.size(), extension.size(), extension) != 0) return -1;
    const std::string digits = name.substr(prefix.size(), name.size() - prefix.size() - extension.size());
    if (digits.size() > 10) return -1;
    for (char c : digits)
        if (c < '0' || c > '9') return -1;
    return text_to_int(digits);
}

// Calls remove for every cache file of ours whose slot passes the test.
template <typename F>
static void remove_cache_files_where(F slot_test) {
    const cache_location where = cache_location_of(dk.cache_folder);
    pf_handle scan = dir_scan_begin(pf_auto, where.folder, where.prefix + "*" + worldmap_cache_extension);
    if (!scan) return;
    std::vector<std::string> doomed;
    while (dir_scan_next(scan)) {
        if (dir_scan_entry_kind(scan) != dir_entry_file) continue;
        const std::string name = dir_scan_entry_name(scan);
        std::int64_t slot = cache_slot_of(name, where.prefix);
        if (slot >= 0 && slot_test(slot)) doomed.push_back(where.folder + name);
    }
    dir_scan_end(scan);
    for (const std::string& path : doomed) file_delete(path);
}

static void remove_cache_files_above(std::int32_t slot) {
    remove_cache_files_where([slot](std::int64_t other) { return other > slot; });
}

static bool folder_is_empty(const std::string& folder) {
    pf_handle scan = dir_scan_begin(pf_auto, folder, "*");
    if (!scan) return false;
    bool empty = !dir_scan_next(scan);
    dir_scan_end(scan);
    return empty;
}

void dk_clean_cache(std::int8_t flag) {
    if (flag != 1) return;
    // Only the editor's own files go, whatever the settings named as the
    // cache folder (the start directory, a parent, the root...).
    remove_cache_files_where([](std::int64_t) { return true; });
    // The folder itself goes only when the cache files lay in it (the
    // setting ended with a separator), nothing else is left in it, and it
    // is none of the folders the runtime protects.
    const cache_location where = cache_location_of(dk.cache_folder);
    if (where.prefix.empty() && !where.folder.empty() && !dir_is_protected(where.folder) &&
        folder_is_empty(where.folder))
        dir_clear_and_remove(where.folder, "");
}
