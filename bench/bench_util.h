// Set-up shared by the engine benchmarks: the headless screen they draw
// on, and the definitions and pictures of their fixture worlds.
#pragma once
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/image.h"
#include "platform/runtime.h"
#include "platform/screen.h"
#include "platform/window.h"

// The runtime with every picture codec, and a screen of this size in a
// hidden window 1 without pacing (presents do not wait for a display
// refresh), drawn by SDL's software renderer unless the caller picks
// another: it draws on the processor, the same way on every machine. The
// window keeps a plain framebuffer in memory: left to itself, SDL would
// upload every present into an OpenGL texture and draw that (on Mesa's
// software rasteriser here), a second presentation on top of the one
// measured.
inline bool bench_open_screen(int width, int height) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("SDL_RENDER_DRIVER", "software", 0);
    setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 0);
    runtime_start();
    codec_register_all();
    if (window_create(1, 0, 0, width, height, "", window_style_popup) == 0 ||
        screen_open_in_window(window_native_handle(1), 0, 0, width, height, 0, 0, 0, 0) == 0) {
        std::fprintf(stderr, "no screen\n");
        return false;
    }
    screen_set_pacing(false);
    return true;
}

// A definition as the object definition editor writes it: the form's
// keywords in order, CR LF line ends, a few the engine does not read.
// number names the object ("tile 7").
inline std::string bench_definition_text(const std::string& picture, int number, int transparency,
                                         bool add_to_quest) {
    std::string t;
    auto pair = [&t](const std::string& k, const std::string& v) { t += k + "\r\n" + v + "\r\n"; };
    pair("object_source#", "C:\\art\\" + picture + ".png");
    pair("object_file#", picture);
    pair("object_type#", "png");
    pair("object_name#", "tile " + std::to_string(number));
    pair("object_full_screen.b", "0");
    pair("object_transparency.l", std::to_string(transparency));
    pair("object_touch_collision.b", "0");
    pair("object_use_shadow.b", "1");
    pair("object_shadow_intense.l", "120");
    pair("object_do_not_show.b", "0");
    pair("object_is_active.b", "1");
    pair("object_add_to_quest.b", add_to_quest ? "1" : "0");
    pair("object_is_player.b", "0");
    pair("object_move_x.f", "0");
    pair("object_move_y.f", "0");
    pair("object_collision.b", number % 3 == 0 ? "1" : "0");
    pair("object_internal_name.s", "#WALL");
    pair("object_alpha_blend.l", "#GX_Sprite_BlendOne");
    pair("object_is_enemy.b", "0");
    pair("object_use_ai.s", "#AI_NO_MOVE");
    pair("object_is_anim.b", "0");
    pair("object_light_on.b", "0");
    pair("object_random_rotate.f", "0");
    pair("object_auto_rotate.f", "0");
    pair("object_is_emitter.b", "0");
    pair("object_blink_timer.l", "0");
    pair("object_alternative_gfx_ai.s", "rubble.ovra");
    pair("object_change_on_collision.b", "0");
    pair("object_auto_layer.b", "0");
    pair("object_sound_volume.l", "80");
    pair("object_is_procedural_base.b", "0");
    pair("object_procedural_seed.l", "0");
    pair("object_life_time.l", "0");
    return t;
}

// A PNG of byte noise (alpha included), different for every seed.
inline bool bench_write_tile_picture(const std::string& path, int seed, int width, int height) {
    pf_picture pic;
    pic.width = width;
    pic.height = height;
    pic.rgba.resize(std::size_t(width) * height * 4);
    for (std::size_t k = 0; k < pic.rgba.size(); ++k) pic.rgba[k] = std::uint8_t((k * 7 + seed * 13) & 0xFF);
    return picture_encode_png(path, pic);
}
