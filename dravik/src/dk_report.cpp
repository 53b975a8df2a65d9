// The editor's one reporting routine: a requester per report type, and the
// decision whether the program goes on.
#include "dravik.h"
#include "dravik_state.h"
#include "platform/dialog.h"
#include "platform/runtime.h"

// A Yes/No box; No ends the program.
static void ask_or_end(const char* title, const std::string& text) {
    if (dialog_message(title, text, dialog_yes_no) == dialog_answer_no) runtime_end();
}

void dk_report(int type, const std::string& text) {
    switch (type) {
    case dk_report_missing_file:
        ask_or_end(dk_title_error,
                   std::string(dk_text_file_prefix) + text + dk_text_file_suffix + "\r" + dk_text_continue_exe);
        break;
    case dk_report_end_error:
        dialog_message(dk_title_error, text, dialog_ok);
        runtime_end();
    case dk_report_warning:
    case dk_report_continue:
        ask_or_end(dk_title_warning, text);
        break;
    case dk_report_missing_picture:
        dialog_message(dk_title_fatal, text, dialog_ok);
        dk_set_resource_folder();  // returns only when cancelled
        break;
    case dk_report_clear_map:
        if (!dk_offer_to_save()) break;  // Cancel keeps the map
        if (dialog_message(dk_title_warning, text, dialog_yes_no) == dialog_answer_yes) {
            dk_clear_map();
            dk.map_changed = 0;  // nothing on it to lose
        }
        break;
    case dk_report_end_fatal:
        dialog_message(dk_title_end_fatal, text, dialog_ok);
        runtime_end();
    default:
        break;  // type 1 and unknown types show nothing
    }
}
