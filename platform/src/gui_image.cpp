// Images for gadgets: decoded pictures kept in memory under numbers, and
// the values (image_native_handle) by which picture gadgets copy them.
#include "platform/gui_image.h"

#include <SDL.h>

#include <algorithm>
#include <unordered_map>

#include "gui_local.h"
#include "files_local.h"
#include "handles.h"
#include "platform/files.h"

namespace {

// Large enough for any picture a gadget shows, small enough to allocate.
constexpr std::int64_t image_max_side = 16384;

// native is a counter value handed to gadgets in place of a pointer; by_native turns it back into
// the image number.
struct image_record {
    pf_picture picture;
    std::uintptr_t native = 0;
};

// next_native starts at 1, so 0 can mean "no image" in image_native_handle.
struct image_state {
    pf_registry<image_record> images;
    std::unordered_map<std::uintptr_t, pf_handle> by_native;
    std::uintptr_t next_native = 1;
};

image_state& images_state() {
    static image_state state;
    return state;
}

image_record* image_find(pf_handle image) { return registry_find(images_state().images, image); }

// Dropping the mapping before a number is replaced or freed makes gadgets holding the old value
// find nothing.
void forget_native(pf_handle number) {
    image_record* old = image_find(number);
    if (old) images_state().by_native.erase(old->native);
}

// Replacing an existing number gives a new native value. With pf_auto the registry picks the
// number, and the number actually used goes into by_native.
pf_handle image_store(pf_handle number, pf_picture&& picture) {
    if (!registry_number_ok(number)) return 0;
    image_state& s = images_state();
    if (number != pf_auto) forget_native(number);
    image_record r;
    r.picture = std::move(picture);
    r.native = s.next_native++;
    std::uintptr_t native = r.native;
    pf_handle used = 0;
    if (!registry_add(s.images, number, std::move(r), &used)) return 0;
    s.by_native[native] = used;
    return registry_result(number, used);
}

// Both sides must be within 1..image_max_side.
bool size_ok(std::int64_t width, std::int64_t height) {
    return width > 0 && height > 0 && width <= image_max_side && height <= image_max_side;
}

}  // namespace

pf_handle image_load(pf_handle number, const std::string& path) {
    if (!registry_number_ok(number)) return 0;
    pf_picture picture;
    if (!picture_decode_file(path_native(path), picture)) return 0;
    return image_store(number, std::move(picture));
}

// Opaque black: every fourth byte, starting at index 3, is alpha and set to 255.
pf_handle image_create_blank(pf_handle number, std::int64_t width, std::int64_t height) {
    if (!registry_number_ok(number) || !size_ok(width, height)) return 0;
    pf_picture picture;
    picture.width = int(width);
    picture.height = int(height);
    picture.rgba.assign(std::size_t(width) * std::size_t(height) * 4, 0);
    for (std::size_t i = 3; i < picture.rgba.size(); i += 4) picture.rgba[i] = 255;
    return image_store(number, std::move(picture));
}

bool image_exists(pf_handle image) { return image_find(image) != nullptr; }

void image_free(pf_handle image) {
    forget_native(image);
    registry_remove(images_state().images, image);
}

void image_free_all() {
    image_state& s = images_state();
    registry_clear(s.images);
    s.by_native.clear();
}

// Nothing changes for an unknown image, a bad size, the same size or a failed stretch. The
// surfaces wrap the existing pixel buffers, and only a finished stretch replaces the picture. The
// native value stays, so gadgets see the new pixels.
void image_scale_to(pf_handle image, std::int64_t width, std::int64_t height) {
    image_record* r = image_find(image);
    if (!r || !size_ok(width, height)) return;
    pf_picture& from = r->picture;
    if (from.width == width && from.height == height) return;
    pf_picture to;
    to.width = int(width);
    to.height = int(height);
    to.rgba.assign(std::size_t(width) * std::size_t(height) * 4, 0);
    SDL_Surface* source = SDL_CreateRGBSurfaceWithFormatFrom(from.rgba.data(), from.width, from.height, 32,
                                                             from.width * 4, SDL_PIXELFORMAT_RGBA32);
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormatFrom(to.rgba.data(), to.width, to.height, 32, to.width * 4,
                                                             SDL_PIXELFORMAT_RGBA32);
    bool done = source && target && SDL_SoftStretchLinear(source, nullptr, target, nullptr) == 0;
    // Pictures too small for the smooth filter (one pixel wide) take the
    // nearest pixel.
    if (!done && source && target) done = SDL_SoftStretch(source, nullptr, target, nullptr) == 0;
    if (source) SDL_FreeSurface(source);
    if (target) SDL_FreeSurface(target);
    if (done) r->picture = std::move(to);
}

std::int64_t image_width(pf_handle image) {
    image_record* r = image_find(image);
    return r ? r->picture.width : 0;
}

std::int64_t image_height(pf_handle image) {
    image_record* r = image_find(image);
    return r ? r->picture.height : 0;
}

std::uintptr_t image_native_handle(pf_handle image) {
    image_record* r = image_find(image);
    return r ? r->native : 0;
}

std::int64_t image_pixel(pf_handle image, std::int64_t x, std::int64_t y) {
    image_record* r = image_find(image);
    if (!r || x < 0 || y < 0 || x >= r->picture.width || y >= r->picture.height) return -1;
    // Packs R in the lowest byte and A in the highest: opaque red gives 0xFF0000FF. Outside the
    // picture or for an unknown image the result is -1.
    const std::uint8_t* p = &r->picture.rgba[(std::size_t(y) * r->picture.width + std::size_t(x)) * 4];
    return std::int64_t(p[0]) | (std::int64_t(p[1]) << 8) | (std::int64_t(p[2]) << 16) | (std::int64_t(p[3]) << 24);
}

// Null when the value was never issued, or when its image was freed or replaced.
const pf_picture* image_picture_of_native(std::uintptr_t native) {
    image_state& s = images_state();
    auto it = s.by_native.find(native);
    if (it == s.by_native.end()) return nullptr;
    image_record* r = image_find(it->second);
    return r ? &r->picture : nullptr;
}
