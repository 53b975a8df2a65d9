// Keyboard (DirectInput scan codes), mouse and game pads.
#pragma once
#include <cstdint>
#include <string>

enum {
    key_escape = 1, key_backspace = 14, key_w = 17, key_r = 19, key_u = 22, key_p = 25, key_return = 28,
    key_left_control = 29, key_s = 31,
    key_c = 46, key_n = 49, key_m = 50, key_space = 57, key_f1 = 59, key_pad_minus = 74,
    key_pad_plus = 78, key_up = 200, key_left = 203, key_right = 205,
    key_arrow_down = 208,  // not key_down: that name is the function below
    key_insert = 210,
};
constexpr int key_any = -1;

int keyboard_attach();
// 1: letter keys follow the active keyboard layout.
void keyboard_layout_mode(int mode);
// Pumps the window system's events, keeps the previous snapshot and takes
// a new snapshot of every key.
void keyboard_poll();
bool key_down(int scan_code);      // -1 tests for any key
bool key_went_up(int scan_code);   // once, in the snapshot after the release
int mouse_attach();
int gamepad_enumerate();
// The ShowCursor stand-in: shows or hides the mouse pointer.
void cursor_show(bool show);
