// The main loop, the game tick, the keys, the map chain, the quit dialog
// and the demo end screen.
#include "engine.h"
#include "engine_state.h"
#include "platform/clock.h"
#include "platform/dialog.h"
#include "platform/draw.h"
#include "platform/event.h"
#include "platform/input.h"
#include "platform/list.h"
#include "platform/runtime.h"
#include "platform/screen.h"
#include "platform/text.h"

// The fixed map names of the map chain.
static const char* const map_title = "TITLE.worldmap";
static const char* const map_first = "0.worldmap";
static const char* const map_second = "1.worldmap";
static const char* const map_end_of_world = "endofworld.worldmap";
static const char* const map_timed = "c.worldmap";
static const char* const map_none = "noworld";

static const std::int64_t timed_map_wait_ms = 4000;
static const std::int64_t end_screen_turn_ms = 5;

void engine_loop_pass() {
    if (!text_equal(engine.requested_map, engine.loaded_map)) {
        engine.calls.loop.load_world(engine.requested_map);
        engine.calls.loop.update_global_sound();
    }
    // One pending window event is taken and not looked at: even the close
    // box does nothing; Esc is the way out.
    event_wait(0);
    engine_game_tick();
    engine.calls.loop.run_frame();
}

// Moves the current world object as the player or as an enemy and puts it
// back as the current record, whatever the movement left current.
static void move_current_object(world_object* object, std::int32_t kind) {
    engine.mover_record = object;
    engine.calls.loop.move_object(kind);
    list_make_current(engine.world_objects, engine.mover_record);
    engine.calls.loop.object_sound_hook(sound_event_moved);
}

void engine_game_tick() {
    if (engine.next_tick_time >= clock_ms_elapsed()) return;
    // Missed ticks are not made up: a slow frame slows the game.
    engine.next_tick_time = round_half_even(static_cast<double>(clock_ms_elapsed()) + engine.tick_interval);

    engine_handle_keys();
    if (engine.game_state != engine_running) return;

    // The active list holds the objects on screen and dynamic in the last frame drawn.
    list_rewind(engine.active_objects);
    while (active_object* active = list_advance(engine.active_objects)) {
        world_object* object = active->object_pointer;
        if (!list_make_current(engine.world_objects, object)) continue;
        if (object->is_active != 1 || object->on_screen_x != 1) continue;

        engine.calls.loop.restore_intensity();
        if (object->is_player != 0) {
            move_current_object(object, engine_move_player);
            engine.player_screen_x = static_cast<float>(object->x) + engine.scroll_x;
            engine.player_screen_y = static_cast<float>(object->y) + engine.scroll_y;
        }
        if (object->is_enemy != 0) move_current_object(object, engine_move_enemy);
        engine.calls.loop.animate_object();
        engine.calls.loop.object_sound_hook(sound_event_tick);
    }
    engine_auto_scroll_x();
    engine_auto_scroll_y();
}

static std::int8_t toggled(std::int8_t flag) {
    return flag == 1 ? 0 : 1;
}

static void handle_debug_keys() {
    engine_state& e = engine;
    if (key_went_up(key_w)) e.wall_display_on = toggled(e.wall_display_on);
    if (key_went_up(key_s)) e.stream_mode = toggled(e.stream_mode);
    if (key_went_up(key_pad_plus)) {
        e.view_width += 1.0f;
        e.view_height += 1.0f;
        e.output_width += 1.0f;
        e.scaled_view_height += 1.0f;
    }
    if (key_went_up(key_pad_minus)) {
        e.view_width -= 1.0f;
        e.view_height -= 1.0f;
        e.output_width -= 1.0f;
        e.scaled_view_height -= 1.0f;
    }
    if (key_went_up(key_n) && key_down(key_left_control)) e.loaded_map = map_none;
    if (key_went_up(key_c)) e.multicore_flag = toggled(e.multicore_flag);
}

void engine_handle_keys() {
    engine_state& e = engine;
    keyboard_poll();
    engine_on_music_key();
    if (key_went_up(key_p)) e.game_state = e.game_state == engine_running ? engine_paused : engine_running;
    if (e.game_state == engine_paused) engine_wait_while_paused();
    if (e.game_state != engine_running) return;

    if (text_equal(e.loaded_map, map_title)) {
        if (key_down(key_space)) e.requested_map = map_first;
    } else if (text_equal(e.loaded_map, map_timed)) {
        // The timed map shows its first frame during its wait.
        engine.calls.loop.run_frame();
        thread_sleep_ms(timed_map_wait_ms);
        e.requested_map = map_title;
    }
    // Asked once per tick on every map.
    if (key_down(key_escape)) engine_on_quit_key(engine_quit_key_code);
    if (key_went_up(key_f1)) e.full_screen_flag = toggled(e.full_screen_flag);
    if (key_went_up(key_insert)) e.debug_overlay_on = toggled(e.debug_overlay_on);
    if (e.debug_overlay_on == 1) handle_debug_keys();
}

void engine_on_music_key() {
    if (!key_went_up(key_m)) return;
    engine.global_sound_on = toggled(engine.global_sound_on);
    engine.calls.loop.update_global_sound();
}

void engine_wait_while_paused() {
    // Holds the loop until the window gets any event; a key press is one.
    event_wait(-1);
}

void engine_auto_scroll_x() {
    engine.scroll_x += engine.world_auto_scroll_x;
}

void engine_auto_scroll_y() {
    engine.scroll_y += engine.world_auto_scroll_y;
}

void engine_on_quit_key(std::int32_t code) {
    if (code == engine_quit_key_code) engine_show_quit_dialog(0, "");
}

void engine_show_quit_dialog(std::int32_t kind, const std::string& /*text*/) {
    if (kind != 0) return;
    int answer = dialog_message("ZUM DIALOG:", "QUIT RUNTIME? use TAB + ENTER for select ", dialog_yes_no);
    if (answer == dialog_answer_yes) engine_end();
}

void engine_enter_portal() {
    if (text_equal(engine.loaded_map, map_end_of_world))
        engine.requested_map = map_first;
    else
        engine.requested_map = map_end_of_world;
}

void engine_exit_right(int exit_number) {
    // Exits 2 to 4 are known and lead nowhere yet.
    if (exit_number == 1 && text_equal(engine.loaded_map, map_first)) engine.requested_map = map_second;
}

void engine_draw_demo_end() {
    static const char* const stars =
        "******************************************************* THANK YOU********************************";
    std::int64_t text = color_pack_rgb(200, 200, 200);
    std::int64_t black = color_pack_rgb(0, 0, 0);
    screen_clear(black);
    draw_begin(screen_draw_target());
    draw_set_mode(draw_mode_transparent);
    draw_string_at(32, 128, stars, text, black);
    draw_string_at(32, 160, "THANK YOU FOR PLAYING THIS FAR, FOR NOW THERE IS NO OTHER CONTENT TO SHOW", text, black);
    draw_string_at(32, 192, "FEEL FREE TO COME BACK LATER FOR NEW AND MORE CONTENT", text, black);
    draw_string_at(32, 222, stars, text, black);
    draw_string_at(32, 254, "[ENTER] FOR RESTART  [ESC] FOR EXIT ", text, black);
    draw_end();
    screen_flip();
}

bool engine_demo_end_key_turn() {
    if (key_went_up(key_escape)) engine_end();
    keyboard_poll();
    if (key_went_up(key_return)) return true;
    // The screen waits for a key without spinning a core.
    thread_sleep_ms(end_screen_turn_ms);
    return false;
}

void engine_show_demo_end() {
    engine_draw_demo_end();
    while (!engine_demo_end_key_turn()) {
    }
    // Return restarts the map being played: the next pass loads it again.
    engine.loaded_map = map_none;
}

void engine_end() {
    runtime_end();
}
