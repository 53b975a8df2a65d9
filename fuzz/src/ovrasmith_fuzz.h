// The object definition editor's state for one fuzz input: fresh; for the
// form readers with the main window and a form of 40 fields. Software
// OpenGL makes the window slowly, so LLVMFuzzerInitialize makes it once
// (outside libFuzzer's time limit); an input that ended the program closed
// every window, and the next one makes it again.
#pragma once
#include <cstdint>
#include <string>

#include "fuzz_common.h"
#include "ovrasmith.h"
#include "platform/files.h"
#include "platform/gadget.h"
#include "platform/window.h"

constexpr std::int32_t ovrasmith_fuzz_field_count = 40;

inline void ovrasmith_fuzz_open_form() {
    if (window_exists(smith_main_window)) return;
    window_create(smith_main_window, 0, 0, 1300, 700, "fuzz", window_style_main);
    gadget_target_window(window_native_handle(smith_main_window));
    smith_build_form();
}

inline void ovrasmith_fuzz_reset(bool with_form) {
    fuzz_start_dir();
    smith_state_reset();
    smith.start_directory = fuzz_start_dir();
    if (!with_form) return;
    smith.field_count = ovrasmith_fuzz_field_count;
    ovrasmith_fuzz_open_form();
}

