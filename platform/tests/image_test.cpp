// Picture decoders and the PNG encoder. Every fixture is written here by
// the format's own library (stb_image_write for BMP and TGA).
#include <fstream>

#include "picture_writers.h"
#include "test_screen.h"

namespace {

// Four flat 8 x 8 quadrants with different colours and alphas: flat
// blocks survive JPEG nearly unchanged.
const rgba_pixel quadrant[4] = {{200, 30, 40, 255}, {20, 180, 60, 128}, {10, 20, 220, 255}, {250, 250, 10, 64}};

pf_picture quadrant_picture() {
    return test_picture(16, 16, [](int x, int y) { return quadrant[(y / 8) * 2 + x / 8]; });
}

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
