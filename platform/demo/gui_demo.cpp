// Tries the GUI layer by hand: a main window with a menu bar and a screen
// below it, and a gadget window with buttons, pictures, a frame and 200
// text fields. Run it on a desktop (or under Xvfb); it is no test.
//
//   gui_demo [passes]   ends by itself after that many loop passes
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/dialog.h"
#include "platform/draw.h"
#include "platform/event.h"
#include "platform/gadget.h"
#include "platform/gui_image.h"
#include "platform/image.h"
#include "platform/menu.h"
#include "platform/runtime.h"
#include "platform/screen.h"
#include "platform/sprite.h"
#include "platform/window.h"

namespace {

// Menu item numbers, which event_source returns for menu events and on_event switches on.
enum {
    menu_open = 1, menu_save = 2, menu_quit = 3, menu_folder = 4, menu_about = 43,
    menu_slow = 61, menu_fast = 62,
};
// on_event tells gadgets apart by number alone. The buttons are 0 and 1, the pictures 2 to 9 and
// the text fields 100 to 299.
enum { gadget_up = 0, gadget_down = 1, gadget_first_picture = 2, gadget_first_field = 100 };
constexpr int picture_count = 8;
constexpr int field_count = 200;

// State shared by the window builders, the event handler and the drawing loop.
struct demo_state {
    pf_handle main_window = 0;
    pf_handle gadget_window = 0;
    pf_handle ball = 0;
    // The number of 65-pixel rows the pictures are shifted up. UP adds 1 and DOWN subtracts 1,
    // with no bound.
    int row_base = 0;
    // Multiplies the ball's angle step. The menu sets it to 1 or 5.
    int speed = 2;
    // Loop passes so far. It drives the ball's angle and is checked against the pass limit.
    long passes = 0;
};

demo_state demo;

// A picture in one colour with a lighter disc in the middle, written as PNG.
std::string make_picture(const std::string& name, int size, int r, int g, int b) {
    pf_picture p;
    p.width = size;
    p.height = size;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            double dx = x - size / 2.0, dy = y - size / 2.0;
            // A pixel is in the disc when its squared distance from the centre is below size²/9,
            // giving a radius of size/3. For size 48 that is 16 pixels around (24, 24).
            bool disc = dx * dx + dy * dy < size * size / 9.0;
            // Pixels are stored row by row, four bytes each, with alpha always 255.
            p.rgba.insert(p.rgba.end(), {std::uint8_t(disc ? 255 : r), std::uint8_t(disc ? 255 : g),
                                         std::uint8_t(disc ? 255 : b), 255});
        }
    }
    // Each name has a fixed path in /tmp, so a later run overwrites the earlier file.
    std::string path = std::string("/tmp/gui_demo_") + name + ".png";
    picture_encode_png(path, p);
    return path;
}

void open_main_window() {
    demo.main_window = window_create(pf_auto, 1, 1, 640, 400, "GUI DEMO MAIN WINDOW", 0xC80000u);
    window_set_background(demo.main_window, color_pack_rgb(30, 30, 30));
    menu_bar_create(pf_auto, window_native_handle(demo.main_window));
    menu_add_item(menu_about, "Info");
    menu_add_title("File");
    menu_add_item(menu_open, "Load map...");
    menu_add_item(menu_save, "Save map...\tCtrl+S");
    menu_add_item(menu_folder, "Set resource folder...");
    menu_add_separator();
    menu_add_item(menu_quit, "Quit");
    menu_add_title("View ##literal");
    menu_add_item(menu_slow, "Slow ball");
    menu_add_item(menu_fast, "Fast ball");
    // The screen sits at (1, 1) with size 638×398 inside the 640×400 window. draw_frame outlines
    // exactly that size.
    screen_open_in_window(window_native_handle(demo.main_window), 1, 1, 638, 398, 0, 0, 0, 1);
    demo.ball = sprite_load(pf_auto, make_picture("ball", 48, 200, 40, 40), sprite_flag_alpha);
}

void open_gadget_window() {
    demo.gadget_window = window_create(pf_auto, 660, 1, 420, 700, "GUI DEMO GADGETS", 0xC00000u);
    window_set_background(demo.gadget_window, color_pack_rgb(50, 50, 50));
    // Gadgets created after this call go into the gadget window, so it must come before the
    // creates below.
    gadget_target_window(window_native_handle(demo.gadget_window));
    gadget_create_button(gadget_up, 1, 1, 62, 32, "UP");
    gadget_create_button(gadget_down, 64, 1, 62, 32, "DOWN");
    const int colours[picture_count][3] = {{200, 60, 60}, {60, 200, 60}, {60, 60, 200}, {200, 200, 60},
                                           {60, 200, 200}, {200, 60, 200}, {120, 120, 120}, {240, 140, 40}};
    for (int k = 0; k < picture_count; ++k) {
        std::string path = make_picture("cell" + std::to_string(k), 64, colours[k][0], colours[k][1], colours[k][2]);
        pf_handle image = image_load(pf_auto, path);
        // The image is scaled by the display scale. At a scale of 1.5 it becomes 96×96, while the
        // gadget is given 64×64.
        image_scale_to(image, std::lround(display_scale_x() * 64), std::lround(display_scale_y() * 64));
        // Pictures go in rows of four with a 65-pixel pitch. For k = 5 that gives x = 65 and y =
        // 130.
        gadget_create_picture(gadget_first_picture + k, (k % 4) * 65, (1 + k / 4) * 65, 64, 64,
                              image_native_handle(image), gadget_picture_border);
        gadget_attach_tooltip(gadget_first_picture + k, path);
        image_free(image);  // the gadget keeps its copy
    }
    pf_handle font = font_open(pf_auto, "Arial", 10);
    // The font is used as the default only if it opened. Gadgets created from here on use it until
    // the reset at the end of this function.
    if (font) gadget_default_font(font_native_handle(font));
    gadget_create_frame(515, 1, 195, 418, 502, "", frame_flat);
    for (int n = 0; n < field_count; ++n) {
        // Columns of 24 rows. Field n = 30 lands in column 1, row 6, at x = 58 and y = 320.
        int column = n / 24, row = n % 24;
        pf_handle number = gadget_first_field + n;
        // Even n are labelled "key n" and odd n "value", with matching alternating grey
        // backgrounds.
        gadget_create_text_field(number, 8 + column * 50, 200 + row * 20, 48, 19,
                                 n % 2 ? "value" : "key " + std::to_string(n), text_field_centered | text_field_flat);
        gadget_apply_color(number, gadget_color_text, color_pack_rgb(240, 240, 240));
        gadget_apply_color(number, gadget_color_background,
                           n % 2 ? color_pack_rgb(100, 100, 100) : color_pack_rgb(80, 80, 80));
    }
    // Resets the default so gadgets created later get the normal font.
    gadget_default_font(0);
}

void scroll_pictures(int step) {
    demo.row_base += step;
    for (int k = 0; k < picture_count; ++k) {
        // gadget_keep leaves x, width and height unchanged, and only y is recomputed. After one
        // UP, picture 0 moves from y = 65 to y = 0.
        gadget_place(gadget_first_picture + k, gadget_keep, (1 + k / 4 - demo.row_base) * 65, gadget_keep,
                     gadget_keep);
    }
}

// Returns true only for the yes answer.
bool confirm_quit() { return dialog_message("QUIT DEMO?", "QUIT?", dialog_yes_no) == dialog_answer_yes; }

// Returns false when the demo should end.
bool on_event(int code) {
    pf_handle window = event_window();
    std::int64_t source = event_source();
    // Closing the main window asks first, and a yes returns false to end the loop. Close events of
    // the gadget window are ignored.
    if (code == event_close && window == demo.main_window) return !confirm_quit();
    if (code == event_menu) {
        std::string answer;
        switch (source) {
        // The requesters return the chosen path, or an empty one when cancelled. Only a non-empty
        // answer changes the caption below.
        case menu_open: answer = dialog_pick_file_to_open("LOAD MAP: ", "", "WORLDMAP FILES|*.worldmap|ALL|*", 0); break;
        case menu_save: answer = dialog_pick_file_to_save("SAVE MAP: ", "", "*.worldmap", 0); break;
        case menu_folder: answer = dialog_pick_folder("SET RESOURCE PATH", ""); break;
        case menu_about: dialog_message("INFO", "GUI demo\rmenus, gadgets, screen", dialog_icon_information); break;
        case menu_slow: demo.speed = 1; break;
        case menu_fast: demo.speed = 5; break;
        // Quitting from the menu asks the same question as closing the window.
        case menu_quit: return !confirm_quit();
        default: break;
        }
        if (!answer.empty()) window_set_caption(demo.main_window, "CHOSEN: " + answer);
    }
    if (code == event_gadget && window == demo.gadget_window) {
        if (source == gadget_up) scroll_pictures(1);
        if (source == gadget_down) scroll_pictures(-1);
        // Picture gadgets are numbers 2 to 9.
        if (source >= gadget_first_picture && source < gadget_first_picture + picture_count) {
            window_set_caption(demo.main_window, "PICKED PICTURE " + std::to_string(source));
        }
        // Any source number of 100 or more is treated as a text field and its text is read into
        // the caption.
        if (source >= gadget_first_field) {
            window_set_caption(demo.gadget_window, "FIELD " + std::to_string(source) + ": " + gadget_read_text(source));
        }
    }
    // Shows where the main window was clicked, in that window's cursor coordinates.
    if (code == event_left_button_up && window == demo.main_window) {
        window_set_caption(demo.main_window, "CLICK AT " + std::to_string(window_cursor_x(demo.main_window)) + ", " +
                                                 std::to_string(window_cursor_y(demo.main_window)));
    }
    // Every other event keeps the loop running.
    return true;
}

void draw_frame() {
    screen_clear(color_pack_rgb(0, 0, 0));
    // The screen target is drawn between draw_begin and draw_end, and the frame is shown by
    // screen_flip at the end.
    draw_begin(screen_draw_target());
    draw_box(20, 20, 200, 120, color_pack_rgb(40, 90, 160));
    draw_set_mode(draw_mode_outlined);
    draw_box(0, 0, 638, 398, color_pack_rgb(200, 200, 200));
    draw_set_mode(draw_mode_transparent);
    draw_string_at(30, 30, "screen (1, 1) below the menu bar", color_pack_rgb(255, 255, 255));
    draw_end();
    // The ball moves along an ellipse centred at (300, 180) with radii 200 and 120. At pass 0 it
    // is at (500, 180). At speed 2, pass 100 gives t = 2 radians.
    double t = demo.passes * 0.01 * demo.speed;
    sprite_draw_blended(demo.ball, 300 + std::lround(200 * std::cos(t)), 180 + std::lround(120 * std::sin(t)), 255);
    // The window's own drawing target: client coordinates.
    draw_begin(window_draw_target(demo.main_window));
    draw_set_mode(draw_mode_outlined);
    // The pass count is drawn into the window's own target at client position (10, 370).
    draw_string_at(10, 370, std::to_string(demo.passes));
    draw_end();
    screen_flip();
}

}  // namespace

int main(int argc, char** argv) {
    // With no argument, 0 or a non-number, atol gives 0, and the demo then runs until it is quit.
    long limit = argc > 1 ? std::atol(argv[1]) : 0;
    // Everything is set up before the windows are opened, since those load PNG files as sprites
    // and images and read the display scale.
    runtime_start();
    codec_register_all();
    sprite_system_attach();
    display_enumerate();
    open_main_window();
    open_gadget_window();
    // Every pass counts, with or without an event. With a limit of 300, the loop stops after 300
    // passes.
    for (bool running = true; running && (limit == 0 || demo.passes < limit); ++demo.passes) {
        int code = event_wait(5);
        // A zero code means no event arrived, so the handler is skipped.
        if (code != 0) running = on_event(code);
        // Drawing happens on every pass, so the ball keeps moving without events.
        draw_frame();
    }
    // Reached after a confirmed quit or when the pass limit is hit.
    runtime_end();
}
