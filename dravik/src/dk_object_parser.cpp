// Object definitions as the editor reads them: the definition of every map
// object (keyword-driven, the picture loaded at "object_source#") and the
// source list of the resource folder (paired reading, no picture).
#include "dk_const.h"
#include "dk_vars.h"
#include "dravik.h"
#include "formats/ovra.h"
#include "platform/files.h"
#include "platform/list.h"
#include "platform/random.h"
#include "platform/sprite.h"
#include "platform/text.h"

// 255 minus a transparency, wrapped to 32 bits like every integer value.
static std::int32_t intensity_of(const std::string& transparency) {
    // There is no clamp. Going by the comment's 255, a transparency of 55 gives 200, 0 gives full
    // dk_opaque, and 300 gives -45.
    return static_cast<std::int32_t>(dk_opaque - static_cast<std::int64_t>(ovra_long_value(transparency)));
}

// --- Map objects ------------------------------------------------------------

void dk_set_map_object_blend(const std::string& name) {
    // Acts on the current record of dk.map_objects, not on a passed object. apply_map_object_pair
    // relies on this: the object it fills is the one dk_read_map_object_definition took from
    // list_current. With no current record, nothing changes.
    dk_map_object* object = list_current(dk.map_objects);
    if (object) object->blend = ovra_blend_from_name(name);
}

// A definition or picture that cannot be read. The object stays in the map
// and in the files it is saved to (it only lacks its picture): leaving it
// out would lose it for good when a map is opened with the wrong resource
// folder and then saved.
static void report_missing(const std::string& path) {
    // With ignore_errors at 1 nothing is shown. Otherwise dk_report shows the path and offers a
    // new resource folder.
    if (dk.ignore_errors != 1) dk_report(dk_report_missing_picture, dk_text_no_gfx + path);
}

static void load_map_object_picture(dk_map_object& object, const std::string& value) {
    // A second source line in the same definition also lands here, so only the last picture stays
    // loaded.
    if (sprite_exists(object.sprite)) sprite_free(object.sprite);  // the definition read again
    const std::string path = dk.resource_folder + path_file_name(value);
    object.sprite = sprite_load(pf_auto, path, sprite_flag_alpha);
    if (!sprite_exists(object.sprite)) report_missing(path);
}

static void apply_map_object_pair(dk_map_object& object, const ovra_line_pair& pair) {
    const std::string& v = pair.value;
    switch (pair.keyword) {
    case ovra_kw_source:
        load_map_object_picture(object, v);
        break;
    case ovra_kw_full_screen:
        // The whole number must be 1 here (the source list takes the low byte).
        object.full_screen = text_to_int(v) == 1 ? 1 : 0;
        // Scaling acts on whatever sprite the object holds now. The source line must come before
        // full_screen in the file, or a later source loads a picture that is not scaled.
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
        // A nonzero base is made not done again, so the next procedural run gives it tries.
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
        // The angle is drawn once, here, between 0 and the rounded value. Like full_screen, it
        // needs the picture loaded by an earlier source line.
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
        // Each read of a definition with a nonzero value adds one, so reading the same definition
        // again counts it again.
        if (object.add_to_quest != 0) dk.quest_total += 1;
        break;
    default:
        break;
    }
}

// Fills the current map object from its definition file in the resource folder. Only pairs with a
// known keyword are applied, in file order.
void dk_read_map_object_definition() {
    dk_map_object* object = list_current(dk.map_objects);
    if (!object) return;
    const std::string path = dk.resource_folder + object->definition_file;
    pf_handle file = file_open_read(pf_auto, path);
    // The object keeps every field it had, including any old picture.
    if (!file_handle_valid(file)) {
        report_missing(path);
        return;
    }
    ovra_line_pair pair;
    while (ovra_read_keyword_driven(file, ovra_reader_map_object, false, pair))
        if (pair.keyword != ovra_kw_unknown) apply_map_object_pair(*object, pair);
    file_release(file);
}

// Makes each map object current in turn, which dk_read_map_object_definition and the blend setter
// depend on.
void dk_load_map_object_definitions() {
    list_rewind(dk.map_objects);
    while (list_advance(dk.map_objects)) dk_read_map_object_definition();
}

// --- Source list ------------------------------------------------------------

void dk_set_source_blend(const std::string& name) {
    // Same rule as for map objects: the current record of dk.sources receives the blend.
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
        // Here only the low byte must be 1. A value of 257 turns full screen on for a source entry
        // but off in a map object definition.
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
        // This keyword fills palette_order, not an intensity. dk_sort_source_list orders the
        // palette by that field.
        entry.palette_order = ovra_byte_value(v);
        break;
    default:
        break;  // an unknown keyword costs its pair
    }
}

void dk_read_source_definition() {
    dk_source_entry* entry = list_current(dk.sources);
    if (!entry) return;
    // Unlike a map object definition, a missing file here is not reported.
    pf_handle file = file_open_read(pf_auto, dk.resource_folder + entry->definition_file);
    if (!file_handle_valid(file)) return;  // the entry keeps its empty and zero fields
    ovra_line_pair pair;
    while (ovra_read_paired(file, ovra_reader_source_entry, pair)) apply_source_pair(*entry, pair);
    file_release(file);
}

void dk_scan_resource_folder() {
    // The list is emptied before any check, so an empty folder name or a failed scan leaves no
    // entries.
    list_remove_all(dk.sources);
    list_rewind(dk.sources);
    // An empty folder name names no folder (not the current one).
    if (dk.resource_folder.empty()) return;
    pf_handle scan = dir_scan_begin(pf_auto, dk.resource_folder, dk.resource_pattern);
    if (!scan) return;
    while (dir_scan_next(scan)) {
        // Only plain files become entries. Each gets just its definition file name, and
        // dk_read_source_definitions fills the rest later.
        if (dir_scan_entry_kind(scan) != dir_entry_file) continue;
        dk_source_entry* entry = list_add_element(dk.sources);
        entry->definition_file = dir_scan_entry_name(scan);
    }
    dir_scan_end(scan);
}

// Must follow dk_scan_resource_folder. At start-up the order is scan, read, sort, then build the
// gadgets.
void dk_read_source_definitions() {
    list_rewind(dk.sources);
    while (list_advance(dk.sources)) dk_read_source_definition();
}

void dk_sort_source_list() {
    // Sorts from the highest palette_order to the lowest: an entry with 5 comes before one with 2.
    // The source window's grid cells follow this list order.
    list_sort_by_field(dk.sources, list_sort_descending, &dk_source_entry::palette_order);
}
