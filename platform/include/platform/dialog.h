// Message boxes and file requesters.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

constexpr int dialog_ok = 0;
constexpr int dialog_yes_no_cancel = 3;
constexpr int dialog_yes_no = 4;
constexpr int dialog_icon_information = 0x40;

constexpr int dialog_answer_ok = 1;
constexpr int dialog_answer_cancel = 2;
constexpr int dialog_answer_yes = 6;
constexpr int dialog_answer_no = 7;

// Modal box; "\r", "\n" and "\r\n" are line breaks. Returns 1 (OK),
// 6 (Yes), 7 (No) or 2 (Cancel). A Yes/No box cannot be closed without an
// answer; closing a Yes/No/Cancel box answers Cancel.
int dialog_message(const std::string& title, const std::string& text, int flags);

// File requesters, modal. The pattern list is "name|pattern|name|pattern"
// (several patterns of one name joined by ";") or a single pattern such as
// "*.worldmap"; the index chooses the pattern selected at first. The
// default is a full path, a folder or "". Each returns the chosen path as
// chosen, or "" when cancelled.
std::string dialog_pick_file_to_open(const std::string& title, const std::string& default_path,
                                     const std::string& patterns, int pattern_index = 0);
// A name chosen without an extension gets `default_extension` (".worldmap";
// "" adds none). Choosing a file that exists asks whether to replace it;
// declining goes back to the choice.
std::string dialog_pick_file_to_save(const std::string& title, const std::string& default_path,
                                     const std::string& patterns, int pattern_index = 0,
                                     const std::string& default_extension = std::string());
// The chosen folder ending with a separator, or "" when cancelled.
std::string dialog_pick_folder(const std::string& title, const std::string& initial_folder);

// Tests: a script of answers. While scripted, every box and requester is
// recorded and answered from the queues: boxes from dialog_script_answer
// (an empty queue answers the default: OK, Yes for Yes/No, Cancel for
// Yes/No/Cancel), requesters from dialog_script_path (an empty queue
// cancels), the save requester's question about replacing a file from
// dialog_script_replace (an empty queue replaces). With no display and no
// script a box answers that default, a requester cancels, and the question
// goes to stderr.
enum {
    dialog_kind_message = 0,
    dialog_kind_open = 1,
    dialog_kind_save = 2,
    dialog_kind_folder = 3,
    dialog_kind_replace = 4,  // "replace the existing file?" of a save requester
};
struct pf_dialog_call {
    std::string title;
    std::string text;   // as passed (boxes)
    int flags = 0;
    std::string shown;  // the text as the box shows it, "\n" line breaks
    int kind = dialog_kind_message;
    std::string default_path;  // requesters; the file in question (replace)
    std::string patterns;
    int pattern_index = 0;
};
void dialog_script_begin();
void dialog_script_answer(int answer);
// The path a requester answers with, as the user would pick it (a folder
// answer gets its final separator like a chosen one).
void dialog_script_path(const std::string& path);
// The answer to the next question whether a save replaces an existing file:
// false declines, and the requester takes the next scripted path instead.
void dialog_script_replace(bool replace);
void dialog_script_end();
const std::vector<pf_dialog_call>& dialog_script_calls();
