// The definition lines: what the definition loader reads from a definition
// file, one step of its reading loop per entry, with the value's number
// conversions done once.
//
// A map names the same few definitions thousands of times. While one map
// loads the files do not change under it, so each path is read once per
// load and its lines are handed out again for every further object that
// names it. Outside a load (stream mode, the spawn) every call reads the
// file anew.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "formats/ovra.h"

// One step of the keyword-driven reading loop: a keyword line the engine
// knows with its value line, or (keyword ovra_kw_unknown, empty value) a
// line skipped alone.
struct engine_definition_line {
    ovra_keyword_id keyword = ovra_kw_unknown;
    std::string value;
    std::int64_t integer = 0;  // text_to_int(value)
    std::int8_t byte = 0;      // ovra_byte_value(value)
    std::int32_t number = 0;   // ovra_long_value(value)
    float real = 0.0f;         // ovra_float_value(value)
};

using engine_definition_lines = std::vector<engine_definition_line>;

// The lines of a definition file in reading order; null when the file
// cannot be opened (a failed open is tried again at every call). During a
// map load they are the cache's, kept until the load ends; otherwise the
// file is read into `scratch`.
const engine_definition_lines* engine_definition_read(const std::string& path, engine_definition_lines& scratch);

// A map load: from begin to end each definition path is read once. Both
// empty the cache, so a file changed between two loads is read anew.
void engine_definition_cache_begin();
void engine_definition_cache_end();

