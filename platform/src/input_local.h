// Shared between the platform's input and event units: the key state
// follows the key events that the event pump takes from SDL.
#pragma once
#include <SDL.h>
#include "platform/testing.h"  // input_test_set_layout, input_test_reset

// Called by the event pump for every key event it takes.
void input_note_key(const SDL_KeyboardEvent& key);
// Every key reads as up, in both snapshots, until it is pressed again
// (after a modal dialog: releases inside it must not count as key_went_up).
void input_forget_keys();
// Maps a DirectInput scan code to an SDL scancode (0 when unknown).
int input_scan_to_sdl(int scan_code);
