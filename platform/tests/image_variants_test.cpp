// The variants of each format load as the samples the file stores: no
// gamma or colour conversion, 16-bit samples rounded to 8 bits, interlaced
// as plain, rows and columns in the order the file's origin or orientation
// says, straight alpha kept straight, palette indices beyond the palette
// black. Every fixture is written here, by the format's library where it
// writes the variant and byte by byte where none does, with its expected
// pixels worked out from the samples it stores.
#include <png.h>
#include <tiffio.h>

#include <cstdio>
#include <fstream>
#include <jpeglib.h>

#include "test_screen.h"
#include "test_support/bmp_bytes.h"

namespace {

// What a case writes and what it must decode to.
struct variant {
    // Left empty when make wrote the file itself; the test writes these bytes only when there are
    // some.
    std::string bytes;  // the file, unless the case wrote it itself
    pf_picture want;
    // Applies to colour channels only; alpha is always compared exactly.
    int tolerance = 0;  // per colour channel: only JPEG is lossy
};

// Unpacks each value as 0xRRGGBBAA into bytes in r, g, b, a order: 0xFF000080 gives 255, 0, 0,
// 128.
pf_picture picture_of(int width, int height, const std::vector<std::uint32_t>& rgba) {
    pf_picture p;
    p.width = width;
    p.height = height;
    for (std::uint32_t c : rgba) {
        for (int shift : {24, 16, 8, 0}) p.rgba.push_back(std::uint8_t(c >> shift));
    }
    return p;
}

// --- PNG ----------------------------------------------------------------------

struct png_spec {
    // Bit depth and colour type as passed to png_set_IHDR; interlace is PNG_INTERLACE_NONE or
    // PNG_INTERLACE_ADAM7.
    int depth;
    int colour_type;
    int interlace;
    int gamma;  // png_fixed_point, 0 for no gAMA chunk
};

// Samples per pixel of a colour type; the palette type falls to the default 4, which png_written
// never uses because palette pictures pass their indices instead.
int png_channels(int colour_type) {
    switch (colour_type) {
    case PNG_COLOR_TYPE_GRAY: return 1;
    case PNG_COLOR_TYPE_GRAY_ALPHA: return 2;
    case PNG_COLOR_TYPE_RGB: return 3;
    default: return 4;
    }
}

// Samples that sweep the range, with both ends and the gray levels of
// PngSuite's gamma pictures among them.
std::uint32_t png_sample(int depth, int x, int y, int c) {
    // The first four pixels of row 0 hold fixed values in every channel: at 16 bits 0, 257, 32767
    // and 65535, rounding to 0, 1, 127 and 255, with 32767 just below halfway between 127 and 128;
    // at 8 bits 0, 1, 127 and 255.
    if (y == 0 && x < 4) {
        const std::uint32_t ends[4] = {0, 1, 127, 0xFFFF};
        return depth == 16 ? ends[x] * (x == 3 ? 1 : 257) + (x == 2 ? 128 : 0) : ends[x] & 0xFF;
    }
    // Elsewhere a mix of coordinates and channel, masked to the depth: at (4, 0) channel 0 it is
    // 31689, so 201 at 8 bits, while at 16 bits 31689 rounds to 123.
    std::uint32_t v = std::uint32_t(x * 7919 + y * 6007 + c * 21011 + 13);
    return depth == 16 ? v & 0xFFFF : v & 0xFF;
}

// Writes the picture through libpng and returns an empty string; with indices given, each pixel is
// that one byte, otherwise png_sample's values, high byte first at 16 bits as PNG stores them.
std::string png_written(const std::string& file, const png_spec& s, int width, int height,
                        const std::vector<png_color>& palette = {}, const std::vector<png_byte>& alphas = {},
                        const std::vector<std::uint32_t>& indices = {}) {
    std::FILE* out = std::fopen(file.c_str(), "wb");
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_init_io(png, out);
    png_set_IHDR(png, info, width, height, s.depth, s.colour_type, s.interlace, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    // The gAMA chunk is written only to be ignored: png_case's expected pixels come from the raw
    // samples whatever the gamma.
    if (s.gamma) png_set_gAMA_fixed(png, info, s.gamma);
    if (!palette.empty()) png_set_PLTE(png, info, palette.data(), int(palette.size()));
    if (!alphas.empty()) png_set_tRNS(png, info, alphas.data(), int(alphas.size()), nullptr);
    png_write_info(png, info);
    const int channels = png_channels(s.colour_type), bytes = s.depth == 16 ? 2 : 1;
    std::vector<std::vector<png_byte>> rows(static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (!indices.empty()) {
                rows[y].push_back(png_byte(indices[std::size_t(y) * width + x]));
                continue;
            }
            for (int c = 0; c < channels; ++c) {
                std::uint32_t v = png_sample(s.depth, x, y, c);
                if (bytes == 2) rows[y].push_back(png_byte(v >> 8));
                rows[y].push_back(png_byte(v));
            }
        }
    }
    std::vector<png_bytep> pointers;
    for (auto& r : rows) pointers.push_back(r.data());
    // png_write_image runs the Adam7 passes itself when the header asks for interlacing, so the
    // rows here stay in plain order.
    png_write_image(png, pointers.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    std::fclose(out);
    return std::string();
}

// 16-bit samples rounded to 8 bits: round(v * 255 / 65535).
std::uint8_t to8(int depth, std::uint32_t v) { return std::uint8_t(depth == 16 ? (v + 128) / 257 : v); }

variant png_case(const std::string& file, const png_spec& s) {
    const int width = 9, height = 7;  // every pass of Adam7 has pixels
    variant v;
    png_written(file, s, width, height);
    v.want.width = width;
    v.want.height = height;
    const int channels = png_channels(s.colour_type);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            std::uint8_t c[4];
            // Rebuilds the expected RGBA from the same samples: gray is copied into r, g and b;
            // the last channel is alpha when the type has one, else 255.
            for (int i = 0; i < channels; ++i) c[i] = to8(s.depth, png_sample(s.depth, x, y, i));
            bool gray = channels <= 2, alpha = channels == 2 || channels == 4;
            v.want.rgba.insert(v.want.rgba.end(), {c[0], gray ? c[0] : c[1], gray ? c[0] : c[2],
                                                   alpha ? c[channels - 1] : std::uint8_t(255)});
        }
    }
    return v;
}

variant png_palette_case(const std::string& file) {
    const std::vector<png_color> palette = {{200, 10, 20}, {30, 140, 250}, {7, 8, 9}, {255, 255, 255}};
    const std::vector<png_byte> alphas = {0, 128};  // the rest opaque
    // The indices use all four entries; index 0 is fully transparent and 1 half, so the first
    // pixel expects 0xC80A1400 and the fourth, index 3, 0xFFFFFFFF.
    const std::vector<std::uint32_t> indices = {0, 1, 2, 3, 3, 2, 1, 0, 1, 1, 2, 2};
    png_written(file, {8, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, 0}, 4, 3, palette, alphas, indices);
    variant v;
    std::vector<std::uint32_t> want;
    for (std::uint32_t i : indices) {
        const png_color& c = palette[i];
        want.push_back(std::uint32_t(c.red) << 24 | c.green << 16 | c.blue << 8 | (i < alphas.size() ? alphas[i] : 255));
    }
    v.want = picture_of(4, 3, want);
    return v;
}

// --- BMP ----------------------------------------------------------------------

// 13 x 4 palette indices with runs and stretches of different ones (both
// RLE modes), every row different.
const int bmp_width = 13, bmp_height = 4;
// 52 indices whose largest is 5, so all six palette entries are used.
const std::vector<std::uint32_t> bmp_indices = {
    0, 0, 0, 0, 1, 2, 3, 4, 5, 5, 5, 1, 0,  //
    5, 4, 3, 2, 1, 0, 1, 2, 3, 4, 5, 5, 5,  //
    2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 3,  //
    1, 3, 1, 3, 0, 0, 4, 4, 4, 4, 1, 2, 0,  //
};
// Colours as 0xRRGGBB; bmp_indexed_want shifts them to 0xRRGGBBAA with alpha 255.
const std::vector<std::uint32_t> bmp_palette = {0xC81E28, 0x14B43C, 0x0A14DC, 0xFAFA0A, 0x808080, 0xFFFFFF};

// The expected picture: palette entries beyond `entries` are black.
pf_picture bmp_indexed_want(std::size_t entries) {
    std::vector<std::uint32_t> want;
    // With entries 2, index 3 gives 0x000000FF while index 1 gives 0x14B43CFF.
    for (std::uint32_t i : bmp_indices) want.push_back((i < entries ? bmp_palette[i] << 8 : 0) | 0xFF);
    return picture_of(bmp_width, bmp_height, want);
}

variant bmp_indexed_case(const bmp_layout& layout, std::size_t palette_entries) {
    variant v;
    // palette_entries may not exceed the six colours; the file's palette is cut to that length
    // while bmp_indices still name up to 5.
    const std::vector<std::uint32_t> palette(bmp_palette.begin(), bmp_palette.begin() + palette_entries);
    v.bytes = bmp_bytes(layout, bmp_width, bmp_height, palette, bmp_indices);
    v.want = bmp_indexed_want(palette_entries);
    return v;
}

// 5 x 3 pixels as 0xRRGGBB whose channels stay within a byte: i * 17 up to 238, 255 - i * 9 down
// to 129, i * i up to 196. A given palette goes into the file only, never into the expected
// pixels.
variant bmp_truecolour_case(const bmp_layout& layout, const std::vector<std::uint32_t>& palette) {
    std::vector<std::uint32_t> colours, want;
    for (int i = 0; i < 15; ++i) {
        colours.push_back(std::uint32_t(i * 17) << 16 | std::uint32_t(255 - i * 9) << 8 | std::uint32_t(i * i));
        want.push_back(colours.back() << 8 | 0xFF);
    }
    variant v;
    v.bytes = bmp_bytes(layout, 5, 3, palette, colours);
    v.want = picture_of(5, 3, want);
    return v;
}

// header_bytes is the info header's size (40, 12, 16 or 64 in the table), compression 1 and 2 are
// RLE8 and RLE4, and gap adds bytes before the pixels.
bmp_layout bmp_with(std::uint32_t header_bytes, int bits, std::uint32_t compression, bool top_down, std::uint32_t gap) {
    bmp_layout l;
    l.header_bytes = header_bytes;
    l.bits = bits;
    l.compression = compression;
    l.top_down = top_down;
    l.gap = gap;
    return l;
}

// --- TGA ----------------------------------------------------------------------

// 3 x 2 truecolour, 32 bits with alpha; the descriptor's bits 4 and 5 say
// which corner the first stored pixel shows in. RLE files hold one raw
// packet a row.
variant tga_case(std::uint8_t descriptor, bool rle) {
    // The expected pixels in display order, top row first, as 0xRRGGBBAA.
    const std::vector<std::uint32_t> want = {0xFF000080, 0x00FF00FF, 0x0000FF10,  //
                                             0x10203040, 0x50607080, 0x90A0B0C0};
    const bool right = descriptor & 0x10, top = descriptor & 0x20;
    std::string b(18, '\0');
    // Image type 10 is run-length truecolour and 2 uncompressed truecolour; width 3 and height 2
    // go into the low bytes of their 16-bit fields, and 32 is the pixel depth.
    b[2] = char(rle ? 10 : 2);
    b[12] = 3;
    b[14] = 2;
    b[16] = 32;
    b[17] = char(descriptor | 8);  // 8 alpha bits
    for (int r = 0; r < 2; ++r) {
        if (rle) b += char(2);  // a raw packet of 3 pixels
        for (int i = 0; i < 3; ++i) {
            // Maps the i-th stored pixel of stored row r to its display position: with descriptor
            // 0x10 (bottom right) the first stored pixel is want[5], 0x90A0B0C0, written as B0 A0
            // 90 C0.
            int x = right ? 2 - i : i, y = top ? r : 1 - r;
            std::uint32_t c = want[std::size_t(y) * 3 + x];
            b += {char(c >> 8), char(c >> 16), char(c >> 24), char(c)};  // B G R A
        }
    }
    variant v;
    v.bytes = b;
    v.want = picture_of(3, 2, want);
    return v;
}

// --- TIFF ---------------------------------------------------------------------

// Six colours named by letters, stored as the rows "abc" and "def".
std::uint32_t tiff_colour(char letter) {
    switch (letter) {
    case 'a': return 0xFF000000;
    case 'b': return 0x00FF0000;
    case 'c': return 0x0000FF00;
    case 'd': return 0xFFFF0000;
    case 'e': return 0x00FFFF00;
    default: return 0x80402000;
    }
}

// The table's brace lists fill the fields in order, so {6, 16} means orientation 6 at 16 bits.
struct tiff_spec {
    int orientation = ORIENTATION_TOPLEFT;
    int bits = 8;
    int samples = 3;  // 1 gray, 2 gray + alpha, 3 RGB, 4 RGBA
    // True writes BigTIFF through libtiff's "w8" mode.
    bool big = false;
    // The kind of the one extra sample written when samples is 2 or 4: straight by default, or
    // associated.
    std::uint16_t alpha = EXTRASAMPLE_UNASSALPHA;
};

// Writes the stored rows (letters, or RGBA values where given) at 8 or 16 bits.
void tiff_write(const std::string& file, const tiff_spec& s, int width, int height,
                const std::vector<std::uint32_t>& stored) {
    TIFF* t = TIFFOpen(file.c_str(), s.big ? "w8" : "w");
    std::uint16_t extra[] = {s.alpha};
    TIFFSetField(t, TIFFTAG_IMAGEWIDTH, width);
    TIFFSetField(t, TIFFTAG_IMAGELENGTH, height);
    TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, s.samples);
    TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, s.bits);
    TIFFSetField(t, TIFFTAG_ORIENTATION, s.orientation);
    TIFFSetField(t, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(t, TIFFTAG_PHOTOMETRIC, s.samples >= 3 ? PHOTOMETRIC_RGB : PHOTOMETRIC_MINISBLACK);
    if (s.samples == 2 || s.samples == 4) TIFFSetField(t, TIFFTAG_EXTRASAMPLES, 1, extra);
    // One strip holds the whole picture.
    TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, height);
    // Which bytes of each 0xRRGGBBAA value each sample count stores: gray takes the red byte, gray
    // with alpha takes red and alpha, RGB the top three bytes, RGBA all four.
    const int shifts[4][4] = {{24}, {24, 0}, {24, 16, 8}, {24, 16, 8, 0}};
    for (int y = 0; y < height; ++y) {
        std::vector<std::uint8_t> row;
        for (int x = 0; x < width; ++x) {
            for (int c = 0; c < s.samples; ++c) {
                std::uint8_t v = std::uint8_t(stored[std::size_t(y) * width + x] >> shifts[s.samples - 1][c]);
                row.push_back(v);
                // Both bytes equal v, so the sample reads as v * 257 in either byte order and
                // rounds back to exactly v.
                if (s.bits == 16) row.push_back(v);  // little-endian v * 257
            }
        }
        TIFFWriteScanline(t, row.data(), std::uint32_t(y), 0);
    }
    TIFFClose(t);
}

// The stored picture "abc" over "def", and what must show: rows of
// letters separated by '|'.
variant tiff_orientation_case(const std::string& file, const tiff_spec& s, const char* shows) {
    std::vector<std::uint32_t> stored;
    for (char letter : std::string("abcdef")) stored.push_back(tiff_colour(letter) | 0xFF);
    tiff_write(file, s, 3, 2, stored);
    std::vector<std::uint32_t> want;
    int width = 0, height = 0;
    // Parses `shows`: width counts the letters of the first row and height each row's end, so
    // "ad|be|cf" gives 2 x 3, as orientations 5 to 8 swap the stored 3 x 2 picture's rows and
    // columns.
    for (const char* p = shows; *p; ++p) {
        if (*p == '|') continue;
        want.push_back(tiff_colour(*p) | 0xFF);
        if (height == 0) ++width;
        if (p[1] == '|' || p[1] == 0) ++height;
    }
    variant v;
    v.want = picture_of(width, height, want);
    return v;
}

// Straight alpha: the colours stay as stored wherever alpha is below 255,
// also where it is 0.
variant tiff_alpha_case(const std::string& file, const tiff_spec& s) {
    // Alphas 0, 1, 128, 254, 0 and 255, with real colours behind zero alpha, so a decoder that
    // premultiplied or cleared transparent colour would differ.
    const std::vector<std::uint32_t> stored = {0xC8643200, 0xC8643201, 0xC8643280, 0x0A141EFE, 0xFFFFFF00, 0x123456FF};
    tiff_write(file, s, 3, 2, stored);
    std::vector<std::uint32_t> want = stored;
    if (s.samples == 2) {
        // With two samples only the red byte and alpha are stored, so gray is that byte in r, g
        // and b: 0x0A141EFE becomes 0x0A0A0AFE.
        for (std::uint32_t& c : want) c = (c >> 24) * 0x01010100 | (c & 0xFF);
    }
    variant v;
    v.want = picture_of(3, 2, want);
    return v;
}

// --- JPEG ---------------------------------------------------------------------

// Four flat 8 x 8 blocks of inks C, M, Y, K (inverted, as Adobe stores
// them, when the marker is written).
const std::uint8_t jpeg_inks[4][4] = {{255, 40, 40, 255}, {30, 200, 60, 220}, {250, 250, 10, 128}, {90, 20, 160, 40}};

// Writes a 16 x 16 CMYK JPEG through libjpeg and predicts its RGB from the inks.
variant jpeg_ink_case(const std::string& file, J_COLOR_SPACE stored_as, bool adobe) {
    std::vector<std::uint8_t> cmyk;
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            const std::uint8_t* ink = jpeg_inks[(y / 8) * 2 + x / 8];
            cmyk.insert(cmyk.end(), ink, ink + 4);
        }
    }
    std::FILE* out = std::fopen(file.c_str(), "wb");
    jpeg_compress_struct info;
    jpeg_error_mgr err;
    info.err = jpeg_std_error(&err);
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, out);
    info.image_width = 16;
    info.image_height = 16;
    info.input_components = 4;
    info.in_color_space = JCS_CMYK;
    jpeg_set_defaults(&info);
    // libjpeg's jpeg_set_colorspace turns the Adobe marker on for CMYK and YCCK, so the flag is
    // set after it to leave the marker out when asked.
    jpeg_set_colorspace(&info, stored_as);
    info.write_Adobe_marker = adobe;
    jpeg_set_quality(&info, 100, TRUE);
    // No chroma subsampling, together with quality 100, keeps each flat block within the tolerance
    // of 4.
    for (int c = 0; c < info.num_components; ++c) info.comp_info[c].h_samp_factor = info.comp_info[c].v_samp_factor = 1;
    jpeg_start_compress(&info, TRUE);
    // next_scanline advances by one per call, selecting each 64-byte row of cmyk in turn.
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = &cmyk[std::size_t(info.next_scanline) * 16 * 4];
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::fclose(out);
    std::vector<std::uint32_t> want;
    for (std::size_t i = 0; i < cmyk.size(); i += 4) {
        // The first block with the marker gives R 255, G 40, B 40; without it, its C and K of 255
        // make it black.
        std::uint32_t rgb = 0;
        for (int c = 0; c < 3; ++c) {
            // Inverted: R = C * K / 255; plain: R = (255 - C) * (255 - K) / 255.
            double ink = adobe ? cmyk[i + c] : 255 - cmyk[i + c], k = adobe ? cmyk[i + 3] : 255 - cmyk[i + 3];
            rgb = rgb << 8 | std::uint32_t(ink * k / 255 + 0.5);
        }
        want.push_back(rgb << 8 | 0xFF);
    }
    variant v;
    v.want = picture_of(16, 16, want);
    v.tolerance = 4;
    return v;
}

// --- The table ----------------------------------------------------------------

struct variant_row {
    const char* name;
    // Takes the file's path; cases that write through a library use it, the rest return their
    // bytes.
    variant (*make)(const std::string& file);
};

// Gamma in png_fixed_point is scaled by 100000, so 100000 is 1.0 and 45455 is 0.45455.
const variant_row variant_rows[] = {
    {"PNG 16-bit RGBA without gAMA", [](const std::string& f) {
         return png_case(f, {16, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, 0});
     }},
    {"PNG 8-bit gray, gamma 1.0", [](const std::string& f) {
         return png_case(f, {8, PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE, 100000});
     }},
    {"PNG 8-bit RGB, gamma 0.55", [](const std::string& f) {
         return png_case(f, {8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, 55000});
     }},
    {"PNG 16-bit RGB", [](const std::string& f) {
         return png_case(f, {16, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, 0});
     }},
    {"PNG 16-bit RGB interlaced", [](const std::string& f) {
         return png_case(f, {16, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_ADAM7, 0});
     }},
    {"PNG 8-bit RGBA interlaced, gamma 0.45455", [](const std::string& f) {
         return png_case(f, {8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_ADAM7, 45455});
     }},
    {"PNG 16-bit gray + alpha", [](const std::string& f) {
         return png_case(f, {16, PNG_COLOR_TYPE_GRAY_ALPHA, PNG_INTERLACE_NONE, 0});
     }},
    {"PNG 16-bit gray interlaced", [](const std::string& f) {
         return png_case(f, {16, PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_ADAM7, 0});
     }},
    {"PNG palette with tRNS", png_palette_case},
    {"BMP 8-bit top-down", [](const std::string&) {
         return bmp_indexed_case(bmp_with(40, 8, 0, true, 0), 6);
     }},
    {"BMP 24-bit top-down", [](const std::string&) {
         return bmp_truecolour_case(bmp_with(40, 24, 0, true, 0), {});
     }},
    {"BMP 4-bit", [](const std::string&) { return bmp_indexed_case(bmp_with(40, 4, 0, false, 0), 6); }},
    {"BMP RLE8", [](const std::string&) { return bmp_indexed_case(bmp_with(40, 8, 1, false, 0), 6); }},
    {"BMP RLE4", [](const std::string&) { return bmp_indexed_case(bmp_with(40, 4, 2, false, 0), 6); }},
    {"BMP 24-bit with a palette", [](const std::string&) {
         return bmp_truecolour_case(bmp_with(40, 24, 0, false, 0), {0x112233, 0x445566, 0x778899});
     }},
    {"BMP 8-bit with a gap before the pixels", [](const std::string&) {
         return bmp_indexed_case(bmp_with(40, 8, 0, false, 36), 6);
     }},
    {"BMP OS/2 1.x header", [](const std::string&) { return bmp_indexed_case(bmp_with(12, 8, 0, false, 0), 6); }},
    {"BMP OS/2 2.x header of 64 bytes", [](const std::string&) {
         return bmp_indexed_case(bmp_with(64, 8, 0, false, 0), 6);
     }},
    {"BMP OS/2 2.x header of 16 bytes", [](const std::string&) {
         return bmp_indexed_case(bmp_with(16, 8, 0, false, 0), 6);
     }},
    // Pixels that name entries beyond the palette read as black.
    {"BMP 8-bit, indices beyond the palette", [](const std::string&) {
         return bmp_indexed_case(bmp_with(40, 8, 0, false, 0), 2);
     }},
    {"BMP RLE8, indices beyond the palette", [](const std::string&) {
         return bmp_indexed_case(bmp_with(40, 8, 1, false, 0), 3);
     }},
    {"BMP RLE4, indices beyond the palette", [](const std::string&) {
         return bmp_indexed_case(bmp_with(40, 4, 2, false, 0), 1);
     }},
    {"BMP OS/2 1.x, palette shorter than its indices", [](const std::string&) {
         return bmp_indexed_case(bmp_with(12, 8, 0, false, 0), 4);
     }},
    {"TGA bottom-left", [](const std::string&) { return tga_case(0x00, false); }},
    {"TGA bottom-right", [](const std::string&) { return tga_case(0x10, false); }},
    {"TGA top-right", [](const std::string&) { return tga_case(0x30, false); }},
    {"TGA RLE top-right", [](const std::string&) { return tga_case(0x30, true); }},
    {"TIFF orientation 1", [](const std::string& f) { return tiff_orientation_case(f, {1}, "abc|def"); }},
    {"TIFF orientation 2", [](const std::string& f) { return tiff_orientation_case(f, {2}, "cba|fed"); }},
    {"TIFF orientation 3", [](const std::string& f) { return tiff_orientation_case(f, {3}, "fed|cba"); }},
    {"TIFF orientation 4", [](const std::string& f) { return tiff_orientation_case(f, {4}, "def|abc"); }},
    {"TIFF orientation 5", [](const std::string& f) { return tiff_orientation_case(f, {5}, "ad|be|cf"); }},
    {"TIFF orientation 6", [](const std::string& f) { return tiff_orientation_case(f, {6}, "da|eb|fc"); }},
    {"TIFF orientation 7", [](const std::string& f) { return tiff_orientation_case(f, {7}, "fc|eb|da"); }},
    {"TIFF orientation 8", [](const std::string& f) { return tiff_orientation_case(f, {8}, "cf|be|ad"); }},
    {"TIFF 16-bit, orientation 6", [](const std::string& f) {
         return tiff_orientation_case(f, {6, 16}, "da|eb|fc");
     }},
    // Associated alpha goes through libtiff's RGBA interface.
    {"TIFF associated alpha, orientation 6", [](const std::string& f) {
         return tiff_orientation_case(f, {6, 8, 4, false, EXTRASAMPLE_ASSOCALPHA}, "da|eb|fc");
     }},
    {"TIFF associated alpha, orientation 3", [](const std::string& f) {
         return tiff_orientation_case(f, {3, 16, 4, false, EXTRASAMPLE_ASSOCALPHA}, "fed|cba");
     }},
    {"TIFF straight alpha", [](const std::string& f) { return tiff_alpha_case(f, {1, 8, 4}); }},
    {"TIFF 16-bit straight alpha", [](const std::string& f) { return tiff_alpha_case(f, {1, 16, 4}); }},
    {"TIFF gray with straight alpha", [](const std::string& f) { return tiff_alpha_case(f, {1, 8, 2}); }},
    {"BigTIFF", [](const std::string& f) { return tiff_orientation_case(f, {1, 8, 3, true}, "abc|def"); }},
    {"BigTIFF straight alpha", [](const std::string& f) { return tiff_alpha_case(f, {1, 8, 4, true}); }},
    {"JPEG CMYK, Adobe", [](const std::string& f) { return jpeg_ink_case(f, JCS_CMYK, true); }},
    {"JPEG YCCK, Adobe", [](const std::string& f) { return jpeg_ink_case(f, JCS_YCCK, true); }},
    {"JPEG CMYK without Adobe's marker", [](const std::string& f) { return jpeg_ink_case(f, JCS_CMYK, false); }},
};

class ImageVariantsTest : public TempFolderTest {};

TEST_F(ImageVariantsTest, EveryVariantLoadsAsItsStoredSamples) {
    for (const variant_row& row : variant_rows) {
        SCOPED_TRACE(row.name);
        const std::string file = path("variant");
        // Removes the previous row's file, so a case that writes nothing cannot pass by decoding
        // it.
        std::remove(file.c_str());
        variant v = row.make(file);
        // The temporary stream is closed at the end of the statement, before the decode.
        if (!v.bytes.empty()) std::ofstream(file, std::ios::binary) << v.bytes;
        // Twice: a read of memory the decoder never wrote would differ.
        for (int load = 0; load < 2; ++load) {
            pf_picture got;
            EXPECT_TRUE(picture_decode_file(file, got));
            EXPECT_EQ(got.width, v.want.width);
            EXPECT_EQ(got.height, v.want.height);
            // After a width or height mismatch the buffers differ in size, and comparing them
            // would read past the shorter one.
            if (got.rgba.size() != v.want.rgba.size()) break;
            int wrong = 0;
            for (std::size_t i = 0; i < got.rgba.size(); ++i) {
                // Every fourth byte is alpha, compared exactly.
                int tolerance = i % 4 == 3 ? 0 : v.tolerance;
                if (std::abs(got.rgba[i] - v.want.rgba[i]) <= tolerance) continue;
                // Reports only the first differing sample with its pixel position; the rest are
                // just counted.
                if (wrong++ == 0) {
                    std::size_t pixel = i / 4;
                    ADD_FAILURE() << "pixel (" << pixel % got.width << ", " << pixel / got.width << ") channel "
                                  << i % 4 << ": " << int(got.rgba[i]) << ", want " << int(v.want.rgba[i]);
                }
            }
            EXPECT_EQ(wrong, 0) << "samples off";
        }
    }
}

}  // namespace
