// The error reporter and the engine log. Every failure the engine notices
// is counted, written to the log and, unless errors are silent, shown in a
// box that asks whether to go on.
#include "engine.h"
#include "engine_state.h"
#include "platform/clock.h"
#include "platform/dialog.h"
#include "platform/files.h"
#include "platform/list.h"
#include "platform/runtime.h"
#include "platform/text.h"

static const char* const error_box_title = "DEFAULT_ERROR_REQUESTER_DEBUG_EMERGENCY_EXIT";

std::string engine_error_box_text(std::int32_t code, const std::string& text, bool question) {
    // The internal error, line, type, file and world object figures are the
    // same in every box of the engine.
    std::string box = "INTERNALERROR:  " + text_from_int(-1);
    box += " ENGINERERROR:" + text_from_int(code);
    box += "\rAT LINE: " + text_from_int(0);
    box += "\rERROR TYPE Unknown error code";
    box += "\rFILE: ";
    box += "\rENGINE INTERNAL: \rWORLD OBJECTS: " + text_from_int(0);
    box += "\r" + text;
    box += question ? "\rContinue Runtime?" : "\r";
    return box;
}

void engine_write_log_header() {
    pf_handle log = engine.log_file;
    std::string header = "ENGINE  -  ERROR LOG FILE --- DEBUGSYSTEM  LOGID:" + text_from_int(clock_now());
    header += "  DATE: " + clock_format("%dd.%mm.%yyyy", clock_now());
    header += "   " + clock_format("%hh:%ii:%ss", clock_now());
    file_write_line(log, header);
    file_write_line(log, "GAME ENGINE RUNTIME  -  ALL RIGHTS RESERVED BY ITS AUTHORS");
    file_write_line(log, " ");
    file_flush(log);
}

// The three lines of one error: the map, then the definition and graphic
// paths that failed.
static void engine_log_error(const std::string& map, const std::string& definition_path,
                             const std::string& graphic_path) {
    file_write_line(engine.log_file, map);
    file_write_line(engine.log_file, "OVRA FILE NOT FOUND   " + definition_path);
    file_write_line(engine.log_file, "GFX NOT FOUND         " + graphic_path);
    file_flush(engine.log_file);
}

// Unless errors are silent, the boxes of an error; the answer No (and code
// 11 in any case) ends the program.
static void engine_show_error_boxes(std::int32_t code, const std::string& text) {
    if (engine.silent_error == 1) return;

    if (code == engine_error_sprite_system) {
        dialog_message(error_box_title, engine_error_box_text(code, text, false), dialog_ok);
        runtime_end();
    }
    if (code == engine_error_world_folder)
        dialog_message(error_box_title, engine_error_box_text(code, text, false), dialog_ok);
    int answer = dialog_message(error_box_title, engine_error_box_text(code, text, true), dialog_yes_no);
    if (answer == dialog_answer_no) engine_end();
}

void engine_report_error(std::int32_t code, const std::string& text) {
    engine.error_flag = 1;
    engine.error_count += 1;
    if (file_handle_valid(engine.log_file)) {
        // The map being loaded, or the one loaded last; before the world
        // file list exists (or when it is empty) the line stays empty.
        world_file* map = list_current(engine.world_files);
        engine_log_error(map ? map->map_file_name : std::string(), engine.failed_definition_path,
                         engine.failed_graphic_path);
    }
    engine_show_error_boxes(code, text);
}

void engine_report_missing_map(const std::string& name) {
    engine.error_flag = 1;
    engine.error_count += 1;
    // With silent errors the log is the only trace: it names the map asked
    // for, and no definition or graphic, since none was read for it.
    if (file_handle_valid(engine.log_file)) engine_log_error(name, std::string(), std::string());
    engine_show_error_boxes(engine_error_world_folder, name);
}
