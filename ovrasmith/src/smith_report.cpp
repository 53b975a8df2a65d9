// The editor's one message routine and its start-up log record.
#include "ovrasmith.h"
#include "platform/clock.h"
#include "platform/dialog.h"
#include "platform/files.h"
#include "platform/runtime.h"
#include "platform/text.h"

namespace {

const char* const error_title = "ERROR_ OVRA:";
const char* const image_error_title = "ERROR_OVRA";
const char* const information_title = "Information OVRA:";

const char* const log_file_name = "ovra_log.txt";
const char* const log_date_mask = "%yyyy/%mm/%dd TIME %hh:%ii:%ss";

}  // namespace

// Picks the box title and wording from code. The text argument is used only by the three file
// messages (cannot create, created, loaded), where it carries the path. Any code not listed shows
// nothing and returns.
void smith_report(int code, const std::string& text) {
    switch (code) {
    // The two start-up failures call runtime_end() right after their box. The other listed cases
    // return to the caller once the box is acknowledged.
    case smith_msg_no_window:
        dialog_message(error_title, "COULD NOT OPEN WINDOW", dialog_ok);
        runtime_end();
    case smith_msg_no_settings:
        dialog_message(error_title, "MISSING: INI FILE", dialog_ok);
        runtime_end();
    case smith_msg_cannot_create:
        dialog_message(error_title, "Can not create file:" + text, dialog_ok);
        return;
    case smith_msg_created:
        dialog_message(information_title, text + "\nCreated", dialog_ok);
        return;
    case smith_msg_loaded:
        dialog_message(information_title, text + "\nLoaded", dialog_ok);
        return;
    case smith_msg_no_image:
        dialog_message(image_error_title, "NO IMMAGE/CNA NOT LOAD IMMAGE", dialog_ok);
        return;
    default:
        return;
    }
}

// Appended at every start; the file is never cut.
void smith_write_start_log() {
    // Opened for update rather than replaced, so the records of earlier starts stay. A zero handle
    // means the start goes on with no log record and no message.
    pf_handle log = file_open_update(pf_auto, path_working_dir() + log_file_name);
    if (log == 0) return;
    // Positioning at the file's byte length puts each write after the existing content, so records
    // pile up, one per start.
    file_set_position(log, file_byte_length(log));
    // A row of 27 asterisks marks where one start's record begins.
    file_write_line(log, std::string(27, '*'));
    file_write_line(log, "HOME: " + smith.start_directory);
    file_write_line(log, "INIFILE: " + smith.settings_file_name);
    file_write_line(log, "WINDOW_ID: " + text_from_int(smith_main_window));
    file_write_line(log, "WINDOWTITLE: " + smith.title_base);
    // Logs wait_time, which smith_apply_setting derives as 255 minus ovra_priority, floored at 0.
    // For example, a priority of 200 is logged as 55.
    file_write_line(log, "OVRA PRIORITY: " + text_from_int(smith.wait_time));
    file_write_line(log, "LOG CREATED: " + clock_format(log_date_mask, clock_now()));
    file_release(log);
}
