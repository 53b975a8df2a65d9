// File and folder requesters: GTK's file chooser, started only when first
// needed (tests answer from the script and never start it), run modally,
// gone before the program goes on.
#include <gtk/gtk.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "event_local.h"
#include "files_local.h"
#include "dialog_local.h"
#include "gui_local.h"
#include "platform/dialog.h"
#include "platform/files.h"
#include "platform/testing.h"

namespace {

// Only blanks are trimmed, not tabs; a string of blanks gives "".
std::string trimmed(const std::string& s) {
    std::size_t a = s.find_first_not_of(' ');
    if (a == std::string::npos) return std::string();
    std::size_t b = s.find_last_not_of(' ');
    return s.substr(a, b - a + 1);
}

// Empty parts are kept: "a||b" gives three parts, "" gives one empty part, and a trailing
// separator gives a trailing empty part.
std::vector<std::string> split(const std::string& s, char separator) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        std::size_t at = s.find(separator, start);
        parts.push_back(s.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos) return parts;
        start = at + 1;
    }
}

// Windows matches patterns without regard to case: "*.png" finds
// "TREE.PNG" too.
std::string caseless_glob(const std::string& pattern) {
    // Each ASCII letter becomes a two-letter class, so "*.png" becomes "*.[pP][nN][gG]"; other
    // characters, brackets included, pass through unchanged.
    std::string out;
    for (unsigned char c : pattern) {
        if (g_ascii_isalpha(c)) {
            out += '[';
            out += char(g_ascii_tolower(c));
            out += char(g_ascii_toupper(c));
            out += ']';
        } else {
            out += char(c);
        }
    }
    return out;
}

// Backslashes become '/', the path is made absolute against the working folder and ".." is folded
// lexically; if making it absolute fails, the empty path comes back.
std::string absolute(const std::string& path) {
    std::error_code ignored;
    std::filesystem::path p = std::filesystem::absolute(path_native(path), ignored);
    return p.lexically_normal().string();
}

// An empty path, a missing path and a query error all count as not a folder.
bool is_folder(const std::string& path) {
    std::error_code ignored;
    return !path.empty() && std::filesystem::is_directory(path, ignored);
}

// Opens the chooser at the default: a folder opens it, a file is selected
// (open) or offered as the name (save) inside its folder.
void apply_default(GtkFileChooser* chooser, GtkFileChooserAction action, const std::string& default_path) {
    // No default: the working folder, as the common dialogs start there.
    std::string path = absolute(default_path.empty() ? std::string(".") : default_path);
    if (is_folder(path)) {
        gtk_file_chooser_set_current_folder(chooser, path.c_str());
        return;
    }
    // Not a folder: for "/home/u/new.txt" the chooser opens at "/home/u" if it exists; save offers
    // "new.txt", and open selects it only if the file exists.
    std::filesystem::path p(path);
    std::string folder = p.parent_path().string();
    std::string name = p.filename().string();
    if (is_folder(folder)) gtk_file_chooser_set_current_folder(chooser, folder.c_str());
    if (action == GTK_FILE_CHOOSER_ACTION_SAVE) {
        if (!name.empty()) gtk_file_chooser_set_current_name(chooser, name.c_str());
    } else if (action == GTK_FILE_CHOOSER_ACTION_OPEN) {
        std::error_code ignored;
        if (std::filesystem::exists(p, ignored)) gtk_file_chooser_set_filename(chooser, path.c_str());
    }
}

// The extension is appended as given, with no dot added, and only when the name has no extension:
// "shot" with ".png" gives "shot.png", "shot.jpg" stays.
std::string with_default_extension(const std::string& path, const std::string& extension) {
    if (path.empty() || extension.empty() || !path_extension(path).empty()) return path;
    return path + extension;
}

// A save would replace something: a file, or a link to one.
bool file_in_the_way(const std::string& path) {
    std::error_code ignored;
    std::filesystem::path p(path_native(path));
    return std::filesystem::exists(p, ignored) && !std::filesystem::is_directory(p, ignored);
}

// GTK's own question, worded as its file chooser words it.
bool ask_replace(GtkWindow* parent, const std::string& path) {
    // The box is modal over the chooser, and Replace is the default response, so Enter replaces;
    // it is destroyed before the answer returns.
    std::filesystem::path p(path_native(path));
    GtkWidget* box = gtk_message_dialog_new(parent, GtkDialogFlags(GTK_DIALOG_MODAL | GTK_DIALOG_DESTROY_WITH_PARENT),
                                            GTK_MESSAGE_QUESTION, GTK_BUTTONS_NONE,
                                            "A file named \u201c%s\u201d already exists.  Do you want to replace it?",
                                            p.filename().string().c_str());
    gtk_message_dialog_format_secondary_text(
        GTK_MESSAGE_DIALOG(box), "The file already exists in \u201c%s\u201d.  Replacing it will overwrite its contents.",
        p.parent_path().string().c_str());
    gtk_dialog_add_buttons(GTK_DIALOG(box), "_Cancel", GTK_RESPONSE_CANCEL, "_Replace", GTK_RESPONSE_ACCEPT, nullptr);
    gtk_dialog_set_default_response(GTK_DIALOG(box), GTK_RESPONSE_ACCEPT);
    bool replace = gtk_dialog_run(GTK_DIALOG(box)) == GTK_RESPONSE_ACCEPT;
    gtk_widget_destroy(box);
    return replace;
}

std::string run_chooser(GtkFileChooserAction action, const std::string& title, const std::string& default_path,
                        const std::string& patterns, int pattern_index, const std::string& default_extension) {
    const char* accept = action == GTK_FILE_CHOOSER_ACTION_SAVE ? "_Save" : "_Open";
    if (action == GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER) accept = "_Select";
    GtkWidget* dialog = gtk_file_chooser_dialog_new(title.c_str(), nullptr, action, "_Cancel", GTK_RESPONSE_CANCEL,
                                                    accept, GTK_RESPONSE_ACCEPT, nullptr);
    GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog);
    // Local files only, since the answer is read back with gtk_file_chooser_get_filename.
    gtk_window_set_keep_above(GTK_WINDOW(dialog), TRUE);
    gtk_window_set_default_size(GTK_WINDOW(dialog), 800, 560);
    gtk_file_chooser_set_local_only(chooser, TRUE);
    // The question about replacing a file is asked below, once the
    // default extension is on the name, so it asks about the file that
    // would really be written.
    gtk_file_chooser_set_do_overwrite_confirmation(chooser, FALSE);

    // pattern_index counts the parsed filters, after those without patterns are dropped; an index
    // outside them selects none here.
    std::vector<requester_filter> filters = requester_parse_patterns(patterns);
    GtkFileFilter* selected = nullptr;
    for (std::size_t i = 0; i < filters.size(); ++i) {
        GtkFileFilter* f = gtk_file_filter_new();
        gtk_file_filter_set_name(f, filters[i].name.c_str());
        for (const std::string& p : filters[i].patterns) gtk_file_filter_add_pattern(f, caseless_glob(p).c_str());
        gtk_file_chooser_add_filter(chooser, f);  // the chooser owns it
        if (int(i) == pattern_index) selected = f;
    }
    if (selected) gtk_file_chooser_set_filter(chooser, selected);
    apply_default(chooser, action, default_path);

    std::string answer;
    // An accept without a filename runs the dialog again. Open and folder answers end the loop; a
    // save takes the default extension, then asks about replacing, and a refusal clears the answer
    // and reruns the dialog. A cancel leaves whatever answer is current, which is empty unless set
    // before.
    while (gtk_dialog_run(GTK_DIALOG(dialog)) == GTK_RESPONSE_ACCEPT) {
        gchar* chosen = gtk_file_chooser_get_filename(chooser);
        if (!chosen) continue;
        answer = chosen;
        g_free(chosen);
        if (action != GTK_FILE_CHOOSER_ACTION_SAVE) break;
        answer = with_default_extension(answer, default_extension);
        if (!file_in_the_way(answer) || ask_replace(GTK_WINDOW(dialog), answer)) break;
        answer.clear();
    }
    // The chooser is destroyed and the pending GTK work settled before event_after_modal, so the
    // program resumes only after the chooser is gone.
    gtk_widget_destroy(dialog);
    dialog_gtk_settle();
    event_after_modal();
    return answer;
}

}  // namespace

// A single element (or a last one without its pair) is a pattern that
// names itself.
std::vector<requester_filter> requester_parse_patterns(const std::string& list) {
    // Elements pair as name and pattern list: "Images|*.png;*.jpg|All|*.*" gives Images with two
    // patterns and All with one. "|*.bmp" takes "*.bmp" as its name, and a pair whose list is all
    // blanks is dropped.
    std::vector<requester_filter> filters;
    if (trimmed(list).empty()) return filters;
    std::vector<std::string> parts = split(list, '|');
    for (std::size_t i = 0; i < parts.size(); i += 2) {
        requester_filter f;
        std::string pattern_text = i + 1 < parts.size() ? parts[i + 1] : parts[i];
        f.name = trimmed(parts[i]);
        for (const std::string& p : split(pattern_text, ';')) {
            std::string t = trimmed(p);
            if (!t.empty()) f.patterns.push_back(t);
        }
        if (f.name.empty()) f.name = trimmed(pattern_text);
        if (!f.patterns.empty()) filters.push_back(f);
    }
    return filters;
}

namespace {

// An empty answer stays empty, so a cancelled folder pick returns "".
std::string ending_with_separator(const std::string& folder) {
    if (folder.empty() || folder.back() == '/' || folder.back() == '\\') return folder;
    return folder + "/";
}

// A scripted save answers the replace question from the script; declining
// takes the next scripted path, as a user picks another name.
std::string scripted_save(const std::string& title, std::string answer, const std::string& default_extension) {
    // An empty answer is returned as the cancel it stands for; each refusal takes the next
    // scripted path, and when none is left the save is cancelled.
    for (;;) {
        answer = with_default_extension(answer, default_extension);
        if (answer.empty() || !file_in_the_way(answer) || dialog_script_take_replace(title, answer)) return answer;
        if (!dialog_script_next_path(answer)) return std::string();
    }
}

// The script answers first, then GTK if a display is present and ready; otherwise the request is
// reported on stderr and counts as cancelled with "". Only saves get the default extension and
// replace check.
std::string pick(int kind, const std::string& title, const std::string& default_path, const std::string& patterns,
                 int pattern_index, const std::string& default_extension) {
    pf_dialog_call call;
    call.title = title;
    call.kind = kind;
    call.default_path = default_path;
    call.patterns = patterns;
    call.pattern_index = pattern_index;
    std::string answer;
    if (dialog_script_take_path(call, answer)) {
        return kind == dialog_kind_save ? scripted_save(title, answer, default_extension) : answer;
    }
    if (dialog_display_present() && dialog_gtk_ready()) {
        GtkFileChooserAction action = GTK_FILE_CHOOSER_ACTION_OPEN;
        if (kind == dialog_kind_save) action = GTK_FILE_CHOOSER_ACTION_SAVE;
        if (kind == dialog_kind_folder) action = GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER;
        return run_chooser(action, title, default_path, patterns, pattern_index, default_extension);
    }
    std::fprintf(stderr, "%s\n[requester cancelled: no display]\n", title.c_str());
    std::fflush(stderr);
    return std::string();
}

}  // namespace

std::string dialog_pick_file_to_open(const std::string& title, const std::string& default_path,
                                     const std::string& patterns, int pattern_index) {
    return pick(dialog_kind_open, title, default_path, patterns, pattern_index, std::string());
}

std::string dialog_pick_file_to_save(const std::string& title, const std::string& default_path,
                                     const std::string& patterns, int pattern_index,
                                     const std::string& default_extension) {
    return pick(dialog_kind_save, title, default_path, patterns, pattern_index, default_extension);
}

// A folder pick has no patterns, and a chosen folder comes back ending in a separator.
std::string dialog_pick_folder(const std::string& title, const std::string& initial_folder) {
    return ending_with_separator(pick(dialog_kind_folder, title, initial_folder, std::string(), 0, std::string()));
}
