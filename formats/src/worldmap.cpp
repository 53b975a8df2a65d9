// World map layout: keyword matching and the lines writers put out.
#include "formats/worldmap.h"

#include <cstring>
#include "platform/text.h"

namespace {

struct keyword_entry {
    worldmap_keyword keyword;
    std::string_view text;
};

// The element record's keywords first: they make up most keyword lines.
const keyword_entry keyword_table[] = {
    {worldmap_kw_next_element, worldmap_next_element},
    {worldmap_kw_object_source, worldmap_object_source},
    {worldmap_kw_object_x, worldmap_object_x},
    {worldmap_kw_object_y, worldmap_object_y},
    {worldmap_kw_object_layer, worldmap_object_layer},
    {worldmap_kw_object_w, worldmap_object_w},
    {worldmap_kw_object_h, worldmap_object_h},
    {worldmap_kw_map_objects, worldmap_map_objects},
    {worldmap_kw_view_w, worldmap_view_w},
    {worldmap_kw_view_h, worldmap_view_h},
    {worldmap_kw_world_start, worldmap_world_start},
    {worldmap_kw_area_start, worldmap_area_start},
    {worldmap_kw_global_sound, worldmap_global_sound},
    {worldmap_kw_use_auto_layer, worldmap_use_auto_layer},
    {worldmap_kw_offset_x, worldmap_offset_x},
    {worldmap_kw_offset_y, worldmap_offset_y},
    {worldmap_kw_questbook_chapters, worldmap_questbook_chapters},
};

// Eight bytes of a text from `at` on, as one number.
std::uint64_t eight_bytes(const char* text, std::size_t at) {
    std::uint64_t bytes;
    std::memcpy(&bytes, text + at, sizeof bytes);
    return bytes;
}

}  // namespace

worldmap_keyword worldmap_match_line(std::string_view line) {
    // A map has a dozen lines for every element and most are values: a
    // keyword is 8 to 18 characters long and starts with a capital, so
    // numbers and file names are turned away before any comparison. A line
    // is compared eight characters at a time: the first eight tell most
    // keywords apart, the last eight (overlapping them) finish all but the
    // longest.
    constexpr std::size_t shortest = 8, longest = 18;
    const std::size_t length = line.size();
    if (length < shortest || length > longest || line[0] < 'A' || line[0] > 'Z') return worldmap_kw_none;
    const char* text = line.data();
    const std::uint64_t head = eight_bytes(text, 0);
    const std::uint64_t tail = eight_bytes(text, length - 8);
    for (const keyword_entry& entry : keyword_table) {
        if (entry.text.size() != length) continue;
        const char* keyword = entry.text.data();
        if (eight_bytes(keyword, 0) != head || eight_bytes(keyword, length - 8) != tail) continue;
        if (length <= 16 || std::memcmp(keyword + 8, text + 8, length - 16) == 0) return entry.keyword;
    }
    return worldmap_kw_none;
}

worldmap_keyword worldmap_match_header_line(const std::string& line) {
    // The count keyword is written with a trailing blank; cutting the line's
    // blanks means the cut keyword is what has to match.
    const std::string cut = text_strip_right(line);
    if (text_equal(cut, text_strip_right(worldmap_map_objects))) return worldmap_kw_map_objects;
    if (text_equal(cut, worldmap_view_w)) return worldmap_kw_view_w;
    if (text_equal(cut, worldmap_view_h)) return worldmap_kw_view_h;
    if (text_equal(cut, worldmap_world_start)) return worldmap_kw_world_start;
    return worldmap_kw_none;
}

const char* worldmap_keyword_text(worldmap_keyword keyword) {
    for (const keyword_entry& entry : keyword_table)
        if (entry.keyword == keyword) return entry.text.data();
    return "";
}

std::int8_t worldmap_layer_from_int(std::int64_t value) {
    return static_cast<std::int8_t>(static_cast<std::uint8_t>(value & 0xFF));
}

std::int8_t worldmap_layer_from_text(std::string_view value) {
    return worldmap_layer_from_int(text_to_int(value));
}

std::vector<std::string> worldmap_preamble_lines(std::int64_t map_object_count) {
    return {worldmap_frame_line,   worldmap_generator_line, worldmap_rights_line,
            worldmap_warning_line, worldmap_map_objects,    text_from_int(map_object_count),
            worldmap_frame_line};
}

std::vector<std::string> worldmap_view_lines(std::int64_t view_width, std::int64_t view_height) {
    return {worldmap_view_w, text_from_int(view_width), worldmap_view_h, text_from_int(view_height),
            worldmap_world_start};
}

std::vector<std::string> worldmap_global_sound_lines(const std::string& global_sound_path) {
    return {worldmap_global_sound, global_sound_path};
}

std::vector<std::string> worldmap_layout_lines(const std::string& auto_layer_value, std::int64_t scroll_x,
                                               std::int64_t scroll_y) {
    return {worldmap_use_auto_layer, auto_layer_value,        worldmap_offset_x,
            text_from_int(scroll_x), worldmap_offset_y,       text_from_int(scroll_y)};
}

std::vector<std::string> worldmap_element_lines(const worldmap_element& element) {
    return {worldmap_next_element,
            worldmap_object_source, element.definition_file,
            worldmap_object_x,      text_from_int(element.x),
            worldmap_object_y,      text_from_int(element.y),
            worldmap_object_layer,  text_from_int(element.layer),
            worldmap_object_w,      text_from_int(element.width),
            worldmap_object_h,      text_from_int(element.height)};
}

std::vector<std::string> worldmap_questbook_lines(std::int64_t quest_total) {
    return {worldmap_questbook_chapters, text_from_int(quest_total)};
}
