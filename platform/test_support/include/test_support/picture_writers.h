// Writers of small fixture pictures in every format the decoders read,
// each through the format's own library (stb_image_write for BMP and TGA),
// and BMP laid out byte by byte for the variants no library writes.
// Every writer keeps the alpha channel where the format can hold it; JPEG
// is written at full quality without chroma subsampling so that flat
// blocks come back nearly unchanged. stb_image_write is compiled here as
// static functions: include this header from one file per test program.
#pragma once
#include <jpeglib.h>
#include <openjpeg.h>
#include <tiffio.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/image.h"
#include "test_support/bmp_bytes.h"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

inline bool write_png(const std::string& path, const pf_picture& p) { return picture_encode_png(path, p); }

inline bool write_bmp(const std::string& path, const pf_picture& p) {
    return stbi_write_bmp(path.c_str(), p.width, p.height, 4, p.rgba.data()) != 0;
}

inline bool write_tga(const std::string& path, const pf_picture& p) {
    return stbi_write_tga(path.c_str(), p.width, p.height, 4, p.rgba.data()) != 0;
}

inline bool write_jpeg(const std::string& path, const pf_picture& p) {
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (!out) return false;
    jpeg_compress_struct info;
    jpeg_error_mgr err;
    info.err = jpeg_std_error(&err);
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, out);
    info.image_width = p.width;
    info.image_height = p.height;
    info.input_components = 4;
    info.in_color_space = JCS_EXT_RGBA;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 100, TRUE);
    for (int c = 0; c < info.num_components; ++c) {
        info.comp_info[c].h_samp_factor = 1;
        info.comp_info[c].v_samp_factor = 1;
    }
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = const_cast<std::uint8_t*>(&p.rgba[std::size_t(info.next_scanline) * p.width * 4]);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::fclose(out);
    return true;
}

inline bool write_tiff(const std::string& path, const pf_picture& p) {
    TIFF* t = TIFFOpen(path.c_str(), "w");
    if (!t) return false;
    std::uint16_t extra[] = {EXTRASAMPLE_UNASSALPHA};
    TIFFSetField(t, TIFFTAG_IMAGEWIDTH, p.width);
    TIFFSetField(t, TIFFTAG_IMAGELENGTH, p.height);
    TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, 4);
    TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(t, TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT);
    TIFFSetField(t, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(t, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(t, TIFFTAG_EXTRASAMPLES, 1, extra);
    TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, p.height);
    bool ok = true;
    for (int y = 0; y < p.height && ok; ++y) {
        ok = TIFFWriteScanline(t, const_cast<std::uint8_t*>(&p.rgba[std::size_t(y) * p.width * 4]), y, 0) >= 0;
    }
    TIFFClose(t);
    return ok;
}

// JPEG 2000 as a JP2 file or a bare J2K codestream, lossless.
inline bool write_jpeg2000(const std::string& path, const pf_picture& p, OPJ_CODEC_FORMAT format) {
    opj_cparameters_t parameters;
    opj_set_default_encoder_parameters(&parameters);  // lossless
    parameters.numresolution = 2;
    opj_image_cmptparm_t components[4];
    std::memset(components, 0, sizeof components);
    for (auto& c : components) {
        c.dx = c.dy = 1;
        c.w = p.width;
        c.h = p.height;
        c.prec = 8;
    }
    opj_image_t* image = opj_image_create(4, components, OPJ_CLRSPC_SRGB);
    if (!image) return false;
    image->x1 = p.width;
    image->y1 = p.height;
    image->comps[3].alpha = 1;
    for (int i = 0; i < p.width * p.height; ++i) {
        for (int c = 0; c < 4; ++c) image->comps[c].data[i] = p.rgba[std::size_t(i) * 4 + c];
    }
    opj_codec_t* codec = opj_create_compress(format);
    opj_stream_t* stream = opj_stream_create_default_file_stream(path.c_str(), OPJ_FALSE);
    bool ok = codec && stream && opj_setup_encoder(codec, &parameters, image) &&
              opj_start_compress(codec, image, stream) && opj_encode(codec, stream) && opj_end_compress(codec, stream);
    if (stream) opj_stream_destroy(stream);
    if (codec) opj_destroy_codec(codec);
    opj_image_destroy(image);
    return ok;
}

inline bool write_jp2(const std::string& path, const pf_picture& p) { return write_jpeg2000(path, p, OPJ_CODEC_JP2); }
inline bool write_j2k(const std::string& path, const pf_picture& p) { return write_jpeg2000(path, p, OPJ_CODEC_J2K); }

// A picture as an RLE BMP of 8 or 4 bits, its colours cut to a fixed
// palette (three bits of red and green and two of blue; one bit each at 4
// bits a pixel): the fuzz runs start from it.
inline bool write_bmp_rle(const std::string& path, const pf_picture& p, int bits) {
    std::vector<std::uint32_t> palette, values;
    for (std::uint32_t i = 0; i < (bits == 8 ? 256u : 16u); ++i) {
        if (bits == 8) palette.push_back(((i >> 5) * 36) << 16 | (((i >> 2) & 7) * 36) << 8 | (i & 3) * 85);
        else palette.push_back((i & 1) * 0xFF0000 | ((i >> 1) & 1) * 0xFF00 | ((i >> 2) & 1) * 0xFF);
    }
    for (std::size_t i = 0; i < p.rgba.size(); i += 4) {
        const std::uint8_t* c = &p.rgba[i];
        if (bits == 8) values.push_back(std::uint32_t((c[0] >> 5) << 5 | (c[1] >> 5) << 2 | c[2] >> 6));
        else values.push_back(std::uint32_t(c[0] >> 7 | (c[1] >> 7) << 1 | (c[2] >> 7) << 2));
    }
    bmp_layout layout;
    layout.bits = bits;
    layout.compression = bits == 8 ? 1 : 2;
    std::string bytes = bmp_bytes(layout, p.width, p.height, palette, values);
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (!out) return false;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
    return std::fclose(out) == 0 && ok;
}

inline bool write_bmp_rle8(const std::string& path, const pf_picture& p) { return write_bmp_rle(path, p, 8); }
inline bool write_bmp_rle4(const std::string& path, const pf_picture& p) { return write_bmp_rle(path, p, 4); }
