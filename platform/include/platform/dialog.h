// Message boxes and file requesters.
#pragma once
#include <cstdint>
#include <string>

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
