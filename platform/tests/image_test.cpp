// Picture decoders and the PNG encoder. Every fixture is written here by
// the format's own library (stb_image_write for BMP and TGA).
#include <png.h>
#include <zlib.h>

#include <fstream>

#include "test_support/peak_memory.h"
#include "test_support/picture_writers.h"
#include "test_screen.h"
#include "platform/testing.h"

namespace {

// Reads the whole file as raw bytes, so the lambdas below can patch a header in memory before the
// bytes are written under another name.
std::string read_bytes(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Writes the low `size` bytes of value at `at`, most significant first, as PNG, JPEG and J2K
// headers store numbers; 8000 with size 4 becomes 00 00 1F 40. The string must already hold at +
// size bytes.
void put_be(std::string& bytes, std::size_t at, std::uint32_t value, int size) {
    for (int i = 0; i < size; ++i) bytes[at + i] = char(value >> (8 * (size - 1 - i)));
}

// The same write with the least significant byte first, as BMP headers store numbers; 8000 with
// size 4 becomes 40 1F 00 00.
void put_le(std::string& bytes, std::size_t at, std::uint32_t value, int size) {
    for (int i = 0; i < size; ++i) bytes[at + i] = char(value >> (8 * i));
}

// A picture of one colour through libpng at 1 bit a pixel and the
// strongest compression: the densest PNG there is.
bool write_blank_png(const std::string& file, int side) {
    std::FILE* out = std::fopen(file.c_str(), "wb");
    if (!out) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports an error by jumping back here, so the write struct and the file are released
    // and false is returned instead of leaving a half-written file.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(out);
        return false;
    }
    png_init_io(png, out);
    png_set_compression_level(png, 9);
    png_set_IHDR(png, info, side, side, 1, PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // One row of zero bits is (side + 7) / 8 bytes, 512 for a side of 4096, so every pixel is gray
    // level 0.
    std::vector<png_byte> row(std::size_t(side + 7) / 8, 0);
    for (int y = 0; y < side; ++y) png_write_row(png, row.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return std::fclose(out) == 0;
}

// Four flat 8 x 8 quadrants with different colours and alphas: flat
// blocks survive JPEG nearly unchanged.
const rgba_pixel quadrant[4] = {{200, 30, 40, 255}, {20, 180, 60, 128}, {10, 20, 220, 255}, {250, 250, 10, 64}};

// The quadrant index is (y / 8) * 2 + x / 8: pixel (12, 3) falls in quadrant 1, the top right, and
// (3, 12) in quadrant 2, the bottom left.
pf_picture quadrant_picture() {
    return test_picture(16, 16, [](int x, int y) { return quadrant[(y / 8) * 2 + x / 8]; });
}

// One row of the format table: how to write a fixture, and how closely its decoded pixels must
// match.
struct format_case {
    const char* name;
    bool (*write)(const std::string&, const pf_picture&);
    int tolerance;  // per colour channel: JPEG is lossy
    // False where the format stores no alpha, so every decoded alpha must come back as 255.
    bool keeps_alpha;
};

const format_case format_cases[] = {
    {"png", write_png, 0, true},   {"bmp", write_bmp, 0, true},  {"tga", write_tga, 0, true},
    {"tiff", write_tiff, 0, true}, {"jp2", write_jp2, 0, true},  {"j2k", write_j2k, 0, true},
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
        // 16 x 16 pixels of 4 bytes, 1024 in all: the decoder hands back RGBA here whatever
        // channels the file stored.
        ASSERT_EQ(got.rgba.size(), std::size_t(16 * 16 * 4));
        for (int q = 0; q < 4; ++q) {
            // Samples one pixel inside each quadrant, away from its edges; quadrant 3 is checked
            // at (11, 12).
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
    // An odd width of 37, and alpha falling from 255 to 219 along a row, so a writer or reader
    // that padded rows wrongly or premultiplied colour by alpha would change pixels.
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
    // Drops the folder's last character and joins the name with a backslash, so the path's final
    // separator is a Windows one.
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
    // Each file fails at a different stage: nothing to read, no known signature, a PNG cut just
    // after its 8-byte signature and 25-byte IHDR chunk, and headers without the pixel data they
    // promise.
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
        // The temporary stream closes at the end of this statement, so the bytes are on disk
        // before decoding; each row overwrites the same file.
        std::ofstream(file, std::ios::binary) << row.content;
        // Starts from a full picture, so the checks below show that a failed decode empties it
        // rather than merely leaving a default one untouched.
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
    // Unregisters the codecs; BMP must still decode with none registered.
    codec_test_reset();
    pf_picture got;
    EXPECT_FALSE(picture_decode_file(png, got));
    EXPECT_TRUE(picture_decode_file(bmp, got));
    codec_register("png");
    EXPECT_TRUE(picture_decode_file(png, got));
    // Restores the full set for the tests that follow; the checks above use EXPECT, so a failure
    // still reaches this line.
    codec_register_all();
}

TEST_F(ImageTest, EncoderRefusesAPictureWhoseSizeDoesNotMatchItsPixels) {
    pf_picture wrong = quadrant_picture();
    // 10 bytes no longer match 16 x 16 x 4.
    wrong.rgba.resize(10);
    EXPECT_FALSE(picture_encode_png(path("wrong.png"), wrong));
    pf_picture empty;
    EXPECT_FALSE(picture_encode_png(path("empty.png"), empty));
    // The folder does not exist, so the file cannot be created.
    EXPECT_FALSE(picture_encode_png(path("no/such/folder/x.png"), quadrant_picture()));
}

// A header may promise a canvas of at most 16384 pixels a side and 2^26
// pixels, and no more pixels than its file can hold; beyond that the
// picture is refused before a canvas is allocated.
TEST_F(ImageTest, HugeCanvasesFromSmallFilesAreRefusedBeforeDecoding) {
    const pf_picture small = quadrant_picture();
    // Writes the small picture with the given writer and returns its bytes, for the lambdas below
    // to patch.
    auto written = [&](bool (*write)(const std::string&, const pf_picture&)) {
        std::string file = path("small");
        EXPECT_TRUE(write(file, small));
        return read_bytes(file);
    };
    // PNG: the size in IHDR, whose CRC follows it.
    auto png_sized = [&](std::uint32_t width, std::uint32_t height) {
        std::string bytes = written(::write_png);
        // IHDR's width and height follow the 8-byte signature, 4-byte length and 4-byte type; the
        // CRC at 29 covers the 17 bytes of type and data from 12, so it is recomputed or the
        // header would be refused for its CRC rather than its size.
        put_be(bytes, 16, width, 4);
        put_be(bytes, 20, height, 4);
        put_be(bytes, 29, std::uint32_t(crc32(0, reinterpret_cast<const Bytef*>(bytes.data() + 12), 17)), 4);
        return bytes;
    };
    // JPEG: the size in the baseline frame header.
    auto jpeg_sized = [&](std::uint32_t width, std::uint32_t height) {
        std::string bytes = written(write_jpeg);
        // SOF0 starts with FF C0, then a 2-byte length and a 1-byte precision, so height is at +5
        // and width at +7.
        std::size_t sof = bytes.find("\xFF\xC0");
        put_be(bytes, sof + 5, height, 2);
        put_be(bytes, sof + 7, width, 2);
        return bytes;
    };
    // J2K: the canvas and its one tile in the size marker.
    auto j2k_sized = [&](std::uint32_t width, std::uint32_t height) {
        std::string bytes = written(write_j2k);
        // SIZ's marker is followed by a 2-byte length and 2-byte capabilities, so the canvas width
        // is at +6 and height at +10; the tile size at +22 and +26 is set to match, so one tile
        // still covers the whole canvas.
        std::size_t siz = bytes.find("\xFF\x51");
        put_be(bytes, siz + 6, width, 4);
        put_be(bytes, siz + 10, height, 4);
        put_be(bytes, siz + 22, width, 4);
        put_be(bytes, siz + 26, height, 4);
        return bytes;
    };
    auto bmp_sized = [&](std::uint32_t width, std::uint32_t height) {
        std::string bytes = written(write_bmp);
        // Width and height of the info header, after the 14-byte file header and the 4-byte header
        // size.
        put_le(bytes, 18, width, 4);
        put_le(bytes, 22, height, 4);
        return bytes;
    };
    // An uncompressed TIFF whose only strip holds the first row.
    auto tiff_sized = [&](std::uint32_t width, std::uint32_t height) {
        std::string file = path("tiff");
        TIFF* t = TIFFOpen(file.c_str(), "w");
        TIFFSetField(t, TIFFTAG_IMAGEWIDTH, width);
        TIFFSetField(t, TIFFTAG_IMAGELENGTH, height);
        TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, 4);
        TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, 8);
        TIFFSetField(t, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
        TIFFSetField(t, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
        // One strip is declared for all rows, but only row 0 is written, 8000 x 4 = 32000 bytes.
        TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, height);
        std::vector<std::uint8_t> row(std::size_t(width) * 4, 200);
        TIFFWriteScanline(t, row.data(), 0, 0);
        TIFFClose(t);
        return read_bytes(file);
    };
    struct huge_case {
        const char* name;
        std::string bytes;
    };
    // Worked limits: 16384 x 8192 is 2^27 pixels, over 2^26; 40000 x 1 fails the side limit alone;
    // 8000 x 8000 (64,000,000) and 6000 x 6000 (36,000,000) are within 2^26, so their small files
    // alone must get them refused.
    const huge_case cases[] = {
        {"RLE TGA of 23 bytes, 16384 x 8192",
         std::string("\0\0\x0a\0\0\0\0\0\0\0\0\0\0\x40\0\x20\x20\x28\xff\x01\x02\x03\x04", 23)},
        {"RLE TGA of 21 bytes, 5376 x 8960",
         std::string("\0\0\x0a\x91\x0c\xef\x01\0\0\x01\0\0\0\x15\0\x23\x18\xac\0\x23\x1d", 21)},
        {"PNG, 8000 x 8000", png_sized(8000, 8000)},
        {"PNG, 16384 x 8192", png_sized(16384, 8192)},
        {"PNG, 40000 x 1", png_sized(40000, 1)},
        {"JPEG, 8000 x 8000", jpeg_sized(8000, 8000)},
        {"JPEG, 16384 x 16384", jpeg_sized(16384, 16384)},
        {"J2K, 16384 x 8192", j2k_sized(16384, 8192)},
        {"J2K with 4 components, 6000 x 6000", j2k_sized(6000, 6000)},
        {"BMP, 8000 x 8000", bmp_sized(8000, 8000)},
        {"uncompressed TIFF, 8000 x 8000", tiff_sized(8000, 8000)},
    };
    for (const huge_case& row : cases) {
        SCOPED_TRACE(row.name);
        std::string file = path("huge");
        std::ofstream(file, std::ios::binary) << row.bytes;
        // Measures the peak from here on; 32 MiB is far below an 8000 x 8000 RGBA canvas of
        // 256,000,000 bytes, so allocating a canvas of any of these sizes trips the check.
        peak_memory_reset();
        const long before = peak_memory_bytes();
        pf_picture got;
        EXPECT_FALSE(picture_decode_file(file, got));
        EXPECT_TRUE(got.rgba.empty());
        EXPECT_LT(peak_memory_bytes() - before, 32L << 20) << "a canvas was allocated";
    }
}

// The densest files of the formats whose density is bounded still decode.
TEST_F(ImageTest, TheDensestPicturesStillDecode) {
    // 1024 x 1024 is 1,048,576 pixels held in 8192 packets, so the pixels-per-file-byte bound must
    // allow at least that ratio.
    const pf_picture solid = test_picture(1024, 1024, [](int, int) { return rgba_pixel{9, 8, 7, 255}; });
    ASSERT_TRUE(write_tga(path("solid.tga"), solid));  // RLE: 128 pixels in every packet
    // 4096 x 4096 is 2^24 pixels, within 2^26, yet the file is tiny because every row is 512 zero
    // bytes compressed at level 9; the file-size bound must still let it through.
    ASSERT_TRUE(write_blank_png(path("blank.png"), 4096));
    const struct {
        const char* name;
        const char* file;
        int side;
    } rows[] = {{"RLE TGA", "solid.tga", 1024}, {"1-bit PNG", "blank.png", 4096}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        pf_picture got;
        EXPECT_TRUE(picture_decode_file(path(r.file), got));
        EXPECT_EQ(got.width, r.side);
        EXPECT_EQ(got.height, r.side);
    }
}

}  // namespace
