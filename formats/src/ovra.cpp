// Object-definition files: keyword table, values, blend names, readers.
#include "formats/ovra.h"

#include <string_view>
#include <unordered_map>

#include "platform/files.h"
#include "platform/sprite.h"
#include "platform/text.h"

namespace {

// Aliases for the three reader bits, combined with | in the table's last column.
constexpr int E = ovra_reader_engine;
constexpr int S = ovra_reader_source_entry;
constexpr int M = ovra_reader_map_object;

}  // namespace

// Indexed by ovra_keyword_id, so the entries must stay in the enum's order. Every entry before
// "object_source#" includes E, and the last two have no reader bit, so only a lookup with mask 0
// finds them.
const ovra_keyword_info ovra_keywords[ovra_keyword_count] = {
    {"object_file#", ovra_suffix_name, ovra_type_text, E},
    {"object_type#", ovra_suffix_name, ovra_type_text, E},
    {"object_full_screen.b", ovra_suffix_byte, ovra_type_byte, E | S | M},
    {"object_transparency.l", ovra_suffix_long, ovra_type_long, E | S | M},
    {"object_touch_collision.b", ovra_suffix_byte, ovra_type_byte, E},
    {"object_use_shadow.b", ovra_suffix_byte, ovra_type_byte, E | S | M},
    {"object_shadow_intense.l", ovra_suffix_long, ovra_type_long, E | S | M},
    {"object_shadow_offset_x.f", ovra_suffix_float, ovra_type_float, E},
    {"object_shadow_offset_y.f", ovra_suffix_float, ovra_type_float, E},
    {"object_do_not_show.b", ovra_suffix_byte, ovra_type_byte, E},
    {"object_is_active.b", ovra_suffix_byte, ovra_type_byte, E},
    {"object_add_to_quest.b", ovra_suffix_byte, ovra_type_byte, E | S | M},
    {"object_is_player.b", ovra_suffix_byte, ovra_type_byte, E},
    {"object_move_x.f", ovra_suffix_float, ovra_type_float, E},
    {"object_move_y.f", ovra_suffix_float, ovra_type_float, E},
    {"object_collision.b", ovra_suffix_byte, ovra_type_byte, E},
    {"object_internal_name.s", ovra_suffix_text, ovra_type_text, E | S},
    {"object_alpha_blend.l", ovra_suffix_long, ovra_type_blend_name, E | S | M},
    {"object_is_enemy.b", ovra_suffix_byte, ovra_type_byte, E},
    {"object_use_ai.s", ovra_suffix_text, ovra_type_text, E},
    {"object_is_anim.b", ovra_suffix_byte, ovra_type_byte, E},
    {"object_is_light.b", ovra_suffix_byte, ovra_type_byte, E},
    {"object_light_on.b", ovra_suffix_byte, ovra_type_byte, E},
    {"object_spritequality.b", ovra_suffix_byte, ovra_type_byte, E},
    {"object_collision_pixel.b", ovra_suffix_byte, ovra_type_byte, E},
    {"object_use_random_angle.f", ovra_suffix_float, ovra_type_float, E | S | M},
    {"object_random_transparency.l", ovra_suffix_long, ovra_type_long, E},
    {"object_random_rotate.f", ovra_suffix_float, ovra_type_float, E},
    {"object_manual_rotate.f", ovra_suffix_float, ovra_type_float, E},
    {"object_auto_rotate.f", ovra_suffix_float, ovra_type_float, E},
    {"object_is_emitter.b", ovra_suffix_byte, ovra_type_byte, E},
    {"object_is_emitter_type.s", ovra_suffix_text, ovra_type_text, E},
    {"object_blink_timer.l", ovra_suffix_long, ovra_type_long, E},
    {"object_max_emitter.l", ovra_suffix_long, ovra_type_long, E},
    {"object_emitter_random_start.l", ovra_suffix_long, ovra_type_long, E},
    {"object_emitter_lifetime.l", ovra_suffix_long, ovra_type_long, E},
    {"object_autotransport_x.f", ovra_suffix_float, ovra_type_float, E},
    {"object_autotransport_y.f", ovra_suffix_float, ovra_type_float, E},
    {"object_is_auto_scroll_x.f", ovra_suffix_float, ovra_type_float, E},
    {"object_is_auto_scroll_y.f", ovra_suffix_float, ovra_type_float, E},
    {"object_create_new.s", ovra_suffix_text, ovra_type_text, E},
    {"object_emitter_random_x.f", ovra_suffix_float, ovra_type_float, E},
    {"object_sound_path.s", ovra_suffix_text, ovra_type_text, E},
    {"object_play_sound_on_rotate.b", ovra_suffix_byte, ovra_type_byte, E},
    {"object_sound_on_random_path.s", ovra_suffix_text, ovra_type_text, E},
    {"object_sound_on_create_path.s", ovra_suffix_text, ovra_type_text, E},
    {"object_sound_play_random.l", ovra_suffix_long, ovra_type_long, E},
    {"object_sound_time.l", ovra_suffix_long, ovra_type_long, E},
    {"object_sound_volume.l", ovra_suffix_long, ovra_type_long, E},
    {"object_collision_transparency.l", ovra_suffix_long, ovra_type_long, E},
    {"object_play_sound_on_move_path.s", ovra_suffix_text, ovra_type_text, E},
    {"object_collision_tractor_object.b", ovra_suffix_byte, ovra_type_byte, E},
    {"object_sound_on_remove_path.s", ovra_suffix_text, ovra_type_text, E},
    {"object_use_random_alternative_gfx.b", ovra_suffix_byte, ovra_type_byte, E},
    {"object_alternative_gfx_ai.s", ovra_suffix_text, ovra_type_text, E},
    {"object_alternative_random_gfx_ai0.s", ovra_suffix_text, ovra_type_text, E},
    {"object_alternative_random_gfx_ai1.s", ovra_suffix_text, ovra_type_text, E},
    {"object_alternative_random_gfx_ai2.s", ovra_suffix_text, ovra_type_text, E},
    {"object_alternative_random_gfx_ai3.s", ovra_suffix_text, ovra_type_text, E},
    {"object_change_on_collision.b", ovra_suffix_byte, ovra_type_byte, E},
    {"object_auto_layer.b", ovra_suffix_byte, ovra_type_byte, E | S | M},
    {"object_change_on_random.l", ovra_suffix_long, ovra_type_long, E},
    {"object_sound_on_collision_path.s", ovra_suffix_text, ovra_type_text, E},
    {"object_sound_on_rotate_path.s", ovra_suffix_text, ovra_type_text, E},
    {"object_sound_on_move_path.s", ovra_suffix_text, ovra_type_text, E},
    {"object_auto_move_x.f", ovra_suffix_float, ovra_type_float, E},
    {"object_auto_move_y.f", ovra_suffix_float, ovra_type_float, E},
    {"object_life_time.l", ovra_suffix_long, ovra_type_long, E},
    // Keywords the engine does not read.
    {"object_source#", ovra_suffix_name, ovra_type_text, S | M},
    {"DO_NOT_SAVE_THIS_OBJECT", ovra_suffix_none, ovra_type_byte, M},
    {"object_is_procedural_base.b", ovra_suffix_byte, ovra_type_byte, S | M},
    {"object_procedural_source_name.s", ovra_suffix_text, ovra_type_text, S | M},
    {"object_procedural_seed.l", ovra_suffix_long, ovra_type_long, S | M},
    {"object_procedural_max_objects.l", ovra_suffix_long, ovra_type_long, S | M},
    {"object_procedural_x_offset.f", ovra_suffix_float, ovra_type_float, S | M},
    {"object_procedural_y_offset.f", ovra_suffix_float, ovra_type_float, S | M},
    {"object_is_area.b", ovra_suffix_byte, ovra_type_byte, S},
    {"object_area_ovra_path.s", ovra_suffix_text, ovra_type_text, S},
    {"object_area_path.s", ovra_suffix_text, ovra_type_text, S},
    {"object_intensity.b", ovra_suffix_byte, ovra_type_byte, S},
    {"object_name#", ovra_suffix_name, ovra_type_text, 0},
    {"object_type", ovra_suffix_none, ovra_type_text, 0},
};

ovra_keyword_id ovra_keyword_find(const std::string& line) {
    // Built once, on the first call, from the table: each name maps to its index, and emplace
    // would keep the first index if a name appeared twice.
    static const std::unordered_map<std::string, int> index = [] {
        std::unordered_map<std::string, int> m;
        for (int i = 0; i < ovra_keyword_count; ++i) m.emplace(ovra_keywords[i].name, i);
        return m;
    }();
    // A whole-string hash lookup, so case, blanks and prefixes all count: "object_is_active.b "
    // and "OBJECT_IS_ACTIVE.B" give ovra_kw_unknown.
    auto it = index.find(line);
    return it == index.end() ? ovra_kw_unknown : static_cast<ovra_keyword_id>(it->second);
}

ovra_suffix ovra_suffix_of(const std::string& keyword) {
    // The size check comes first, so a text shorter than the suffix, such as "b", never reaches
    // compare.
    auto ends_with = [&](const char* tail, std::size_t n) {
        return keyword.size() >= n && keyword.compare(keyword.size() - n, n, tail) == 0;
    };
    // The suffixes cannot overlap, so the order of the tests does not change the result; any other
    // ending, as in "object_type", gives ovra_suffix_none.
    if (ends_with("#", 1)) return ovra_suffix_name;
    if (ends_with(".b", 2)) return ovra_suffix_byte;
    if (ends_with(".l", 2)) return ovra_suffix_long;
    if (ends_with(".f", 2)) return ovra_suffix_float;
    if (ends_with(".s", 2)) return ovra_suffix_text;
    return ovra_suffix_none;
}

std::int8_t ovra_byte_value(const std::string& value) {
    // The integer is cut to its low 8 bits as unsigned and then read as signed: 200 stays 200 as
    // uint8_t and becomes -56, 300 becomes 44, and -1 becomes 255 and then -1 again.
    return static_cast<std::int8_t>(static_cast<std::uint8_t>(text_to_int(value) & 0xFF));
}

std::int32_t ovra_long_value(const std::string& value) {
    return text_to_int32(value);
}

float ovra_float_value(const std::string& value) {
    // text_to_float's result is narrowed to single precision here.
    return static_cast<float>(text_to_float(value));
}

bool ovra_is_blank(const std::string& value) {
    // "   " strips to nothing and counts as blank; " a " does not.
    return text_strip_both(value).empty();
}

// The last name maps to destination alpha like the one before it, not to
// inverse destination alpha: maps made with it have always drawn that way.
const ovra_blend_name ovra_blend_names[ovra_blend_name_count] = {
    {"#GX_Sprite_BlendZero", blend_zero},
    {"#GX_Sprite_BlendOne", blend_one},
    {"#GX_Sprite_BlendSourceColor", blend_source_color},
    {"#GX_Sprite_BlendInvertSourceColor", blend_invert_source_color},
    {"#GX_Sprite_BlendDestinationColor", blend_destination_color},
    {"#GX_Sprite_BlendSourceAlpha", blend_source_alpha},
    {"#GX_Sprite_BlendInvertSourceAlpha", blend_invert_source_alpha},
    {"#GX_Sprite_BlendDestinationAlpha", blend_destination_alpha},
    {"#GX_Sprite_BlendInvertDestinationAlpha", blend_destination_alpha},
};

int ovra_blend_from_name(const std::string& value) {
    // Scans the nine names in table order and returns the first equal one's code; "
    // #GX_Sprite_BlendOne" with a leading blank matches nothing.
    for (const ovra_blend_name& b : ovra_blend_names)
        if (text_equal(value, b.name)) return b.blend;
    return ovra_blend_none;
}

namespace {

// A table keyword counts only when its readers share a bit with reader_mask. Mask 0 skips that
// test, so it also accepts the two keywords no reader is marked for. "object_file#" with
// ovra_reader_source_entry gives ovra_kw_unknown, since its readers are E alone.
ovra_keyword_id known_keyword(const std::string& keyword, int reader_mask) {
    ovra_keyword_id id = ovra_keyword_find(keyword);
    if (id == ovra_kw_unknown) return id;
    if (reader_mask != 0 && (ovra_keywords[id].readers & reader_mask) == 0) return ovra_kw_unknown;
    return id;
}

}  // namespace

// The lines are read in place and copied into the pair's own texts, whose
// storage a reading loop keeps from pair to pair; a keyword without blanks
// at its ends (what the editor writes) is looked up as it is.
bool ovra_read_keyword_driven(pf_handle file, int reader_mask, bool trim_keyword, ovra_line_pair& out) {
    // At the end of the file nothing is read, and out keeps what the previous step left in it.
    if (file_at_end(file)) return false;
    std::string_view line = file_read_line_view(file);
    out.line.assign(line.data(), line.size());
    // The strip runs only when trimming is asked for and the line starts or ends with a space. So
    // " object_is_active.b" matches with trim_keyword and is skipped alone without it.
    const bool padded = trim_keyword && !out.line.empty() && (out.line.front() == ' ' || out.line.back() == ' ');
    out.keyword = known_keyword(padded ? text_strip_both(out.line) : out.line, reader_mask);
    out.has_value = out.keyword != ovra_kw_unknown;
    if (out.has_value) {
        std::string_view value = file_read_line_view(file);
        out.value.assign(value.data(), value.size());
    } else {
        // Cleared so a skipped line never carries the value of the pair before it.
        out.value.clear();
    }
    return true;
}

bool ovra_read_paired(pf_handle file, int reader_mask, ovra_line_pair& out) {
    // Unlike the keyword-driven step, two lines are always taken, even for an unknown keyword, so
    // keyword and value lines keep their pair positions throughout the file.
    if (file_at_end(file)) return false;
    out.line = file_read_line(file);
    out.value = file_read_line(file);
    out.has_value = true;
    // The keyword is looked up untrimmed after both reads, so "object_is_active.b " is unknown
    // here while its value line is still consumed.
    out.keyword = known_keyword(out.line, reader_mask);
    return true;
}

bool ovra_write_pair(pf_handle file, const std::string& keyword, const std::string& value) {
    // The value line is written only after the keyword line succeeded; a failed keyword write
    // returns false with nothing more written.
    return file_write_line(file, keyword) && file_write_line(file, value);
}
