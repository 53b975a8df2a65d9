// Engine start-up: runtime and devices, the log, the display, the settings
// file and the player sound settings, the random seed, fonts, the output
// geometry, the boot picture and the keyboard check.
#include <chrono>
#include "engine.h"
#include "engine_state.h"
#include "platform/dialog.h"
#include "platform/draw.h"
#include "platform/files.h"
#include "platform/input.h"
#include "platform/list.h"
#include "platform/random.h"
#include "platform/runtime.h"
#include "platform/screen.h"
#include "platform/sound.h"
#include "platform/sprite.h"
#include "platform/sysinfo.h"
#include "platform/text.h"
#include "platform/window.h"

// The settings file is opened under this fixed file number.
static const pf_handle settings_file_number = 0;
static const pf_handle engine_window = 1;

// Windows release codes of "OSVERSION".
enum {
    release_win7 = 80,
    release_win8 = 90,
    release_win10 = 110,
    release_any = 12,
};

static const int font_size = 20;

// The settings' switch words; any other value is the switch's other side.
static const char* const setting_yes = "YES";
static const char* const setting_stream = "STREAM";
static const char* const setting_true = "#TRUE";
static const char* const setting_false = "#FALSE";
static const char* const setting_best = "BEST";

void engine_main() {
    engine_start_up();
    for (;;) engine_loop_pass();
}

void engine_start_up() {
    runtime_start();
    codec_register("png");
    codec_register("jpeg");
    codec_register("tiff");
    codec_register("ogg");

    // Start values of every variable, the directories, the log path, the
    // Windows release and the empty engine lists.
    engine_state_reset();

    engine.keyboard_ok = keyboard_attach() ? 1 : 0;
    mouse_attach();
    engine.sprite_system_ok = sprite_system_attach() ? 1 : 0;
    audio_attach();
    gamepad_enumerate();

    engine.output_width = static_cast<float>(display_width(0));
    engine.output_height = static_cast<float>(display_height(0));

    engine.log_file = file_open_new(pf_auto, engine.log_path);
    if (engine.log_file != 0) engine_write_log_header();

    engine_open_display(0.0f, 0.0f, engine.output_width, engine.output_height, "", window_style_popup);
    engine_load_settings(engine.start_directory + "data/ini/ini.ini");
    engine_check_release();
    engine_seed_random();
    engine_load_player_sound_settings();
    engine_load_fonts();
    engine_set_scroll_borders();
    engine_compute_output_geometry(display_scale_x(), display_scale_y());
    engine_show_boot_picture();
    engine_build_world_file_list();
    engine_check_keyboard();
}

void engine_open_display(float x, float y, float width, float height, const std::string& title,
                         std::uint32_t style) {
    static const char* const sprite_failure = "DirectX (InitSprite) FAIL";
    if (engine.sprite_system_ok == 0) {
        engine_report_error(engine_error_sprite_system, sprite_failure);
        return;
    }
    std::int64_t left = round_half_even(x);
    std::int64_t top = round_half_even(y);
    std::int64_t w = round_half_even(width * display_scale_x());
    std::int64_t h = round_half_even(height * display_scale_y());
    pf_handle window = window_create(engine_window, left, top, w, h, title, style);
    std::uintptr_t native = window_native_handle(engine_window);
    int screen = screen_open_in_window(native, left, top, w, h, 0, 0, 0, 2);
    // Without a window or a screen nothing could be seen or typed: end the
    // way an unusable sprite system does.
    if (window == 0 || native == 0 || screen == 0)
        engine_report_error(engine_error_sprite_system, sprite_failure);
}

void engine_load_settings(const std::string& path) {
    if (file_open_read(settings_file_number, path) != 0) {
        engine_read_settings_pairs(settings_file_number);
        file_release(settings_file_number);
    } else {
        engine_report_error(engine_error_no_settings, "XXXX");
    }
}

void engine_read_settings_pairs(pf_handle file) {
    while (!file_at_end(file)) {
        std::string keyword = file_read_line(file);
        std::string value = file_read_line(file);
        engine_apply_setting(keyword, value);
    }
}

static std::int8_t switch_word(const std::string& value, const char* word) {
    return text_equal(value, word) ? 1 : 0;
}

// A picture that is loaded and scaled to the output but never drawn.
static pf_handle load_back_screen(const std::string& value) {
    pf_handle sprite = sprite_load(pf_auto, engine.start_directory + value);
    if (sprite)
        sprite_scale_to(sprite, round_half_even(engine.output_width), round_half_even(engine.output_height));
    return sprite;
}

void engine_apply_setting(const std::string& keyword, const std::string& value) {
    engine_state& e = engine;
    const std::string& k = keyword;

    if (text_equal(k, "OSVERSION")) {
        if (text_equal(value, "WIN7")) e.required_os = release_win7;
        else if (text_equal(value, "WIN8")) e.required_os = release_win8;
        else if (text_equal(value, "WIN10")) e.required_os = release_win10;
        else if (text_equal(value, "WIN_ANY")) e.required_os = release_any;
    } else if (text_equal(k, "MULTICORE")) {
        e.multicore_flag = switch_word(value, setting_yes);
    } else if (text_equal(k, "ENGINE_MODE")) {
        e.stream_mode = switch_word(value, setting_stream);
    } else if (text_equal(k, "GRAPHIC_PATH")) {
        e.graphic_folder = value;
        e.definition_folder = value;
    } else if (text_equal(k, "ANIM_PATH")) {
        e.animation_path = value;
    } else if (text_equal(k, "WORLD_MAP")) {
        e.world_map_pattern = value;
    } else if (text_equal(k, "WORLD_SOURCE")) {
        e.world_folder = e.start_directory + value;
    } else if (text_equal(k, "SOUNDPATH")) {
        e.sound_folder = e.start_directory + value;
    } else if (text_equal(k, "ENGINE_INTERNAL_SCREEN_W")) {
        // A width of 0 or less would divide by zero: such a value counts as absent.
        std::int64_t width = text_to_int(value);
        if (width > 0) {
            e.view_width = static_cast<float>(width);
            e.output_scale_x = e.output_width / e.view_width;
        }
    } else if (text_equal(k, "ENGINE_INTERNAL_SCREEN_H")) {
        std::int64_t height = text_to_int(value);
        if (height > 0) e.view_height = static_cast<float>(height);
    } else if (text_equal(k, "FULL_SCREEN")) {
        e.full_screen_flag = switch_word(value, setting_true);
    } else if (text_equal(k, "QUALITY")) {
        e.sprite_quality = switch_word(value, setting_best);
    } else if (text_equal(k, "SILENT_ERROR")) {
        e.silent_error = switch_word(value, setting_yes);
    } else if (text_equal(k, "SHOW_DEBUG")) {
        e.debug_overlay_on = switch_word(value, setting_yes);
    } else if (text_equal(k, "SHOW_CURSOR")) {
        cursor_show(!text_equal(value, setting_false));
    } else if (text_equal(k, "BOOTSCREEN")) {
        e.boot_screen = sprite_load(pf_auto, e.start_directory + value);
    } else if (text_equal(k, "LOADICON")) {
        e.load_icon = sprite_load(pf_auto, e.start_directory + value, sprite_flag_alpha);
        e.load_icon_loaded = sprite_exists(e.load_icon) ? 1 : 0;
    } else if (text_equal(k, "BUTTERFLYEFFECT")) {
        e.random_seed = text_to_int32(value);
        random_reseed(static_cast<std::uint64_t>(static_cast<std::int64_t>(e.random_seed)));
    } else if (text_equal(k, "ENTRYPOINT")) {
        e.requested_map = value;
    } else if (text_equal(k, "GLOBAL_SOUND_VOLUME")) {
        e.global_sound_volume = text_to_int32(value);
    } else if (text_equal(k, "FONT_SOURCE")) {
        e.font_folder = e.start_directory + value;
    } else if (text_equal(k, "TICKS")) {
        std::int64_t ticks = text_to_int(value);
        e.tick_interval = ticks <= 0 ? 0.0f : 1000.0f / static_cast<float>(ticks);
    } else if (text_equal(k, "BACKSCREEN")) {
        e.back_screen = load_back_screen(value);
    } else if (text_equal(k, "DEBUGBACKSCREEN")) {
        e.debug_back_screen = load_back_screen(value);
    } else if (text_equal(k, "PLAYER_SFX_INI")) {
        e.player_sound_settings_path = e.start_directory + value;
    } else if (text_equal(k, "ENGINE_SNAP_SHOT")) {
        e.snapshot_directory = value;
        engine_check_snapshot_dir();
    }
    // "GRAPHIC_FILES", "AI_GFX_PATH", "SHADOW_MAP", "USE_PERFORMANCE_GUARD",
    // "MINFPS", "USE_INTELLIGENT_PERFORMANCE_SYSTEM", "FRAME_SHIFT",
    // "FOCUS_TERRA_ON_PLAYER" and "FOCUS_SIZE" are accepted and do nothing,
    // like every unknown keyword.
}

void engine_check_release() {
    if (engine.required_os != release_any && engine.os_release < engine.required_os)
        dialog_message("Engine Information:",
                       " Wrong OS Version detected\r          \r Starting  Engine With other OS than expected.",
                       dialog_ok);
}

void engine_seed_random() {
    if (engine.random_seed > 0) {
        random_reseed(static_cast<std::uint64_t>(engine.random_seed));
        return;
    }
    // The engine's millisecond clock starts at this very moment and would
    // give every run the same seed: take the wall clock instead.
    auto now = std::chrono::system_clock::now().time_since_epoch();
    random_reseed(static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()));
}

void engine_load_player_sound_settings() {
    pf_handle file = file_open_read(pf_auto, engine.player_sound_settings_path);
    if (file != 0) engine_read_player_sound_settings(file);
}

void engine_read_player_sound_settings(pf_handle file) {
    while (!file_at_end(file)) engine_apply_player_sound(file, file_read_line(file));
    file_release(file);
}

void engine_apply_player_sound(pf_handle file, const std::string& line) {
    quest_book& q = engine.quest;
    if (text_equal(line, "PLAYER_SOUND_ON_DEATH")) {
        q.death_sound_path = engine.sound_folder + file_read_line(file);
    } else if (text_equal(line, "PLAYER_SOUND_ON_LEVEL_UP")) {
        q.level_up_sound_path = engine.sound_folder + file_read_line(file);
    } else if (text_equal(line, "PLAYER_SOUND_ON_FOUND_ALL_GEMS")) {
        q.all_gems_sound_path = engine.sound_folder + file_read_line(file);
        q.all_gems_sound = sound_load(pf_auto, q.all_gems_sound_path);
    }
}

void engine_load_fonts() {
    pf_handle scan = dir_scan_begin(pf_auto, engine.font_folder, "*.ttf");
    if (!scan) return;
    list_rewind(engine.fonts);
    while (dir_scan_next(scan)) {
        if (dir_scan_entry_kind(scan) != dir_entry_file) continue;
        font_record* font = list_try_add_element(engine.fonts);
        if (!font) continue;
        font->size = font_size;
        font->file_name = dir_scan_entry_name(scan);
        font->path = engine.font_folder + font->file_name;
        font->face_name = path_file_name(font->file_name, false);
        font->registration = font_install_private(font->path);
        font->font = font_open(pf_auto, font->face_name, font->size);
    }
    dir_scan_end(scan);
}

void engine_check_snapshot_dir() {
    const std::string value = engine.snapshot_directory;
    engine.snapshot_directory = engine.profile_directory + value;
    // The flag tells of the folder named last.
    engine.snapshot_directory_ok = 0;
    // The settings name a folder under the home folder: one elsewhere is
    // refused as a folder that cannot be made, so that nothing is made or
    // emptied outside it.
    if (!path_stays_inside(value)) return;
    pf_handle scan = dir_scan_begin(pf_auto, engine.snapshot_directory, "*.*");
    if (dir_scan_valid(scan)) {
        engine.snapshot_directory_ok = 1;
        dir_scan_end(scan);
    } else {
        engine_create_snapshot_dir();
    }
}

void engine_create_snapshot_dir() {
    dir_make(engine.snapshot_directory);
    // The marker stays open until the program ends; it proves only that
    // the folder can be written.
    pf_handle marker = file_open_new(pf_auto, engine.snapshot_directory + "validdirectory.vx93");
    if (marker != 0) engine.snapshot_directory_ok = 1;
}

void engine_set_scroll_borders() {
    engine.scroll_border_left = 200.0f;
    engine.scroll_border_top = 200.0f;
    engine.scroll_border_bottom = 400.0f;
    engine.scroll_border_right = 500.0f;
}

void engine_compute_output_geometry(double scale_x, double scale_y) {
    engine_state& e = engine;
    float sx = static_cast<float>(scale_x);
    float sy = static_cast<float>(scale_y);
    // The view keeps its proportions, fills the output's width and sits in
    // the middle of its height (cut at top and bottom when taller).
    e.scaled_view_height = e.view_height * e.output_scale_x;
    e.scaled_view_top = (e.output_height - e.view_height * e.output_scale_x) * sy / 2.0f;
    e.output_width = e.output_width * sx;
    e.scaled_view_height = e.scaled_view_height * sy;
    e.output_height = e.output_height * sy;
}

void engine_show_boot_picture() {
    pf_handle boot = engine.boot_screen;
    if (!sprite_exists(boot)) return;
    // It stays on the screen until the first loading screen draws over it.
    sprite_set_smoothing(engine.sprite_quality);
    sprite_scale_to(boot, round_half_even(engine.output_width), round_half_even(engine.output_height));
    sprite_draw_opaque(boot, 0, 0);
    screen_flip();
    sprite_free(boot);
}

void engine_check_keyboard() {
    if (engine.keyboard_ok == 0) {
        dialog_message("KEYBOARD ERROR:", " Cant find  keyboard ?\r [ENTER] TO ACTIVATE KEYBAORD", dialog_ok);
        return;
    }
    keyboard_layout_mode(1);
}
