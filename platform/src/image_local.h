// Pieces the picture decoders share: the bounds a header must keep before
// a canvas is allocated, and one decoder per format, each handing back
// RGBA rows, top-down, 8 bits a channel, as the file stores its samples.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/image.h"

// Pictures from files are outside input: a header that claims a giant size
// must not make us allocate it. A picture becomes one texture, and cards
// give a texture at most 16384 pixels a side; no picture of these programs
// comes near 64 Mpx, a canvas of 256 MiB.
constexpr std::uint64_t picture_max_side = 16384;
constexpr std::uint64_t picture_max_pixels = std::uint64_t(1) << 26;

// Besides the bound above, a header must not promise more pixels than its
// file can hold, so that a few bytes cannot make us allocate and decode a
// canvas of that bound. Each limit is what the format's densest coding can
// reach, so no real picture is refused:
// - deflate (PNG) codes at most 258 bytes in 2 bits, and a PNG row of 1-bit
//   pixels takes a filter byte and one byte per 8 pixels;
constexpr std::uint64_t deflate_max_ratio = 1032;
// - an RLE packet of TGA is a count byte and one pixel value, for at most
//   128 pixels;
constexpr std::uint64_t tga_packet_max_pixels = 128;
// - Huffman-coded JPEG spends at least one bit on each 8 x 8 block.
constexpr std::uint64_t jpeg_block_side = 8;
// Arithmetic-coded JPEG, JPEG 2000, compressed TIFF and RLE BMP have no such
// limit (a blank canvas takes next to nothing; a BMP's end-of-picture code
// leaves the rest of it blank); for them the bound above holds.
// OpenJPEG keeps 32 bits for every sample of every component on top of our
// canvas: at most 2^27 of them (512 MiB).
constexpr std::uint64_t jpeg2000_max_samples = std::uint64_t(1) << 27;

bool picture_size_ok(std::uint64_t width, std::uint64_t height);
// Sizes the canvas (transparent black) once the size is within the bounds.
bool picture_allocate(pf_picture& out, std::uint64_t width, std::uint64_t height);

inline std::uint64_t bytes_for_bits(std::uint64_t bits) { return (bits + 7) / 8; }

inline std::uint16_t le16(const std::vector<std::uint8_t>& data, std::size_t at) {
    return std::uint16_t(data[at] | (data[at + 1] << 8));
}

inline std::uint32_t le32(const std::vector<std::uint8_t>& data, std::size_t at) {
    return std::uint32_t(le16(data, at)) | (std::uint32_t(le16(data, at + 2)) << 16);
}

bool decode_png(const std::vector<std::uint8_t>& data, pf_picture& out);
bool decode_jpeg(const std::vector<std::uint8_t>& data, pf_picture& out);
bool decode_bmp(const std::vector<std::uint8_t>& data, pf_picture& out);
bool decode_tiff(const std::string& native, std::uint64_t file_bytes, pf_picture& out);
