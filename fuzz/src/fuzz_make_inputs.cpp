// Writes what the fuzz runs start from that no sample file gives:
//   <out>/dict/ovra.dict, worldmap.dict   keywords from the formats' tables,
//   <out>/seeds/picture_<format>/         a sample picture in every format (BMP
//                                         also in RLE8 and RLE4),
//   <out>/seeds/area/                     an area file and a cache file.
// Usage: fuzz_make_inputs <out folder> <sample PNG>...
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "test_support/picture_writers.h"
#include "formats/ovra.h"
#include "formats/worldmap.h"
#include "platform/runtime.h"

namespace {

// A libFuzzer dictionary entry: the text quoted, with quotes, backslashes
// and bytes outside printable ASCII written as \xNN.
std::string dict_entry(const std::string& text) {
    std::string out = "\"";
    for (unsigned char c : text) {
        if (c == '"' || c == '\\' || c < 0x20 || c > 0x7e) {
            char hex[5];
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            out += hex;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

bool write_dict(const std::filesystem::path& path, const std::vector<std::string>& words) {
    std::ofstream out(path, std::ios::binary);
    for (const std::string& w : words) out << dict_entry(w) << "\n";
    return bool(out);
}

bool write_lines(const std::filesystem::path& path, const std::vector<std::string>& lines) {
    std::ofstream out(path, std::ios::binary);
    for (const std::string& line : lines) out << line << "\r\n";
    return bool(out);
}

void append(std::vector<std::string>& to, const std::vector<std::string>& lines) {
    to.insert(to.end(), lines.begin(), lines.end());
}

bool write_dictionaries(const std::filesystem::path& folder) {
    std::vector<std::string> ovra = {"\r\n", "#TRUE", "#FALSE", "-1", "255", "2147483648", "1e39", "nan"};
    for (const ovra_keyword_info& k : ovra_keywords) ovra.push_back(k.name);
    for (const ovra_blend_name& b : ovra_blend_names) ovra.push_back(b.name);
    std::vector<std::string> worldmap = {"\r\n", "a.ovra", "-1", "2147483648", "9223372036854775807",
                                         worldmap_auto_layer_yes, worldmap_auto_layer_no};
    for (int k = worldmap_kw_map_objects; k <= worldmap_kw_questbook_chapters; ++k)
        worldmap.push_back(worldmap_keyword_text(static_cast<worldmap_keyword>(k)));
    return write_dict(folder / "ovra.dict", ovra) && write_dict(folder / "worldmap.dict", worldmap);
}

// The same picture through every format's own writer (RLE BMP laid out by
// hand, as no library writes it).
bool write_pictures(const std::filesystem::path& seeds, const std::vector<std::string>& samples) {
    struct writer {
        const char* format;
        bool (*write)(const std::string&, const pf_picture&);
    };
    const writer writers[] = {
        {"png", write_png},   {"bmp", write_bmp},        {"bmp", write_bmp_rle8},   {"bmp", write_bmp_rle4},
        {"tga", write_tga},   {"jpeg", write_jpeg},      {"tiff", write_tiff},      {"jpeg2000", write_jp2},
        {"jpeg2000", write_j2k},
    };
    codec_register_all();
    int n = 0;
    for (const std::string& sample : samples) {
        pf_picture picture;
        if (!picture_decode_file(sample, picture)) {
            std::fprintf(stderr, "fuzz_make_inputs: cannot read %s\n", sample.c_str());
            return false;
        }
        for (const writer& w : writers) {
            std::filesystem::path folder = seeds / (std::string("picture_") + w.format);
            std::filesystem::create_directories(folder);
            if (!w.write((folder / ("sample" + std::to_string(n++))).string(), picture)) return false;
        }
    }
    return true;
}

// An area of two objects, and a cache file of the same objects.
bool write_area_and_cache(const std::filesystem::path& seeds) {
    const worldmap_element elements[] = {{"a.ovra", 10, 20, 1, 4, 4}, {"a.ovra", -30, 5, -2, 4, 4}};
    std::vector<std::string> area = worldmap_preamble_lines(2);
    area.push_back(worldmap_area_start);
    append(area, worldmap_layout_lines(worldmap_auto_layer_no, 0, 0));
    for (const worldmap_element& e : elements) append(area, worldmap_element_lines(e));

    std::vector<std::string> cache = worldmap_preamble_lines(2);
    append(cache, worldmap_view_lines(800, 450));
    append(cache, worldmap_global_sound_lines("a.ogg"));
    append(cache, worldmap_layout_lines(worldmap_auto_layer_yes, 12, -7));
    for (const worldmap_element& e : elements) append(cache, worldmap_element_lines(e));
    append(cache, worldmap_questbook_lines(1));

    std::filesystem::create_directories(seeds / "area");
    std::filesystem::create_directories(seeds / "cache");
    return write_lines(seeds / "area" / "sample.area", area) && write_lines(seeds / "cache" / "sample.cache", cache);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: fuzz_make_inputs <out folder> <sample PNG>...\n");
        return 2;
    }
    const std::filesystem::path out = argv[1];
    std::filesystem::create_directories(out / "dict");
    const std::vector<std::string> samples(argv + 2, argv + argc);
    const bool ok = write_dictionaries(out / "dict") && write_pictures(out / "seeds", samples) &&
                    write_area_and_cache(out / "seeds");
    return ok ? 0 : 1;
}
