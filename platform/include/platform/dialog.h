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

// Tests: a script of answers. While scripted, every box is recorded and
// answered from the queue (an empty queue answers the default: OK, Yes
// for Yes/No, Cancel for Yes/No/Cancel). With no display and no script a
// box answers that default and writes the question to stderr.
struct pf_dialog_call {
    std::string title;
    std::string text;   // as passed
    int flags;
    std::string shown;  // the text as the box shows it, "\n" line breaks
};
void dialog_script_begin();
void dialog_script_answer(int answer);
void dialog_script_end();
const std::vector<pf_dialog_call>& dialog_script_calls();
