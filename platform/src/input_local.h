// Shared between the platform's input and event units: the key state
// follows the key events that the event pump takes from SDL.
#pragma once
#include <SDL.h>

// Called by the event pump for every key event it takes.
void input_note_key(const SDL_KeyboardEvent& key);
// Every key reads as up, in both snapshots, until it is pressed again
// (after a modal dialog: releases inside it must not count as key_went_up).
void input_forget_keys();

// Tests: a stand-in for the active keyboard layout (SDL keycode to SDL
// scancode, SDL_SCANCODE_UNKNOWN for a letter the layout lacks); nullptr
// goes back to SDL's own layout.
typedef int (*input_layout_fn)(int sdl_keycode);
void input_test_set_layout(input_layout_fn layout);
// Tests: every key up, both snapshots empty, layout mode 0, SDL's layout.
void input_test_reset();
