// Runtime start and end, and the switches for picture and sound formats.
#include "platform/runtime.h"
#include "platform/gadget.h"
#include "platform/gui_image.h"

#include <SDL.h>

#include <cctype>
#include <cstdlib>
#include <set>

#include "platform/draw.h"
#include "platform/files.h"
#include "files_local.h"
#include "graphics_local.h"
#include "platform/screen.h"
#include "platform/sound.h"
#include "platform/sprite.h"
#include "platform/testing.h"
#include "platform/window.h"

namespace {

struct runtime_state {
    std::set<std::string> codecs;  // canonical names switched on
    runtime_end_hook_fn end_hook = nullptr;
};

runtime_state g_runtime;

struct codec_alias {
    const char* name;  // lower case, without blanks, '-', '_' or '.'
    const char* codec;
};

// Every spelling the programs use for a format ("JPEG 2000", "Ogg Vorbis",
// "PNG encoder"...), by its canonical name.
const codec_alias codec_aliases[] = {
    {"png", "png"},           {"jpeg", "jpeg"},         {"jpg", "jpeg"},
    {"jpeg2000", "jpeg2000"}, {"jp2", "jpeg2000"},      {"j2k", "jpeg2000"},
    {"openjpeg", "jpeg2000"}, {"tiff", "tiff"},         {"tif", "tiff"},
    {"tga", "tga"},           {"targa", "tga"},         {"bmp", "bmp"},
    {"ogg", "ogg"},           {"vorbis", "ogg"},        {"oggvorbis", "ogg"},
    {"pngencoder", "png_encoder"},
};

// The canonical name of a codec, empty when unknown.
std::string codec_canonical(const std::string& name) {
    std::string key;
    for (char c : name) {
        if (c == ' ' || c == '-' || c == '_' || c == '.') continue;
        key += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    for (const codec_alias& a : codec_aliases) {
        if (key == a.name) return a.codec;
    }
    return std::string();
}

}  // namespace

void runtime_start() {
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
    // SDL would turn Ctrl+C into a quit event, which the programs ignore.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        SDL_Log("runtime_start: no video (%s)", SDL_GetError());
        SDL_InitSubSystem(SDL_INIT_EVENTS);
    }
    // Without a sound device the programs run silent.
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) SDL_Log("runtime_start: no audio (%s)", SDL_GetError());
}

void runtime_release_all() {
    file_release_all();
    dir_scan_end_all();
    sound_free_all();
    sprite_free_all();
    font_free_all();
    screen_close();
    gadget_free_all();
    image_free_all();
    window_close_all();
}

void runtime_end() {
    runtime_release_all();
    if (g_runtime.end_hook) g_runtime.end_hook();
    audio_detach();
    SDL_Quit();
    std::exit(0);
}

void runtime_set_end_hook(runtime_end_hook_fn hook) { g_runtime.end_hook = hook; }

int codec_register(const std::string& name) {
    std::string codec = codec_canonical(name);
    if (codec.empty()) return 0;
    g_runtime.codecs.insert(codec);
    return 1;
}

bool codec_enabled(const std::string& name) {
    std::string codec = codec_canonical(name);
    if (codec == "bmp") return true;
    return !codec.empty() && g_runtime.codecs.count(codec) > 0;
}

void codec_register_all() {
    for (const codec_alias& a : codec_aliases) g_runtime.codecs.insert(a.codec);
}

void codec_test_reset() { g_runtime.codecs.clear(); }
