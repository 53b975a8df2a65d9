// The definition lines and their cache for the length of one map load.
#include "definition_cache.h"

#include <unordered_map>

#include "platform/files.h"
#include "platform/text.h"

namespace {

// FNV-1a over the path. Any hash but the standard one for texts makes
// the map hash a path at once rather than compare it with every path it
// holds, as the standard library does for its own text hash while few are
// stored; a map names some twenty definitions.
struct path_hash {
    std::size_t operator()(const std::string& path) const {
        std::uint64_t h = 14695981039346656037ull;
        for (unsigned char c : path) h = (h ^ c) * 1099511628211ull;
        return static_cast<std::size_t>(h);
    }
};

constexpr std::size_t definition_lines_expected = 48;

struct definition_cache_state {
    bool active = false;
    std::unordered_map<std::string, engine_definition_lines, path_hash> by_path;  // nodes: lines stay put
};

definition_cache_state definition_cache;

// The file read through the loader's own reading step: keywords trimmed,
// only those the engine knows, a keyword on the last line reading an empty
// value.
bool read_definition_file(const std::string& path, engine_definition_lines& lines) {
    lines.clear();
    pf_handle file = file_open_read(pf_auto, path);
    if (file == 0) return false;
    // A definition as the editor writes it has some forty keyword lines:
    // room for them at once, not a grown copy every few lines.
    lines.reserve(definition_lines_expected);
    ovra_line_pair pair;
    while (ovra_read_keyword_driven(file, ovra_reader_engine, true, pair)) {
        engine_definition_line line;
        line.keyword = pair.keyword;
        if (pair.keyword != ovra_kw_unknown) {
            line.integer = text_to_int(pair.value);
            line.byte = ovra_byte_value(pair.value);
            line.number = ovra_long_value(pair.value);
            line.real = ovra_float_value(pair.value);
            line.value = std::move(pair.value);
        }
        lines.push_back(std::move(line));
    }
    file_release(file);
    return true;
}

}  // namespace

const engine_definition_lines* engine_definition_read(const std::string& path, engine_definition_lines& scratch) {
    if (!definition_cache.active) return read_definition_file(path, scratch) ? &scratch : nullptr;
    auto it = definition_cache.by_path.find(path);
    if (it != definition_cache.by_path.end()) return &it->second;
    if (!read_definition_file(path, scratch)) return nullptr;
    return &definition_cache.by_path.emplace(path, std::move(scratch)).first->second;
}

void engine_definition_cache_begin() {
    definition_cache.by_path.clear();
    definition_cache.active = true;
}

void engine_definition_cache_end() {
    definition_cache.by_path.clear();
    definition_cache.active = false;
}
