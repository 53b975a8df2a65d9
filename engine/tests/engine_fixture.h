// Test fixture for engine tests: a temporary start folder with
// "data/ini/" and "data/LOG/", entered as the working directory; a fresh
// engine state; the test clock; scripted message boxes; runtime_end caught
// as an exception; and recorders for the calls the main loop makes into
// other modules.
#pragma once
#include <gtest/gtest.h>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>
#include "test_support/temp_start_dir.h"
#include "engine.h"
#include "engine_state.h"
#include "platform/clock.h"
#include "platform/dialog.h"
#include "platform/event.h"
#include "platform/files.h"
#include "platform/input.h"
#include "platform/runtime.h"
#include "platform/sysinfo.h"
#include "platform/testing.h"

// Thrown by the runtime_end hook: the program ended there.
struct engine_test_program_end {};

inline void engine_test_end_hook() {
    throw engine_test_program_end{};
}

// What the recording steps saw, in call order ("load TITLE.worldmap",
// "frame", "restore", "move 6", "hook 12", "animate", "global sound").
inline std::vector<std::string> engine_test_trace;

inline std::string engine_test_trace_text() {
    std::string all;
    for (const std::string& s : engine_test_trace) all += (all.empty() ? "" : ",") + s;
    return all;
}

inline void engine_record_load(const std::string& name) {
    engine_test_trace.push_back("load " + name);
    engine.loaded_map = name;  // as the loader does, whether the load works or not
}
inline void engine_record_global_sound() { engine_test_trace.push_back("global sound"); }
inline void engine_record_frame() { engine_test_trace.push_back("frame"); }
inline void engine_record_restore() { engine_test_trace.push_back("restore"); }
inline void engine_record_move(std::int32_t kind) { engine_test_trace.push_back("move " + std::to_string(kind)); }
inline void engine_record_hook(std::int32_t event) { engine_test_trace.push_back("hook " + std::to_string(event)); }
inline void engine_record_animate() { engine_test_trace.push_back("animate"); }

// Every key the engine reads.
inline const int engine_test_keys[] = {
    key_escape, key_w, key_p, key_return, key_left_control, key_s, key_c, key_n, key_m,
    key_space, key_f1, key_pad_minus, key_pad_plus, key_up, key_left, key_right, key_arrow_down, key_insert,
};

class engine_fixture : public ::testing::Test, public temp_start_dir {
protected:
    static constexpr int neutral_key = 30;  // A

    void SetUp() override {
        ASSERT_TRUE(enter_start_dir("engine_test_"));
        std::filesystem::create_directories(start_dir / "data/ini");
        std::filesystem::create_directories(start_dir / "data/LOG");

        clock_test_enable(true);
        clock_test_set_ms(0);
        clock_test_set_now(1709622489);  // 05.03.2024 07:08:09
        sysinfo_set_windows_release(110);
        dialog_script_begin();
        runtime_set_end_hook(engine_test_end_hook);
        engine_test_trace.clear();
        engine_state_reset();
        release_all_keys();
    }

    void TearDown() override {
        release_all_keys();
        runtime_release_all();
        runtime_set_end_hook(nullptr);
        dialog_script_end();
        clock_test_enable(false);
        sysinfo_set_windows_release(110);
        engine_state_reset();
        leave_start_dir();
    }

    // --- Files under the start folder ------------------------------------

    void write_settings(const std::vector<std::string>& lines) { write_file("data/ini/ini.ini", lines); }

    // The lines of a file written with CR LF (see test_crlf_lines).
    std::vector<std::string> read_lines_crlf(const std::string& relative) const {
        return test_crlf_lines(read_file(relative));
    }

    // Opens the engine log as the start-up does.
    void open_log() {
        engine.log_file = file_open_new(pf_auto, engine.log_path);
        ASSERT_TRUE(file_handle_valid(engine.log_file));
        engine_write_log_header();
    }

    // --- The loop --------------------------------------------------------

    void use_recorders() {
        engine.calls.loop.load_world = engine_record_load;
        engine.calls.loop.update_global_sound = engine_record_global_sound;
        engine.calls.loop.run_frame = engine_record_frame;
        engine.calls.loop.restore_intensity = engine_record_restore;
        engine.calls.loop.move_object = engine_record_move;
        engine.calls.loop.object_sound_hook = engine_record_hook;
        engine.calls.loop.animate_object = engine_record_animate;
    }

    // A world object that the tick walks: in the world object list and on
    // the active object list.
    world_object* add_active_object(std::int8_t is_player = 0, std::int8_t is_enemy = 0) {
        list_seek_last(engine.world_objects);
        world_object* object = list_add_element(engine.world_objects);
        object->is_active = 1;
        object->on_screen_x = 1;
        object->is_player = is_player;
        object->is_enemy = is_enemy;
        list_seek_last(engine.active_objects);
        list_add_element(engine.active_objects)->object_pointer = object;
        return object;
    }

    // Presses and releases keys, lets the clock pass and runs one game
    // tick. A key the engine does not read comes along, so that a paused
    // tick finds the window event it waits for.
    void tick(std::initializer_list<int> down = {}, std::initializer_list<int> up = {},
              std::int64_t frame_ms = 20) {
        for (int key : down) input_inject_key(key, true);
        for (int key : up) input_inject_key(key, false);
        input_inject_key(neutral_key, false);
        clock_test_advance_ms(frame_ms);
        engine_game_tick();
    }

    // A key pressed in one tick and released in the next.
    void tap(int key) {
        tick({key});
        tick({}, {key});
    }

    // One pass of the main loop. Not for a paused engine: the pass takes
    // the window event that the pause would wait for.
    void pass(std::initializer_list<int> down = {}, std::initializer_list<int> up = {},
              std::int64_t frame_ms = 20) {
        for (int key : down) input_inject_key(key, true);
        for (int key : up) input_inject_key(key, false);
        clock_test_advance_ms(frame_ms);
        engine_loop_pass();
    }

    // Runs what and reports whether the program ended inside it.
    template <typename F>
    bool ends_program(F what) {
        try {
            what();
        } catch (const engine_test_program_end&) {
            return true;
        }
        return false;
    }

    const std::vector<pf_dialog_call>& boxes() const { return dialog_script_calls(); }

    void release_all_keys() {
        for (int key : engine_test_keys) input_inject_key(key, false);
        keyboard_poll();
        keyboard_poll();
        while (event_wait(0) != 0) {
        }
    }
};
