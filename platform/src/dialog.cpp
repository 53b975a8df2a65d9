// Message boxes: SDL's modal message box, GTK's where SDL cannot show one
// (SDL's X11 box needs the X core fonts, which Xvfb and many minimal or
// Wayland desktops lack), a script of answers for tests, and a default
// answer on stderr when there is no display to show one on.
#include "platform/dialog.h"
#include "platform/testing.h"

#include <SDL.h>
#include <gtk/gtk.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>

#include "event_local.h"
#include "dialog_local.h"
#include "gui_local.h"

namespace {

// Re-showing a Yes/No box that was closed without an answer; a window
// system that keeps refusing it gets No after this many tries.
constexpr int closed_box_retries = 50;

struct dialog_state {
    bool scripted = false;
    std::deque<int> answers;
    std::deque<std::string> paths;
    std::deque<bool> replaces;
    std::vector<pf_dialog_call> calls;
};

dialog_state g_dialog;

int box_kind(int flags) {
    int kind = flags & 0x0F;
    return (kind == dialog_yes_no || kind == dialog_yes_no_cancel) ? kind : dialog_ok;
}

int default_answer(int flags) {
    switch (box_kind(flags)) {
    case dialog_yes_no: return dialog_answer_yes;
    case dialog_yes_no_cancel: return dialog_answer_cancel;
    default: return dialog_answer_ok;
    }
}

const char* answer_name(int answer) {
    switch (answer) {
    case dialog_answer_yes: return "Yes";
    case dialog_answer_no: return "No";
    case dialog_answer_cancel: return "Cancel";
    default: return "OK";
    }
}

// "\r\n", "\r" and "\n" all become "\n".
std::string shown_text(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r') {
            out += '\n';
            if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

bool is_headless_driver(const char* driver) {
    return driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
}


std::uint32_t icon_flags(int flags) {
    switch (flags & 0xF0) {
    case 0x10: return SDL_MESSAGEBOX_ERROR;
    case 0x30: return SDL_MESSAGEBOX_WARNING;
    default: return SDL_MESSAGEBOX_INFORMATION;
    }
}

// The window the box belongs to: the one with the keyboard focus. SDL's X11
// box centres itself over it by adding the window's position inside its X
// parent to its place on the screen: inside a window manager's frame that
// is the frame's margin, but a window that should have a frame and has none
// (no window manager) counts its whole position twice and pushes the box
// off the screen; then the box goes to the middle of the display.
SDL_Window* box_parent() {
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return nullptr;
    SDL_Window* focus = SDL_GetKeyboardFocus();
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!focus || !driver || std::strcmp(driver, "x11") != 0) return focus;
    if (SDL_GetWindowFlags(focus) & (SDL_WINDOW_BORDERLESS | SDL_WINDOW_FULLSCREEN)) return focus;
    int top = 0, left = 0, bottom = 0, right = 0;
    if (SDL_GetWindowBordersSize(focus, &top, &left, &bottom, &right) != 0) return focus;
    return (top | left | bottom | right) != 0 ? focus : nullptr;
}

// One showing of a box: false when the window system cannot show it, else
// the button's answer in response (anything else when closed without one).
typedef bool (*show_once_fn)(const std::string& title, const std::string& shown, int flags, int& response);

bool show_sdl_once(const std::string& title, const std::string& shown, int flags, int& response) {
    const std::uint32_t ret = SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
    const std::uint32_t esc = SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
    SDL_MessageBoxButtonData buttons[3];
    int count = 0;
    switch (box_kind(flags)) {
    case dialog_yes_no:
        // No Escape answer: a Yes/No box needs a choice.
        buttons[count++] = {ret, dialog_answer_yes, "Yes"};
        buttons[count++] = {0, dialog_answer_no, "No"};
        break;
    case dialog_yes_no_cancel:
        buttons[count++] = {ret, dialog_answer_yes, "Yes"};
        buttons[count++] = {0, dialog_answer_no, "No"};
        buttons[count++] = {esc, dialog_answer_cancel, "Cancel"};
        break;
    default:
        buttons[count++] = {ret | esc, dialog_answer_ok, "OK"};
        break;
    }
    SDL_MessageBoxData box;
    SDL_zero(box);
    box.flags = icon_flags(flags) | SDL_MESSAGEBOX_BUTTONS_LEFT_TO_RIGHT;
    box.window = box_parent();
    box.title = title.c_str();
    box.message = shown.c_str();
    box.numbuttons = count;
    box.buttons = buttons;
    response = -1;
    return SDL_ShowMessageBox(&box, &response) == 0;
}

GtkMessageType box_message_type(int flags) {
    switch (flags & 0xF0) {
    case 0x10: return GTK_MESSAGE_ERROR;
    case 0x20: return GTK_MESSAGE_QUESTION;
    case 0x30: return GTK_MESSAGE_WARNING;
    case dialog_icon_information: return GTK_MESSAGE_INFO;
    default: break;
    }
    // No icon asked for: an OK box shows none, as on Windows.
    return box_kind(flags) == dialog_ok ? GTK_MESSAGE_OTHER : GTK_MESSAGE_QUESTION;
}

bool show_gtk_once(const std::string& title, const std::string& shown, int flags, int& response) {
    if (!dialog_gtk_ready()) return false;
    GtkWidget* box = gtk_message_dialog_new(nullptr, GTK_DIALOG_MODAL, box_message_type(flags), GTK_BUTTONS_NONE, "%s",
                                            shown.c_str());
    GtkDialog* dialog = GTK_DIALOG(box);
    // The buttons answer with the box's own answers; closing the box
    // (Escape, the close button) gives GTK's negative responses.
    switch (box_kind(flags)) {
    case dialog_yes_no:
        gtk_dialog_add_buttons(dialog, "_Yes", dialog_answer_yes, "_No", dialog_answer_no, nullptr);
        gtk_window_set_deletable(GTK_WINDOW(box), FALSE);
        gtk_dialog_set_default_response(dialog, dialog_answer_yes);
        break;
    case dialog_yes_no_cancel:
        gtk_dialog_add_buttons(dialog, "_Yes", dialog_answer_yes, "_No", dialog_answer_no, "_Cancel",
                               dialog_answer_cancel, nullptr);
        gtk_dialog_set_default_response(dialog, dialog_answer_yes);
        break;
    default:
        gtk_dialog_add_button(dialog, "_OK", dialog_answer_ok);
        gtk_dialog_set_default_response(dialog, dialog_answer_ok);
        break;
    }
    gtk_window_set_title(GTK_WINDOW(box), title.c_str());
    gtk_window_set_position(GTK_WINDOW(box), GTK_WIN_POS_CENTER);
    gtk_window_set_keep_above(GTK_WINDOW(box), TRUE);
    response = gtk_dialog_run(dialog);
    gtk_widget_destroy(box);
    dialog_gtk_settle();
    return true;
}

// Shows the box until it gives an answer; false when the window system
// cannot show it. A window system that keeps closing a Yes/No box gets No.
bool ask(show_once_fn show, const std::string& title, const std::string& shown, int flags, int& answer) {
    for (int attempt = 0; attempt < closed_box_retries; ++attempt) {
        int response = -1;
        if (!show(title, shown, flags, response)) return false;
        answer = dialog_box_answer(flags, response);
        if (answer != 0) return true;
    }
    answer = dialog_answer_no;
    return true;
}

}  // namespace

int dialog_box_answer(int flags, int response) {
    int kind = box_kind(flags);
    bool is_button = response == dialog_answer_yes || response == dialog_answer_no;
    if (kind == dialog_yes_no_cancel) is_button = is_button || response == dialog_answer_cancel;
    if (kind == dialog_ok) is_button = response == dialog_answer_ok;
    if (is_button) return response;
    return kind == dialog_yes_no ? 0 : default_answer(flags);
}

bool dialog_display_present() {
    if (SDL_WasInit(SDL_INIT_VIDEO)) return !is_headless_driver(SDL_GetCurrentVideoDriver());
    if (is_headless_driver(std::getenv("SDL_VIDEODRIVER"))) return false;
    return std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
}

bool dialog_script_take_path(const pf_dialog_call& call, std::string& answer) {
    if (!g_dialog.scripted) return false;
    g_dialog.calls.push_back(call);
    dialog_script_next_path(answer);
    return true;
}

bool dialog_script_next_path(std::string& answer) {
    answer.clear();
    if (g_dialog.paths.empty()) return false;
    answer = g_dialog.paths.front();
    g_dialog.paths.pop_front();
    return true;
}

bool dialog_script_take_replace(const std::string& title, const std::string& path) {
    pf_dialog_call call;
    call.title = title;
    call.kind = dialog_kind_replace;
    call.default_path = path;
    g_dialog.calls.push_back(call);
    if (g_dialog.replaces.empty()) return true;
    bool replace = g_dialog.replaces.front();
    g_dialog.replaces.pop_front();
    return replace;
}

void dialog_script_path(const std::string& path) { g_dialog.paths.push_back(path); }

void dialog_script_replace(bool replace) { g_dialog.replaces.push_back(replace); }

int dialog_message(const std::string& title, const std::string& text, int flags) {
    std::string shown = shown_text(text);
    if (g_dialog.scripted) {
        pf_dialog_call call;
        call.title = title;
        call.text = text;
        call.flags = flags;
        call.shown = shown;
        g_dialog.calls.push_back(call);
        if (g_dialog.answers.empty()) return default_answer(flags);
        int answer = g_dialog.answers.front();
        g_dialog.answers.pop_front();
        return answer;
    }
    int answer = 0;
    if (dialog_display_present() && (ask(show_sdl_once, title, shown, flags, answer) ||
                                     ask(show_gtk_once, title, shown, flags, answer))) {
        event_after_modal();
        return answer;
    }
    answer = default_answer(flags);
    std::fprintf(stderr, "%s\n%s\n[answered %s: no display]\n", title.c_str(), shown.c_str(), answer_name(answer));
    std::fflush(stderr);
    return answer;
}

void dialog_script_begin() {
    g_dialog = dialog_state();
    g_dialog.scripted = true;
}

void dialog_script_answer(int answer) { g_dialog.answers.push_back(answer); }

void dialog_script_end() {
    g_dialog.scripted = false;
    g_dialog.answers.clear();
    g_dialog.paths.clear();
    g_dialog.replaces.clear();
}

const std::vector<pf_dialog_call>& dialog_script_calls() { return g_dialog.calls; }
