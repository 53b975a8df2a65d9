// Text, boxes and lines on a drawing target, between draw_begin and
// draw_end. Everything is drawn opaque in the target's pixels.
#include "platform/draw.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <string>
#include <unordered_map>

#include "graphics_local.h"

namespace {

// Rendered texts: the overlay and the editor's layer labels draw the same
// few texts frame after frame.
struct text_key {
    // Each renderer owns its own textures, so the renderer is part of the key. The same text in
    // another font or colour gets a separate entry.
    SDL_Renderer* renderer;
    TTF_Font* font;
    std::int64_t color;
    std::string text;
    bool operator==(const text_key& o) const {
        return renderer == o.renderer && font == o.font && color == o.color && text == o.text;
    }
};

// Keys that hash alike are told apart by operator==.
struct text_key_hash {
    std::size_t operator()(const text_key& k) const {
        return std::hash<std::string>()(k.text) ^ (std::hash<const void*>()(k.renderer) * 31) ^
               (std::hash<const void*>()(k.font) * 17) ^ std::hash<std::int64_t>()(k.color);
    }
};

struct text_texture {
    SDL_Texture* texture = nullptr;
    int width = 0, height = 0;
};

// When the cache reaches this size it is emptied completely before the next text is added; single
// entries are never evicted.
constexpr std::size_t text_cache_limit = 512;

// active is true only between draw_begin and draw_end. Every draw_begin resets mode and the font
// choice. While font_set is false, drawing uses the default font.
struct draw_state {
    std::unordered_map<text_key, text_texture, text_key_hash> texts;
    bool active = false;
    gfx_target target;
    int mode = 0;
    pf_handle font = 0;
    bool font_set = false;
};

draw_state& drawing() {
    static draw_state state;
    return state;
}

// The default font is used when no font is set, or when font_find finds nothing for the handle
// set.
TTF_Font* draw_font() {
    draw_state& d = drawing();
    TTF_Font* f = d.font_set ? font_find(d.font) : nullptr;
    return f ? f : font_default();
}

// The texture of a text, rendered on first use; null when it cannot be.
const text_texture* text_rendered(TTF_Font* font, const std::string& text, std::int64_t color) {
    // The returned pointer points into the map. It stays valid until draw_release_textures empties
    // the map, which can happen when a later text fills the cache. The surface's size is kept so
    // drawing can clip without asking the texture.
    draw_state& d = drawing();
    text_key key{d.target.renderer, font, color, text};
    auto it = d.texts.find(key);
    if (it != d.texts.end()) return &it->second;
    if (d.texts.size() >= text_cache_limit) draw_release_textures();
    SDL_Surface* surface = TTF_RenderUTF8_Blended(font, text.c_str(), gfx_color(color));
    if (!surface) return nullptr;
    text_texture t;
    t.texture = SDL_CreateTextureFromSurface(d.target.renderer, surface);
    t.width = surface->w;
    t.height = surface->h;
    SDL_FreeSurface(surface);
    if (!t.texture) return nullptr;
    SDL_SetTextureBlendMode(t.texture, gfx_blend_mode(6, 7));
    return &d.texts.emplace(std::move(key), t).first->second;
}

void fill(const SDL_Rect& r, std::int64_t color) {
    draw_state& d = drawing();
    SDL_Color c = gfx_color(color);
    // Blending is off and alpha is 255, so the colour replaces the target's pixels instead of
    // mixing with them.
    SDL_SetRenderDrawBlendMode(d.target.renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(d.target.renderer, c.r, c.g, c.b, 255);
    SDL_RenderFillRect(d.target.renderer, &r);
}

// Fills a rectangle given in caller coordinates, clipped to the target.
void fill_clipped(std::int64_t x, std::int64_t y, std::int64_t w, std::int64_t h, std::int64_t color) {
    draw_state& d = drawing();
    SDL_Rect r;
    // The target's offset turns caller coordinates into target pixels. Nothing is filled when
    // gfx_clip_rect reports false.
    if (gfx_clip_rect(x + d.target.offset_x, y + d.target.offset_y, w, h, d.target.width, d.target.height, r)) {
        fill(r, color);
    }
}

}  // namespace

std::int64_t color_pack_rgb(int r, int g, int b) {
    // Each channel is clamped to 0–255, with red in the low byte: (300, 128, -5) packs to 0xFF |
    // 0x80 << 8 = 0x80FF.
    return std::int64_t(std::clamp(r, 0, 255)) | (std::int64_t(std::clamp(g, 0, 255)) << 8) |
           (std::int64_t(std::clamp(b, 0, 255)) << 16);
}

int color_red(std::int64_t color) { return int(color & 0xFF); }

void draw_release_textures() {
    draw_state& d = drawing();
    for (auto& entry : d.texts) SDL_DestroyTexture(entry.second.texture);
    d.texts.clear();
}

bool draw_begin(std::uintptr_t target) {
    draw_state& d = drawing();
    // A drawing still open is ended first, so its target is presented if it needs to be. If the
    // new target then fails, drawing stays inactive.
    if (d.active) draw_end();
    gfx_target t;
    if (!gfx_resolve_target(target, t)) return false;
    if (SDL_SetRenderTarget(t.renderer, t.texture) != 0) return false;
    d.active = true;
    d.target = t;
    d.mode = 0;
    d.font = 0;
    d.font_set = false;
    return true;
}

void draw_end() {
    draw_state& d = drawing();
    if (!d.active) return;
    // Only targets flagged present_on_end are presented; the screen's own render target is then
    // restored.
    if (d.target.present_on_end) SDL_RenderPresent(d.target.renderer);
    d.active = false;
    screen_target_restore();
}

void draw_set_mode(int mode) { drawing().mode = mode; }

void draw_set_font(pf_handle font) {
    draw_state& d = drawing();
    d.font = font;
    d.font_set = true;
}

void draw_string_at(std::int64_t x, std::int64_t y, const std::string& text, std::int64_t color,
                    std::int64_t background) {
    draw_state& d = drawing();
    TTF_Font* font = draw_font();
    if (!d.active || !font || text.empty()) return;
    const text_texture* t = text_rendered(font, text, color);
    if (!t) return;
    // Unless the mode is transparent, the background fills only the visible part of the text. from
    // shifts the source by what clipping cut off: text at tx = -5 gives clipped.x 0 and from.x 5.
    std::int64_t tx = x + d.target.offset_x, ty = y + d.target.offset_y;
    SDL_Rect clipped;
    if (!gfx_clip_rect(tx, ty, t->width, t->height, d.target.width, d.target.height, clipped)) return;
    if (!(d.mode & draw_mode_transparent)) fill(clipped, background);
    SDL_Rect from = {int(clipped.x - tx), int(clipped.y - ty), clipped.w, clipped.h};
    SDL_RenderCopy(d.target.renderer, t->texture, &from, &clipped);
}

void draw_box(std::int64_t x, std::int64_t y, std::int64_t width, std::int64_t height, std::int64_t color) {
    draw_state& d = drawing();
    if (!d.active || width <= 0 || height <= 0) return;
    if (!(d.mode & draw_mode_outlined)) {
        fill_clipped(x, y, width, height, color);
        return;
    }
    // Outlines are four one-pixel strips. They overlap at the corners, which has no effect because
    // every fill is opaque.
    fill_clipped(x, y, width, 1, color);
    fill_clipped(x, y + height - 1, width, 1, color);
    fill_clipped(x, y, 1, height, color);
    fill_clipped(x + width - 1, y, 1, height, color);
}


// The text is measured with the current font, inside or outside draw_begin. The result is 0 when
// there is no font or measuring fails.
std::int64_t draw_text_width(const std::string& text) {
    TTF_Font* font = draw_font();
    int w = 0, h = 0;
    if (!font || TTF_SizeUTF8(font, text.c_str(), &w, &h) != 0) return 0;
    return w;
}

std::int64_t draw_text_height(const std::string& text) {
    TTF_Font* font = draw_font();
    int w = 0, h = 0;
    if (!font) return 0;
    // Empty text and failed measurements give the font's line height, so an empty line still takes
    // up a line.
    if (text.empty() || TTF_SizeUTF8(font, text.c_str(), &w, &h) != 0) return TTF_FontHeight(font);
    return h;
}
