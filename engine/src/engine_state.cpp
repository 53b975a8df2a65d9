#include "engine_state.h"
#include "platform/files.h"
#include "platform/list.h"
#include "platform/sysinfo.h"

engine_state engine;

void engine_state_reset() {
    engine_state& e = engine;

    e.start_directory = path_working_dir();
    e.profile_directory = path_profile_dir();
    e.log_path = e.start_directory + "data/LOG/engine_log_file.txt";
    e.log_file = 0;

    e.requested_map = "TITLE.worldmap";
    e.loaded_map = "noworld";
    e.game_state = engine_running;
    e.tick_interval = 16.0f;
    e.next_tick_time = 0;

    e.scroll_x = 0.0f;
    e.scroll_y = 0.0f;
    e.world_auto_scroll_x = 0.0f;
    e.world_auto_scroll_y = 0.0f;
    e.view_width = 1.0f;
    e.view_height = 1.0f;
    e.output_scale_x = 1.0f;
    e.output_width = 0.0f;   // the display's size, read at start-up
    e.output_height = 0.0f;
    e.scaled_view_height = 1.0f;
    e.scaled_view_top = 1.0f;
    // The start-up sets the borders once the settings are read.
    e.scroll_border_left = 0.0f;
    e.scroll_border_top = 0.0f;
    e.scroll_border_right = 0.0f;
    e.scroll_border_bottom = 0.0f;
    e.light_offset_y = 8.0f;
    e.player_screen_x = 0.0f;
    e.player_screen_y = 0.0f;
    e.mover_record = nullptr;
    e.mover_index = 0;

    e.global_sound = 0;
    e.global_sound_channel = 0;
    e.global_sound_on = 1;
    e.global_sound_volume = 50;
    e.debug_overlay_on = 0;
    e.wall_display_on = 0;
    e.stream_mode = 0;
    e.silent_error = 0;
    e.error_flag = 0;
    e.error_count = 0;
    e.full_screen_flag = 0;
    e.multicore_flag = 0;
    e.sprite_quality = 0;
    e.required_os = 0;
    e.os_release = sysinfo_windows_release();
    e.random_seed = 0;
    e.keyboard_ok = 0;
    e.sprite_system_ok = 0;

    e.boot_screen = 0;
    e.load_icon = 0;
    e.load_icon_loaded = 0;
    e.back_screen = 0;
    e.debug_back_screen = 0;
    e.graphic_folder.clear();
    e.definition_folder.clear();
    e.animation_path.clear();
    e.world_folder.clear();
    e.world_map_pattern.clear();
    e.sound_folder.clear();
    e.font_folder.clear();
    e.player_sound_settings_path.clear();
    e.snapshot_directory.clear();
    e.snapshot_directory_ok = 0;

    e.collision_blocked = 0;
    e.collision_mover_name.clear();
    e.collision_hit_name.clear();

    e.player_sprite = 0;
    e.player_sprite_loaded = 0;
    e.failed_definition_path.clear();
    e.failed_graphic_path.clear();
    e.streamed_object_count = 0;

    e.loaded_map_file.clear();
    e.loading_backdrop = 0;
    e.loading_zoom = 0.0f;
    e.load_progress = 0.0f;
    e.progress_step = 1.0f;
    e.normal_element_counter = 0;
    e.stream_element_counter = 0;

    e.objects_in_view = 0;
    e.view_target = 0;
    e.frame_walk_running = 0;
    e.world_sort_pending = 0;
    e.walk_record_count = 0;
    e.walk_spawns.clear();
    e.frame_advance = 0;
    e.lowest_frame_rate = 1000;
    e.highest_frame_rate = 0;
    e.overlay_frames_counted = 0;
    e.overlay_window_start = 0;
    e.overlay_frame_rate = 0;
    e.overlay_calls = 0;

    list_remove_all(e.fonts);
    list_remove_all(e.active_objects);
    list_remove_all(e.world_objects);
    list_remove_all(e.world_files);
    e.quest = quest_book{};
    e.index = engine_world_index{};
}
