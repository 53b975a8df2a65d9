// Picture decoders (chosen by the file's content) and the PNG encoder.
// Every decoder hands back RGBA rows, top-down, 8 bits a channel.
#include "platform/image.h"

#include <sys/stat.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <string_view>

#include <jpeglib.h>
#include <openjpeg.h>
#include <png.h>
#include <tiffio.h>

#include "files_local.h"
#include "platform/files.h"
#include "platform/runtime.h"

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_BMP
#define STBI_ONLY_TGA
#define STBI_NO_STDIO
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#include <stb_image.h>
#pragma GCC diagnostic pop

namespace {

// Pictures from files are outside input: a header that claims a giant size
// must not make us allocate it. A picture becomes one texture, and cards
// give a texture at most 16384 pixels a side; no picture of these programs
// comes near 64 Mpx, a canvas of 256 MiB.
constexpr std::uint64_t picture_max_side = 16384;
constexpr std::uint64_t picture_max_pixels = std::uint64_t(1) << 26;

bool picture_size_ok(std::uint64_t width, std::uint64_t height) {
    return width > 0 && height > 0 && width <= picture_max_side && height <= picture_max_side &&
           width * height <= picture_max_pixels;
}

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
// Arithmetic-coded JPEG, JPEG 2000 and compressed TIFF have no such limit
// (a blank canvas takes next to nothing); for them the bound above holds.
// OpenJPEG keeps 32 bits for every sample of every component on top of our
// canvas: at most 2^27 of them (512 MiB).
constexpr std::uint64_t jpeg2000_max_samples = std::uint64_t(1) << 27;

std::uint64_t bytes_for_bits(std::uint64_t bits) { return (bits + 7) / 8; }

std::uint16_t le16(const std::vector<std::uint8_t>& data, std::size_t at) {
    return std::uint16_t(data[at] | (data[at + 1] << 8));
}

std::uint32_t le32(const std::vector<std::uint8_t>& data, std::size_t at) {
    return std::uint32_t(le16(data, at)) | (std::uint32_t(le16(data, at + 2)) << 16);
}

bool picture_allocate(pf_picture& out, std::uint64_t width, std::uint64_t height) {
    if (!picture_size_ok(width, height)) return false;
    out.width = int(width);
    out.height = int(height);
    out.rgba.assign(std::size_t(width * height * 4), 0);
    return true;
}

enum picture_format { format_unknown, format_bmp, format_png, format_jpeg, format_jpeg2000, format_tiff, format_tga };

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

bool starts_with(const std::vector<std::uint8_t>& data, const char* magic, std::size_t length) {
    return data.size() >= length && std::memcmp(data.data(), magic, length) == 0;
}

// TGA has no magic number: accept it when the header's fields are those of
// a picture type stb_image reads and stb_image agrees about the header.
bool looks_like_tga(const std::vector<std::uint8_t>& data) {
    if (data.size() < 18) return false;
    int colour_map_type = data[1];
    int image_type = data[2];
    int bits = data[16];
    if (colour_map_type > 1) return false;
    bool type_ok = image_type == 1 || image_type == 2 || image_type == 3 || image_type == 9 || image_type == 10 ||
                   image_type == 11;
    bool bits_ok = bits == 8 || bits == 15 || bits == 16 || bits == 24 || bits == 32;
    if (!type_ok || !bits_ok) return false;
    std::uint64_t map_entries = le16(data, 5);
    std::uint64_t map_bytes = colour_map_type ? map_entries * bytes_for_bits(data[7]) : 0;
    std::uint64_t width = le16(data, 12), height = le16(data, 14);
    std::uint64_t pixel_bytes = bytes_for_bits(std::uint64_t(bits));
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
    return stbi_info_from_memory(data.data(), int(data.size()), &w, &h, &n) != 0;
}

picture_format picture_sniff(const std::vector<std::uint8_t>& data) {
    if (starts_with(data, "\x89PNG\r\n\x1a\n", 8)) return format_png;
    if (starts_with(data, "\xFF\xD8\xFF", 3)) return format_jpeg;
    if (starts_with(data, "\x00\x00\x00\x0CjP  \r\n\x87\n", 12)) return format_jpeg2000;
    if (starts_with(data, "\xFF\x4F\xFF\x51", 4)) return format_jpeg2000;
    if (starts_with(data, "II*\0", 4) || starts_with(data, "MM\0*", 4)) return format_tiff;
    if (starts_with(data, "BM", 2)) return format_bmp;
    if (looks_like_tga(data)) return format_tga;
    return format_unknown;
}

// Only regular files: a folder, a FIFO or a device is no picture.
bool read_whole_file(const std::string& path, std::vector<std::uint8_t>& data) {
    std::FILE* in = file_open_regular_stream(path);
    if (!in) return false;
    struct stat st;
    if (fstat(fileno(in), &st) != 0 || st.st_size > 0x7FFFFFFF) {
        std::fclose(in);
        return false;
    }
    data.resize(std::size_t(st.st_size));
    std::size_t got = data.empty() ? 0 : std::fread(data.data(), 1, data.size(), in);
    data.resize(got);
    bool ok = !std::ferror(in);
    std::fclose(in);
    return ok;
}

bool decode_png(const std::vector<std::uint8_t>& data, pf_picture& out) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, data.data(), data.size())) return false;
    image.format = PNG_FORMAT_RGBA;
    std::uint64_t least_rows = std::uint64_t(image.height) * (1 + bytes_for_bits(image.width));
    if (least_rows > data.size() * deflate_max_ratio || !picture_allocate(out, image.width, image.height)) {
        png_image_free(&image);
        return false;
    }
    bool ok = png_image_finish_read(&image, nullptr, out.rgba.data(), 0, nullptr) != 0;
    png_image_free(&image);
    return ok;
}

struct jpeg_failure {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

void jpeg_fail(j_common_ptr info) {
    std::longjmp(reinterpret_cast<jpeg_failure*>(info->err)->jump, 1);
}

void jpeg_quiet(j_common_ptr, int) {}

bool decode_jpeg(const std::vector<std::uint8_t>& data, pf_picture& out) {
    jpeg_decompress_struct info;
    jpeg_failure failure;
    info.err = jpeg_std_error(&failure.manager);
    failure.manager.error_exit = jpeg_fail;
    failure.manager.emit_message = jpeg_quiet;
    jpeg_create_decompress(&info);
    if (setjmp(failure.jump)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_mem_src(&info, data.data(), static_cast<unsigned long>(data.size()));
    jpeg_read_header(&info, TRUE);
    info.out_color_space = JCS_EXT_RGBA;
    std::uint64_t blocks = ((info.image_width + jpeg_block_side - 1) / jpeg_block_side) *
                           ((info.image_height + jpeg_block_side - 1) / jpeg_block_side);
    bool fits = info.arith_code || blocks <= data.size() * 8;
    if (!fits || !picture_allocate(out, info.image_width, info.image_height)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_start_decompress(&info);
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = out.rgba.data() + std::size_t(info.output_scanline) * out.width * 4;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

void tiff_quiet(const char*, const char*, va_list) {}

bool decode_tiff(const std::string& path, std::uint64_t file_bytes, pf_picture& out) {
    TIFFSetErrorHandler(tiff_quiet);
    TIFFSetWarningHandler(tiff_quiet);
    TIFF* tiff = TIFFOpen(path.c_str(), "r");
    if (!tiff) return false;
    std::uint32_t width = 0, height = 0;
    std::uint16_t compression = COMPRESSION_NONE, bits = 1, samples = 1;
    TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &width);
    TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &height);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_COMPRESSION, &compression);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_BITSPERSAMPLE, &bits);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_SAMPLESPERPIXEL, &samples);
    // Uncompressed samples are all in the file.
    bool ok = picture_size_ok(width, height) &&
              (compression != COMPRESSION_NONE ||
               bytes_for_bits(std::uint64_t(width) * height * bits * samples) <= file_bytes) &&
              picture_allocate(out, width, height) &&
              TIFFReadRGBAImageOriented(tiff, width, height, reinterpret_cast<std::uint32_t*>(out.rgba.data()),
                                        ORIENTATION_TOPLEFT, 0) != 0;
    TIFFClose(tiff);
    // libtiff packs each pixel as A<<24|B<<16|G<<8|R: RGBA bytes in
    // memory on a little-endian machine, which is all we build for. Its
    // colours come premultiplied by alpha; sprites blend straight alpha.
    for (std::size_t i = 0; ok && i < out.rgba.size(); i += 4) {
        unsigned a = out.rgba[i + 3];
        if (a == 0 || a == 255) continue;
        for (int c = 0; c < 3; ++c) {
            unsigned v = (out.rgba[i + c] * 255u + a / 2) / a;
            out.rgba[i + c] = std::uint8_t(v > 255 ? 255 : v);
        }
    }
    return ok;
}

// One 8-bit sample of component c at picture position (x, y), honouring
// the component's subsampling and precision.
std::uint8_t jpeg2000_sample(const opj_image_comp_t& c, std::uint32_t x, std::uint32_t y) {
    std::uint32_t cx = c.dx ? x / c.dx : x;
    std::uint32_t cy = c.dy ? y / c.dy : y;
    if (cx >= c.w) cx = c.w - 1;
    if (cy >= c.h) cy = c.h - 1;
    std::int64_t v = c.data[std::size_t(cy) * c.w + cx];
    if (c.sgnd) v += std::int64_t(1) << (c.prec - 1);
    if (c.prec > 8) v >>= (c.prec - 8);
    else if (c.prec < 8) v = v * 255 / ((std::int64_t(1) << c.prec) - 1);
    return std::uint8_t(v < 0 ? 0 : v > 255 ? 255 : v);
}

void jpeg2000_quiet(const char*, void*) {}

// Checked after the header, before OpenJPEG allocates its samples.
bool jpeg2000_size_ok(const opj_image_t& image) {
    if (image.x1 <= image.x0 || image.y1 <= image.y0) return false;
    std::uint64_t width = image.x1 - image.x0, height = image.y1 - image.y0;
    return picture_size_ok(width, height) && width * height * image.numcomps <= jpeg2000_max_samples;
}

bool decode_jpeg2000(const std::string& path, const std::vector<std::uint8_t>& data, pf_picture& out) {
    OPJ_CODEC_FORMAT codec_format = starts_with(data, "\xFF\x4F\xFF\x51", 4) ? OPJ_CODEC_J2K : OPJ_CODEC_JP2;
    opj_codec_t* codec = opj_create_decompress(codec_format);
    if (!codec) return false;
    opj_set_error_handler(codec, jpeg2000_quiet, nullptr);
    opj_set_warning_handler(codec, jpeg2000_quiet, nullptr);
    opj_set_info_handler(codec, jpeg2000_quiet, nullptr);
    opj_dparameters_t parameters;
    opj_set_default_decoder_parameters(&parameters);
    opj_stream_t* stream = opj_stream_create_default_file_stream(path.c_str(), OPJ_TRUE);
    opj_image_t* image = nullptr;
    bool ok = stream && opj_setup_decoder(codec, &parameters) && opj_read_header(stream, codec, &image) &&
              jpeg2000_size_ok(*image) && opj_decode(codec, stream, image) && opj_end_decompress(codec, stream);
    if (ok) {
        std::uint32_t width = image->x1 - image->x0;
        std::uint32_t height = image->y1 - image->y0;
        ok = image->numcomps >= 1 && picture_allocate(out, width, height);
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

// stb_image reads BMP rows uncompressed only, and a short file as black:
// the rows must be in the file.
bool bmp_rows_fit(const std::vector<std::uint8_t>& data, std::uint64_t width, std::uint64_t height) {
    if (data.size() < 18) return false;
    std::size_t bits_at = le32(data, 14) == 12 ? 24 : 28;
    if (data.size() < bits_at + 2) return false;
    std::uint64_t bits = le16(data, bits_at);
    std::uint64_t row = bytes_for_bits(width * bits);
    std::uint64_t padded_row = (row + 3) / 4 * 4;
    return padded_row * (height - 1) + row <= data.size();
}

bool decode_stb(const std::vector<std::uint8_t>& data, bool bmp, pf_picture& out) {
    int width = 0, height = 0, channels = 0;
    if (!stbi_info_from_memory(data.data(), int(data.size()), &width, &height, &channels)) return false;
    if (!picture_size_ok(std::uint64_t(width), std::uint64_t(height))) return false;
    if (bmp && !bmp_rows_fit(data, std::uint64_t(width), std::uint64_t(height))) return false;
    stbi_uc* pixels = stbi_load_from_memory(data.data(), int(data.size()), &width, &height, &channels, 4);
    if (!pixels) return false;
    out.width = width;
    out.height = height;
    out.rgba.assign(pixels, pixels + std::size_t(width) * height * 4);
    stbi_image_free(pixels);
    return true;
}

}  // namespace

bool picture_decode_file(const std::string& path, pf_picture& out) {
    out = pf_picture();
    std::vector<std::uint8_t> data;
    std::string native = path_native(path);
    if (!read_whole_file(native, data)) return false;
    picture_format format = picture_sniff(data);
    if (format == format_unknown) return false;
    if (format != format_bmp && !codec_enabled(picture_codec_name(format))) return false;
    bool ok = false;
    switch (format) {
    case format_png: ok = decode_png(data, out); break;
    case format_jpeg: ok = decode_jpeg(data, out); break;
    case format_jpeg2000: ok = decode_jpeg2000(native, data, out); break;
    case format_tiff: ok = decode_tiff(native, data.size(), out); break;
    case format_bmp: ok = decode_stb(data, true, out); break;
    case format_tga: ok = decode_stb(data, false, out); break;
    default: break;
    }
    if (!ok) out = pf_picture();
    return ok;
}

bool picture_encode_png(const std::string& path, const pf_picture& picture) {
    if (!picture_size_ok(std::uint64_t(picture.width > 0 ? picture.width : 0),
                         std::uint64_t(picture.height > 0 ? picture.height : 0)) ||
        picture.rgba.size() != std::size_t(picture.width) * picture.height * 4) {
        return false;
    }
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = std::uint32_t(picture.width);
    image.height = std::uint32_t(picture.height);
    image.format = PNG_FORMAT_RGBA;
    // Encoded in memory first, then written through a replacement: a full
    // disk or a failed write leaves the old picture as it was.
    // The room is the most the encoder can need; left uncleared, only the
    // pages it writes are ever backed by memory.
    png_alloc_size_t size = PNG_IMAGE_PNG_SIZE_MAX(image);
    std::unique_ptr<char[]> encoded(new (std::nothrow) char[size]);
    bool ok = encoded && png_image_write_to_memory(&image, encoded.get(), &size, 0, picture.rgba.data(), 0, nullptr);
    png_image_free(&image);
    if (!ok) return false;
    pf_handle file = file_open_replacement(pf_auto, path);
    if (file == 0) return false;
    if (!file_write_text(file, std::string_view(encoded.get(), size))) {
        file_release(file);
        return false;
    }
    return file_commit(file);
}
