// Fonts: the default drawing font, private TrueType files and faces found
// through fontconfig ("Arial" finds a metric-compatible substitute).
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <string>
#include <vector>

#include "gui_local.h"
#include "files_local.h"
#include "handles.h"
#include "platform/draw.h"
#include "platform/files.h"
#include "graphics_local.h"

namespace {

// Point size at 72 dots per inch, that is pixels: DejaVu Sans at 13 is
// about 16 pixels from ascent to descent.
constexpr int font_default_size = 13;
const char* const font_default_face = "DejaVu Sans";
const char* const font_default_path = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

struct font_record {
    TTF_Font* font = nullptr;
    std::string path;  // for the GUI, which draws with fonts of its own
    int points = 0;
    std::uintptr_t native = 0;  // never the same for two fonts
};

void font_release(font_record& f) {
    if (f.font) TTF_CloseFont(f.font);
    f.font = nullptr;
}

struct font_state {
    pf_registry<font_record> fonts;
    std::map<std::string, std::string> private_faces;  // lower-case face name -> path
    std::vector<std::string> private_paths;
    std::uintptr_t next_native = 1;
    TTF_Font* default_font = nullptr;
    bool default_tried = false;
    font_state() { fonts.release = font_release; }
};

font_state& fonts_state() {
    static font_state state;
    return state;
}

bool font_library_ready() { return TTF_WasInit() || TTF_Init() == 0; }

std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

// The file fontconfig picks for a face name; empty when none.
std::string fontconfig_file(const std::string& face) {
    if (!FcInit()) return std::string();
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(face.c_str()));
    if (!pattern) return std::string();
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    std::string file;
    FcChar8* name = nullptr;
    if (match && FcPatternGetString(match, FC_FILE, 0, &name) == FcResultMatch && name) {
        file = reinterpret_cast<const char*>(name);
    }
    if (match) FcPatternDestroy(match);
    FcPatternDestroy(pattern);
    return file;
}

std::string font_path_for_face(const std::string& face) {
    font_state& s = fonts_state();
    auto it = s.private_faces.find(lower(face));
    if (it != s.private_faces.end()) return it->second;
    return fontconfig_file(face);
}

}  // namespace

std::string font_file_for_face(const std::string& face) { return font_path_for_face(face); }

std::uintptr_t font_native_handle(pf_handle font) {
    font_record* f = registry_find(fonts_state().fonts, font);
    return f ? f->native : 0;
}

bool font_of_native(std::uintptr_t native, std::string& path, int& points) {
    if (native == 0) return false;
    for (auto& entry : fonts_state().fonts.objects) {
        if (entry.second.native != native) continue;
        path = entry.second.path;
        points = entry.second.points;
        return true;
    }
    return false;
}

TTF_Font* font_default() {
    font_state& s = fonts_state();
    if (s.default_font || s.default_tried) return s.default_font;
    s.default_tried = true;
    if (!font_library_ready()) return nullptr;
    std::string path = fontconfig_file(font_default_face);
    if (!path.empty()) s.default_font = TTF_OpenFont(path.c_str(), font_default_size);
    if (!s.default_font) s.default_font = TTF_OpenFont(font_default_path, font_default_size);
    return s.default_font;
}

TTF_Font* font_find(pf_handle font) {
    font_record* f = registry_find(fonts_state().fonts, font);
    return f ? f->font : nullptr;
}

std::int64_t font_install_private(const std::string& path) {
    if (!font_library_ready()) return 0;
    std::string native = path_native(path);
    TTF_Font* probe = TTF_OpenFont(native.c_str(), 12);
    if (!probe) return 0;
    font_state& s = fonts_state();
    // Callers open it by its file name; its own family name works too.
    s.private_faces[lower(path_file_name(native, false))] = native;
    const char* family = TTF_FontFaceFamilyName(probe);
    if (family && *family) s.private_faces.emplace(lower(family), native);
    TTF_CloseFont(probe);
    s.private_paths.push_back(native);
    return std::int64_t(s.private_paths.size());
}

pf_handle font_open(pf_handle number, const std::string& face_name, int size) {
    if (!registry_number_ok(number) || !font_library_ready()) return 0;
    std::string path = font_path_for_face(face_name);
    if (path.empty()) return 0;
    // Sizes are points on a 96 dots-per-inch desktop.
    font_record f;
    f.points = std::clamp(size, 1, 1000);
    f.font = TTF_OpenFontDPI(path.c_str(), f.points, 96, 96);
    if (!f.font) return 0;
    f.path = path;
    f.native = fonts_state().next_native++;
    if (registry_find(fonts_state().fonts, number)) draw_release_textures();
    pf_handle used = 0;
    registry_add(fonts_state().fonts, number, std::move(f), &used);
    return registry_result(number, used);
}

void font_free(pf_handle font) {
    if (!registry_find(fonts_state().fonts, font)) return;
    draw_release_textures();
    registry_remove(fonts_state().fonts, font);
}

void font_free_all() {
    font_state& s = fonts_state();
    if (s.fonts.objects.empty() && !s.default_font) return;
    draw_release_textures();  // texts drawn with them are keyed by the fonts
    registry_clear(s.fonts);
    if (s.default_font) TTF_CloseFont(s.default_font);
    s.default_font = nullptr;
    s.default_tried = false;  // opened again when text is drawn
}
