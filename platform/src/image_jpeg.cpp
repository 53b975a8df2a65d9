// JPEG through libjpeg: RGB and gray as RGBA straight from the library,
// CMYK and YCCK (libjpeg turns YCCK into CMYK) made RGB here, as libjpeg
// has no conversion from CMYK.
#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

#include "image_local.h"

namespace {

struct jpeg_failure {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

void jpeg_fail(j_common_ptr info) {
    std::longjmp(reinterpret_cast<jpeg_failure*>(info->err)->jump, 1);
}

void jpeg_quiet(j_common_ptr, int) {}

// Adobe's applications write CMYK inverted (0 is full ink) and say so with
// their marker; other CMYK files keep 0 for no ink.
void jpeg_cmyk_to_rgba(const std::uint8_t* cmyk, std::uint8_t* rgba, std::size_t pixels, bool inverted) {
    for (std::size_t i = 0; i < pixels; ++i, cmyk += 4, rgba += 4) {
        unsigned k = inverted ? cmyk[3] : 255u - cmyk[3];
        for (int c = 0; c < 3; ++c) {
            unsigned ink = inverted ? cmyk[c] : 255u - cmyk[c];
            rgba[c] = std::uint8_t((ink * k + 127) / 255);
        }
        rgba[3] = 255;
    }
}

// libjpeg leaves on an error by longjmp back here; the caller's vectors
// are sized before, so the jump skips no destructor.
bool jpeg_read_pixels(jpeg_decompress_struct& info, jpeg_failure& failure, pf_picture& out,
                      std::vector<std::uint8_t>& cmyk_row) {
    if (setjmp(failure.jump)) return false;
    jpeg_start_decompress(&info);
    while (info.output_scanline < info.output_height) {
        std::uint8_t* rgba = out.rgba.data() + std::size_t(info.output_scanline) * out.width * 4;
        JSAMPROW row = cmyk_row.empty() ? rgba : cmyk_row.data();
        if (jpeg_read_scanlines(&info, &row, 1) != 1) return false;
        if (!cmyk_row.empty()) jpeg_cmyk_to_rgba(row, rgba, std::size_t(out.width), info.saw_Adobe_marker);
    }
    jpeg_finish_decompress(&info);
    return true;
}

bool jpeg_read_header_checked(jpeg_decompress_struct& info, jpeg_failure& failure, const std::vector<std::uint8_t>& data) {
    if (setjmp(failure.jump)) return false;
    jpeg_mem_src(&info, data.data(), static_cast<unsigned long>(data.size()));
    jpeg_read_header(&info, TRUE);
    bool ink = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
    info.out_color_space = ink ? JCS_CMYK : JCS_EXT_RGBA;
    return true;
}

}  // namespace

bool decode_jpeg(const std::vector<std::uint8_t>& data, pf_picture& out) {
    jpeg_decompress_struct info;
    jpeg_failure failure;
    info.err = jpeg_std_error(&failure.manager);
    failure.manager.error_exit = jpeg_fail;
    failure.manager.emit_message = jpeg_quiet;
    jpeg_create_decompress(&info);
    bool ok = jpeg_read_header_checked(info, failure, data);
    std::vector<std::uint8_t> cmyk_row;
    if (ok) {
        std::uint64_t blocks = ((info.image_width + jpeg_block_side - 1) / jpeg_block_side) *
                               ((info.image_height + jpeg_block_side - 1) / jpeg_block_side);
        ok = (info.arith_code || blocks <= data.size() * 8) && picture_allocate(out, info.image_width, info.image_height);
    }
    if (ok && info.out_color_space == JCS_CMYK) cmyk_row.resize(std::size_t(info.image_width) * 4);
    ok = ok && jpeg_read_pixels(info, failure, out, cmyk_row);
    jpeg_destroy_decompress(&info);
    return ok;
}
