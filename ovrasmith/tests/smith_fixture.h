// Test fixture for the object definition editor: a temporary start folder
// entered as the working directory, a fresh editor state, the test clock,
// scripted message boxes and requesters, runtime_end caught as an
// exception, and helpers that write the editor's files, open its main
// window and read the form.
#pragma once
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "test_support/temp_start_dir.h"
#include "ovrasmith.h"
#include "platform/clock.h"
#include "platform/dialog.h"
#include "platform/event.h"
#include "platform/files.h"
#include "platform/gadget.h"
#include "platform/gui_image.h"
#include "platform/runtime.h"
#include "platform/testing.h"
#include "platform/window.h"

// Thrown by the runtime_end hook: the program ended there.
struct smith_test_program_end {};

inline void smith_test_end_hook() {
    throw smith_test_program_end{};
}

typedef std::vector<std::string> smith_lines;

// The lines of a text written with CR LF (see test_crlf_lines).
inline smith_lines smith_crlf_lines(const std::string& all) { return test_crlf_lines(all); }

class smith_fixture : public ::testing::Test, public temp_start_dir {
protected:
    std::string start;  // the editor's start directory, ending with "/"

    void SetUp() override {
        ASSERT_TRUE(enter_start_dir("ovrasmith_test_"));

        clock_test_enable(true);
        clock_test_set_ms(0);
        clock_test_set_now(1709622489);  // 05.03.2024 07:08:09
        codec_register_all();
        dialog_script_begin();
        runtime_set_end_hook(smith_test_end_hook);
        drain_events();
        event_test_reset();
        smith_state_reset();
        start = smith.start_directory;
    }

    void TearDown() override {
        runtime_release_all();
        gadget_default_font(0);
        drain_events();
        event_test_reset();
        runtime_set_end_hook(nullptr);
        dialog_script_end();
        codec_test_reset();
        clock_test_enable(false);
        smith_state_reset();
        leave_start_dir();
    }

    static void drain_events() {
        for (int i = 0; i < 10000 && event_wait(0) != 0; ++i) {
        }
    }

    // --- Files under the start folder ------------------------------------

    // A settings file with a menu file and a DNA template of these lines;
    // more settings follow.
    void write_setup(const smith_lines& dna, std::int32_t field_count, const smith_lines& more_settings = {}) {
        smith_lines settings = {"window_w", "0.5", "window_h", "0.5", "window_name", "OVRA TEST",
                               "ovra_source", "dna.ovra", "ovra_menu", "menu.txt", "ai_max_dna_gadgets",
                               std::to_string(field_count)};
        settings.insert(settings.end(), more_settings.begin(), more_settings.end());
        write_file("ini.ini", settings);
        write_file("menu.txt", {"#_MENUE_PROJECT", "PROJECT", "", "#_MENUE_SAVE_AS", "Save DNA", "",
                                "#_MENUE_QUIT", "Quit", "", "_open_file_title$", "OPEN DEFINITION", ""});
        write_file("dna.ovra", dna);
    }

    // --- The form --------------------------------------------------------

    // Window 0 at a fixed size with a form of field_count - 1 fields, as
    // the main window builds it (without menu bar and settings).
    void open_form(std::int32_t field_count, std::int64_t width = 1300, std::int64_t height = 700) {
        smith.field_count = field_count;
        ASSERT_NE(window_create(smith_main_window, 0, 0, width, height, "form", window_style_main), 0);
        ASSERT_NE(gadget_target_window(window_native_handle(smith_main_window)), 0);
        smith_build_form();
        smith_color_form();
    }

    // The texts of fields 1, 2, 3 ... as the editor walks them.
    static smith_lines form_texts() {
        smith_lines texts;
        for (pf_handle n = 1; smith_field_exists(n); ++n) texts.push_back(gadget_read_text(n));
        return texts;
    }

    static void set_form_texts(const smith_lines& texts) {
        for (std::size_t k = 0; k < texts.size(); ++k) gadget_write_text(pf_handle(k + 1), texts[k]);
    }

    // --- Program ends and requesters --------------------------------------

    template <typename F>
    static bool ends_program(F what) {
        try {
            what();
        } catch (const smith_test_program_end&) {
            return true;
        }
        return false;
    }

    // "title|text as passed|flags" of every box, "open:title|default|patterns"
    // or "save:..." of every requester.
    static smith_lines call_summary() {
        smith_lines all;
        for (const pf_dialog_call& c : dialog_script_calls()) {
            if (c.kind == dialog_kind_message) {
                all.push_back(c.title + "|" + c.text + "|" + std::to_string(c.flags));
            } else {
                const char* kind = c.kind == dialog_kind_open      ? "open:"
                                   : c.kind == dialog_kind_save    ? "save:"
                                   : c.kind == dialog_kind_replace ? "replace:"
                                                                   : "folder:";
                all.push_back(kind + c.title + "|" + c.default_path + "|" + c.patterns);
            }
        }
        return all;
    }

    // Forgets the boxes and requesters seen so far.
    static void clear_calls() {
        dialog_script_end();
        dialog_script_begin();
    }
};
