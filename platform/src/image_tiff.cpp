// TIFF through libtiff. Plain 8- and 16-bit RGB and gray rows, with or
// without a straight alpha, are read as stored (16-bit samples rounded);
// everything else goes through libtiff's RGBA interface, whose
// premultiplied colours are divided back.
// Either way the rows come in the order the file stores them and the
// file's orientation (all eight of them) is applied here: libtiff's RGBA
// interface only flips, it never turns.
#include <tiffio.h>

#include <cstring>

#include "image_local.h"

namespace {

void tiff_quiet(const char*, const char*, va_list) {}

struct tiff_layout {
    std::uint32_t width = 0, height = 0;
    std::uint16_t compression = COMPRESSION_NONE, bits = 1, samples = 1;
    std::uint16_t photometric = PHOTOMETRIC_MINISBLACK, planar = PLANARCONFIG_CONTIG;
    std::uint16_t orientation = ORIENTATION_TOPLEFT;
    std::uint16_t extra_count = 0;
    std::uint16_t extra_kind = EXTRASAMPLE_UNSPECIFIED;  // of the first extra sample
};

tiff_layout tiff_read_layout(TIFF* tiff) {
    tiff_layout l;
    TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &l.width);
    TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &l.height);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_COMPRESSION, &l.compression);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_BITSPERSAMPLE, &l.bits);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_SAMPLESPERPIXEL, &l.samples);
    TIFFGetField(tiff, TIFFTAG_PHOTOMETRIC, &l.photometric);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_PLANARCONFIG, &l.planar);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_ORIENTATION, &l.orientation);
    if (l.orientation < ORIENTATION_TOPLEFT || l.orientation > ORIENTATION_LEFTBOT) l.orientation = ORIENTATION_TOPLEFT;
    std::uint16_t* kinds = nullptr;
    if (TIFFGetField(tiff, TIFFTAG_EXTRASAMPLES, &l.extra_count, &kinds) && l.extra_count > 0 && kinds)
        l.extra_kind = kinds[0];
    return l;
}

// 8- or 16-bit RGB or gray in one plane of strips, and an alpha only when
// it is straight: the samples can be taken as they are.
bool tiff_is_plain(TIFF* tiff, const tiff_layout& l) {
    if (TIFFIsTiled(tiff) || (l.bits != 8 && l.bits != 16) || l.planar != PLANARCONFIG_CONTIG) return false;
    int colours = l.photometric == PHOTOMETRIC_RGB ? 3 : l.photometric == PHOTOMETRIC_MINISBLACK ? 1 : 0;
    if (colours == 0) return false;
    if (l.samples == colours) return true;
    return l.samples == colours + 1 && l.extra_count == 1 && l.extra_kind == EXTRASAMPLE_UNASSALPHA;
}

bool tiff_read_plain(TIFF* tiff, const tiff_layout& l, std::uint8_t* raster) {
    const std::size_t bytes = l.bits / 8;
    tmsize_t line_bytes = TIFFScanlineSize(tiff);
    if (line_bytes < tmsize_t(std::size_t(l.width) * l.samples * bytes)) return false;
    // Whole 16-bit samples (libtiff hands them in the machine's order).
    std::vector<std::uint16_t> line(std::size_t(line_bytes + 1) / 2, 0);
    const std::uint8_t* line8 = reinterpret_cast<const std::uint8_t*>(line.data());
    auto sample = [&](std::size_t i) {
        return bytes == 1 ? line8[i] : std::uint8_t((line[i] + 128u) / 257u);  // round(v * 255 / 65535)
    };
    const bool gray = l.samples <= 2, alpha = l.samples == 2 || l.samples == 4;
    for (std::uint32_t y = 0; y < l.height; ++y) {
        if (TIFFReadScanline(tiff, line.data(), y, 0) < 0) return false;
        std::uint8_t* to = raster + std::size_t(y) * l.width * 4;
        for (std::size_t x = 0, i = 0; x < l.width; ++x, i += l.samples, to += 4) {
            to[0] = sample(i);
            to[1] = gray ? to[0] : sample(i + 1);
            to[2] = gray ? to[0] : sample(i + 2);
            to[3] = alpha ? sample(i + l.samples - 1) : 255;
        }
    }
    return true;
}

bool tiff_read_rgba(TIFF* tiff, const tiff_layout& l, std::uint8_t* raster) {
    char message[1024];
    TIFFRGBAImage image;
    if (!TIFFRGBAImageOK(tiff, message) || !TIFFRGBAImageBegin(&image, tiff, 0, message)) return false;
    // Asking for the file's own orientation gives the rows as stored.
    image.req_orientation = image.orientation;
    bool ok = TIFFRGBAImageGet(&image, reinterpret_cast<std::uint32_t*>(raster), l.width, l.height) != 0;
    const bool premultiplied = image.alpha != 0;
    TIFFRGBAImageEnd(&image);
    // libtiff packs each pixel as A<<24|B<<16|G<<8|R: RGBA bytes in memory
    // on a little-endian machine, which is all we build for. It multiplies
    // the colours by alpha even when the file's alpha is straight; sprites
    // blend straight alpha.
    std::size_t bytes = std::size_t(l.width) * l.height * 4;
    for (std::size_t i = 0; ok && premultiplied && i < bytes; i += 4) {
        unsigned a = raster[i + 3];
        if (a == 0 || a == 255) continue;
        for (int c = 0; c < 3; ++c) {
            unsigned v = (raster[i + c] * 255u + a / 2) / a;
            raster[i + c] = std::uint8_t(v > 255 ? 255 : v);
        }
    }
    return ok;
}

// Where stored row r, column c shows. 5 to 8 store the picture's columns
// as rows (the view is turned a quarter), 2 to 4 and 6 to 8 mirror.
void tiff_orient(const std::vector<std::uint8_t>& stored, std::uint32_t width, std::uint32_t height,
                 std::uint16_t orientation, pf_picture& out) {
    const bool turned = orientation >= ORIENTATION_LEFTTOP;
    const std::uint32_t out_width = turned ? height : width;
    for (std::uint32_t r = 0; r < height; ++r) {
        for (std::uint32_t c = 0; c < width; ++c) {
            std::uint32_t x = c, y = r;
            switch (orientation) {
            case ORIENTATION_TOPRIGHT: x = width - 1 - c; break;
            case ORIENTATION_BOTRIGHT: x = width - 1 - c; y = height - 1 - r; break;
            case ORIENTATION_BOTLEFT: y = height - 1 - r; break;
            case ORIENTATION_LEFTTOP: x = r; y = c; break;
            case ORIENTATION_RIGHTTOP: x = height - 1 - r; y = c; break;
            case ORIENTATION_RIGHTBOT: x = height - 1 - r; y = width - 1 - c; break;
            case ORIENTATION_LEFTBOT: x = r; y = width - 1 - c; break;
            default: break;
            }
            std::memcpy(&out.rgba[(std::size_t(y) * out_width + x) * 4], &stored[(std::size_t(r) * width + c) * 4], 4);
        }
    }
}

}  // namespace

bool decode_tiff(const std::string& native, std::uint64_t file_bytes, pf_picture& out) {
    TIFFSetErrorHandler(tiff_quiet);
    TIFFSetWarningHandler(tiff_quiet);
    TIFF* tiff = TIFFOpen(native.c_str(), "r");
    if (!tiff) return false;
    const tiff_layout l = tiff_read_layout(tiff);
    // Uncompressed samples are all in the file.
    bool ok = picture_size_ok(l.width, l.height) &&
              (l.compression != COMPRESSION_NONE ||
               bytes_for_bits(std::uint64_t(l.width) * l.height * l.bits * l.samples) <= file_bytes);
    const bool turned = l.orientation >= ORIENTATION_LEFTTOP;
    pf_picture stored;
    pf_picture& raster = l.orientation == ORIENTATION_TOPLEFT ? out : stored;
    ok = ok && picture_allocate(raster, l.width, l.height);
    ok = ok && (tiff_is_plain(tiff, l) ? tiff_read_plain(tiff, l, raster.rgba.data())
                                       : tiff_read_rgba(tiff, l, raster.rgba.data()));
    TIFFClose(tiff);
    if (ok && l.orientation != ORIENTATION_TOPLEFT) {
        ok = picture_allocate(out, turned ? l.height : l.width, turned ? l.width : l.height);
        if (ok) tiff_orient(stored.rgba, l.width, l.height, l.orientation, out);
    }
    return ok;
}
