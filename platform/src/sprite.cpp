// Sprites: decoded pictures on the graphics card, drawn into the screen's
// back buffer (or a target sprite) with a size, an angle, an intensity and
// blend factors.
//
// A map with ten thousand walls loads wall.png ten thousand times, so the
// decoded picture, its textures and its collision masks are shared by every
// handle of the same file; each handle keeps only its own size and angle.
#include "platform/sprite.h"

#include <sys/stat.h>

#include <SDL.h>
#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "handles.h"
#include "files_local.h"
#include "platform/files.h"
#include "platform/image.h"
#include "platform/testing.h"
#include "graphics_local.h"
#include "window_local.h"

namespace {

// Sizes beyond this are kept at it: drawing stays within what the renderer
// takes, and no size can make us allocate a giant mask.
constexpr std::int64_t sprite_max_size = std::int64_t(1) << 24;
// Scaled collision masks up to this many pixels are built and cached;
// beyond it the pixel test falls back to the box test.
constexpr std::int64_t mask_max_pixels = std::int64_t(1) << 26;
constexpr std::size_t mask_scaled_cache_limit = 16;

struct sprite_mask {
    int width = 0, height = 0, words = 0;  // words: 64-bit words per row
    std::vector<std::uint64_t> bits;       // bit x % 64 of word x / 64
};

enum { variant_opaque = 0, variant_alpha = 1 };

// One decoded file, or a picture that lives on the graphics card only (a
// capture of the screen, a target sprite), shared by handles.
struct sprite_picture {
    std::string path;  // empty for captures and targets
    pf_file_stamp file_stamp;  // the file as decoded
    std::uint64_t checked_in_batch = 0;  // the batch that last found the file unchanged
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;        // empty for captures: they live on the card only
    SDL_Texture* texture[2] = {nullptr, nullptr};
    int texture_smoothing[2] = {-1, -1};
    bool mask_ready[2] = {false, false};
    sprite_mask mask[2];
    std::map<std::pair<int, int>, sprite_mask> scaled[2];
};

struct sprite_record {
    std::shared_ptr<sprite_picture> picture;
    int variant = variant_opaque;
    bool has_mask = false;
    std::int64_t width = 0, height = 0;
    double angle = 0;
};

struct sprite_state {
    pf_registry<sprite_record> sprites;
    // Live pictures by path: a later load of the same unchanged file shares.
    std::unordered_map<std::string, std::weak_ptr<sprite_picture>> by_path;
    int smoothing = 0;
    int blend_source = blend_source_alpha;
    int blend_destination = blend_invert_source_alpha;
    SDL_BlendMode blend = SDL_BLENDMODE_INVALID;
    // One spare capture texture: the engine captures the view every frame
    // and frees it after the flip.
    SDL_Texture* spare_capture = nullptr;
    int spare_width = 0, spare_height = 0;
    // The open batch of loads (0: none) and how deep it is nested.
    std::uint64_t batch = 0, last_batch = 0;
    int batch_depth = 0;
    // Pictures whose last handle went while a batch was open: kept, with
    // their textures, until it ends, so that a map change reloading the
    // same pictures neither decodes nor uploads them again.
    std::vector<std::shared_ptr<sprite_picture>> kept;
};

void sprite_record_release(sprite_record& r);

// Never destroyed: at the end of the process SDL may already have freed
// the textures the records name.
sprite_state& sprites_state() {
    static sprite_state* state = [] {
        sprite_state* s = new sprite_state();
        s->sprites.release = sprite_record_release;
        return s;
    }();
    return *state;
}

void picture_drop_textures(sprite_picture& p) {
    sprite_state& s = sprites_state();
    bool capture = p.rgba.empty();
    for (int v = 0; v < 2; ++v) {
        if (!p.texture[v]) continue;
        int w = 0, h = 0;
        SDL_QueryTexture(p.texture[v], nullptr, nullptr, &w, &h);
        screen_target_forget(p.texture[v]);
        if (capture && gfx_screen_state().open && !s.spare_capture) {
            s.spare_capture = p.texture[v];
            s.spare_width = w;
            s.spare_height = h;
        } else {
            SDL_DestroyTexture(p.texture[v]);
        }
        p.texture[v] = nullptr;
        p.texture_smoothing[v] = -1;
    }
}

// A picture no handle has any more leaves the cache, and its textures the
// card.
void picture_forget(const std::shared_ptr<sprite_picture>& picture) {
    sprite_state& s = sprites_state();
    auto it = s.by_path.find(picture->path);
    if (it != s.by_path.end() && it->second.lock() == picture) s.by_path.erase(it);
    picture_drop_textures(*picture);
}

void sprite_record_release(sprite_record& r) {
    if (r.picture && r.picture.use_count() == 1) {
        sprite_state& s = sprites_state();
        if (s.batch != 0 && !r.picture->path.empty()) {
            s.kept.push_back(std::move(r.picture));
            return;
        }
        picture_forget(r.picture);
    }
    r.picture.reset();
}

sprite_record* sprite_find(pf_handle sprite) { return registry_find(sprites_state().sprites, sprite); }

// The shared picture of a file: from the cache while the file is unchanged.
std::shared_ptr<sprite_picture> picture_for_path(const std::string& path) {
    sprite_state& s = sprites_state();
    // Most paths have no backslash to turn: no copy for those.
    const bool plain = path.find('\\') == std::string::npos;
    const std::string converted = plain ? std::string() : path_native(path);
    const std::string& native = plain ? path : converted;
    auto it = s.by_path.find(native);
    std::shared_ptr<sprite_picture> cached;
    if (it != s.by_path.end()) {
        cached = it->second.lock();
        if (cached && s.batch != 0 && cached->checked_in_batch == s.batch) return cached;
    }
    pf_file_stamp stamp;
    if (!file_stamp(native, stamp)) return nullptr;
    if (it != s.by_path.end()) {
        // Saves replace files by a rename, often within one tick of the
        // clock: the file's identity tells the new file from the old.
        if (cached && file_stamps_equal(cached->file_stamp, stamp)) {
            cached->checked_in_batch = s.batch;
            return cached;
        }
        // The file changed: handles that have the old picture keep it.
        s.by_path.erase(it);
    }
    auto picture = std::make_shared<sprite_picture>();
    pf_picture decoded;
    if (!picture_decode_file(native, decoded)) return nullptr;
    picture->path = native;
    picture->file_stamp = stamp;
    picture->checked_in_batch = s.batch;
    picture->width = decoded.width;
    picture->height = decoded.height;
    picture->rgba = std::move(decoded.rgba);
    s.by_path[native] = picture;
    return picture;
}

// The texture of a variant on the screen's renderer, uploaded on first
// use; null without a screen or when the card refuses the size.
SDL_Texture* picture_texture(sprite_picture& p, int variant) {
    const gfx_screen& screen = gfx_screen_state();
    if (!screen.open) return nullptr;
    if (p.rgba.empty()) return p.texture[variant_alpha];
    if (p.texture[variant]) return p.texture[variant];
    SDL_Texture* t =
        SDL_CreateTexture(screen.renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, p.width, p.height);
    if (!t) return nullptr;
    if (variant == variant_alpha) {
        SDL_UpdateTexture(t, nullptr, p.rgba.data(), p.width * 4);
    } else {
        // Without the alpha flag the picture is drawn opaque.
        std::vector<std::uint8_t> opaque(p.rgba);
        for (std::size_t i = 3; i < opaque.size(); i += 4) opaque[i] = 255;
        SDL_UpdateTexture(t, nullptr, opaque.data(), p.width * 4);
    }
    p.texture[variant] = t;
    p.texture_smoothing[variant] = -1;
    return t;
}

void mask_allocate(sprite_mask& m, int width, int height) {
    m.width = width;
    m.height = height;
    m.words = (width + 63) / 64;
    m.bits.assign(std::size_t(m.words) * height, 0);
}

void mask_set(sprite_mask& m, int x, int y) {
    m.bits[std::size_t(y) * m.words + x / 64] |= std::uint64_t(1) << (x % 64);
}

bool mask_get(const sprite_mask& m, int x, int y) {
    return (m.bits[std::size_t(y) * m.words + x / 64] >> (x % 64)) & 1;
}

// Opaque pixels are those with alpha != 0; without the alpha flag every
// pixel is opaque (the picture draws as a full rectangle).
void picture_build_mask(sprite_picture& p, int variant) {
    if (p.mask_ready[variant]) return;
    sprite_mask& m = p.mask[variant];
    mask_allocate(m, p.width, p.height);
    bool full = variant == variant_opaque || p.rgba.empty();
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            if (full || p.rgba[(std::size_t(y) * p.width + x) * 4 + 3] != 0) mask_set(m, x, y);
        }
    }
    p.mask_ready[variant] = true;
}

// The mask at a display size (nearest pixel), cached per size.
const sprite_mask* picture_mask_at(sprite_picture& p, int variant, std::int64_t width, std::int64_t height) {
    picture_build_mask(p, variant);
    if (width == p.width && height == p.height) return &p.mask[variant];
    if (width * height > mask_max_pixels) return nullptr;
    auto& cache = p.scaled[variant];
    auto key = std::make_pair(int(width), int(height));
    auto it = cache.find(key);
    if (it != cache.end()) return &it->second;
    if (cache.size() >= mask_scaled_cache_limit) cache.clear();
    sprite_mask& m = cache[key];
    mask_allocate(m, int(width), int(height));
    const sprite_mask& source = p.mask[variant];
    std::vector<int> from_x(static_cast<std::size_t>(width));
    for (std::int64_t x = 0; x < width; ++x) from_x[std::size_t(x)] = int(x * source.width / width);
    for (std::int64_t y = 0; y < height; ++y) {
        int sy = int(y * source.height / height);
        for (std::int64_t x = 0; x < width; ++x) {
            if (mask_get(source, from_x[std::size_t(x)], sy)) mask_set(m, int(x), int(y));
        }
    }
    return &m;
}

// 64 mask bits of a row from bit column col on; bits past the row read 0.
inline std::uint64_t mask_word_at(const std::uint64_t* row, int words, std::int64_t col) {
    std::int64_t index = col >> 6;
    int shift = int(col & 63);
    std::uint64_t low = index < words ? row[index] : 0;
    if (shift == 0) return low;
    std::uint64_t high = index + 1 < words ? row[index + 1] : 0;
    return (low >> shift) | (high << (64 - shift));
}

std::int64_t size_clamp(std::int64_t v) { return std::clamp<std::int64_t>(v, 0, sprite_max_size); }

SDL_BlendMode sprite_current_blend() {
    sprite_state& s = sprites_state();
    if (s.blend == SDL_BLENDMODE_INVALID) s.blend = gfx_blend_mode(s.blend_source, s.blend_destination);
    return s.blend;
}

// Where the renderer refuses a blend mode (the software fallback takes
// only SDL's own), the draw uses the nearest mode SDL has.
void sprite_draw(sprite_record& r, std::int64_t x, std::int64_t y, SDL_BlendMode mode, SDL_BlendMode fallback,
                 std::uint8_t alpha, SDL_Color tint) {
    gfx_screen& screen = gfx_screen_state();
    if (!screen.open || r.width <= 0 || r.height <= 0) return;
    // Skip what lies wholly outside the back buffer (a turned picture stays
    // within its centre plus half its diagonal); 64-bit world positions
    // never reach the renderer's int coordinates.
    double half_w = r.width / 2.0, half_h = r.height / 2.0;
    if (r.angle != 0) half_w = half_h = std::hypot(half_w, half_h);
    double cx = double(x) + r.width / 2.0, cy = double(y) + r.height / 2.0;
    if (cx + half_w < 0 || cy + half_h < 0 || cx - half_w > gfx_draw_width(screen) ||
        cy - half_h > gfx_draw_height(screen))
        return;
    SDL_Texture* t = picture_texture(*r.picture, r.variant);
    // A target sprite is not drawn into itself.
    if (!t || t == screen.target) return;
    sprite_state& s = sprites_state();
    screen_target_restore();
    int v = r.picture->rgba.empty() ? variant_alpha : r.variant;
    if (r.picture->texture_smoothing[v] != s.smoothing) {
        // Draws already queued with this texture keep the filter they had.
        SDL_RenderFlush(screen.renderer);
        SDL_SetTextureScaleMode(t, s.smoothing ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
        r.picture->texture_smoothing[v] = s.smoothing;
    }
    if (SDL_SetTextureBlendMode(t, mode) != 0) SDL_SetTextureBlendMode(t, fallback);
    SDL_SetTextureAlphaMod(t, alpha);
    SDL_SetTextureColorMod(t, tint.r, tint.g, tint.b);
    SDL_Rect to = {int(x), int(y), int(r.width), int(r.height)};
    if (r.angle == 0) {
        SDL_RenderCopy(screen.renderer, t, nullptr, &to);
    } else {
        SDL_RenderCopyEx(screen.renderer, t, nullptr, &to, r.angle, nullptr, SDL_FLIP_NONE);
    }
}

// A target texture for a capture: the spare one when it has the size.
SDL_Texture* capture_texture(SDL_Renderer* renderer, int width, int height) {
    sprite_state& s = sprites_state();
    if (s.spare_capture) {
        SDL_Texture* spare = s.spare_capture;
        s.spare_capture = nullptr;
        if (s.spare_width == width && s.spare_height == height) return spare;
        SDL_DestroyTexture(spare);
    }
    return SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height);
}

pf_handle sprite_store(pf_handle number, sprite_record&& record) {
    pf_handle used = 0;
    if (!registry_add(sprites_state().sprites, number, std::move(record), &used)) return 0;
    return registry_result(number, used);
}

// A sprite whose picture is a target texture on the card only.
pf_handle sprite_store_card_picture(pf_handle number, SDL_Texture* t, int width, int height, int flags) {
    sprite_record r;
    r.picture = std::make_shared<sprite_picture>();
    r.picture->width = width;
    r.picture->height = height;
    r.picture->texture[variant_alpha] = t;
    r.variant = variant_alpha;
    r.has_mask = (flags & sprite_flag_mask) != 0;
    r.width = width;
    r.height = height;
    if (r.has_mask) picture_build_mask(*r.picture, r.variant);
    pf_handle stored = sprite_store(number, std::move(r));
    if (stored == 0) SDL_DestroyTexture(t);
    return stored;
}

}  // namespace

void sprite_release_textures() {
    sprite_state& s = sprites_state();
    for (auto& entry : s.sprites.objects) {
        if (entry.second.picture) picture_drop_textures(*entry.second.picture);
    }
    for (auto& picture : s.kept) picture_drop_textures(*picture);
    if (s.spare_capture) SDL_DestroyTexture(s.spare_capture);
    s.spare_capture = nullptr;
}

int sprite_system_attach() { return platform_video_ready() ? 1 : 0; }

pf_handle sprite_load(pf_handle number, const std::string& path, int flags) {
    if (!registry_number_ok(number)) return 0;
    sprite_record r;
    r.picture = picture_for_path(path);
    if (!r.picture) return 0;
    r.variant = (flags & sprite_flag_alpha) ? variant_alpha : variant_opaque;
    r.has_mask = (flags & sprite_flag_mask) != 0;
    r.width = r.picture->width;
    r.height = r.picture->height;
    // The collision mask is built on the first overlap test that needs it,
    // so pictures that never collide (most of a map) never pay for one.
    picture_texture(*r.picture, r.variant);
    return sprite_store(number, std::move(r));
}

pf_handle sprite_exists(pf_handle sprite) {
    if (!sprite_find(sprite)) return 0;
    return sprite != 0 ? sprite : 1;
}

void sprite_free(pf_handle sprite) { registry_remove(sprites_state().sprites, sprite); }

void sprite_free_all() {
    sprite_state& s = sprites_state();
    registry_clear(s.sprites);
    if (s.spare_capture && gfx_screen_state().open) SDL_DestroyTexture(s.spare_capture);
    s.spare_capture = nullptr;
}

void sprite_scale_to(pf_handle sprite, std::int64_t width, std::int64_t height) {
    sprite_record* r = sprite_find(sprite);
    if (!r) return;
    r->width = size_clamp(width);
    r->height = size_clamp(height);
}

std::int64_t sprite_current_width(pf_handle sprite) {
    sprite_record* r = sprite_find(sprite);
    return r ? r->width : 0;
}

std::int64_t sprite_current_height(pf_handle sprite) {
    sprite_record* r = sprite_find(sprite);
    return r ? r->height : 0;
}

std::int64_t sprite_source_width(pf_handle sprite) {
    sprite_record* r = sprite_find(sprite);
    return r ? r->picture->width : 0;
}

std::int64_t sprite_source_height(pf_handle sprite) {
    sprite_record* r = sprite_find(sprite);
    return r ? r->picture->height : 0;
}

void sprite_set_angle(pf_handle sprite, double degrees, int mode) {
    sprite_record* r = sprite_find(sprite);
    if (!r || !std::isfinite(degrees)) return;
    double angle = std::fmod(mode == 1 ? r->angle + degrees : degrees, 360.0);
    r->angle = angle < 0 ? angle + 360.0 : angle;
}

double sprite_angle(pf_handle sprite) {
    sprite_record* r = sprite_find(sprite);
    return r ? r->angle : 0;
}

void sprite_set_smoothing(int mode) { sprites_state().smoothing = mode ? 1 : 0; }

void sprite_draw_blended(pf_handle sprite, std::int64_t x, std::int64_t y, int intensity, std::int64_t tint) {
    sprite_record* r = sprite_find(sprite);
    if (!r) return;
    SDL_Color colour = tint < 0 ? SDL_Color{255, 255, 255, 255} : gfx_color(tint);
    sprite_draw(*r, x, y, sprite_current_blend(), SDL_BLENDMODE_BLEND, std::uint8_t(std::clamp(intensity, 0, 255)),
                colour);
}

void sprite_draw_opaque(pf_handle sprite, std::int64_t x, std::int64_t y) {
    sprite_record* r = sprite_find(sprite);
    if (!r) return;
    // A picture whose alpha is one everywhere (the opaque variant; captures
    // and targets, which keep the back buffer's alpha) is copied without
    // blending: the same pixels, without reading what lies beneath.
    const bool alpha_one = r->variant == variant_opaque || r->picture->rgba.empty();
    sprite_draw(*r, x, y, alpha_one ? SDL_BLENDMODE_NONE : gfx_opaque_mode(), SDL_BLENDMODE_NONE, 255,
                SDL_Color{255, 255, 255, 255});
}

void sprite_set_blend_factors(int source_factor, int destination_factor) {
    sprite_state& s = sprites_state();
    s.blend_source = source_factor;
    s.blend_destination = destination_factor;
    s.blend = SDL_BLENDMODE_INVALID;
}

void sprite_blend_reset() { sprite_set_blend_factors(blend_source_alpha, blend_invert_source_alpha); }

pf_handle sprite_capture(pf_handle number, std::int64_t x, std::int64_t y, std::int64_t width, std::int64_t height,
                         int flags) {
    gfx_screen& screen = gfx_screen_state();
    if (!registry_number_ok(number) || !screen.open) return 0;
    const int bound_w = gfx_draw_width(screen), bound_h = gfx_draw_height(screen);
    if (width <= 0 || height <= 0 || x < 0 || y < 0 || x > bound_w - width || y > bound_h - height) {
        return 0;
    }
    SDL_Texture* t = capture_texture(screen.renderer, int(width), int(height));
    if (!t) return 0;
    SDL_Texture* source = gfx_draw_texture(screen);
    SDL_Rect from = {int(x), int(y), int(width), int(height)};
    SDL_SetRenderTarget(screen.renderer, t);
    SDL_SetTextureBlendMode(source, SDL_BLENDMODE_NONE);
    SDL_RenderCopy(screen.renderer, source, &from, nullptr);
    screen_target_restore();
    return sprite_store_card_picture(number, t, int(width), int(height), flags);
}

pf_handle sprite_create_target(pf_handle number, std::int64_t width, std::int64_t height) {
    gfx_screen& screen = gfx_screen_state();
    if (!registry_number_ok(number) || !screen.open) return 0;
    if (width <= 0 || height <= 0 || width > sprite_max_size || height > sprite_max_size) return 0;
    SDL_Texture* t = capture_texture(screen.renderer, int(width), int(height));
    if (!t) return 0;
    SDL_SetRenderTarget(screen.renderer, t);
    SDL_SetRenderDrawColor(screen.renderer, 0, 0, 0, 255);
    SDL_RenderClear(screen.renderer);
    screen_target_restore();
    return sprite_store_card_picture(number, t, int(width), int(height), 0);
}

SDL_Texture* sprite_card_texture(pf_handle sprite, int& width, int& height) {
    sprite_record* r = sprite_find(sprite);
    if (!r || !r->picture->rgba.empty() || !r->picture->path.empty()) return nullptr;
    SDL_Texture* t = r->picture->texture[variant_alpha];
    if (!t) return nullptr;
    width = r->picture->width;
    height = r->picture->height;
    return t;
}

pf_handle sprite_clone(pf_handle sprite, pf_handle number) {
    sprite_record* r = sprite_find(sprite);
    if (!r || !registry_number_ok(number)) return 0;
    sprite_record copy = *r;
    return sprite_store(number, std::move(copy));
}

bool sprite_write_png(pf_handle sprite, const std::string& path) {
    sprite_record* r = sprite_find(sprite);
    if (!r) return false;
    sprite_picture& p = *r->picture;
    pf_picture out;
    out.width = p.width;
    out.height = p.height;
    if (!p.rgba.empty()) {
        out.rgba = p.rgba;
        if (r->variant == variant_opaque) {
            for (std::size_t i = 3; i < out.rgba.size(); i += 4) out.rgba[i] = 255;
        }
    } else {
        // A capture lives on the card only: read it back.
        gfx_screen& screen = gfx_screen_state();
        SDL_Texture* t = p.texture[variant_alpha];
        if (!screen.open || !t) return false;
        out.rgba.resize(std::size_t(p.width) * p.height * 4);
        SDL_SetRenderTarget(screen.renderer, t);
        int failed = SDL_RenderReadPixels(screen.renderer, nullptr, SDL_PIXELFORMAT_RGBA32, out.rgba.data(), p.width * 4);
        screen_target_restore();
        if (failed) return false;
    }
    return picture_encode_png(path, out);
}

// Both tests look each handle up once: the probe of a moving object makes
// one test per object near its step, every game tick.
static bool record_boxes_overlap(const sprite_record& ra, std::int64_t ax, std::int64_t ay, const sprite_record& rb,
                                 std::int64_t bx, std::int64_t by) {
    // Rectangles that only touch do not overlap.
    return __int128(ax) < __int128(bx) + rb.width && __int128(bx) < __int128(ax) + ra.width &&
           __int128(ay) < __int128(by) + rb.height && __int128(by) < __int128(ay) + ra.height;
}

bool sprite_boxes_overlap(pf_handle a, std::int64_t ax, std::int64_t ay, pf_handle b, std::int64_t bx, std::int64_t by) {
    if (a == 0 || b == 0) return false;
    sprite_record* ra = sprite_find(a);
    sprite_record* rb = sprite_find(b);
    if (!ra || !rb) return false;
    return record_boxes_overlap(*ra, ax, ay, *rb, bx, by);
}

bool sprite_pixels_overlap(pf_handle a, std::int64_t ax, std::int64_t ay, pf_handle b, std::int64_t bx, std::int64_t by) {
    if (a == 0 || b == 0) return false;
    sprite_record* ra = sprite_find(a);
    sprite_record* rb = sprite_find(b);
    if (!ra || !rb || !record_boxes_overlap(*ra, ax, ay, *rb, bx, by)) return false;
    if (!ra->has_mask || !rb->has_mask) return false;
    const sprite_mask* ma = picture_mask_at(*ra->picture, ra->variant, ra->width, ra->height);
    const sprite_mask* mb = picture_mask_at(*rb->picture, rb->variant, rb->width, rb->height);
    // Masks too large to build: the boxes overlap, which is all we can say.
    if (!ma || !mb) return true;
    // The boxes overlap, so every difference below fits in the mask sizes.
    __int128 left = std::max<__int128>(ax, bx), top = std::max<__int128>(ay, by);
    __int128 right = std::min<__int128>(__int128(ax) + ra->width, __int128(bx) + rb->width);
    __int128 bottom = std::min<__int128>(__int128(ay) + ra->height, __int128(by) + rb->height);
    std::int64_t a_col = std::int64_t(left - ax), b_col = std::int64_t(left - bx);
    std::int64_t columns = std::int64_t(right - left);
    for (__int128 y = top; y < bottom; ++y) {
        const std::uint64_t* row_a = &ma->bits[std::size_t(y - ay) * ma->words];
        const std::uint64_t* row_b = &mb->bits[std::size_t(y - by) * mb->words];
        // Past the narrower overlap end one of the two rows reads 0.
        for (std::int64_t c = 0; c < columns; c += 64) {
            if (mask_word_at(row_a, ma->words, a_col + c) & mask_word_at(row_b, mb->words, b_col + c)) return true;
        }
    }
    return false;
}

std::int64_t sprite_cache_decodes() { return std::int64_t(sprites_state().by_path.size()); }

void sprite_cache_batch_begin() {
    sprite_state& s = sprites_state();
    if (s.batch_depth++ == 0) s.batch = ++s.last_batch;
}

void sprite_cache_batch_end() {
    sprite_state& s = sprites_state();
    if (s.batch_depth == 0) return;
    if (--s.batch_depth != 0) return;
    s.batch = 0;
    std::vector<std::shared_ptr<sprite_picture>> kept;
    kept.swap(s.kept);
    for (const auto& picture : kept)
        if (picture.use_count() == 1) picture_forget(picture);
}
