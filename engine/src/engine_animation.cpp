// Animation frames: numbered pictures in a folder per internal name, one
// sub-folder per movement direction and one for standing still, loaded and
// turned once when the definition is read, stepped and drawn every frame in
// which the object is on screen.
#include <algorithm>

#include "engine.h"
#include "engine_state.h"
#include "platform/clock.h"
#include "platform/draw.h"
#include "platform/sprite.h"
#include "platform/text.h"

namespace {

// Frames load like object graphics: alpha channel and collision mask.
constexpr int frame_sprite_flags = sprite_flag_alpha | sprite_flag_mask;

// A frame table of the current object with its two indexes.
struct frame_table {
    pf_handle* frames;
    std::int8_t* current;
    std::int8_t* last;
};

frame_table table_of(world_object& o, std::int32_t facing_code) {
    switch (facing_code) {
        case facing_left: return {engine_object_frames(o).left, &o.current_frame_left, &o.last_frame_left};
        case facing_right: return {engine_object_frames(o).right, &o.current_frame_right, &o.last_frame_right};
        case facing_up: return {engine_object_frames(o).up, &o.current_frame_up, &o.last_frame_up};
        case facing_down: return {engine_object_frames(o).down, &o.current_frame_down, &o.last_frame_down};
        case facing_none: return {engine_object_frames(o).none, &o.current_frame_default, &o.last_frame_default};
        default: return {nullptr, nullptr, nullptr};
    }
}

// The sub-folders in loading order, with the table each fills and the
// angle its frames are turned to (the pictures are drawn facing up).
struct frame_folder {
    const char* name;
    std::int32_t table;
    bool turned;
    double angle;
};

const frame_folder frame_folders[] = {
    {"LEFT/", facing_left, true, 270.0},  {"RIGHT/", facing_right, true, 90.0}, {"UP/", facing_up, false, 0.0},
    {"DOWN/", facing_down, true, 180.0},  {"DEFAULT/", facing_none, false, 0.0},
};

// Loads frames 0, 1, ... of one sub-folder until one is missing; returns
// how many were loaded.
int load_frame_folder(world_object& o, const std::string& folder, const frame_folder& sub) {
    frame_table t = table_of(o, sub.table);
    // A table loaded before (the internal name given twice) is replaced.
    for (int i = 0; i < engine_frame_slots; ++i) {
        sprite_free(t.frames[i]);
        t.frames[i] = 0;
    }
    *t.last = 0;
    int i = 0;
    for (; i < engine_animation_frames; ++i) {
        std::string path = folder + sub.name + text_from_int(i) + "." + o.graphic_type;
        t.frames[i] = sprite_load(pf_auto, path, frame_sprite_flags);
        if (!sprite_exists(t.frames[i])) {
            // Without frame 0 the object is drawn as its plain graphic.
            if (i == 0) o.is_anim = 0;
            break;
        }
        if (sub.turned) sprite_set_angle(t.frames[i], sub.angle, 0);
        *t.last = static_cast<std::int8_t>(i);
    }
    return i;
}

void step_table(const frame_table& t) {
    if (*t.current < *t.last)
        *t.current += 1;
    else
        *t.current = 0;
}

// The table's current frame: its shadow first, when the object has one,
// then the frame itself.
void draw_current_frame(const world_object& o, const frame_table& t) {
    if (!t.frames || *t.current < 0 || *t.current >= engine_frame_slots) return;
    pf_handle frame = t.frames[static_cast<int>(*t.current)];
    const double sx = engine_screen_x(o);
    const double sy = engine_screen_y(o);
    if (o.use_shadow != 0)
        engine_draw_sprite_at(frame, sx + o.shadow_offset_x, sy + o.shadow_offset_y, o.shadow_intense,
                              color_pack_rgb(0, 0, 0));
    engine_draw_sprite_at(frame, sx, sy, o.intensity);
}

void step_and_draw(world_object& o, std::int32_t facing_code) {
    frame_table t = table_of(o, facing_code);
    step_table(t);
    draw_current_frame(o, t);
}

}  // namespace

void engine_load_animation() {
    world_object* o = engine_current_object();
    if (!o) return;
    const std::string folder = engine.start_directory + engine.animation_path + o->internal_name + "/";
    o->current_frame_left = 0;
    o->current_frame_right = 0;
    o->current_frame_up = 0;
    o->current_frame_down = 0;
    o->current_frame_default = 0;
    o->direction = facing_none;
    o->facing = facing_none;
    if (o->full_screen == 1) return;

    // Every sub-folder is loaded, even once a missing frame 0 has made the
    // object a plain one.
    int most = 0;
    for (const frame_folder& sub : frame_folders) most = std::max(most, load_frame_folder(*o, folder, sub));
    if (most > 0) {
        // One rate for every table: a second for the longest one.
        o->frame_delay = 1000 / most;
        o->next_frame_time = wrap_int32(clock_ms_elapsed() + o->frame_delay);
    }
}

void engine_draw_animated_object() {
    world_object* o = engine_current_object();
    if (!o) return;

    // One decision for all tables; at the very time of the next frame the
    // decision of the last call (for whatever object) stands.
    const std::int32_t now = clock_ms32();
    if (now < o->next_frame_time) engine.frame_advance = 0;
    if (now > o->next_frame_time) {
        engine.frame_advance = 1;
        o->next_frame_time = wrap_int32(std::int64_t{now} + o->frame_delay);
    }

    if (engine.frame_advance == 1) {
        switch (o->facing) {
            case facing_left:
            case facing_right:
            case facing_up:
            case facing_down: step_and_draw(*o, o->facing); break;
            case facing_none:
                if (o->direction == facing_none) {
                    step_and_draw(*o, facing_none);
                } else {
                    // Standing after a move: the first frame of that direction.
                    frame_table t = table_of(*o, o->direction);
                    if (t.frames) {
                        *t.current = 0;
                        draw_current_frame(*o, t);
                    }
                }
                break;
            default: break;
        }
    } else if (engine.frame_advance == 0) {
        draw_current_frame(*o, table_of(*o, o->direction));
    }

    // A standing object's default frame (and shadow) is drawn once more.
    if (o->direction == facing_none && o->facing == facing_none)
        draw_current_frame(*o, table_of(*o, facing_none));
}
