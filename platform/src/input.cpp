// Keyboard snapshots in DirectInput scan codes, mouse, game pads, cursor.
//
// The key state is kept from the key events the event pump translates (not
// from SDL_GetKeyboardState), so that injected keys and real ones act alike
// and a release SDL reports without its press (one that began in a dialog)
// is never a key_went_up.
#include "platform/input.h"
#include "platform/testing.h"

#include <algorithm>
#include <cstring>

#include "event_local.h"
#include "input_local.h"
#include "window_local.h"

namespace {

struct input_state {
    bool live[SDL_NUM_SCANCODES] = {};      // as the events left it
    bool current[SDL_NUM_SCANCODES] = {};   // snapshot of the last keyboard_poll
    bool previous[SDL_NUM_SCANCODES] = {};  // snapshot before that
    int layout_mode = 0;
    input_layout_fn layout = nullptr;
    // Where injected mouse events happen: SDL window id and its coordinates.
    std::uint32_t inject_window = 0;
    int inject_x = 0, inject_y = 0;
    std::uint16_t inject_mod = 0;  // the modifier keys injected and not yet released
};

input_state g_input;

struct scan_pair {
    int dik;
    SDL_Scancode sdl;
};

// DirectInput numbering is by key position on a US keyboard.
const scan_pair scan_table[] = {
    {1, SDL_SCANCODE_ESCAPE},
    {2, SDL_SCANCODE_1}, {3, SDL_SCANCODE_2}, {4, SDL_SCANCODE_3}, {5, SDL_SCANCODE_4}, {6, SDL_SCANCODE_5},
    {7, SDL_SCANCODE_6}, {8, SDL_SCANCODE_7}, {9, SDL_SCANCODE_8}, {10, SDL_SCANCODE_9}, {11, SDL_SCANCODE_0},
    {12, SDL_SCANCODE_MINUS}, {13, SDL_SCANCODE_EQUALS}, {14, SDL_SCANCODE_BACKSPACE}, {15, SDL_SCANCODE_TAB},
    {16, SDL_SCANCODE_Q}, {17, SDL_SCANCODE_W}, {18, SDL_SCANCODE_E}, {19, SDL_SCANCODE_R}, {20, SDL_SCANCODE_T},
    {21, SDL_SCANCODE_Y}, {22, SDL_SCANCODE_U}, {23, SDL_SCANCODE_I}, {24, SDL_SCANCODE_O}, {25, SDL_SCANCODE_P},
    {26, SDL_SCANCODE_LEFTBRACKET}, {27, SDL_SCANCODE_RIGHTBRACKET}, {28, SDL_SCANCODE_RETURN},
    {29, SDL_SCANCODE_LCTRL},
    {30, SDL_SCANCODE_A}, {31, SDL_SCANCODE_S}, {32, SDL_SCANCODE_D}, {33, SDL_SCANCODE_F}, {34, SDL_SCANCODE_G},
    {35, SDL_SCANCODE_H}, {36, SDL_SCANCODE_J}, {37, SDL_SCANCODE_K}, {38, SDL_SCANCODE_L},
    {39, SDL_SCANCODE_SEMICOLON}, {40, SDL_SCANCODE_APOSTROPHE}, {41, SDL_SCANCODE_GRAVE},
    {42, SDL_SCANCODE_LSHIFT}, {43, SDL_SCANCODE_BACKSLASH},
    {44, SDL_SCANCODE_Z}, {45, SDL_SCANCODE_X}, {46, SDL_SCANCODE_C}, {47, SDL_SCANCODE_V}, {48, SDL_SCANCODE_B},
    {49, SDL_SCANCODE_N}, {50, SDL_SCANCODE_M}, {51, SDL_SCANCODE_COMMA}, {52, SDL_SCANCODE_PERIOD},
    {53, SDL_SCANCODE_SLASH}, {54, SDL_SCANCODE_RSHIFT}, {55, SDL_SCANCODE_KP_MULTIPLY},
    {56, SDL_SCANCODE_LALT}, {57, SDL_SCANCODE_SPACE}, {58, SDL_SCANCODE_CAPSLOCK},
    {59, SDL_SCANCODE_F1}, {60, SDL_SCANCODE_F2}, {61, SDL_SCANCODE_F3}, {62, SDL_SCANCODE_F4},
    {63, SDL_SCANCODE_F5}, {64, SDL_SCANCODE_F6}, {65, SDL_SCANCODE_F7}, {66, SDL_SCANCODE_F8},
    {67, SDL_SCANCODE_F9}, {68, SDL_SCANCODE_F10},
    {69, SDL_SCANCODE_NUMLOCKCLEAR}, {70, SDL_SCANCODE_SCROLLLOCK},
    {71, SDL_SCANCODE_KP_7}, {72, SDL_SCANCODE_KP_8}, {73, SDL_SCANCODE_KP_9}, {74, SDL_SCANCODE_KP_MINUS},
    {75, SDL_SCANCODE_KP_4}, {76, SDL_SCANCODE_KP_5}, {77, SDL_SCANCODE_KP_6}, {78, SDL_SCANCODE_KP_PLUS},
    {79, SDL_SCANCODE_KP_1}, {80, SDL_SCANCODE_KP_2}, {81, SDL_SCANCODE_KP_3}, {82, SDL_SCANCODE_KP_0},
    {83, SDL_SCANCODE_KP_PERIOD},
    {86, SDL_SCANCODE_NONUSBACKSLASH}, {87, SDL_SCANCODE_F11}, {88, SDL_SCANCODE_F12},
    {100, SDL_SCANCODE_F13}, {101, SDL_SCANCODE_F14}, {102, SDL_SCANCODE_F15},
    {112, SDL_SCANCODE_INTERNATIONAL2}, {115, SDL_SCANCODE_INTERNATIONAL1}, {121, SDL_SCANCODE_INTERNATIONAL4},
    {123, SDL_SCANCODE_INTERNATIONAL5}, {125, SDL_SCANCODE_INTERNATIONAL3},
    {141, SDL_SCANCODE_KP_EQUALS},
    {144, SDL_SCANCODE_AUDIOPREV}, {153, SDL_SCANCODE_AUDIONEXT},
    {156, SDL_SCANCODE_KP_ENTER}, {157, SDL_SCANCODE_RCTRL},
    {160, SDL_SCANCODE_AUDIOMUTE}, {161, SDL_SCANCODE_CALCULATOR}, {162, SDL_SCANCODE_AUDIOPLAY},
    {164, SDL_SCANCODE_AUDIOSTOP}, {174, SDL_SCANCODE_VOLUMEDOWN}, {176, SDL_SCANCODE_VOLUMEUP},
    {178, SDL_SCANCODE_AC_HOME}, {179, SDL_SCANCODE_KP_COMMA}, {181, SDL_SCANCODE_KP_DIVIDE},
    {183, SDL_SCANCODE_PRINTSCREEN}, {184, SDL_SCANCODE_RALT}, {197, SDL_SCANCODE_PAUSE},
    {199, SDL_SCANCODE_HOME}, {200, SDL_SCANCODE_UP}, {201, SDL_SCANCODE_PAGEUP},
    {203, SDL_SCANCODE_LEFT}, {205, SDL_SCANCODE_RIGHT},
    {207, SDL_SCANCODE_END}, {208, SDL_SCANCODE_DOWN}, {209, SDL_SCANCODE_PAGEDOWN},
    {210, SDL_SCANCODE_INSERT}, {211, SDL_SCANCODE_DELETE},
    {219, SDL_SCANCODE_LGUI}, {220, SDL_SCANCODE_RGUI}, {221, SDL_SCANCODE_APPLICATION},
    {222, SDL_SCANCODE_POWER}, {223, SDL_SCANCODE_SLEEP},
};

// The letter printed on the key at a DirectInput position on a US keyboard.
char dik_letter(int dik) {
    static const char* const rows[] = {"qwertyuiop", "asdfghjkl", "zxcvbnm"};
    static const int row_start[] = {16, 30, 44};
    for (int r = 0; r < 3; ++r) {
        int i = dik - row_start[r];
        if (i >= 0 && i < static_cast<int>(std::strlen(rows[r]))) return rows[r][i];
    }
    return 0;
}

SDL_Scancode dik_physical(int dik) {
    for (const scan_pair& p : scan_table) {
        if (p.dik == dik) return p.sdl;
    }
    return SDL_SCANCODE_UNKNOWN;
}

// The scancode of a key in the live state; -1 for no known key.
int scan_index(int scan_code) {
    int sdl = input_scan_to_sdl(scan_code);
    return (sdl > 0 && sdl < SDL_NUM_SCANCODES) ? sdl : -1;
}

}  // namespace

int input_scan_to_sdl(int scan_code) {
    if (g_input.layout_mode == 1) {
        char letter = dik_letter(scan_code);
        if (letter) {
            int sdl = g_input.layout ? g_input.layout(letter) : SDL_GetScancodeFromKey(static_cast<SDL_Keycode>(letter));
            // A layout without this letter (Cyrillic, Greek...) keeps the position.
            if (sdl > 0 && sdl < SDL_NUM_SCANCODES) return sdl;
        }
    }
    return dik_physical(scan_code);
}

void input_note_key(const SDL_KeyboardEvent& key) {
    int sc = key.keysym.scancode;
    if (sc <= 0 || sc >= SDL_NUM_SCANCODES) return;
    g_input.live[sc] = key.state == SDL_PRESSED;
}

void input_forget_keys() {
    event_pump();
    std::memset(g_input.live, 0, sizeof g_input.live);
    std::memset(g_input.current, 0, sizeof g_input.current);
    std::memset(g_input.previous, 0, sizeof g_input.previous);
}

void input_test_set_layout(input_layout_fn layout) { g_input.layout = layout; }

void input_test_reset() { g_input = input_state(); }

int keyboard_attach() {
    events_ready();
    return 1;
}

void keyboard_layout_mode(int mode) { g_input.layout_mode = mode; }

void keyboard_poll() {
    event_pump();
    std::memcpy(g_input.previous, g_input.current, sizeof g_input.current);
    std::memcpy(g_input.current, g_input.live, sizeof g_input.live);
}

bool key_down(int scan_code) {
    if (scan_code == key_any) {
        for (bool held : g_input.current) {
            if (held) return true;
        }
        return false;
    }
    int sc = scan_index(scan_code);
    return sc >= 0 && g_input.current[sc];
}

bool key_went_up(int scan_code) {
    int sc = scan_index(scan_code);
    return sc >= 0 && g_input.previous[sc] && !g_input.current[sc];
}

int mouse_attach() { return 1; }

int gamepad_enumerate() {
    if (!SDL_WasInit(SDL_INIT_JOYSTICK) && SDL_InitSubSystem(SDL_INIT_JOYSTICK) != 0) return 0;
    int count = SDL_NumJoysticks();
    return count > 0 ? count : 0;
}

void cursor_show(bool show) {
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE);
}

namespace {

// The SDL window id that typed keys and text go to: the window the injected
// mouse was last in (as a click there would focus it), else SDL's focus.
std::uint32_t injected_key_window() {
    if (g_input.inject_window && SDL_GetWindowFromID(g_input.inject_window)) return g_input.inject_window;
    if (SDL_WasInit(SDL_INIT_VIDEO)) {
        SDL_Window* focus = SDL_GetKeyboardFocus();
        if (focus) return SDL_GetWindowID(focus);
    }
    return 0;
}

// The modifier bit a key holds while it is down, 0 for other keys.
std::uint16_t modifier_of(SDL_Scancode sc) {
    switch (sc) {
    case SDL_SCANCODE_LSHIFT: return KMOD_LSHIFT;
    case SDL_SCANCODE_RSHIFT: return KMOD_RSHIFT;
    case SDL_SCANCODE_LCTRL: return KMOD_LCTRL;
    case SDL_SCANCODE_RCTRL: return KMOD_RCTRL;
    case SDL_SCANCODE_LALT: return KMOD_LALT;
    case SDL_SCANCODE_RALT: return KMOD_RALT;
    default: return 0;
    }
}

}  // namespace

void input_inject_key(int scan_code, bool down) {
    int sc = scan_index(scan_code);
    if (sc < 0 || !events_ready()) return;
    // As SDL reports a key: with the modifiers held at that moment.
    std::uint16_t bit = modifier_of(static_cast<SDL_Scancode>(sc));
    if (down) g_input.inject_mod |= bit;
    else g_input.inject_mod &= std::uint16_t(~bit);
    SDL_Event e;
    SDL_zero(e);
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.scancode = static_cast<SDL_Scancode>(sc);
    e.key.keysym.sym = SDL_GetKeyFromScancode(static_cast<SDL_Scancode>(sc));
    e.key.keysym.mod = g_input.inject_mod;
    e.key.windowID = injected_key_window();
    SDL_PushEvent(&e);
}

void input_inject_mouse_move(std::int64_t window, std::int64_t x, std::int64_t y) {
    SDL_Window* w = window_sdl(window);
    if (!w || !events_ready()) return;
    int top = window_client_top(window);
    g_input.inject_window = SDL_GetWindowID(w);
    g_input.inject_x = int(x);
    g_input.inject_y = int(y) + top;
    // Warping moves SDL's own mouse (window_cursor_* read it); the motion is
    // reported for the window whatever the driver says about its focus.
    SDL_WarpMouseInWindow(w, g_input.inject_x, g_input.inject_y);
    SDL_Event e;
    SDL_zero(e);
    e.type = SDL_MOUSEMOTION;
    e.motion.windowID = g_input.inject_window;
    e.motion.x = g_input.inject_x;
    e.motion.y = g_input.inject_y;
    SDL_PushEvent(&e);
}

void input_inject_mouse_button(std::int64_t window, int button, bool down) {
    SDL_Window* w = window_sdl(window);
    if (!w || !events_ready()) return;
    std::uint32_t id = SDL_GetWindowID(w);
    SDL_Event e;
    SDL_zero(e);
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.button = std::uint8_t(button);
    e.button.clicks = 1;
    e.button.windowID = id;
    if (g_input.inject_window == id) {
        e.button.x = g_input.inject_x;
        e.button.y = g_input.inject_y;
    }
    SDL_PushEvent(&e);
}

void input_inject_mouse_wheel(std::int64_t window, int x, int y) {
    SDL_Window* w = window_sdl(window);
    if (!w || !events_ready()) return;
    SDL_Event e;
    SDL_zero(e);
    e.type = SDL_MOUSEWHEEL;
    e.wheel.windowID = SDL_GetWindowID(w);
    e.wheel.x = x;
    e.wheel.y = y;
    e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    SDL_PushEvent(&e);
}

void input_inject_text(const std::string& text) {
    if (!events_ready()) return;
    // SDL carries text in pieces of at most 31 bytes, cut between characters.
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = std::min(text.size(), at + SDL_TEXTINPUTEVENT_TEXT_SIZE - 1);
        while (end > at + 1 && end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
        SDL_Event e;
        SDL_zero(e);
        e.type = SDL_TEXTINPUT;
        e.text.windowID = injected_key_window();
        std::memcpy(e.text.text, text.data() + at, end - at);
        SDL_PushEvent(&e);
        at = end;
    }
}
