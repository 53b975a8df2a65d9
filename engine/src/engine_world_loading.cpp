// World loading: the world file list, loading and unloading a world, the
// loading screen and the sort by layer.

#include "engine.h"
#include "engine_state.h"
#include "platform/dialog.h"
#include "platform/files.h"
#include "platform/list.h"
#include "platform/screen.h"
#include "platform/sound.h"
#include "platform/sprite.h"
#include "platform/text.h"

static const char* const summary_title = "!ATTENTION! ****ENGINE INFORMATION*****";
static const char* const summary_text = "*****ERRORS DETECTED******\rNOT ALL MAP ELEMENTS LOADED\rCHECK:";

static const int backdrop_intensity = 50;
static const int icon_intensity = 255;

void engine_build_world_file_list() {
    pf_handle scan = dir_scan_begin(pf_auto, engine.world_folder, engine.world_map_pattern);
    if (!dir_scan_valid(scan)) {
        engine_report_error(engine_error_world_folder, engine.world_folder);
        return;
    }
    while (dir_scan_next(scan)) {
        if (dir_scan_entry_kind(scan) != dir_entry_file) continue;
        world_file* record = list_try_add_element(engine.world_files);
        if (record) record->map_file_name = dir_scan_entry_name(scan);
    }
    dir_scan_end(scan);
    list_rewind(engine.world_files);
    if (!list_advance(engine.world_files)) engine_report_error(engine_error_world_folder, engine.world_folder);
}

void engine_draw_loading_screen(int mode, int restart) {
    engine_state& e = engine;
    if (restart == loading_restart) e.loading_zoom = 0.0f;
    if (sprite_exists(e.loading_backdrop)) {
        // The last picture, dimmed and slightly more zoomed at every frame.
        sprite_scale_to(e.loading_backdrop, round_half_even(e.output_width + e.loading_zoom),
                        round_half_even(e.output_height + e.loading_zoom));
        std::int64_t corner = round_half_even(-e.loading_zoom / 2.0f);
        sprite_draw_blended(e.loading_backdrop, corner, corner, backdrop_intensity);
    }
    e.loading_zoom += 1.0f;

    const float icon_w = static_cast<float>(sprite_current_width(e.load_icon));
    const float icon_h = static_cast<float>(sprite_current_height(e.load_icon));
    const std::int64_t icon_y = round_half_even(e.output_height - 1.0f - 2.0f * icon_h);
    if (mode == loading_mode_turning_icon) {
        sprite_set_angle(e.load_icon, 1.0, 1);
        sprite_draw_blended(e.load_icon, round_half_even(e.output_width - 2.0f * icon_w), icon_y, icon_intensity);
    } else if (mode == loading_mode_running_icon) {
        sprite_draw_blended(e.load_icon, round_half_even(e.load_progress), icon_y, icon_intensity);
        if (e.load_progress > e.output_width - icon_w) e.load_progress = 0.0f;
    }
    screen_flip();
}

static void free_sound(pf_handle sound) {
    sound_stop(sound);
    sound_free(sound);
}

// 0 names no sound or sprite: the engine takes automatic numbers only, so
// most objects (no sounds, no animation frames) free one sprite and look
// nothing else up. Freeing a number that names nothing does nothing.
static void free_world_object(world_object& object) {
    const pf_handle sounds[] = {object.main_sound,   object.random_sound, object.rotate_sound,
                                object.remove_sound, object.move_sound,   object.create_sound};
    for (pf_handle sound : sounds)
        if (sound != 0) free_sound(sound);
    if (object.sprite != 0) sprite_free(object.sprite);
    if (!object.extras) return;
    const world_object_frames& f = object.extras->frames;
    for (int i = 0; i < engine_frame_slots; ++i) {
        const pf_handle frames[] = {f.down[i], f.up[i], f.left[i], f.right[i], f.none[i]};
        for (pf_handle frame : frames)
            if (frame != 0) sprite_free(frame);
    }
}

void engine_unload_world() {
    engine_state& e = engine;
    e.quest.total = 0;
    e.quest.collected = 0;
    e.quest.complete = 0;
    e.streamed_object_count = 0;
    e.world_auto_scroll_x = 0.0f;
    e.world_auto_scroll_y = 0.0f;

    if (e.global_sound != 0) {
        // The music loops on a channel of its own: stop that one too, so
        // the previous map's music never plays under the next one.
        sound_stop(e.global_sound, e.global_sound_channel);
        free_sound(e.global_sound);
        e.global_sound = 0;
        e.global_sound_channel = 0;
    }

    list_rewind(e.world_objects);
    while (world_object* object = list_advance(e.world_objects)) free_world_object(*object);

    // The player's second sprite is loaded again by the next map's player.
    sprite_free(e.player_sprite);
    e.player_sprite = 0;
    e.player_sprite_loaded = 0;

    list_remove_all(e.world_objects);
    list_remove_all(e.active_objects);
}

// One map change reads each definition file once and checks each picture
// file once for changes: nothing the engine loads changes during a change.
// Ended however the load is left (a test's program end throws through it).
struct map_load_scope {
    map_load_scope() {
        engine_definition_cache_begin();
        sprite_cache_batch_begin();
    }
    ~map_load_scope() {
        sprite_cache_batch_end();
        engine_definition_cache_end();
    }
    map_load_scope(const map_load_scope&) = delete;
    map_load_scope& operator=(const map_load_scope&) = delete;
};

// The world file record named exactly `name` (letter case counts), left
// current so that the log names it with every error of this load.
static world_file* find_world_file(const std::string& name) {
    list_rewind(engine.world_files);
    while (world_file* record = list_advance(engine.world_files))
        if (text_equal(record->map_file_name, name)) return record;
    // No record: none stays current, so the log does not name another map.
    list_rewind(engine.world_files);
    return nullptr;
}

// The old world out and the next one in. The pictures both maps use stay
// loaded through the change.
static void replace_world(const std::string& name) {
    engine_state& e = engine;
    map_load_scope scope;
    // Taken before anything is read, so the main loop never asks again for
    // this name, whatever comes of the load.
    e.loaded_map = name;
    engine_unload_world();
    // The last mover belongs to the old world.
    e.mover_record = nullptr;
    e.mover_index = 0;

    world_file* record = find_world_file(name);
    if (!record) {
        // Never another map in its place: the world stays empty.
        e.loaded_map_file.clear();
        engine_report_missing_map(name);
        return;
    }
    const std::string map_file_name = record->map_file_name;
    if (e.stream_mode == 0)
        engine_read_world_map(map_file_name);
    else
        engine_read_world_map_stream(map_file_name);
    e.loaded_map_file = map_file_name;
}

void engine_load_world(const std::string& name) {
    engine_state& e = engine;

    sprite_free(e.loading_backdrop);
    // The last presented picture, from the back buffer.
    screen_reset_target();
    e.loading_backdrop = sprite_capture(pf_auto, 0, 0, round_half_even(e.output_width),
                                        round_half_even(e.output_height), sprite_flag_alpha);
    engine_draw_loading_screen(loading_mode_running_icon, loading_restart);

    e.error_count = 0;
    e.error_flag = 0;
    replace_world(name);

    if (e.error_flag == 1) dialog_message(summary_title, summary_text + e.log_path, dialog_ok);
}

void engine_sort_world_by_layer() {
    // The frame's walk sorts once it has visited every record.
    if (engine.frame_walk_running == 1) {
        engine.world_sort_pending = 1;
        return;
    }
    list_sort_by_field(engine.world_objects, list_sort_ascending, &world_object::layer);
}
