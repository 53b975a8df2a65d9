// The two windows of the editor (the main window with its menu bar and
// screen, the source window "WORLD OBJECTS"), the menu built from the menu
// file, the dispatch of window events and the menu items' actions.
#include "dk_const.h"
#include "dk_vars.h"
#include "dravik.h"
#include "platform/draw.h"
#include "platform/event.h"
#include "platform/files.h"
#include "platform/menu.h"
#include "platform/screen.h"
#include "platform/text.h"
#include "platform/window.h"

static const char* const main_window_title = "DRAVIK MAIN WINDOW";
static const char* const source_window_title = "WORLD OBJECTS";
// A title bar with the system menu and close box; fixed size.
static const std::uint32_t main_window_style = window_style_caption | window_style_sysmenu;
// A title bar only: the source window cannot be closed.
static const std::uint32_t source_window_style = window_style_caption;
static const int screen_flip_on_refresh = 1;

// Menu item ids as the menu events carry them.
enum {
    // Ids that the menu events carry back through event_source; dk_menu_entry_of gives them to the
    // items through the keyword table and dk_on_menu switches on them, so a value changed here
    // changes which action an item runs.
    menu_load_map = 1,
    menu_save_map = 2,
    menu_quit = 3,
    menu_set_resource = 4,
    menu_restart_system = 5,
    menu_redo = 6,
    menu_undo = 7,
    menu_new = 8,
    menu_layer_m1 = 9,   // to menu_layer_m5 = 13: work layers -1 to -5
    menu_layer_m5 = 13,
    menu_layer_0 = 14,   // to menu_layer_10 = 24: work layers 0 to 10
    menu_layer_10 = 24,
    menu_show_actual_layer = 25,
    menu_show_all_layer = 26,
    menu_show_layer_id = 29,
    menu_hide_layer_id = 30,
    menu_show_engine_area = 31,
    menu_move_object_size = 32,
    menu_move_per_pixel = 33,
    menu_add_sound = 34,
    // Remove, play and stop reach dk_global_sound_command unchanged, and it matches them against
    // its own numbers 35 to 37, so these three must keep those values.
    menu_remove_sound = 35,
    menu_sound_play = 36,
    menu_sound_stop = 37,
    menu_raster_yes = 38,
    menu_raster_no = 39,
    menu_auto_layer_on = 40,
    menu_auto_layer_off = 41,
    menu_info = 43,
    menu_blank = 44,
    menu_start_procedural = 46,
    menu_area_save_as = 49,
    menu_area_load = 50,
    menu_area_add = 51,
    menu_flip_map = 54,
    menu_add_template = 56,
    menu_template_show = 57,
    menu_hide_template = 58,
    menu_template_fade = 59,
    menu_template_unfade = 60,
    menu_view_800_450 = 61,
    menu_view_1000_564 = 62,
    menu_view_1280_720 = 63,
    menu_view_1440_1080 = 64,
    menu_view_1600_900 = 65,
    menu_view_1920_1080 = 66,
};

// A menu file pair with this keyword adds its caption as a menu title with id 0; it is tested
// before the item table.
static const char* const menu_title_keyword = "#DK_MENU_TITLE";
// The caption that the remove, play and stop items get when no sound hardware was found.
static const char* const no_sound_hardware_caption = "NO SOUND HARDWARE FOUND";
// The title status label while auto layer is on; switching it off restores dk_label_no_auto_layer,
// which is also the reset's start value.
static const char* const auto_layer_on_label = "******AUTO LAYER*****";

// Pairs a menu file keyword with the id its item carries; the first entry whose keyword matches
// decides.
struct menu_keyword {
    const char* keyword;
    int id;
};

// The keywords of the menu file, in the order of their ids.
static const menu_keyword menu_keywords[] = {
    {"#DK_MENU_LOAD_MAP", menu_load_map},
    {"#DK_MENU_SAVE_MAP", menu_save_map},
    {"#DK_MENU_QUIT", menu_quit},
    {"#DK_MENU_SET_RESURCE", menu_set_resource},
    {"#DK_MENU_RESTART_SYSTEM", menu_restart_system},
    {"#DK_MENU_REDO", menu_redo},
    {"#DK_MENU_UNDO", menu_undo},
    {"#DK_MENU_NEW", menu_new},
    {"#DK_LAYER_M1", 9},
    {"#DK_LAYER_M2", 10},
    {"#DK_LAYER_M3", 11},
    {"#DK_LAYER_M4", 12},
    {"#DK_LAYER_M5", 13},
    {"#DK_LAYER_0", 14},
    {"#DK_LAYER_1", 15},
    {"#DK_LAYER_2", 16},
    {"#DK_LAYER_3", 17},
    {"#DK_LAYER_4", 18},
    {"#DK_LAYER_5", 19},
    {"#DK_LAYER_6", 20},
    {"#DK_LAYER_7", 21},
    {"#DK_LAYER_8", 22},
    {"#DK_LAYER_9", 23},
    {"#DK_LAYER_10", 24},
    {"#DK_SHOW_ACTUAL_LAYER", menu_show_actual_layer},
    {"#DK_SHOW_ALL_LAYER", menu_show_all_layer},
    {"#DK_MENU_SHOW_LAYER_ID", menu_show_layer_id},
    {"#DK_MENU_DO_NOT_SHOW_LAYER_ID", menu_hide_layer_id},
    {"#DK_MENU_SHOW_ENGINE_AREA", menu_show_engine_area},
    {"#DK_MENU_MOVE_MAP_OBJECT_SIZE", menu_move_object_size},
    {"#DK_MENU_MOVE_MAP_PER_PIXEL", menu_move_per_pixel},
    {"#DK_ADD_SOUND_TO_MAP", menu_add_sound},
    {"#DK_REMOVE_SOUND_FROM_MAP", menu_remove_sound},
    {"#DK_SOUND_PLAY", menu_sound_play},
    {"#DK_SOUND_STOP", menu_sound_stop},
    {"#DK_USE_RASTER_YES", menu_raster_yes},
    {"#DK_USE_RASTER_NO", menu_raster_no},
    {"#DK_USE_AUTO_LAYER", menu_auto_layer_on},
    {"#DK_DO_NOT_USE_AUTO_LAYER", menu_auto_layer_off},
    {"#DK_MENU_INFO", menu_info},
    {"#DK_MENU_BLANK", menu_blank},
    {"#DK_MENU_START_PROCEDURAL", menu_start_procedural},
    {"#DK_AREA_SAVE_AS", menu_area_save_as},
    {"#DK_AREA_LOAD", menu_area_load},
    {"#DK_AREA_ADD", menu_area_add},
    {"#DK_FLIP_MAP_H", menu_flip_map},
    {"#DK_MENU_ADD_MAP_TEMPLATE", menu_add_template},
    {" #DK_MENU_TEMPLATE_SHOW", menu_template_show},  // the leading blank belongs to it
    {"#DK_HIDE_TEMPLATE", menu_hide_template},
    {"#DK_TEMPLATE_TRANSPARENCY_ADD", menu_template_fade},
    {"#DK_TEMPLATE_TRANSPARENCY_REMOVE", menu_template_unfade},
    {"#DK_VIEW_800_450", menu_view_800_450},
    {"#DK_VIEW_1000_564", menu_view_1000_564},
    {"#DK_VIEW_1280_720", menu_view_1280_720},
    {"#DK_VIEW_1440_1080", menu_view_1440_1080},
    {"#DK_VIEW_1600_900", menu_view_1600_900},
    {"#DK_VIEW_1920_1080", menu_view_1920_1080},
};

// Window heights follow the vertical display scale; widths do not.
static std::int64_t scaled_main_height() {
    // Rounds half to even: a scale of 1.5 and a main_height of 301 give 451.5, which becomes 452.
    // Both windows take this height.
    return round_half_even(display_scale_y() * dk.main_height);
}

// --- Windows ------------------------------------------------------------------

void dk_open_windows() {
    // The main window, its menu bar and its screen come first; the source window then opens at x =
    // main_width + 1, y = 1, beside the main window when main_x is 1.
    dk_open_main_window();
    dk_open_source_window();
}

void dk_open_main_window() {
    const std::int64_t height = scaled_main_height();
    dk.main_window =
        window_create(pf_auto, dk.main_x, dk.main_y, dk.main_width, height, main_window_title, main_window_style);
    // The native handle that both the menu bar and the screen attach to.
    const std::uintptr_t native = window_native_handle(dk.main_window);
    // A menu bar that cannot be created is reported as dk_report_end_error, and that report type's
    // rule decides whether the start-up goes on.
    if (menu_bar_create(pf_auto, native) == 0) dk_report(dk_report_end_error, dk_text_cannot_create_menu);
    // As wide as the desktop: the window shows only its left part. The start
    // goes on whether or not the screen opened.
    screen_open_in_window(native, 1, 1, round_half_even(display_scale_x() * dk.desktop_width), height, 0, 0, 0,
                          screen_flip_on_refresh);
}

void dk_open_source_window() {
    // x is widened to 64 bits before the 1 is added, so the sum cannot overflow; the height is the
    // main window's scaled height.
    dk.source_window = window_create(pf_auto, static_cast<std::int64_t>(dk.main_width) + 1, 1,
                                     dk.source_window_width, scaled_main_height(), source_window_title,
                                     source_window_style);
    // Dark grey background: red, green and blue 50 each.
    window_set_background(dk.source_window, color_pack_rgb(50, 50, 50));
}

// --- Menu -----------------------------------------------------------------------

dk_menu_entry dk_menu_entry_of(const std::string& keyword, const std::string& caption) {
    if (text_equal(keyword, menu_title_keyword)) return {dk_menu_entry_title, 0, caption};
    // A linear search in table order; the first matching entry decides.
    for (const menu_keyword& k : menu_keywords) {
        if (!text_equal(keyword, k.keyword)) continue;
        if (dk.sound_hardware == 0) {
            // Without a sound device a sound cannot be added; the other
            // sound items stay, and find no sound to act on.
            if (k.id == menu_add_sound) return {dk_menu_entry_none, 0, ""};
            // These keep their ids and stay selectable under the new caption, so dk_on_menu still
            // routes them to dk_global_sound_command.
            if (k.id == menu_remove_sound || k.id == menu_sound_play || k.id == menu_sound_stop)
                return {dk_menu_entry_item, k.id, no_sound_hardware_caption};
        }
        return {dk_menu_entry_item, k.id, caption};
    }
    // Unknown keywords, blank lines included, add nothing, so stray pairs in the menu file are
    // skipped.
    return {dk_menu_entry_none, 0, ""};
}

// Takes the caption first and the keyword second, the reverse order of dk_menu_entry_of; a none
// entry adds nothing.
void dk_add_menu_entry(const std::string& caption, const std::string& keyword) {
    const dk_menu_entry entry = dk_menu_entry_of(keyword, caption);
    if (entry.kind == dk_menu_entry_title) menu_add_title(entry.caption);
    if (entry.kind == dk_menu_entry_item) menu_add_item(entry.id, entry.caption);
}

void dk_build_menu(const std::string& path) {
    pf_handle file = file_open_read(pf_auto, path);
    if (file == 0) {
        // Nothing was opened, so nothing needs releasing.
        dk_report(dk_report_missing_file, path);  // Yes: the menu bar stays empty
        return;
    }
    // Lines are taken two at a time, keyword then caption. Example: "#DK_MENU_TITLE", "FILE",
    // "#DK_MENU_LOAD_MAP", "LOAD" give the title FILE and item 1 captioned LOAD. One extra line
    // shifts every later pair, turning keywords into captions and dropping those items.
    while (!file_at_end(file)) {
        const std::string keyword = file_read_line(file);
        const std::string caption = file_read_line(file);  // "" after a last odd line
        dk_add_menu_entry(caption, keyword);
    }
    // The handle is released once the end is reached; no path inside the loop leaves early.
    file_release(file);
}

// --- Events -------------------------------------------------------------------

bool dk_mouse_over_main_window(std::int64_t x, std::int64_t y) {
    // The start position and the unscaled size as numbers, not the edges.
    return dk.main_x < x && x < dk.main_width && dk.main_y < y && y < dk.main_height;
}

void dk_focus_main_window() {
    // The desktop cursor is tested against the numbers of the main window. With main_x 1 and
    // main_width 800, only x from 2 to 799 counts, and likewise for y.
    if (dk_mouse_over_main_window(display_cursor_x(), display_cursor_y())) window_bring_to_front(dk.main_window);
}

void dk_dispatch_event(int code) {
    // Events whose window is neither of the two are dropped.
    const pf_handle window = event_window();
    if (window == dk.main_window) dk_on_main_window_event(code);
    else if (window == dk.source_window) dk_on_source_window_event(code);
}

void dk_on_main_window_event(int code) {
    // Placing and deleting run when a button is released, not when it is pressed; every other
    // event code of the main window is ignored.
    switch (code) {
    case event_close:
        dk_ask_quit();
        break;
    case event_maximize:
        dk_draw_frame();
        break;
    case event_menu:
        dk_on_menu();
        break;
    case event_left_button_up:
        dk_place_object(dk_code_place);
        break;
    case event_right_button_up:
        dk_delete_objects_under_pointer();
        break;
    default:
        break;
    }
}

// Only stores the engine view size; nothing is redrawn or resized here.
static void set_view(std::int32_t width, std::int32_t height) {
    dk.view_width = width;
    dk.view_height = height;
}

void dk_on_menu() {
    // The item id; the two layer ranges are handled before the switch and return early.
    const std::int64_t id = event_source();
    if (id >= menu_layer_m1 && id <= menu_layer_m5) {
        // Ids 9 to 13 count downwards: id 9 gives 9 - 1 - 9 = -1, and id 13 gives -5.
        dk.work_layer = static_cast<std::int8_t>(menu_layer_m1 - 1 - id);
        return;
    }
    if (id >= menu_layer_0 && id <= menu_layer_10) {
        // Ids 14 to 24 give layers 0 to 10; for example, id 17 gives layer 3.
        dk.work_layer = static_cast<std::int8_t>(id - menu_layer_0);
        return;
    }
    switch (id) {
    case menu_load_map: dk_load_map(dk_code_requester); break;
    case menu_save_map: dk_save_map(dk_code_requester); break;
    case menu_quit: dk_ask_quit(); break;
    case menu_set_resource: dk_set_resource_folder(); break;
    case menu_redo: dk_redo(); break;
    case menu_undo: dk_undo(); break;
    // New does not clear anything here: it goes to dk_report with the clear-map type and the
    // content-lost text, and that report type decides what happens.
    case menu_new: dk_report(dk_report_clear_map, dk_text_content_lost); break;
    // Copies the work layer once; later layer choices do not change what is shown until this item
    // is chosen again.
    case menu_show_actual_layer: dk.show_layer = dk.work_layer; break;
    case menu_show_all_layer: dk.show_layer = dk_show_all_layers; break;
    case menu_show_layer_id: dk.show_layer_id = 1; break;
    case menu_hide_layer_id: dk.show_layer_id = 0; break;
    // Toggles: any nonzero value becomes 0, and 0 becomes 1.
    case menu_show_engine_area: dk.show_engine_area = dk.show_engine_area == 0 ? 1 : 0; break;
    case menu_move_object_size: dk.move_per_pixel = 0; break;
    case menu_move_per_pixel: dk.move_per_pixel = 1; break;
    case menu_add_sound: dk_add_global_sound(); break;
    case menu_remove_sound:
    case menu_sound_play:
    // Only 35, 36 or 37 arrive here, so the narrowing to int keeps the value.
    case menu_sound_stop: dk_global_sound_command(static_cast<int>(id)); break;
    // The flag, the title label and the USE_AUTO_LAYER value change together, so the title and the
    // written value agree with the flag.
    case menu_auto_layer_on:
        dk.auto_layer_on = 1;
        dk.auto_layer_label = auto_layer_on_label;
        dk.auto_layer_value = "YES";
        break;
    case menu_auto_layer_off:
        dk.auto_layer_on = 0;
        dk.auto_layer_label = dk_label_no_auto_layer;
        dk.auto_layer_value = "NO";
        break;
    case menu_info: dk_show_about(); break;
    case menu_start_procedural: dk_run_procedural(); break;
    case menu_area_save_as: dk_save_area(); break;
    case menu_area_load: dk_load_area_as_map(); break;
    case menu_area_add: dk_add_area(dk_code_requester); break;
    case menu_flip_map: dk_swap_map_axes(); break;
    case menu_add_template: dk_choose_map_template(); break;
    case menu_hide_template: dk_hide_map_template(); break;
    case menu_template_fade: dk_template_fade(); break;
    case menu_template_unfade: dk_template_unfade(); break;
    // Fixed view sizes in world pixels, width before height.
    case menu_view_800_450: set_view(800, 450); break;
    case menu_view_1000_564: set_view(1000, 564); break;
    case menu_view_1280_720: set_view(1280, 720); break;
    case menu_view_1440_1080: set_view(1440, 1080); break;
    case menu_view_1600_900: set_view(1600, 900); break;
    case menu_view_1920_1080: set_view(1920, 1080); break;
    default: break;  // 5, 38, 39, 44, 57 and unknown ids do nothing
    }
}
