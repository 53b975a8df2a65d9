// The definition loader: object-definition files into world objects, in
// normal, stream and spawn mode.

#include <string_view>

#include "engine.h"
#include "engine_state.h"
#include "formats/ovra.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/random.h"
#include "platform/sound.h"
#include "platform/sprite.h"
#include "platform/text.h"

// Turns object-definition files into the fields of world objects, always working on the current
// record of engine.world_objects. load_current_object resets the record, reads its definition
// lines and hands each known keyword to apply_keyword, then picks an alternative and sets the
// dynamic flag; both of those read the current record, so it must stay current throughout. Normal
// mode loads every record in list order inside one sprite batch; stream mode loads only the
// current record, once; spawn mode appends a copy of the current record that is built from its
// alternative definition. Failed files and graphics are recorded on engine and reported as
// map-element errors.
const char* const engine_map_element_error_text = "CAN NOT ADD MAP ELEMENT TO WORLD";

namespace {

// How the three modes differ: only normal mode counts quest objects, only stream mode marks a
// record loaded and counts it once its graphic exists, and only spawn mode takes the layer from
// auto_layer when a life time is read.
enum load_kind { load_normal, load_stream, load_spawn };

// Object graphics keep their alpha channel and get a collision mask.
constexpr int object_sprite_flags = sprite_flag_alpha | sprite_flag_mask;

struct ai_kind_name {
    std::string_view name;
    std::int8_t kind;
};

// Names must match exactly and the first match wins; a name not in the table leaves the object at
// ai_kind_none.
const ai_kind_name ai_kind_names[] = {
    {"#AI_NO_MOVE", ai_kind_no_move},
    {"#AI_RANDOM_MOVE", ai_kind_random_move},
    {"#AI_RANDOM_FAST_MOVE", ai_kind_random_fast_move},
    {"#AI_STATIC_MOVE", ai_kind_static_move},
    {"#AI_CHANGE_DIRECTION", ai_kind_change_direction},
};

// A handle field gets a new runtime object: the one it held before (a
// keyword given twice) is freed rather than left behind.
void replace_sound(pf_handle& field, const std::string& path) {
    sound_free(field);
    field = sound_load(pf_auto, path);
}

void replace_sprite(pf_handle& field, const std::string& path) {
    sprite_free(field);
    field = sprite_load(pf_auto, path, object_sprite_flags);
}

// Expects graphic_path to hold the file name from an earlier "file" keyword. With "file" = "tree"
// and type "png", the path becomes graphic folder + "tree.png". On failure the width, height and
// shadow offsets keep their previous values.
void load_object_graphic(world_object& o, const std::string& type, load_kind kind) {
    // The graphic folder, the file name, a dot and the type: the file name
    // is completed in place, in the storage the record's text kept.
    o.graphic_path.insert(0, engine.graphic_folder).append(1, '.').append(type);
    o.graphic_type = type;
    replace_sprite(o.sprite, o.graphic_path);
    if (sprite_exists(o.sprite)) {
        std::int64_t w = sprite_current_width(o.sprite);
        std::int64_t h = sprite_current_height(o.sprite);
        // The shadow offset defaults to an eighth of the size: a 64x32 sprite gets 8 and 4. A
        // shadow-offset keyword later in the file overrides it.
        o.shadow_offset_x = static_cast<float>(w) / 8.0f;
        o.shadow_offset_y = static_cast<float>(h) / 8.0f;
        o.width = static_cast<std::int32_t>(w);
        o.height = static_cast<std::int32_t>(h);
        // A streamed object counts as loaded only when its graphic exists, so a failed graphic is
        // not counted.
        if (kind == load_stream) {
            o.definition_loaded = 1;
            engine.streamed_object_count += 1;
        }
    } else {
        engine.failed_graphic_path = o.graphic_path;
        engine_report_error(engine_error_map_element, engine_map_element_error_text);
    }
}

// The sound keywords that load when their value is not blank.
pf_handle* path_sound_field(world_object& o, ovra_keyword_id keyword) {
    // Both move keywords fill the same handle, so the later one in the file wins. apply_keyword
    // calls this only for these six keywords, so the null return is never dereferenced there.
    switch (keyword) {
        case ovra_kw_sound_on_random_path: return &o.random_sound;
        case ovra_kw_sound_on_create_path: return &o.create_sound;
        case ovra_kw_sound_on_remove_path: return &o.remove_sound;
        case ovra_kw_sound_on_rotate_path: return &o.rotate_sound;
        case ovra_kw_sound_on_move_path:
        case ovra_kw_play_sound_on_move_path: return &o.move_sound;
        default: return nullptr;
    }
}

// A text of the out-of-line block: an empty one on an object without the
// block leaves it unmade, as the text would read empty anyway.
void set_extra_text(world_object& o, std::string world_object_extras::*field, const std::string& value) {
    if (value.empty() && !o.extras) return;
    engine_object_extras(o).*field = value;
}

// Each line carries its value already parsed as text, byte, number and real, and every case reads
// the form it needs. Line order matters: "full_screen" scales the sprite loaded so far,
// "is_player" copies the graphic path as it stands, and "internal_name" starts the animation only
// if "is_anim" came earlier.
void apply_keyword(world_object& o, const engine_definition_line& line, load_kind kind) {
    const ovra_keyword_id keyword = line.keyword;
    const std::string& value = line.value;
    const std::int8_t byte = line.byte;
    const std::int32_t number = line.number;
    const float real = line.real;

    switch (keyword) {
        case ovra_kw_file: o.graphic_path = value; break;
        case ovra_kw_type: load_object_graphic(o, value, kind); break;
        case ovra_kw_full_screen:
            // Reads line.integer, not line.byte. The size is the view rounded half to even, so a
            // view 320.5 wide gives 320.
            if (line.integer == 1) {
                o.full_screen = 1;
                o.width = static_cast<std::int32_t>(round_half_even(engine.view_width));
                o.height = static_cast<std::int32_t>(round_half_even(engine.view_height));
                sprite_scale_to(o.sprite, o.width, o.height);
            }
            break;
        case ovra_kw_transparency:
            // A transparency of 55 gives an intensity of 200; values above 255 go negative instead
            // of being clamped.
            o.intensity = wrap_int32(255 - std::int64_t{number});
            o.base_intensity = o.intensity;
            break;
        case ovra_kw_touch_collision: o.touch_collision = byte; break;
        case ovra_kw_use_shadow: o.use_shadow = byte; break;
        case ovra_kw_shadow_intense: o.shadow_intense = number; break;
        case ovra_kw_shadow_offset_x: o.shadow_offset_x = real; break;
        case ovra_kw_shadow_offset_y: o.shadow_offset_y = real; break;
        case ovra_kw_do_not_show: o.do_not_show = value.empty() ? 0 : byte; break;
        case ovra_kw_is_active:
            // A blank value counts as active; any byte other than 0 or 1 leaves the earlier
            // setting.
            if (value.empty() || byte == 1) o.is_active = 1;
            else if (byte == 0) o.is_active = 0;
            break;
        case ovra_kw_add_to_quest:
            o.add_to_quest = byte;
            // Only normal loading adds to the quest total, so a streamed or spawned object is not
            // counted a second time.
            if (kind == load_normal && byte > 0) engine.quest.total += 1;
            break;
        case ovra_kw_is_player:
            o.is_player = byte;
            if (byte != 0) {
                // One player sprite at a time: the previous player's goes.
                replace_sprite(engine.player_sprite, o.graphic_path);
                engine.player_sprite_loaded = 1;
            }
            break;
        case ovra_kw_move_x: o.move_x = real; break;
        case ovra_kw_move_y: o.move_y = real; break;
        case ovra_kw_collision: o.collision = byte; break;
        case ovra_kw_internal_name:
            o.internal_name = text_strip_both(value);
            if (o.is_anim == 1) engine.calls.loader.load_animation();
            break;
        case ovra_kw_is_enemy: o.is_enemy = byte; break;
        // Sets the AI of the current record, which is o here because load_current_object took o
        // from the list's current record.
        case ovra_kw_use_ai: engine_ai_from_name(value); break;
        case ovra_kw_is_anim: o.is_anim = byte; break;
        case ovra_kw_light_on: o.light_on = byte; break;
        case ovra_kw_use_random_angle:
            if (sprite_exists(o.sprite))
                sprite_set_angle(o.sprite, static_cast<double>(random_up_to(round_half_even(real))), 0);
            break;
        case ovra_kw_random_transparency: o.random_transparency = number; break;
        case ovra_kw_random_rotate: o.random_rotate = real; break;
        case ovra_kw_manual_rotate: o.manual_rotate = real; break;
        case ovra_kw_auto_rotate: o.auto_rotate = real; break;
        case ovra_kw_is_emitter: o.is_emitter = byte; break;
        case ovra_kw_is_emitter_type: {
            std::int64_t type = engine_emitter_type_from_name(text_strip_both(value));
            // An unknown name returns -1, and the emitter type read before is kept.
            if (type >= 0) o.emitter_type = type;
            break;
        }
        case ovra_kw_blink_timer: o.blink_timer = number; break;
        case ovra_kw_max_emitter: o.max_emitter = number; break;
        case ovra_kw_emitter_random_start: o.emitter_random_start = number; break;
        case ovra_kw_emitter_lifetime: o.emitter_lifetime = number; break;
        case ovra_kw_is_auto_scroll_x:
            // A zero value leaves the world scroll as it was; a non-zero one sets it for the whole
            // world, not for this object.
            if (real != 0.0f) engine.world_auto_scroll_x = real;
            break;
        case ovra_kw_is_auto_scroll_y:
            if (real != 0.0f) engine.world_auto_scroll_y = real;
            break;
        case ovra_kw_create_new: set_extra_text(o, &world_object_extras::create_new, value); break;
        case ovra_kw_sound_path:
            if (!value.empty()) replace_sound(o.main_sound, engine.sound_folder + value);
            break;
        case ovra_kw_play_sound_on_rotate: o.play_sound_on_rotate = byte; break;
        case ovra_kw_sound_on_random_path:
        case ovra_kw_sound_on_create_path:
        case ovra_kw_sound_on_remove_path:
        case ovra_kw_sound_on_rotate_path:
        case ovra_kw_sound_on_move_path:
        case ovra_kw_play_sound_on_move_path:
            if (!ovra_is_blank(value)) {
                replace_sound(*path_sound_field(o, keyword), engine.sound_folder + value);
                // The create sound plays as soon as its path is read, during loading itself.
                if (keyword == ovra_kw_sound_on_create_path) engine.calls.loader.play_object_sound(sound_event_created);
            }
            break;
        case ovra_kw_sound_play_random: o.sound_play_random = number; break;
        case ovra_kw_sound_time:
            o.sound_time = number;
            // The sound timer starts from the moment the line is read.
            o.last_sound_time = clock_ms32();
            break;
        case ovra_kw_sound_volume:
            // Clamped to 0..100: 150 becomes 100 and -5 becomes 0.
            o.sound_volume = number > 100 ? 100 : (number < 0 ? 0 : number);
            break;
        case ovra_kw_collision_transparency: o.collision_transparency = number; break;
        case ovra_kw_use_random_alternative_gfx:
            // Only indexes 0 to 3 select an alternative in engine_pick_alternative; a larger draw
            // leaves the alternative empty.
            o.random_alternative_index = static_cast<std::int8_t>(random_up_to(byte) & 0xFF);
            break;
        case ovra_kw_alternative_gfx_ai: o.alternative = value; break;
        case ovra_kw_alternative_random_gfx_ai0:
            set_extra_text(o, &world_object_extras::alternative_0, value);
            break;
        case ovra_kw_alternative_random_gfx_ai1:
            set_extra_text(o, &world_object_extras::alternative_1, value);
            break;
        case ovra_kw_alternative_random_gfx_ai2:
            set_extra_text(o, &world_object_extras::alternative_2, value);
            break;
        case ovra_kw_alternative_random_gfx_ai3:
            set_extra_text(o, &world_object_extras::alternative_3, value);
            break;
        case ovra_kw_change_on_collision: o.change_on_collision = byte; break;
        case ovra_kw_auto_layer: o.auto_layer = byte; break;
        case ovra_kw_change_on_random: o.change_on_random = number; break;
        case ovra_kw_auto_move_x: o.auto_move_x = real; break;
        case ovra_kw_auto_move_y: o.auto_move_y = real; break;
        case ovra_kw_life_time:
            o.life_time = number;
            // Times are 32-bit clock values and wrap like them.
            o.expiry_time = wrap_int32(std::int64_t{clock_ms32()} + number);
            if (kind == load_spawn) o.layer = o.auto_layer;
            break;
        default:
            // "object_alpha_blend.l", "object_is_light.b" and the other
            // keywords whose value the engine reads without using it.
            break;
    }
}

// The reading procedure for the current world object. False when its
// definition file could not be opened.
bool load_current_object(load_kind kind) {
    world_object* o = list_current(engine.world_objects);
    if (!o) return false;
    // These defaults are set before reading, so any line may override them. definition_read is set
    // even when the file fails to open, so stream mode never tries that object again.
    o->emitter_running = 0;
    o->facing = facing_none;
    o->direction = facing_none;
    o->removable = 1;
    o->definition_read = 1;

    engine_definition_lines scratch;
    const engine_definition_lines* lines = engine_definition_read(o->definition_path, scratch);
    // A null result means the file could not be read; its path is kept for the error log before
    // the report.
    if (!lines) {
        engine.failed_definition_path = o->definition_path;
        engine_report_error(engine_error_map_element, engine_map_element_error_text);
        return false;
    }
    for (const engine_definition_line& line : *lines) {
        // alive is set once per line, unknown keywords included, so a definition with no lines
        // leaves alive unchanged.
        if (line.keyword != ovra_kw_unknown) apply_keyword(*o, line, kind);
        o->alive = 1;
    }
    // Both calls act on the current record, which is still o here.
    engine_pick_alternative();
    engine_compute_dynamic_flag();
    return true;
}

// A copy is built from the source's folder plus its alternative file name: with
// "maps/a/spider.ovra" and alternative "dead.ovra", it loads "maps/a/dead.ovra" at the source's
// position and layer. Those values are read before the add, because adding a record changes which
// record is current.
void load_spawned_copy() {
    world_object* source = list_current(engine.world_objects);
    if (!source) return;
    const std::string path = path_folder_part(source->definition_path) + source->alternative;
    const float x = static_cast<float>(source->x);
    const float y = static_cast<float>(source->y);
    const std::int8_t layer = source->layer;

    // Seeking to the last record first makes the new record go at the end of the list.
    list_seek_last(engine.world_objects);
    world_object* copy = list_try_add_element(engine.world_objects);
    // If the list cannot take another element, nothing is spawned and nothing is reported.
    if (!copy) return;
    copy->x = round_half_even(x);
    copy->y = round_half_even(y);
    copy->layer = layer;
    copy->definition_path = path;
    // Marking the copy loaded keeps stream mode from loading it again.
    copy->definition_loaded = 1;
    // The copy is the last record and current: it is loaded and stays so.
    load_current_object(load_spawn);
}

// Ended however the walk is left (a test's program end throws through it).
struct sprite_batch_scope {
    // The batch begins when the scope is made and ends in the destructor, even if an exception
    // leaves the walk.
    sprite_batch_scope() { sprite_cache_batch_begin(); }
    ~sprite_batch_scope() { sprite_cache_batch_end(); }
    sprite_batch_scope(const sprite_batch_scope&) = delete;
    sprite_batch_scope& operator=(const sprite_batch_scope&) = delete;
};

}  // namespace

void engine_load_all_definitions(std::int64_t mode) {
    // Smoothing is switched on in every mode before any sprite is loaded.
    sprite_set_smoothing(1);
    if (mode == loader_mode_spawn) {
        load_spawned_copy();
        return;
    }
    // Every object of a map at once: a picture file checked once is
    // trusted for the rest of the walk, as within a map load.
    sprite_batch_scope batch;
    list_rewind(engine.world_objects);
    // list_advance makes each record current in turn, which is what load_current_object needs.
    while (list_advance(engine.world_objects)) {
        // Each load writes all over its record and looks its definition up
        // by path: both are fetched ahead, the record two places on and the
        // path of the next one, whose record came with the last round.
        if (const world_object* after = list_peek(engine.world_objects, 2))
            list_prefetch_record(after, sizeof(world_object));
        if (const world_object* next = list_peek(engine.world_objects, 1))
            list_prefetch_record(next->definition_path.data(), next->definition_path.size());
        load_current_object(load_normal);
    }
}

void engine_load_definition_stream(std::int64_t /*mode*/) {
    world_object* o = list_current(engine.world_objects);
    // Each record is read at most once: it is skipped once it is loaded or its definition has been
    // read, even if that read failed. The mode argument is unused.
    if (!o || o->definition_loaded == 1 || o->definition_read == 1) return;
    sprite_set_smoothing(1);
    load_current_object(load_stream);
}

void engine_pick_alternative() {
    world_object* o = list_current(engine.world_objects);
    // An alternative set explicitly, or picked earlier, wins over the random ones.
    if (!o || !o->alternative.empty()) return;
    const world_object_extras& extras = engine_object_extras_read(*o);
    switch (o->random_alternative_index) {
        case 0: o->alternative = extras.alternative_0; break;
        case 1: o->alternative = extras.alternative_1; break;
        case 2: o->alternative = extras.alternative_2; break;
        case 3: o->alternative = extras.alternative_3; break;
        default: break;
    }
}

void engine_compute_dynamic_flag() {
    world_object* o = list_current(engine.world_objects);
    if (!o) return;
    // Any collision, movement, rotation or emitter makes the object dynamic. For example,
    // auto_move_x = 0.5 with everything else zero gives 1.
    o->dynamic = (o->collision != 0 || o->touch_collision != 0 || o->move_x != 0.0f || o->move_y != 0.0f ||
                  o->random_rotate != 0.0f || o->auto_move_x != 0.0f || o->auto_move_y != 0.0f ||
                  o->auto_rotate != 0.0f || o->is_emitter != 0)
                     ? 1
                     : 0;
}

void engine_ai_from_name(const std::string& name) {
    world_object* o = list_current(engine.world_objects);
    if (!o) return;
    // The kind is reset first, so an unknown name also clears an AI set earlier.
    o->ai_kind = ai_kind_none;
    for (const ai_kind_name& k : ai_kind_names) {
        if (name == k.name) {  // exact, as text_equal
            o->ai_kind = k.kind;
            return;
        }
    }
}

std::int64_t engine_emitter_type_from_name(const std::string& name) {
    // Returns -1 for any other name, and apply_keyword then keeps the previous emitter type.
    if (text_equal(name, "#ENGINE_EMITTER_TYPE_ON_KILL")) return emitter_type_on_kill;
    if (text_equal(name, "#ENGINE_EMITTER_TYPE_RANDOM")) return emitter_type_random;
    return -1;
}
