// Areas: a group of map objects saved under one base name as an area file
// (".area", the objects relative to the group's top-left corner), an area
// picture (".png", the group drawn on the screen and grabbed from it) and an
// area definition (".ovra", which makes the area a source at the next
// start). An area comes back by placing its source, by adding an area file
// to the map or by loading one as the whole map.
#include <algorithm>
#include <vector>

#include "dravik.h"
#include "dravik_state.h"
#include "formats/ovra.h"
#include "formats/worldmap.h"
#include "platform/dialog.h"
#include "platform/files.h"
#include "platform/list.h"
#include "platform/screen.h"
#include "platform/sprite.h"
#include "platform/text.h"
#include "platform/window.h"

// Requesters and boxes of the area menu items.
static const char* const area_pattern_save = "AREA|*.area";
static const char* const area_pattern_add = "AREA|*.area";
static const char* const area_pattern_load = "AREA|*.area|PNG|*.png";
static const char* const area_title_load = "LOAD AREA: ";
static const char* const area_title_created = "DRAVIK:    AREA:     ";
static const char* const area_text_created = " AREA CREATED";
static const char* const area_text_not_written = " AREA NOT COMPLETE, NOT WRITTEN:";
static const char* const area_text_overwrite = "BELONG TO NO AREA AND WOULD BE OVERWRITTEN. OVERWRITE?";
static const char* const area_text_no_area = " IS NO AREA FILE, THE MAP IS KEPT";
static const char* const area_caption_loading =
    "************************** LOADING AREA        ************************** Please Wait :) "
    "******************************";

static const char* const area_picture_extension = ".png";
static const char* const area_definition_extension = ".ovra";
// Values of the area definition's fixed pairs.
static const char* const area_definition_name = "NULL";
static const char* const area_definition_type = "png";
static const char* const area_definition_is_area = "1";
static const char* const area_definition_palette_order = "1";

// A position read from the file moved by the area's corner. Positions are
// 32-bit as the map reader keeps them: the sum is taken modulo 2^64 and its
// low 32 bits kept, the same wrapping as a map file's value, so that no
// value in the file can overflow it.
static std::int32_t placed_position(const std::string& value, std::int64_t corner) {
    const std::uint64_t sum = static_cast<std::uint64_t>(text_to_int(value)) + static_cast<std::uint64_t>(corner);
    return wrap_int32(static_cast<std::int64_t>(sum));
}

// A map position relative to the area origin, rounded (the origin is a float).
static std::int64_t relative(std::int32_t position, float origin) {
    return round_half_even(static_cast<double>(position) - static_cast<double>(origin));
}

// --- The area picture ---------------------------------------------------------

void dk_find_map_origin() {
    dk.area_origin_x = dk_area_origin_start;
    dk.area_origin_y = dk_area_origin_start;
    for (const dk_map_object& object : dk.map_objects.items) {
        if (static_cast<float>(object.x) < dk.area_origin_x) dk.area_origin_x = static_cast<float>(object.x);
        if (static_cast<float>(object.y) < dk.area_origin_y) dk.area_origin_y = static_cast<float>(object.y);
    }
}

// Every object in layer order at its place relative to the origin, whatever
// its layer, flags or full-screen state: no scroll offset, no shadow.
void dk_render_area_picture() {
    dk_clear_screen();
    dk_sort_map_objects();
    list_rewind(dk.map_objects);
    while (dk_map_object* object = list_advance(dk.map_objects)) {
        dk_set_drawing_factors(*object);
        sprite_draw_blended(object->sprite, relative(object->x, dk.area_origin_x),
                            relative(object->y, dk.area_origin_y), object->intensity);
    }
    screen_flip();  // the screen keeps what was drawn after presenting it
}

// The rectangle from the screen's top-left corner to the largest map
// position (not relative to the origin), at most the main window's size.
void dk_grab_area_picture() {
    if (sprite_exists(dk.area_picture)) sprite_free(dk.area_picture);
    dk.area_picture = 0;
    if (list_count(dk.map_objects) == 0) return;
    std::int64_t width = 0;
    std::int64_t height = 0;
    for (const dk_map_object& object : dk.map_objects.items) {
        width = std::max<std::int64_t>(width, object.x);
        height = std::max<std::int64_t>(height, object.y);
    }
    height = std::min<std::int64_t>(height, dk.main_height);
    width = std::min<std::int64_t>(width, dk.main_width);
    // A screen smaller than the main window would make the grab fail whole;
    // take what it holds.
    width = std::min(width, screen_width());
    height = std::min(height, screen_height());
    dk.area_picture = sprite_capture(pf_auto, 0, 0, width, height);
}

// --- The area definition --------------------------------------------------------

bool dk_write_area_definition_lines(pf_handle file, const std::string& definition_path,
                                    const std::string& picture_path) {
    const std::string name = path_file_name(definition_path, false);
    const std::vector<std::pair<ovra_keyword_id, std::string>> pairs = {
        {ovra_kw_name, area_definition_name},
        {ovra_kw_source, picture_path},
        {ovra_kw_file, name},
        {ovra_kw_type_bare, area_definition_type},
        {ovra_kw_is_area, area_definition_is_area},
        {ovra_kw_area_ovra_path, path_file_name(definition_path)},
        {ovra_kw_area_path, name + worldmap_area_extension},
        {ovra_kw_intensity, area_definition_palette_order},
    };
    bool written = true;
    std::int64_t bytes = 0;
    for (const auto& pair : pairs) {
        const std::string keyword = ovra_keywords[pair.first].name;
        written = ovra_write_pair(file, keyword, pair.second) && written;
        bytes += static_cast<std::int64_t>(keyword.size() + pair.second.size()) + 4;  // two CR LF
    }
    file_flush(file);
    return written && file_byte_length(file) == bytes;
}

bool dk_write_area_definition(const std::string& definition_path, const std::string& picture_path) {
    pf_handle file = file_open_replacement(pf_auto, definition_path);
    if (file == 0) return false;
    if (dk_write_area_definition_lines(file, definition_path, picture_path)) return file_commit(file);
    file_release(file);
    return false;
}

// True when the file is a definition that says it stands for an area.
static bool is_area_definition(const std::string& path) {
    pf_handle file = file_open_read(pf_auto, path);
    if (file == 0) return false;
    bool area = false;
    ovra_line_pair pair;
    while (ovra_read_paired(file, ovra_reader_source_entry, pair))
        if (pair.keyword == ovra_kw_is_area) area = ovra_byte_value(pair.value) == 1;
    file_release(file);
    return area;
}

// The picture and definition of an area share their base name with any
// object of the folder: saving the area "tree" beside the object "tree"
// would replace that object's picture and definition, and every map naming
// "tree.ovra" would then name an area. Files of an earlier area of that
// name are replaced without a question; anything else only after a Yes.
static bool may_write_beside(const std::string& base) {
    const std::string picture = base + area_picture_extension;
    const std::string definition = base + area_definition_extension;
    if (is_area_definition(definition)) return true;
    std::string found;
    if (file_exists(definition)) found += definition + "\r";
    if (file_exists(picture)) found += picture + "\r";
    if (found.empty()) return true;
    return dialog_message(dk_title_warning, found + area_text_overwrite, dialog_yes_no) == dialog_answer_yes;
}

// --- Saving an area -------------------------------------------------------------

static std::vector<std::string> area_file_lines() {
    std::vector<std::string> lines = worldmap_preamble_lines(list_count(dk.map_objects));
    lines.push_back(worldmap_area_start);
    // An area always starts unscrolled.
    const std::vector<std::string> layout = worldmap_layout_lines(dk.auto_layer_value, 0, 0);
    lines.insert(lines.end(), layout.begin(), layout.end());

    list_rewind(dk.map_objects);
    while (dk_map_object* object = list_advance(dk.map_objects)) {
        if (object->procedural_base != 0 || object->do_not_save == 1) continue;
        worldmap_element element;
        element.definition_file = object->definition_file;
        element.x = relative(object->x, dk.area_origin_x);
        element.y = relative(object->y, dk.area_origin_y);
        element.layer = object->layer;
        element.width = sprite_current_width(object->sprite);
        element.height = sprite_current_height(object->sprite);
        const std::vector<std::string> record = worldmap_element_lines(element);
        lines.insert(lines.end(), record.begin(), record.end());
    }
    return lines;
}

void dk_save_area() {
    dk.map_path = dialog_pick_file_to_save(dk_title_save_map, dk_requester_default_path(), area_pattern_save, 0);
    if (dk.map_path.empty()) return;
    dk.requester_path = dk.map_path;

    const std::string base = path_folder_part(dk.map_path) + path_file_name(dk.map_path, false);
    if (!may_write_beside(base)) return;
    const std::string area_path = base + worldmap_area_extension;
    const std::string picture_path = base + area_picture_extension;
    const std::string definition_path = base + area_definition_extension;

    pf_handle file = file_open_replacement(pf_auto, area_path);
    if (file == 0) {
        dialog_message(dk_title_warning, dk.map_path + "\r" + dk_text_not_created, dialog_ok);
        return;
    }
    dk_find_map_origin();
    dk_render_area_picture();
    dk_grab_area_picture();

    dk_sort_map_objects();
    std::string not_written;
    if (!dk_write_lines(file, area_file_lines()) || !file_commit(file)) not_written += "\r" + area_path;
    file_release(file);  // after a failed write: the old area file stays
    // No picture is grabbed when no object lies right of and below the
    // screen's corner; the definition then names a missing picture, and the
    // area's source has no picture to be picked by.
    if (!sprite_exists(dk.area_picture) || !sprite_write_png(dk.area_picture, picture_path))
        not_written += "\r" + picture_path;
    if (!dk_write_area_definition(definition_path, picture_path)) not_written += "\r" + definition_path;

    if (not_written.empty())
        dialog_message(area_title_created, dk.map_path + "\r" + area_text_created, dialog_ok | dialog_icon_information);
    else
        dialog_message(dk_title_warning, dk.map_path + "\r" + area_text_not_written + not_written, dialog_ok);
}

// --- Reading an area ------------------------------------------------------------

// The top-left corner of the area in map coordinates: the mouse less the
// scroll offset, less half the selected picture (the area picture drawn
// centred at the mouse). The halves are rounded toward zero.
static std::int64_t area_corner_x() {
    return window_cursor_x(dk.main_window) - static_cast<std::int64_t>(dk.scroll_x) -
           sprite_current_width(dk.selected.sprite) / 2;
}

static std::int64_t area_corner_y() {
    return window_cursor_y(dk.main_window) - static_cast<std::int64_t>(dk.scroll_y) -
           sprite_current_height(dk.selected.sprite) / 2;
}

// The four pairs right after "NEXTELEMENT:", in this order only. A line
// that is not the expected keyword is used up and leaves its field empty.
static void read_area_element(pf_handle file, dk_map_object& object) {
    if (text_equal(file_read_line(file), worldmap_object_source)) object.definition_file = file_read_line(file);
    if (text_equal(file_read_line(file), worldmap_object_x))
        object.x = placed_position(file_read_line(file), area_corner_x());
    if (text_equal(file_read_line(file), worldmap_object_y))
        object.y = placed_position(file_read_line(file), area_corner_y());
    if (text_equal(file_read_line(file), worldmap_object_layer))
        object.layer = worldmap_layer_from_text(file_read_line(file));
}

// Reads up to and including the "AREA_START:" line; false when the file
// ends without one.
static bool skip_to_area_start(pf_handle file) {
    while (!file_at_end(file))
        if (text_equal(file_read_line(file), worldmap_area_start)) return true;
    return false;
}

void dk_parse_area(pf_handle file) {
    skip_to_area_start(file);
    // New objects follow the last one, as after every frame's walk.
    list_seek_last(dk.map_objects);
    // The title shows at once; one setting does what one per line would.
    window_set_caption(dk.main_window, area_caption_loading);
    while (!file_at_end(file)) {
        // Every other line, also "USE_AUTO_LAYER", "OFFSETX:" and the
        // values after them, is skipped on its own.
        if (!text_equal(file_read_line(file), worldmap_next_element)) continue;
        dk_map_object* object = list_try_add_element(dk.map_objects);
        if (object) read_area_element(file, *object);
        else dk_report(dk_report_continue, dk_text_cannot_add);  // its pairs are skipped as unknown lines
    }
    dk.quest_total = 0;
    dk_load_map_object_definitions();
}

// --- Adding and loading -----------------------------------------------------------

void dk_add_area(int code) {
    std::string path;
    if (code == dk_code_add_area) {
        path = dk.resource_folder + dk.selected.area_file;
    } else {
        dk.map_path = dialog_pick_file_to_open(area_title_load, dk_requester_default_path(), area_pattern_add, 0);
        if (!dk.map_path.empty()) dk.requester_path = dk.map_path;
        path = dk.map_path;
    }
    if (path.empty()) return;
    pf_handle file = file_open_read(pf_auto, path);
    if (file == 0) return;
    // Changed already while the definitions are read: a resource folder
    // chosen after a missing picture would otherwise end the editor
    // without offering to save the map.
    const std::int64_t before = list_count(dk.map_objects);
    const std::int8_t changed_before = dk.map_changed;
    dk.map_changed = 1;
    dk_parse_area(file);
    file_release(file);
    dk_sort_map_objects();
    if (list_count(dk.map_objects) == before) dk.map_changed = changed_before;
}

void dk_load_area_as_map() {
    dk.map_path = dialog_pick_file_to_open(area_title_load, dk_requester_default_path(), area_pattern_load, 0);
    if (!dk.map_path.empty()) dk.requester_path = dk.map_path;
    pf_handle file = file_open_read(pf_auto, dk.map_path);
    if (file == 0) return;
    // The map goes only for a file that is an area: a picture or any other
    // file picked by mistake would leave an empty map.
    if (!skip_to_area_start(file)) {
        file_release(file);
        dialog_message(dk_title_warning, dk.map_path + "\r" + area_text_no_area, dialog_ok);
        return;
    }
    file_set_position(file, 0);
    dk_clear_map();
    dk.map_changed = 1;  // the map is the area now, saved as no world map
    dk_parse_area(file);
    file_release(file);
    dk_sort_map_objects();
}
