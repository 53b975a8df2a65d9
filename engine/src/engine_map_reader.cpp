// The world map readers: one header reader for both modes, and a body
// reader per mode that turns the element records into world objects.

#include "engine.h"
#include "engine_state.h"
#include "formats/worldmap.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/list.h"
#include "platform/sound.h"
#include "platform/text.h"

// The loading screen is not redrawn before the body has been read this long.
static const std::int64_t progress_grace_ms = 3000;
// Every this many records past the grace time, one more loading frame.
static const std::int32_t progress_records_per_frame = 101;

// Reads the map header of world_folder + name and, at "WORLD_START:", the
// body with the given reader. False when the file cannot be opened.
static bool read_map_file(const std::string& name, void (*read_body)(pf_handle)) {
    pf_handle file = file_open_read(pf_auto, engine.world_folder + name);
    if (file == 0) {
        engine_report_error(engine_error_world_folder, engine.world_folder);
        return false;
    }
    while (!file_at_end(file)) {
        switch (worldmap_match_header_line(file_read_line(file))) {
        case worldmap_kw_map_objects: {
            std::int64_t count = text_to_int(file_read_line(file));
            if (count > 0) {
                engine.progress_step = engine.output_width / static_cast<float>(count);
                engine.load_progress = 0.0f;
            }
            break;
        }
        case worldmap_kw_view_w:
            engine.view_width = static_cast<float>(text_to_float(file_read_line(file)));
            break;
        case worldmap_kw_view_h:
            engine.view_height = static_cast<float>(text_to_float(file_read_line(file)));
            break;
        case worldmap_kw_world_start:
            read_body(file);  // reads to the end of the file
            break;
        default:
            break;  // frame, generator, rights and warning lines, stray values
        }
    }
    file_release(file);
    return true;
}

void engine_read_world_map(const std::string& name) {
    if (read_map_file(name, engine_read_map_body_normal)) engine_load_all_definitions(loader_mode_normal);
}

void engine_read_world_map_stream(const std::string& name) {
    read_map_file(name, engine_read_map_body_stream);
}

static void load_global_sound(const std::string& value) {
    // The editor writes the full path it chose; the engine plays the file of
    // that name from its own sound folder. A second line replaces the first
    // sound instead of leaving it loaded. The track streams from its file,
    // so music of any length plays and the load never waits for a decode.
    sound_free(engine.global_sound);
    engine.global_sound = 0;
    std::string file_name = path_file_name(value);
    if (!file_name.empty()) engine.global_sound = sound_load_stream(pf_auto, engine.sound_folder + file_name);
}

void engine_count_added_record(std::int32_t& counter, std::int64_t deadline) {
    if (clock_ms_elapsed() <= deadline) return;
    counter += 1;
    if (counter < progress_records_per_frame) return;
    engine.load_progress += engine.progress_step * static_cast<float>(progress_records_per_frame);
    counter = 0;
    engine_draw_loading_screen(loading_mode_turning_icon, loading_continue);
}

static void read_map_body(pf_handle file, bool stream) {
    const std::int64_t deadline = clock_ms_elapsed() + progress_grace_ms;
    std::int32_t& counter = stream ? engine.stream_element_counter : engine.normal_element_counter;
    // The record the element keywords act on: the one the last
    // "NEXTELEMENT:" added. Before the first marker, and after a marker
    // whose record could not be added, there is none and they are ignored.
    world_object* record = nullptr;

    while (!file_at_end(file)) {
        // Lines are read in place: a view lasts until the next read.
        worldmap_keyword keyword = worldmap_match_line(file_read_line_view(file));
        switch (keyword) {
        case worldmap_kw_global_sound:
            load_global_sound(file_read_line(file));
            break;
        case worldmap_kw_use_auto_layer:
            file_read_line_view(file);  // the editor's switch; nothing in the engine
            break;
        case worldmap_kw_offset_x:
            engine.scroll_x = static_cast<float>(text_to_int(file_read_line_view(file)));
            break;
        case worldmap_kw_offset_y:
            engine.scroll_y = static_cast<float>(text_to_int(file_read_line_view(file)));
            break;
        case worldmap_kw_next_element:
            record = list_try_add_element(engine.world_objects);
            if (!record) {
                engine_report_error(engine_error_map_element, engine_map_element_error_text);
                break;
            }
            if (stream) {
                // Visible and active at 1 by 1 until its definition is read
                // when it first comes into view.
                record->is_active = 1;
                record->alive = 1;
                record->width = 1;
                record->height = 1;
                record->definition_loaded = 0;
            }
            engine_count_added_record(counter, deadline);
            break;
        case worldmap_kw_object_source:
        case worldmap_kw_object_x:
        case worldmap_kw_object_y:
        case worldmap_kw_object_layer: {
            std::string_view value = file_read_line_view(file);
            if (!record) break;
            if (keyword == worldmap_kw_object_source) {
                // Folder and file name, in the storage the record's text
                // kept from an earlier map.
                record->definition_path.assign(engine.definition_folder).append(value);
            }
            if (keyword == worldmap_kw_object_x) record->x = text_to_int(value);
            if (keyword == worldmap_kw_object_y) record->y = text_to_int(value);
            if (keyword == worldmap_kw_object_layer) record->layer = worldmap_layer_from_text(value);
            break;
        }
        case worldmap_kw_object_w:
        case worldmap_kw_object_h: {
            if (!stream) break;  // the keyword line alone is skipped; its value is tried as a keyword
            std::string_view value = file_read_line_view(file);
            if (!record) break;
            std::int32_t size = text_to_int32(value);
            if (keyword == worldmap_kw_object_w) record->width = size;
            else record->height = size;
            break;
        }
        case worldmap_kw_questbook_chapters:
            if (stream) engine.quest.total = text_to_int32(file_read_line_view(file));
            break;
        default:
            break;  // any other line is skipped on its own
        }
    }
}

void engine_read_map_body_normal(pf_handle file) {
    read_map_body(file, false);
}

void engine_read_map_body_stream(pf_handle file) {
    read_map_body(file, true);
}
