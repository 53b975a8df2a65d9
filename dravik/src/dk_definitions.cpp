// Object definitions as the editor reads them: the definition of every map
// object (keyword-driven, the picture loaded at "object_source#") and the
// source list of the resource folder (paired reading, no picture).
#include "dravik.h"
#include "dravik_state.h"
#include "formats/ovra.h"
#include "platform/files.h"
#include "platform/list.h"
#include "platform/random.h"
#include "platform/sprite.h"
#include "platform/text.h"

// 255 minus a transparency, wrapped to 32 bits like every integer value.
static std::int32_t intensity_of(const std::string& transparency) {
    return wrap_int32(dk_opaque - std::int64_t{ovra_long_value(transparency)});
}

// --- Map objects ------------------------------------------------------------

void dk_set_map_object_blend(const std::string& name) {
    dk_map_object* object = list_current(dk.map_objects);
    if (object) object->blend = ovra_blend_from_name(name);
}

// A definition or picture that cannot be read. The object stays in the map
// and in the files it is saved to (it only lacks its picture): leaving it
// out would lose it for good when a map is opened with the wrong resource
// folder and then saved.
static void report_missing(const std::string& path) {
    if (dk.ignore_errors != 1) dk_report(dk_report_missing_picture, dk_text_no_gfx + path);
}

// Keeps the picture decoded while no map object holds it: undo and redo
// free every map object's picture before they load the same ones again.
// The kept sprite is renewed once per walk, so a picture changed on disk
// is not held past the next one.
static void keep_picture(const std::string& path, pf_handle loaded) {
    dk_known_picture& kept = dk.known_pictures[path];
    const bool fresh = dk.definition_walk != 0 && kept.kept_in_walk == dk.definition_walk;
    if (fresh && sprite_exists(kept.sprite)) return;
    if (sprite_exists(kept.sprite)) sprite_free(kept.sprite);
    kept.sprite = sprite_clone(loaded, pf_auto);
    kept.kept_in_walk = dk.definition_walk;
}

static void load_map_object_picture(dk_map_object& object, const std::string& value) {
    if (sprite_exists(object.sprite)) sprite_free(object.sprite);  // the definition read again
    const std::string path = dk.resource_folder + path_file_name(value);
    object.sprite = sprite_load(pf_auto, path, sprite_flag_alpha);
    if (!sprite_exists(object.sprite)) {
        report_missing(path);
        return;
    }
    keep_picture(path, object.sprite);
}

static void apply_map_object_pair(dk_map_object& object, ovra_keyword_id keyword, const std::string& v) {
    switch (keyword) {
    case ovra_kw_source:
        load_map_object_picture(object, v);
        break;
    case ovra_kw_full_screen:
        // The whole number must be 1 here (the source list takes the low byte).
        object.full_screen = text_to_int(v) == 1 ? 1 : 0;
        if (object.full_screen == 1) sprite_scale_to(object.sprite, dk.view_width, dk.view_height);
        break;
    case ovra_kw_transparency:
        object.intensity = intensity_of(v);
        break;
    case ovra_kw_auto_layer:
        object.auto_layer = ovra_byte_value(v);
        break;
    case ovra_kw_do_not_save_this_object:
        object.do_not_save = ovra_byte_value(v);
        break;
    case ovra_kw_alpha_blend:
        dk_set_map_object_blend(v);
        break;
    case ovra_kw_is_procedural_base:
        object.procedural_base = ovra_byte_value(v);
        if (object.procedural_base > 0) object.procedural_done = 0;
        break;
    case ovra_kw_procedural_source_name:
        object.procedural_source_name = v;
        break;
    case ovra_kw_procedural_max_objects:
        object.procedural_max_objects = ovra_long_value(v);
        break;
    case ovra_kw_procedural_x_offset:
        object.procedural_x_offset = ovra_float_value(v);
        break;
    case ovra_kw_procedural_y_offset:
        object.procedural_y_offset = ovra_float_value(v);
        break;
    case ovra_kw_procedural_seed:
        object.procedural_seed = ovra_long_value(v);
        break;
    case ovra_kw_use_random_angle:
        object.random_angle = ovra_float_value(v);
        sprite_set_angle(object.sprite, static_cast<double>(random_up_to(round_half_even(object.random_angle))), 0);
        break;
    case ovra_kw_use_shadow:
        object.use_shadow = ovra_byte_value(v);
        break;
    case ovra_kw_shadow_intense:
        object.shadow_intense = ovra_long_value(v);
        break;
    case ovra_kw_add_to_quest:
        object.add_to_quest = ovra_byte_value(v);
        if (object.add_to_quest != 0) dk.quest_total += 1;
        break;
    default:
        break;
    }
}

// True when the kept definition still stands for its file: compared with
// the disk once per walk (every read outside a walk compares).
static bool known_definition_current(dk_known_definition& known, const std::string& path) {
    if (dk.definition_walk != 0 && known.checked_in_walk == dk.definition_walk) return true;
    pf_file_stamp now;
    if (!file_stamp(path, now) || !file_stamps_equal(now, known.stamp)) return false;
    known.checked_in_walk = dk.definition_walk;
    return true;
}

// Undo and redo: the pairs of an unchanged definition applied again in
// their order, which does all that reading the file would (a new random
// angle, the quest count, a base spawnable again). False when the file
// has to be read.
static bool apply_known_definition(dk_map_object& object, const std::string& path) {
    auto found = dk.known_definitions.find(path);
    if (found == dk.known_definitions.end()) return false;
    if (!known_definition_current(found->second, path)) {
        dk.known_definitions.erase(found);
        return false;
    }
    for (const auto& pair : found->second.pairs) apply_map_object_pair(object, pair.first, pair.second);
    return true;
}

void dk_read_map_object_definition() {
    dk_map_object* object = list_current(dk.map_objects);
    if (!object) return;
    const std::string path = dk.resource_folder + object->definition_file;
    if (dk.reuse_definitions == 1 && apply_known_definition(*object, path)) return;

    // The file is kept unless this walk has kept it already. Its stamp is
    // taken before reading, so a change made meanwhile shows next time.
    auto found = dk.known_definitions.find(path);
    const bool kept = found != dk.known_definitions.end() && dk.definition_walk != 0 &&
                      found->second.checked_in_walk == dk.definition_walk;
    dk_known_definition known;
    const bool keep = !kept && file_stamp(path, known.stamp);

    pf_handle file = file_open_read(pf_auto, path);
    if (file == 0) {
        if (found != dk.known_definitions.end()) dk.known_definitions.erase(found);
        report_missing(path);
        return;
    }
    ovra_line_pair pair;
    while (ovra_read_keyword_driven(file, ovra_reader_map_object, false, pair)) {
        if (pair.keyword == ovra_kw_unknown) continue;
        if (keep) known.pairs.emplace_back(pair.keyword, pair.value);
        apply_map_object_pair(*object, pair.keyword, pair.value);
    }
    file_release(file);
    if (keep) {
        known.checked_in_walk = dk.definition_walk;
        dk.known_definitions[path] = std::move(known);
    }
}

namespace {
// One walk over every map object's definition: numbered, so that a file
// is compared with the disk once per walk, and a batch of picture loads.
// Ends also when a report ends the program under a test.
struct definition_walk_scope {
    definition_walk_scope() {
        dk.definition_walk = ++dk.definition_walks;
        sprite_cache_batch_begin();
    }
    ~definition_walk_scope() {
        sprite_cache_batch_end();
        dk.definition_walk = 0;
    }
};
}  // namespace

void dk_load_map_object_definitions() {
    definition_walk_scope walk;
    list_rewind(dk.map_objects);
    while (list_advance(dk.map_objects)) dk_read_map_object_definition();
}

// --- Source list ------------------------------------------------------------

void dk_set_source_blend(const std::string& name) {
    dk_source_entry* entry = list_current(dk.sources);
    if (entry) entry->blend = ovra_blend_from_name(name);
}

static void apply_source_pair(dk_source_entry& entry, const ovra_line_pair& pair) {
    const std::string& v = pair.value;
    switch (pair.keyword) {
    case ovra_kw_source:
        entry.graphic_path = dk.resource_folder + path_file_name(v);
        break;
    case ovra_kw_full_screen:
        entry.full_screen = ovra_byte_value(v) == 1 ? 1 : 0;
        break;
    case ovra_kw_transparency:
        entry.intensity = intensity_of(v);
        break;
    case ovra_kw_auto_layer:
        entry.auto_layer = ovra_byte_value(v);
        break;
    case ovra_kw_alpha_blend:
        dk_set_source_blend(v);
        break;
    case ovra_kw_procedural_source_name:
        entry.procedural_source_name = v;
        break;
    case ovra_kw_procedural_seed:
        entry.procedural_seed = ovra_long_value(v);
        break;
    case ovra_kw_is_procedural_base:
        entry.procedural_base = ovra_byte_value(v);
        break;
    case ovra_kw_procedural_x_offset:
        entry.procedural_x_offset = ovra_float_value(v);
        break;
    case ovra_kw_procedural_y_offset:
        entry.procedural_y_offset = ovra_float_value(v);
        break;
    case ovra_kw_internal_name:
        entry.internal_name = v;
        break;
    case ovra_kw_procedural_max_objects:
        entry.procedural_max_objects = ovra_long_value(v);
        break;
    case ovra_kw_use_random_angle:
        entry.random_angle = ovra_float_value(v);
        break;
    case ovra_kw_use_shadow:
        entry.use_shadow = ovra_byte_value(v);
        break;
    case ovra_kw_shadow_intense:
        entry.shadow_intense = ovra_long_value(v);
        break;
    case ovra_kw_add_to_quest:
        entry.add_to_quest = ovra_byte_value(v);
        break;
    case ovra_kw_is_area:
        entry.is_area = ovra_byte_value(v);
        break;
    case ovra_kw_area_ovra_path:
        entry.area_definition_file = v;
        break;
    case ovra_kw_area_path:
        entry.area_file = v;
        break;
    case ovra_kw_intensity:
        entry.palette_order = ovra_byte_value(v);
        break;
    default:
        break;  // an unknown keyword costs its pair
    }
}

void dk_read_source_definition() {
    dk_source_entry* entry = list_current(dk.sources);
    if (!entry) return;
    pf_handle file = file_open_read(pf_auto, dk.resource_folder + entry->definition_file);
    if (file == 0) return;  // the entry keeps its empty and zero fields
    ovra_line_pair pair;
    while (ovra_read_paired(file, ovra_reader_source_entry, pair)) apply_source_pair(*entry, pair);
    file_release(file);
}

void dk_scan_resource_folder() {
    list_remove_all(dk.sources);
    list_rewind(dk.sources);
    // An empty folder name names no folder (not the current one).
    if (dk.resource_folder.empty()) return;
    pf_handle scan = dir_scan_begin(pf_auto, dk.resource_folder, dk.resource_pattern);
    if (!scan) return;
    while (dir_scan_next(scan)) {
        if (dir_scan_entry_kind(scan) != dir_entry_file) continue;
        dk_source_entry* entry = list_try_add_element(dk.sources);
        if (!entry) continue;  // no memory for it: the entry is left out
        entry->definition_file = dir_scan_entry_name(scan);
    }
    dir_scan_end(scan);
}

void dk_read_source_definitions() {
    list_rewind(dk.sources);
    while (list_advance(dk.sources)) dk_read_source_definition();
}

void dk_sort_source_list() {
    list_sort_by_field(dk.sources, list_sort_descending, &dk_source_entry::palette_order);
}
