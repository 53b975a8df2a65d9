// BMP through SDL's reader (SDL_LoadBMP_RW): Windows and OS/2 headers,
// bottom-up and top-down rows, RLE8 and RLE4, bit fields. What SDL takes
// on trust is checked here first: the size against the bounds, the rows
// of an uncompressed file against the file, and the palette against the
// indices, so that an index beyond the palette reads as black.
#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "image_local.h"

namespace {

constexpr std::size_t bmp_file_header_bytes = 14;
constexpr std::uint32_t bmp_os2_v1_header_bytes = 12;  // 16-bit sizes, 3-byte palette entries
constexpr std::uint32_t bmp_least_header_bytes = 16;   // the shortest OS/2 2.x header
constexpr std::uint32_t bmp_windows_header_bytes = 40;
constexpr std::size_t bmp_colours_used_at = 46;
constexpr std::uint32_t bmp_rle8 = 1, bmp_rle4 = 2;

struct bmp_header {
    std::uint64_t width = 0, height = 0;  // height without the sign of top-down rows
    std::uint32_t header_bytes = 0, bits = 0, compression = 0, colours_used = 0;
    std::uint32_t palette_entries = 0;    // the entries in the file, not beyond the pixels
};

bool bmp_read_header(const std::vector<std::uint8_t>& data, bmp_header& h) {
    if (data.size() < bmp_file_header_bytes + bmp_os2_v1_header_bytes) return false;
    const std::uint32_t pixels_at = le32(data, 10);
    const std::uint32_t header_bytes = le32(data, 14);
    std::uint32_t& colours_used = h.colours_used;
    std::uint32_t entry_bytes = 4;
    h.header_bytes = header_bytes;
    if (header_bytes == bmp_os2_v1_header_bytes) {
        h.width = le16(data, 18);
        h.height = le16(data, 20);
        h.bits = le16(data, 24);
        entry_bytes = 3;
    } else {
        if (header_bytes < bmp_least_header_bytes || data.size() < bmp_file_header_bytes + header_bytes) return false;
        const std::int32_t width = std::int32_t(le32(data, 18)), height = std::int32_t(le32(data, 22));
        if (width <= 0 || height == 0 || height == INT32_MIN) return false;
        h.width = std::uint64_t(width);
        h.height = std::uint64_t(std::abs(height));
        h.bits = le16(data, 28);
        if (header_bytes >= 20) h.compression = le32(data, 30);
        if (header_bytes >= 36) colours_used = le32(data, 46);
    }
    if (!picture_size_ok(h.width, h.height)) return false;
    if (h.bits <= 8) {
        // An OS/2 1.x file has no count: its palette fills the room before
        // the pixels, as does a palette whose count overstates it.
        const std::uint64_t palette_at = bmp_file_header_bytes + header_bytes;
        const std::uint64_t room = pixels_at > palette_at ? (pixels_at - palette_at) / entry_bytes : 0;
        std::uint64_t entries = colours_used ? colours_used : std::uint64_t(1) << h.bits;
        if (entries > room) entries = room;
        h.palette_entries = std::uint32_t(entries);
    }
    if (h.compression == bmp_rle8 || h.compression == bmp_rle4) return true;
    // SDL allocates the header's canvas before it reads a row: a file of
    // rows must hold them all.
    std::uint64_t row = bytes_for_bits(h.width * h.bits);
    std::uint64_t padded_row = (row + 3) / 4 * 4;
    return std::uint64_t(pixels_at) + padded_row * (h.height - 1) + row <= data.size();
}

// SDL reads neither an OS/2 2.x header shorter than Windows' one nor a
// file of rows whose indices go beyond the count of colours it gives. For
// those, a copy with the header made Windows' size (the fields it lacks
// zero, the rest moved along) and no count (a full palette is read; the
// entries past the file's are made black below).
const std::vector<std::uint8_t>& bmp_for_sdl(const std::vector<std::uint8_t>& data, const bmp_header& h,
                                             std::vector<std::uint8_t>& copy) {
    const bool short_header = h.header_bytes != bmp_os2_v1_header_bytes && h.header_bytes < bmp_windows_header_bytes;
    const bool short_palette =
        h.bits <= 8 && h.colours_used != 0 && h.colours_used < (1u << h.bits) && h.compression == 0;
    if (!short_header && !short_palette) return data;
    copy = data;
    if (short_header) {
        const std::uint32_t grow = bmp_windows_header_bytes - h.header_bytes;
        copy.insert(copy.begin() + std::ptrdiff_t(bmp_file_header_bytes + h.header_bytes), grow, 0);
        auto put32 = [&copy](std::size_t at, std::uint32_t v) {
            for (int i = 0; i < 4; ++i) copy[at + i] = std::uint8_t(v >> (8 * i));
        };
        put32(2, le32(copy, 2) + grow);
        put32(10, le32(copy, 10) + grow);
        put32(14, bmp_windows_header_bytes);
    }
    if (short_palette && copy.size() >= bmp_colours_used_at + 4)
        std::fill(copy.begin() + bmp_colours_used_at, copy.begin() + bmp_colours_used_at + 4, 0);
    return copy;
}

// SDL keeps the palette the file gives; the pixels may name entries beyond
// it. A palette of 256 entries, black after the file's, covers every index.
bool bmp_cover_palette(SDL_Surface* surface, std::uint32_t file_entries) {
    SDL_Palette* given = surface->format->palette;
    if (!given) return true;
    SDL_Palette* full = SDL_AllocPalette(256);
    if (!full) return false;
    SDL_Color colours[256];
    std::memset(colours, 0, sizeof colours);
    std::uint32_t keep = std::uint32_t(given->ncolors) < file_entries ? std::uint32_t(given->ncolors) : file_entries;
    for (std::uint32_t i = 0; i < 256; ++i) {
        if (i < keep) colours[i] = given->colors[i];
        colours[i].a = SDL_ALPHA_OPAQUE;
    }
    bool ok = SDL_SetPaletteColors(full, colours, 0, 256) == 0 && SDL_SetSurfacePalette(surface, full) == 0;
    SDL_FreePalette(full);
    return ok;
}

}  // namespace

bool decode_bmp(const std::vector<std::uint8_t>& data, pf_picture& out) {
    bmp_header header;
    if (!bmp_read_header(data, header)) return false;
    std::vector<std::uint8_t> copy;
    const std::vector<std::uint8_t>& given = bmp_for_sdl(data, header, copy);
    SDL_RWops* source = SDL_RWFromConstMem(given.data(), int(given.size()));
    if (!source) return false;
    SDL_Surface* surface = SDL_LoadBMP_RW(source, 1);
    if (!surface) return false;
    SDL_Surface* rgba = nullptr;
    if (bmp_cover_palette(surface, header.palette_entries)) rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(surface);
    if (!rgba) return false;
    bool ok = std::uint64_t(rgba->w) == header.width && std::uint64_t(rgba->h) == header.height &&
              picture_allocate(out, header.width, header.height);
    for (int y = 0; ok && y < rgba->h; ++y) {
        std::memcpy(out.rgba.data() + std::size_t(y) * rgba->w * 4,
                    static_cast<const std::uint8_t*>(rgba->pixels) + std::size_t(y) * rgba->pitch, std::size_t(rgba->w) * 4);
    }
    SDL_FreeSurface(rgba);
    return ok;
}
