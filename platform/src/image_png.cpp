// PNG through libpng's full read API: its transforms give the stored
// samples as RGBA at 8 bits a channel. The simplified API (png_image_*)
// would convert to sRGB by the file's gAMA and treat every 16-bit file
// without one as linear, which is not how the artist saw the picture.
#include <png.h>

#include <cstring>

#include "image_local.h"

namespace {

struct png_source {
    const std::uint8_t* data = nullptr;
    std::size_t size = 0;
    std::size_t at = 0;
};

void png_read_memory(png_structp png, png_bytep to, png_size_t length) {
    png_source* source = static_cast<png_source*>(png_get_io_ptr(png));
    if (length > source->size - source->at) png_error(png, "the file ends early");
    std::memcpy(to, source->data + source->at, length);
    source->at += length;
}

void png_fail(png_structp png, png_const_charp) { png_longjmp(png, 1); }

void png_quiet(png_structp, png_const_charp) {}

// libpng leaves on an error by longjmp back to the setjmp of the call that
// made it. The two steps below each set their own and hold no C++ object,
// so that the jump skips no destructor. Between them the size is checked
// against the bounds, before libpng sizes its row buffers.
bool png_read_header(png_structp png, png_infop info, std::uint32_t& width, std::uint32_t& height) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_read_info(png, info);
    width = png_get_image_width(png, info);
    height = png_get_image_height(png, info);
    return true;
}

// The transforms: palette, gray below 8 bits and tRNS expanded, 16-bit
// samples scaled with rounding, gray made RGB, an opaque alpha added where
// the file has none, the passes of an interlaced file merged. No gamma,
// sRGB or ICC conversion is asked for. The chunks after the pixels are not
// read: a file cut after its last pixel data still shows whole.
bool png_read_pixels(png_structp png, png_infop info, std::uint32_t width, png_bytepp rows) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_expand(png);
    if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
    png_set_scale_16(png);
    png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != png_size_t(width) * 4) return false;
    png_read_image(png, rows);
    return true;
}

}  // namespace

bool decode_png(const std::vector<std::uint8_t>& data, pf_picture& out) {
    png_source source;
    source.data = data.data();
    source.size = data.size();
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, png_fail, png_quiet);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return false;
    }
    png_set_read_fn(png, &source, png_read_memory);
    std::uint32_t width = 0, height = 0;
    bool ok = png_read_header(png, info, width, height);
    // The densest rows are 1-bit pixels behind a filter byte.
    std::uint64_t least_rows = std::uint64_t(height) * (1 + bytes_for_bits(width));
    ok = ok && least_rows <= data.size() * deflate_max_ratio && picture_allocate(out, width, height);
    std::vector<png_bytep> rows;
    if (ok) {
        rows.resize(height);
        for (std::uint32_t y = 0; y < height; ++y) rows[y] = out.rgba.data() + std::size_t(y) * width * 4;
        ok = png_read_pixels(png, info, width, rows.data());
    }
    png_destroy_read_struct(&png, &info, nullptr);
    return ok;
}
