// Decoded pictures (RGBA, 8 bits a channel) and the PNG encoder.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct pf_picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // width * height * 4, rows top-down
};

// Decodes BMP, PNG, JPEG, JPEG 2000, TIFF or TGA by content (not by name)
// to the samples the file stores: no gamma, sRGB or ICC conversion, 16-bit
// samples rounded to 8 bits, the file's origin or orientation applied;
// false, with the picture left empty, for anything else. Respects
// codec_register: a format not switched on fails.
bool picture_decode_file(const std::string& path, pf_picture& out);
bool picture_encode_png(const std::string& path, const pf_picture& picture);
