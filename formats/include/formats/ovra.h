// Object-definition files (".ovra"): the keyword table, the value
// conversions, the blend-mode names and the line readers that the engine,
// the world editor and the object definition editor share.
//
// A file is a sequence of line pairs, a keyword line and a value line, with
// no header, comments or end marker. Each program reads it in its own way
// (paired or keyword-driven, keyword trimmed or not, which keywords it
// knows); the readers below are the steps those loops are built from.
#pragma once
#include <cstdint>
#include <string>
#include "platform/handle.h"

// Every keyword, in the order of the keyword table: the 68 the engine
// reads, then the 14 it does not.
enum ovra_keyword_id {
    ovra_kw_unknown = -1,
    ovra_kw_file = 0,                      // "object_file#"
    ovra_kw_type,                          // "object_type#"
    ovra_kw_full_screen,
    ovra_kw_transparency,
    ovra_kw_touch_collision,
    ovra_kw_use_shadow,
    ovra_kw_shadow_intense,
    ovra_kw_shadow_offset_x,
    ovra_kw_shadow_offset_y,
    ovra_kw_do_not_show,
    ovra_kw_is_active,
    ovra_kw_add_to_quest,
    ovra_kw_is_player,
    ovra_kw_move_x,
    ovra_kw_move_y,
    ovra_kw_collision,
    ovra_kw_internal_name,
    ovra_kw_alpha_blend,
    ovra_kw_is_enemy,
    ovra_kw_use_ai,
    ovra_kw_is_anim,
    ovra_kw_is_light,
    ovra_kw_light_on,
    ovra_kw_spritequality,
    ovra_kw_collision_pixel,
    ovra_kw_use_random_angle,
    ovra_kw_random_transparency,
    ovra_kw_random_rotate,
    ovra_kw_manual_rotate,
    ovra_kw_auto_rotate,
    ovra_kw_is_emitter,
    ovra_kw_is_emitter_type,
    ovra_kw_blink_timer,
    ovra_kw_max_emitter,
    ovra_kw_emitter_random_start,
    ovra_kw_emitter_lifetime,
    ovra_kw_autotransport_x,
    ovra_kw_autotransport_y,
    ovra_kw_is_auto_scroll_x,
    ovra_kw_is_auto_scroll_y,
    ovra_kw_create_new,
    ovra_kw_emitter_random_x,
    ovra_kw_sound_path,
    ovra_kw_play_sound_on_rotate,
    ovra_kw_sound_on_random_path,
    ovra_kw_sound_on_create_path,
    ovra_kw_sound_play_random,
    ovra_kw_sound_time,
    ovra_kw_sound_volume,
    ovra_kw_collision_transparency,
    ovra_kw_play_sound_on_move_path,
    ovra_kw_collision_tractor_object,
    ovra_kw_sound_on_remove_path,
    ovra_kw_use_random_alternative_gfx,
    ovra_kw_alternative_gfx_ai,
    ovra_kw_alternative_random_gfx_ai0,
    ovra_kw_alternative_random_gfx_ai1,
    ovra_kw_alternative_random_gfx_ai2,
    ovra_kw_alternative_random_gfx_ai3,
    ovra_kw_change_on_collision,
    ovra_kw_auto_layer,
    ovra_kw_change_on_random,
    ovra_kw_sound_on_collision_path,
    ovra_kw_sound_on_rotate_path,
    ovra_kw_sound_on_move_path,
    ovra_kw_auto_move_x,
    ovra_kw_auto_move_y,
    ovra_kw_life_time,
    // Keywords the engine does not read.
    ovra_kw_source,                        // "object_source#"
    ovra_kw_do_not_save_this_object,       // "DO_NOT_SAVE_THIS_OBJECT"
    ovra_kw_is_procedural_base,
    ovra_kw_procedural_source_name,
    ovra_kw_procedural_seed,
    ovra_kw_procedural_max_objects,
    ovra_kw_procedural_x_offset,
    ovra_kw_procedural_y_offset,
    ovra_kw_is_area,
    ovra_kw_area_ovra_path,
    ovra_kw_area_path,
    ovra_kw_intensity,
    ovra_kw_name,                          // "object_name#"
    ovra_kw_type_bare,                     // "object_type", area definitions only
    ovra_keyword_count
};

constexpr int ovra_engine_keyword_count = 68;

// The suffix a keyword ends with.
enum ovra_suffix {
    ovra_suffix_none = 0,   // "DO_NOT_SAVE_THIS_OBJECT", "object_type"
    ovra_suffix_byte,       // ".b"
    ovra_suffix_long,       // ".l" 32-bit signed integer
    ovra_suffix_float,      // ".f" 32-bit float
    ovra_suffix_text,       // ".s"
    ovra_suffix_name,       // "#": names the object or its picture
};

// The type of a keyword's value. It follows the suffix, except for
// "object_alpha_blend.l" (a blend-mode name) and "DO_NOT_SAVE_THIS_OBJECT"
// (a byte).
enum ovra_value_type {
    ovra_type_byte = 0,
    ovra_type_long,
    ovra_type_float,
    ovra_type_text,
    ovra_type_blend_name,
};

// Which readers know a keyword (bit mask).
enum {
    ovra_reader_engine = 1,        // the engine's definition loader
    ovra_reader_source_entry = 2,  // the world editor's source entries
    ovra_reader_map_object = 4,    // the world editor's map objects
};

struct ovra_keyword_info {
    const char* name;
    ovra_suffix suffix;
    ovra_value_type type;
    int readers;
};

// The keyword table, indexed by ovra_keyword_id.
extern const ovra_keyword_info ovra_keywords[ovra_keyword_count];

// The id of a keyword compared whole, exactly and case-sensitively, or
// ovra_kw_unknown.
ovra_keyword_id ovra_keyword_find(const std::string& line);
// The suffix a keyword text ends with (any text, known or not: the
// definition editor's DNA templates may hold keywords of their own).
ovra_suffix ovra_suffix_of(const std::string& keyword);

// Value conversions. Byte values keep the low 8 bits of the number and read
// back as a signed byte (200 gives -56); integer values keep the low 32 bits;
// floats are single precision. An empty or non-numeric value gives 0.
std::int8_t ovra_byte_value(const std::string& value);
std::int32_t ovra_long_value(const std::string& value);
float ovra_float_value(const std::string& value);
// True when the value, blanks stripped from both ends, is empty.
bool ovra_is_blank(const std::string& value);

// Blend-mode names ("object_alpha_blend.l"), compared exactly and untrimmed.
constexpr int ovra_blend_name_count = 9;
constexpr int ovra_blend_none = -1;
struct ovra_blend_name {
    const char* name;
    int blend;   // a blend factor code of platform/sprite.h
};
extern const ovra_blend_name ovra_blend_names[ovra_blend_name_count];
// The blend factor code of a name, ovra_blend_none for any other text.
int ovra_blend_from_name(const std::string& value);

// One step of a reading loop. `line` is the keyword line as read (before
// any trimming), `keyword` its id (ovra_kw_unknown when not known to the
// reader), `value` the value line (empty when none was read, or when the
// file ended before it).
struct ovra_line_pair {
    std::string line;
    ovra_keyword_id keyword;
    std::string value;
    bool has_value;   // a value line was read (or asked for at the end)
};

// Keyword-driven step: reads one line; with `trim_keyword` blanks are
// stripped from both ends before the lookup. When the line names a keyword
// whose readers include `reader_mask` (0: any keyword of the table), the next line is read as its value
// (empty text at the end of the file); any other line is skipped alone, so
// the line after it is tried as a keyword on the next step.
// Returns false, reading nothing, when the file is at its end.
bool ovra_read_keyword_driven(pf_handle file, int reader_mask, bool trim_keyword, ovra_line_pair& out);
// Paired step: reads a keyword line and a value line (the value reads as
// empty text when the file ends after the keyword) and looks the keyword up
// untrimmed among those of `reader_mask` (0: every keyword of the table).
// Returns false, reading nothing, when the file is at its end.
bool ovra_read_paired(pf_handle file, int reader_mask, ovra_line_pair& out);

// Writes one pair, each line ended with CR LF.
bool ovra_write_pair(pf_handle file, const std::string& keyword, const std::string& value);
