// Picture decoders (chosen by the file's content) and the PNG encoder.
// Every decoder hands back RGBA rows, top-down, 8 bits a channel: the
// samples as the file stores them, without gamma or colour conversion.
#include "platform/image.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <string_view>

#include <openjpeg.h>
#include <png.h>

#include "files_local.h"
#include "image_local.h"
#include "platform/files.h"
#include "platform/runtime.h"

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_TGA
#define STBI_NO_STDIO
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#include <stb_image.h>
#pragma GCC diagnostic pop

bool picture_size_ok(std::uint64_t width, std::uint64_t height) {
    return width > 0 && height > 0 && width <= picture_max_side && height <= picture_max_side &&
           width * height <= picture_max_pixels;
}

// Fills `out` only when the size passes; on failure `out` is left as it was. The buffer takes 4
// bytes a pixel, all zero: a 3×2 picture gets 24 bytes of transparent black.
bool picture_allocate(pf_picture& out, std::uint64_t width, std::uint64_t height) {
    if (!picture_size_ok(width, height)) return false;
    out.width = int(width);
    out.height = int(height);
    out.rgba.assign(std::size_t(width * height * 4), 0);
    return true;
}

namespace {

enum picture_format { format_unknown, format_bmp, format_png, format_jpeg, format_jpeg2000, format_tiff, format_tga };

// These names are what codec_enabled is asked about; format_unknown gives "".
const char* picture_codec_name(picture_format format) {
    switch (format) {
    case format_bmp: return "bmp";
    case format_png: return "png";
    case format_jpeg: return "jpeg";
    case format_jpeg2000: return "jpeg2000";
    case format_tiff: return "tiff";
    case format_tga: return "tga";
    default: return "";
    }
}

// The length is passed rather than taken from the string because some signatures hold NUL bytes,
// where strlen would stop.
bool starts_with(const std::vector<std::uint8_t>& data, const char* magic, std::size_t length) {
    return data.size() >= length && std::memcmp(data.data(), magic, length) == 0;
}

// TGA has no magic number: accept it when the header's fields are those of
// a picture type stb_image reads and stb_image agrees about the header.
bool looks_like_tga(const std::vector<std::uint8_t>& data) {
    // The fixed TGA header is 18 bytes, and the fields below are read from offsets up to 17.
    if (data.size() < 18) return false;
    int colour_map_type = data[1];
    int image_type = data[2];
    int bits = data[16];
    if (colour_map_type > 1) return false;
    // Types 1 to 3 are uncompressed (colour-mapped, true-colour, grey); 9 to 11 are their
    // run-length forms, told apart below by `image_type <= 3`.
    bool type_ok = image_type == 1 || image_type == 2 || image_type == 3 || image_type == 9 || image_type == 10 ||
                   image_type == 11;
    bool bits_ok = bits == 8 || bits == 15 || bits == 16 || bits == 24 || bits == 32;
    if (!type_ok || !bits_ok) return false;
    std::uint64_t map_entries = le16(data, 5);
    std::uint64_t map_bytes = colour_map_type ? map_entries * bytes_for_bits(data[7]) : 0;
    std::uint64_t width = le16(data, 12), height = le16(data, 14);
    std::uint64_t pixel_bytes = bytes_for_bits(std::uint64_t(bits));
    // Pixels start after the 18-byte header, the ID field of data[0] bytes and the colour map.
    std::uint64_t before_pixels = 18 + data[0] + map_bytes;
    if (data.size() < before_pixels) return false;
    std::uint64_t pixel_data = data.size() - before_pixels;
    if (image_type <= 3) {
        // stb_image reads a short uncompressed file as black: ask for all of it.
        if (pixel_data < width * height * pixel_bytes) return false;
    } else if (width * height > pixel_data / (1 + pixel_bytes) * tga_packet_max_pixels) {
        return false;
    }
    int w = 0, h = 0, n = 0;
    // The header checks above only narrow the guess; stb_image's own header reader has the last
    // word.
    return stbi_info_from_memory(data.data(), int(data.size()), &w, &h, &n) != 0;
}

picture_format picture_sniff(const std::vector<std::uint8_t>& data) {
    // Formats with a signature are tried first. TGA comes last because its test reads only header
    // fields and could also accept another format's bytes.
    if (starts_with(data, "\x89PNG\r\n\x1a\n", 8)) return format_png;
    if (starts_with(data, "\xFF\xD8\xFF", 3)) return format_jpeg;
    // JPEG 2000 has two signatures: the boxed JP2 file here and the bare codestream on the next
    // line, which decode_jpeg2000 tells apart again.
    if (starts_with(data, "\x00\x00\x00\x0CjP  \r\n\x87\n", 12)) return format_jpeg2000;
    if (starts_with(data, "\xFF\x4F\xFF\x51", 4)) return format_jpeg2000;
    if (starts_with(data, "II*\0", 4) || starts_with(data, "MM\0*", 4)) return format_tiff;
    if (starts_with(data, "II+\0", 4) || starts_with(data, "MM\0+", 4)) return format_tiff;  // BigTIFF
    if (starts_with(data, "BM", 2)) return format_bmp;
    if (looks_like_tga(data)) return format_tga;
    return format_unknown;
}

// Only regular files: a folder, a FIFO or a device is no picture.
bool read_whole_file(const std::string& path, std::vector<std::uint8_t>& data) {
    std::FILE* in = file_open_regular_stream(path);
    if (!in) return false;
    struct stat st;
    // Sizes beyond 2^31 − 1 are refused because the decoders are handed the size as an int
    // (stb_image, for one).
    if (fstat(fileno(in), &st) != 0 || st.st_size > 0x7FFFFFFF) {
        std::fclose(in);
        return false;
    }
    data.resize(std::size_t(st.st_size));
    // An empty file skips fread. A short read only shrinks `data` to what arrived; only a stream
    // error fails.
    std::size_t got = data.empty() ? 0 : std::fread(data.data(), 1, data.size(), in);
    data.resize(got);
    bool ok = !std::ferror(in);
    std::fclose(in);
    return ok;
}

// One 8-bit sample of component c at picture position (x, y), honouring
// the component's subsampling and precision.
std::uint8_t jpeg2000_sample(const opj_image_comp_t& c, std::uint32_t x, std::uint32_t y) {
    // A subsampled component has a coarser grid: with dx = 2, picture column 5 reads component
    // column 2. A position past the component's edge clamps to its last column or row.
    std::uint32_t cx = c.dx ? x / c.dx : x;
    std::uint32_t cy = c.dy ? y / c.dy : y;
    if (cx >= c.w) cx = c.w - 1;
    if (cy >= c.h) cy = c.h - 1;
    std::int64_t v = c.data[std::size_t(cy) * c.w + cx];
    // Signed samples are moved up by half their range, so a signed 8-bit −128 becomes 0.
    if (c.sgnd) v += std::int64_t(1) << (c.prec - 1);
    // Wider samples lose their low bits (12-bit 4095 becomes 255); narrower ones are stretched
    // (4-bit 7 gives 7·255/15 = 119, 1-bit 1 gives 255).
    if (c.prec > 8) v >>= (c.prec - 8);
    else if (c.prec < 8) v = v * 255 / ((std::int64_t(1) << c.prec) - 1);
    return std::uint8_t(v < 0 ? 0 : v > 255 ? 255 : v);
}

// OpenJPEG's error, warning and info messages are all swallowed; failure shows only in the return
// values.
void jpeg2000_quiet(const char*, void*) {}

// Checked after the header, before OpenJPEG allocates its samples.
bool jpeg2000_size_ok(const opj_image_t& image) {
    // The image area runs from x0 to x1 and from y0 to y1, end exclusive, so an empty or inverted
    // area is refused here.
    if (image.x1 <= image.x0 || image.y1 <= image.y0) return false;
    std::uint64_t width = image.x1 - image.x0, height = image.y1 - image.y0;
    // Bounds the samples over all components, not just the pixels.
    return picture_size_ok(width, height) && width * height * image.numcomps <= jpeg2000_max_samples;
}

bool decode_jpeg2000(const std::string& path, const std::vector<std::uint8_t>& data, pf_picture& out) {
    // Only the bare codestream signature selects J2K; the JP2 signature and anything else get JP2.
    OPJ_CODEC_FORMAT codec_format = starts_with(data, "\xFF\x4F\xFF\x51", 4) ? OPJ_CODEC_J2K : OPJ_CODEC_JP2;
    opj_codec_t* codec = opj_create_decompress(codec_format);
    if (!codec) return false;
    opj_set_error_handler(codec, jpeg2000_quiet, nullptr);
    opj_set_warning_handler(codec, jpeg2000_quiet, nullptr);
    opj_set_info_handler(codec, jpeg2000_quiet, nullptr);
    opj_dparameters_t parameters;
    opj_set_default_decoder_parameters(&parameters);
    // OpenJPEG reads the file itself through the native path; `data` serves only to tell the two
    // forms apart.
    opj_stream_t* stream = opj_stream_create_default_file_stream(path.c_str(), OPJ_TRUE);
    opj_image_t* image = nullptr;
    // Each step runs only when the previous one worked. An image made by opj_read_header is freed
    // below whatever step failed.
    bool ok = stream && opj_setup_decoder(codec, &parameters) && opj_read_header(stream, codec, &image) &&
              jpeg2000_size_ok(*image) && opj_decode(codec, stream, image) && opj_end_decompress(codec, stream);
    if (ok) {
        std::uint32_t width = image->x1 - image->x0;
        std::uint32_t height = image->y1 - image->y0;
        ok = image->numcomps >= 1 && picture_allocate(out, width, height);
        // Every component is checked before sampling. Data must be present, its grid non-empty
        // (the clamps in jpeg2000_sample use w − 1 and h − 1), and its precision 1 to 31 so that
        // the shifts there stay in range.
        for (std::uint32_t i = 0; ok && i < image->numcomps; ++i) {
            ok = image->comps[i].data != nullptr && image->comps[i].w > 0 && image->comps[i].h > 0 &&
                 image->comps[i].prec >= 1 && image->comps[i].prec <= 31;
        }
        if (ok) {
            // 1 grey, 2 grey + alpha, 3 RGB, 4 RGBA (more are ignored).
            std::uint32_t n = image->numcomps;
            for (std::uint32_t y = 0; y < height; ++y) {
                for (std::uint32_t x = 0; x < width; ++x) {
                    std::uint8_t* p = out.rgba.data() + (std::size_t(y) * width + x) * 4;
                    if (n < 3) {
                        p[0] = p[1] = p[2] = jpeg2000_sample(image->comps[0], x, y);
                        p[3] = n == 2 ? jpeg2000_sample(image->comps[1], x, y) : 255;
                    } else {
                        p[0] = jpeg2000_sample(image->comps[0], x, y);
                        p[1] = jpeg2000_sample(image->comps[1], x, y);
                        p[2] = jpeg2000_sample(image->comps[2], x, y);
                        p[3] = n >= 4 ? jpeg2000_sample(image->comps[3], x, y) : 255;
                    }
                }
            }
        }
    }
    if (image) opj_image_destroy(image);
    if (stream) opj_stream_destroy(stream);
    opj_destroy_codec(codec);
    return ok;
}

// The descriptor's bit 4 puts the first pixel of a row on the right;
// stb_image reads every row from the left (bit 5, the top, it honours).
constexpr std::uint8_t tga_right_origin = 0x10;

bool decode_tga(const std::vector<std::uint8_t>& data, pf_picture& out) {
    int width = 0, height = 0, channels = 0;
    // The header's size is checked before stb_image decodes anything.
    if (!stbi_info_from_memory(data.data(), int(data.size()), &width, &height, &channels)) return false;
    if (!picture_size_ok(std::uint64_t(width), std::uint64_t(height))) return false;
    // Asking for 4 channels makes stb_image expand every type to RGBA, so the result copies
    // straight into `out`.
    stbi_uc* pixels = stbi_load_from_memory(data.data(), int(data.size()), &width, &height, &channels, 4);
    if (!pixels) return false;
    out.width = width;
    out.height = height;
    out.rgba.assign(pixels, pixels + std::size_t(width) * height * 4);
    stbi_image_free(pixels);
    // Byte 17 is the descriptor, present because looks_like_tga required 18 bytes. Each pixel is
    // reversed as one 32-bit word, so its four channels stay together.
    if (data[17] & tga_right_origin) {
        std::uint32_t* rows = reinterpret_cast<std::uint32_t*>(out.rgba.data());
        for (int y = 0; y < height; ++y) std::reverse(rows + std::size_t(y) * width, rows + std::size_t(y + 1) * width);
    }
    return true;
}

}  // namespace

bool picture_decode_file(const std::string& path, pf_picture& out) {
    // `out` is reset first so every failure leaves an empty picture.
    out = pf_picture();
    std::vector<std::uint8_t> data;
    std::string native = path_native(path);
    if (!read_whole_file(native, data)) return false;
    picture_format format = picture_sniff(data);
    if (format == format_unknown) return false;
    // BMP is always decoded; every other format also needs its codec enabled by name.
    if (format != format_bmp && !codec_enabled(picture_codec_name(format))) return false;
    bool ok = false;
    switch (format) {
    case format_png: ok = decode_png(data, out); break;
    case format_jpeg: ok = decode_jpeg(data, out); break;
    case format_jpeg2000: ok = decode_jpeg2000(native, data, out); break;
    // The TIFF decoder gets the native path and the byte count rather than the bytes read.
    case format_tiff: ok = decode_tiff(native, data.size(), out); break;
    case format_bmp: ok = decode_bmp(data, out); break;
    case format_tga: ok = decode_tga(data, out); break;
    default: break;
    }
    // A decoder that failed part way may have filled `out`; that is dropped.
    if (!ok) out = pf_picture();
    return ok;
}

bool picture_encode_png(const std::string& path, const pf_picture& picture) {
    // Negative sides are mapped to 0 so picture_size_ok refuses them rather than seeing a huge
    // unsigned value. The buffer must hold exactly width·height·4 bytes.
    if (!picture_size_ok(std::uint64_t(picture.width > 0 ? picture.width : 0),
                         std::uint64_t(picture.height > 0 ? picture.height : 0)) ||
        picture.rgba.size() != std::size_t(picture.width) * picture.height * 4) {
        return false;
    }
    png_image image;
    // libpng's simplified interface wants the structure zeroed, with only the version and the
    // picture's fields set.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = std::uint32_t(picture.width);
    image.height = std::uint32_t(picture.height);
    image.format = PNG_FORMAT_RGBA;
    // Encoded in memory first, then written through a replacement: a full
    // disk or a failed write leaves the old picture as it was. The room is
    // the most the encoder can need; left uncleared, only the pages it
    // writes are ever backed by memory.
    png_alloc_size_t size = PNG_IMAGE_PNG_SIZE_MAX(image);
    std::unique_ptr<char[]> encoded(new (std::nothrow) char[size]);
    // `size` goes in as the room available and comes back as the bytes written. A row stride of 0
    // has libpng take the rows as tightly packed.
    bool ok = encoded && png_image_write_to_memory(&image, encoded.get(), &size, 0, picture.rgba.data(), 0, nullptr);
    png_image_free(&image);
    if (!ok) return false;
    pf_handle file = file_open_replacement(pf_auto, path);
    if (file == 0) return false;
    const bool written = file_write_text(file, std::string_view(encoded.get(), size));
    // file_commit runs whether or not the write worked; the result is true only when both succeed.
    return file_commit(file) && written;
}
