// Picture decoders and the PNG encoder. Every fixture is written here by
// the format's own library (stb_image_write for BMP and TGA).
#include <cstdio>
#include <cstring>
#include <fstream>

#include <jpeglib.h>
#include <openjpeg.h>
#include <tiffio.h>

#include "test_screen.h"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

namespace {

// Four flat 8 x 8 quadrants with different colours and alphas: flat
// blocks survive JPEG nearly unchanged.
const rgba_pixel quadrant[4] = {{200, 30, 40, 255}, {20, 180, 60, 128}, {10, 20, 220, 255}, {250, 250, 10, 64}};

pf_picture quadrant_picture() {
    return test_picture(16, 16, [](int x, int y) { return quadrant[(y / 8) * 2 + x / 8]; });
}

bool write_bmp(const std::string& path, const pf_picture& p) {
    return stbi_write_bmp(path.c_str(), p.width, p.height, 4, p.rgba.data()) != 0;
}

bool write_tga(const std::string& path, const pf_picture& p) {
    return stbi_write_tga(path.c_str(), p.width, p.height, 4, p.rgba.data()) != 0;
}

bool write_jpeg(const std::string& path, const pf_picture& p) {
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

bool write_tiff(const std::string& path, const pf_picture& p) {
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

bool write_jpeg2000(const std::string& path, const pf_picture& p, OPJ_CODEC_FORMAT format) {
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

bool write_jp2(const std::string& path, const pf_picture& p) { return write_jpeg2000(path, p, OPJ_CODEC_JP2); }
bool write_j2k(const std::string& path, const pf_picture& p) { return write_jpeg2000(path, p, OPJ_CODEC_J2K); }
bool write_png(const std::string& path, const pf_picture& p) { return picture_encode_png(path, p); }

struct format_case {
    const char* name;
    bool (*write)(const std::string&, const pf_picture&);
    int tolerance;  // per colour channel (TIFF comes premultiplied by alpha)
    bool keeps_alpha;
};

const format_case format_cases[] = {
    {"png", write_png, 0, true},   {"bmp", write_bmp, 0, true},  {"tga", write_tga, 0, true},
    {"tiff", write_tiff, 3, true}, {"jp2", write_jp2, 0, true},  {"j2k", write_j2k, 0, true},
    {"jpeg", write_jpeg, 6, false},
};

class ImageTest : public TempFolderTest {};

TEST_F(ImageTest, EveryFormatDecodesByContent) {
    pf_picture source = quadrant_picture();
    for (const format_case& row : format_cases) {
        SCOPED_TRACE(row.name);
        // No extension: the decoder must go by the content.
        std::string file = path(std::string("picture_") + row.name);
        ASSERT_TRUE(row.write(file, source));
        pf_picture got;
        ASSERT_TRUE(picture_decode_file(file, got));
        ASSERT_EQ(got.width, 16);
        ASSERT_EQ(got.height, 16);
        ASSERT_EQ(got.rgba.size(), std::size_t(16 * 16 * 4));
        for (int q = 0; q < 4; ++q) {
            int x = (q % 2) * 8 + 3, y = (q / 2) * 8 + 4;
            const std::uint8_t* p = &got.rgba[(std::size_t(y) * 16 + x) * 4];
            const rgba_pixel& want = quadrant[q];
            EXPECT_NEAR(p[0], want.r, row.tolerance) << "quadrant " << q;
            EXPECT_NEAR(p[1], want.g, row.tolerance) << "quadrant " << q;
            EXPECT_NEAR(p[2], want.b, row.tolerance) << "quadrant " << q;
            EXPECT_EQ(p[3], row.keeps_alpha ? want.a : 255) << "quadrant " << q;
        }
    }
}

TEST_F(ImageTest, PngRoundTripKeepsEveryPixel) {
    pf_picture source = test_picture(37, 5, [](int x, int y) {
        return rgba_pixel{std::uint8_t(x * 7), std::uint8_t(y * 50), std::uint8_t(x ^ y), std::uint8_t(255 - x)};
    });
    std::string file = write_png("round.png", source);
    pf_picture got;
    ASSERT_TRUE(picture_decode_file(file, got));
    EXPECT_EQ(got.width, source.width);
    EXPECT_EQ(got.height, source.height);
    EXPECT_EQ(got.rgba, source.rgba);
}

TEST_F(ImageTest, WindowsSeparatorsInPathsAreAccepted) {
    write_png("sub.png", quadrant_picture());
    std::string windows_style = folder.substr(0, folder.size() - 1) + "\\sub.png";
    pf_picture got;
    EXPECT_TRUE(picture_decode_file(windows_style, got));
}

TEST_F(ImageTest, WhatIsNoPictureFailsAndLeavesThePictureEmpty) {
    std::string png = write_png("good.png", quadrant_picture());
    std::ifstream in(png, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    struct bad_case {
        const char* name;
        std::string content;
    };
    const bad_case cases[] = {
        {"empty", ""},
        {"text", "OBJECTSOURCE: not a picture\r\n"},
        {"truncated png", bytes.substr(0, 40)},
        {"bmp magic only", "BM\x10\x00\x00\x00"},
        {"tga-like header", std::string("\0\0\x02\0\0\0\0\0\0\0\0\0\x10\0\x10\0\x20\0", 18)},
    };
    for (const bad_case& row : cases) {
        SCOPED_TRACE(row.name);
        std::string file = path("bad");
        std::ofstream(file, std::ios::binary) << row.content;
        pf_picture got = quadrant_picture();
        EXPECT_FALSE(picture_decode_file(file, got));
        EXPECT_EQ(got.width, 0);
        EXPECT_TRUE(got.rgba.empty());
    }
    pf_picture got;
    EXPECT_FALSE(picture_decode_file(path("missing.png"), got));
}

TEST_F(ImageTest, OnlyRegisteredFormatsDecodeButBmpAlways) {
    std::string png = write_png("a.png", quadrant_picture());
    std::string bmp = path("a.bmp");
    ASSERT_TRUE(write_bmp(bmp, quadrant_picture()));
    codec_test_reset();
    pf_picture got;
    EXPECT_FALSE(picture_decode_file(png, got));
    EXPECT_TRUE(picture_decode_file(bmp, got));
    codec_register("png");
    EXPECT_TRUE(picture_decode_file(png, got));
    codec_register_all();
}

TEST_F(ImageTest, EncoderRefusesAPictureWhoseSizeDoesNotMatchItsPixels) {
    pf_picture wrong = quadrant_picture();
    wrong.rgba.resize(10);
    EXPECT_FALSE(picture_encode_png(path("wrong.png"), wrong));
    pf_picture empty;
    EXPECT_FALSE(picture_encode_png(path("empty.png"), empty));
    EXPECT_FALSE(picture_encode_png(path("no/such/folder/x.png"), quadrant_picture()));
}

}  // namespace
