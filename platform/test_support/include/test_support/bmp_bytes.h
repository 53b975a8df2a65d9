// BMP files laid out byte by byte, for the variants no library on the
// machine writes: RLE8 and RLE4, top-down rows, OS/2 headers, a palette shorter
// than its indices, a gap before the pixels.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct bmp_layout {
    std::uint32_t header_bytes = 40;  // 12 OS/2 1.x, 16 to 64 OS/2 2.x, 40 Windows
    int bits = 8;                     // 4 or 8 (palette indices), 24 (0xRRGGBB)
    std::uint32_t compression = 0;    // 0 rows, 1 RLE8, 2 RLE4
    bool top_down = false;
    std::uint32_t gap = 0;            // bytes between the palette and the pixels
};

inline void bmp_put(std::string& to, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) to += char(value >> (8 * i));
}

// One row in RLE: runs of one index as counted pairs, stretches of three
// or more different ones in absolute mode, the row closed by end-of-line.
inline std::string bmp_rle_row(const std::uint32_t* index, int width, int bits) {
    auto pair_byte = [bits](std::uint32_t i) { return char(bits == 4 ? i * 0x11 : i); };
    std::string out;
    for (int x = 0; x < width;) {
        int run = 1;
        while (x + run < width && run < 255 && index[x + run] == index[x]) ++run;
        int stretch = 1;
        while (run == 1 && x + stretch < width && stretch < 255 &&
               !(x + stretch + 1 < width && index[x + stretch] == index[x + stretch + 1]))
            ++stretch;
        if (run > 1 || stretch < 3) {
            out += char(run);
            out += pair_byte(index[x]);
            x += run;
            continue;
        }
        out += '\0';
        out += char(stretch);
        std::string packed;
        for (int i = 0; i < stretch; i += bits == 4 ? 2 : 1) {
            if (bits == 8) packed += char(index[x + i]);
            else packed += char((index[x + i] << 4) | (i + 1 < stretch ? index[x + i + 1] : 0));
        }
        if (packed.size() % 2) packed += '\0';
        out += packed;
        x += stretch;
    }
    out += std::string("\0\0", 2);
    return out;
}

// values holds the rows top first; the palette is 0xRRGGBB.
inline std::string bmp_bytes(const bmp_layout& l, int width, int height, const std::vector<std::uint32_t>& palette,
                             const std::vector<std::uint32_t>& values) {
    std::string pixels;
    for (int r = 0; r < height; ++r) {
        const int y = l.top_down ? r : height - 1 - r;
        const std::uint32_t* row = &values[std::size_t(y) * width];
        if (l.compression != 0) {
            pixels += bmp_rle_row(row, width, l.bits);
            continue;
        }
        std::string line;
        for (int x = 0; x < width; ++x) {
            if (l.bits == 24) bmp_put(line, row[x], 3);
            else if (l.bits == 8) line += char(row[x]);
            else if (x % 2 == 0) line += char(row[x] << 4);
            else line.back() = char(line.back() | row[x]);
        }
        line.resize((line.size() + 3) / 4 * 4, '\0');
        pixels += line;
    }
    if (l.compression != 0) pixels += std::string("\0\1", 2);  // end of picture
    std::string info;
    bmp_put(info, l.header_bytes, 4);
    if (l.header_bytes == 12) {
        bmp_put(info, std::uint32_t(width), 2);
        bmp_put(info, std::uint32_t(height), 2);
    } else {
        bmp_put(info, std::uint32_t(width), 4);
        bmp_put(info, std::uint32_t(l.top_down ? -height : height), 4);
    }
    bmp_put(info, 1, 2);
    bmp_put(info, std::uint32_t(l.bits), 2);
    bmp_put(info, l.compression, 4);
    bmp_put(info, std::uint32_t(pixels.size()), 4);
    bmp_put(info, 2835, 4);
    bmp_put(info, 2835, 4);
    bmp_put(info, std::uint32_t(palette.size()), 4);
    info.resize(l.header_bytes, '\0');
    for (std::uint32_t c : palette) bmp_put(info, c, l.header_bytes == 12 ? 3 : 4);
    info.append(l.gap, '\0');
    std::string file = "BM";
    bmp_put(file, std::uint32_t(14 + info.size() + pixels.size()), 4);
    bmp_put(file, 0, 4);
    bmp_put(file, std::uint32_t(14 + info.size()), 4);
    return file + info + pixels;
}
