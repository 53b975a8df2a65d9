// The world index against the whole-list walks it replaces: on seeded
// random maps the game plays the same, step for step, with the index and
// without it; and the frame walk keeps what it does to records out of view.
#include <cstdio>
#include <iterator>
#include <random>
#include <string>
#include <vector>
#include "engine_fixture.h"
#include "platform/image.h"
#include "platform/list.h"
#include "platform/random.h"
#include "platform/sprite.h"
#include "platform/testing.h"
#include "world_test_files.h"

namespace {

// What the index run and the whole-list run are compared by.
std::vector<std::string> play_trace;

std::int64_t position_of(const world_object* o) {
    std::int64_t i = 0;
    for (const world_object& r : engine.world_objects.items) {
        if (&r == o) return i;
        ++i;
    }
    return -1;
}

// Every move: the mover, where it went, whether it was blocked and by what.
void traced_move(std::int32_t kind) {
    world_object* mover = engine_current_object();
    const std::int64_t at = position_of(mover);
    engine_move_object(kind);
    char line[160];
    std::snprintf(line, sizeof line, "move %lld -> %lld,%lld facing %d blocked %d hit %s mover_index %lld",
                  static_cast<long long>(at), static_cast<long long>(mover->x), static_cast<long long>(mover->y),
                  mover->facing, engine.collision_blocked, engine.collision_hit_name.c_str(),
                  static_cast<long long>(engine.mover_index));
    play_trace.push_back(line);
}

// Every contact's sound event and emitter, with the object it acts on.
void traced_sound(std::int32_t event) {
    if (event == sound_event_removed)
        play_trace.push_back("removed " + std::to_string(position_of(engine_current_object())));
    engine_object_sound_hook(event);
}

void traced_emitter() {
    play_trace.push_back("emit " + std::to_string(position_of(engine_current_object())));
    engine_run_emitter();
}

// The state of every record after a tick and its frame.
void trace_world() {
    std::string s = "in view " + std::to_string(engine.objects_in_view) + " active";
    for (const active_object& a : engine.active_objects.items) s += " " + std::to_string(position_of(a.object_pointer));
    play_trace.push_back(s);
    for (const world_object& o : engine.world_objects.items) {
        char line[200];
        std::snprintf(line, sizeof line, "%s %lld,%lld L%d f%d act%d col%d alive%d on%d%d i%d run%d",
                      o.internal_name.c_str(), static_cast<long long>(o.x), static_cast<long long>(o.y), o.layer,
                      o.facing, o.is_active, o.collision, o.alive, o.on_screen_x, o.on_screen_y, o.intensity,
                      o.emitter_running);
        play_trace.push_back(line);
    }
}

class world_index_test : public engine_fixture {
protected:
    pf_handle solid = 0;  // 16 x 16, every pixel opaque
    pf_handle half = 0;   // 16 x 16, the left half transparent

    void SetUp() override {
        engine_fixture::SetUp();
        codec_register_all();
        std::filesystem::create_directories(start_dir / "gfx");
        ASSERT_TRUE(write_test_png((start_dir / "gfx/stain.png").string(), 12, 12, 0x804020));
        // What a squashed spider or a worn-out wall leaves: it blinks and collides.
        write_file("gfx/stain.ovra", {"object_file#", "stain", "object_type#", "png", "object_transparency.l", "0",
                                      "object_is_active.b", "1", "object_collision.b", "1",
                                      "object_internal_name.s", "#SPIDER_EGG", "object_blink_timer.l", "60",
                                      "object_collision_transparency.l", "90"});
        engine.graphic_folder = "gfx/";
        engine.definition_folder = "gfx/";
        solid = picture("solid.png", 16, 16, 0);
        half = picture("half.png", 16, 16, 8);
    }

    pf_handle picture(const std::string& name, int w, int h, int transparent_columns) {
        pf_picture p;
        p.width = w;
        p.height = h;
        p.rgba.assign(std::size_t(w) * h * 4, 200);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) p.rgba[(std::size_t(y) * w + x) * 4 + 3] = x < transparent_columns ? 0 : 255;
        const std::string path = (start_dir / name).string();
        EXPECT_TRUE(picture_encode_png(path, p));
        return sprite_load(pf_auto, path, sprite_flag_alpha | sprite_flag_mask);
    }

    world_object* add(const std::string& name, std::int64_t x, std::int64_t y, pf_handle picture_handle) {
        list_seek_last(engine.world_objects);
        world_object* o = list_add_element(engine.world_objects);
        o->internal_name = name;
        o->x = x;
        o->y = y;
        o->sprite = sprite_exists(picture_handle) ? sprite_clone(picture_handle, pf_auto) : 0;
        o->width = static_cast<std::int32_t>(sprite_current_width(o->sprite));
        o->height = static_cast<std::int32_t>(sprite_current_height(o->sprite));
        o->intensity = o->base_intensity = 255;
        o->is_active = 1;
        o->alive = 1;
        o->removable = 1;
        o->definition_path = "gfx/thing.ovra";
        o->facing = o->direction = facing_none;
        return o;
    }

public:
    // A crate at 100,100 and a wall at wall_x, both colliding on screen,
    // in a world large enough to be probed through the index unless small.
    void add_pair(std::int64_t wall_x, bool small = false) {
        for (auto [name, x] : {std::pair<const char*, std::int64_t>{"#MOVING_CRATE", 100}, {"#WALL", wall_x}}) {
            world_object* o = add(name, x, 100, solid);
            o->collision = 1;
            o->on_screen_x = 1;
            o->move_x = 4.0f;
        }
        if (small) return;
        for (std::int64_t i = 0; i < engine_index_least_records; ++i) add("#WALL", 2000 + 20 * i, 100, solid)->collision = 1;
    }

    // The crate's step right; the first hit's name, "" for none.
    std::string probe_mover() {
        for (world_object& o : engine.world_objects.items)
            if (o.internal_name == "#MOVING_CRATE") list_make_current(engine.world_objects, &o);
        engine.collision_hit_name.clear();
        engine_probe_collision(facing_right, engine_current_object()->sprite);
        return engine.collision_blocked == 1 ? engine.collision_hit_name : "";
    }

    // A map of walls, crates, spiders that leave stains, walls that wear
    // out and leave them too, blinking blocks, an emitter's particles,
    // portals and gates that the quest opens halfway, a long floor and a
    // record far out, on layers -5 to 10, sorted as a map
    // is; the view pans over it.
    void build_map(unsigned seed, int objects) {
        std::mt19937 rng(seed);
        auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
        engine.view_width = 320.0f;
        engine.view_height = 240.0f;
        engine.world_auto_scroll_x = -1.5f;
        engine.world_auto_scroll_y = 0.25f;
        for (int i = 0; i < objects; ++i) {
            const int kind = pick(0, 10);
            const std::int64_t x = pick(-100, 900), y = pick(-60, 300);
            world_object* o = nullptr;
            if (kind <= 2) {
                o = add("#WALL", x, y, pick(0, 1) ? solid : half);
                o->collision = 1;
                o->collision_transparency = 100 + i % 100;
                if (kind == 2) {  // wears out in a frame, and leaves a stain
                    o->life_time = 1;
                    o->expiry_time = pick(200, 6000);
                    o->change_on_collision = 1;
                    o->alternative = "stain.ovra";
                }
            } else if (kind <= 5) {
                o = add("#MOVING_CRATE", x, y, pick(0, 1) ? solid : half);
                o->collision = 1;
                o->is_enemy = 1;
                o->dynamic = 1;
                o->collision_transparency = 60 + i % 100;
                o->move_x = o->move_y = static_cast<float>(pick(1, 3));
                o->facing = o->direction = pick(0, 3);
                o->ai_kind = static_cast<std::int8_t>(pick(0, 1) ? ai_kind_random_fast_move : ai_kind_none);
            } else if (kind == 6) {
                o = add("#SPIDER", x, y, solid);
                o->collision = 1;
                o->is_enemy = 1;
                o->dynamic = 1;
                o->move_x = o->move_y = 2.0f;
                o->facing = o->direction = pick(0, 3);
                o->ai_kind = ai_kind_random_move;
                o->alternative = "stain.ovra";
                o->emitter_type = emitter_type_on_kill;
                engine_object_extras(*o).create_new = "#SPARK";
            } else if (kind == 7) {
                o = add("#SPARK", 5000 + i, 5000, half);  // a particle, far away until fired
                o->emitter_lifetime = pick(50, 400);
            } else if (kind == 10) {  // the quest opens or shuts it, wherever it lies
                const bool portal = pick(0, 1) == 1;
                o = add(portal ? "#PORTAL" : "#STOP_GATE", x, y, solid);
                o->collision = 1;
                o->is_active = portal ? 0 : 1;
            } else {
                o = add("#BLOCK", x, y, pick(0, 1) ? solid : half);
                o->collision = static_cast<std::int8_t>(pick(0, 1));
                o->blink_timer = kind == 8 ? pick(40, 300) : 0;
                o->collision_transparency = 30 + i % 100;
            }
            o->layer = static_cast<std::int8_t>(pick(-5, 10));
        }
        world_object* floor = add("#WALL", -200, 180, solid);  // wider than the grid files in cells
        sprite_scale_to(floor->sprite, 2400, 16);
        floor->width = 2400;
        floor->collision = 1;
        floor->layer = 0;
        add("#WALL", std::int64_t(1) << 60, 0, solid)->collision = 1;
        engine_sort_world_by_layer();
    }

    // Ticks and frames of one map, with the index on or off.
    std::vector<std::string> play(unsigned seed, int objects, std::int8_t stream_mode, std::int8_t whole_list) {
        engine_state_reset();
        engine.graphic_folder = "gfx/";
        engine.definition_folder = "gfx/";
        solid = picture("solid.png", 16, 16, 0);
        half = picture("half.png", 16, 16, 8);
        clock_test_set_ms(0);
        random_reseed(seed);
        engine.index.whole_list = whole_list;
        build_map(seed, objects);
        engine.stream_mode = stream_mode;
        if (stream_mode == 1)
            for (world_object& o : engine.world_objects.items) o.definition_read = 1;
        engine.calls.loop.move_object = traced_move;
        engine.calls.contact.object_sound_hook = traced_sound;
        engine.calls.contact.run_emitter = traced_emitter;
        play_trace.clear();
        for (int t = 0; t < 300; ++t) {
            clock_test_advance_ms(20);
            if (t == 150) engine.quest.complete = 1;
            engine.next_tick_time = -1;
            engine_game_tick();
            if (stream_mode == 1)
                engine_draw_world_stream();
            else
                engine_draw_world();
            trace_world();
        }
        return play_trace;
    }
};

TEST_F(world_index_test, the_game_plays_the_same_with_the_index_as_with_whole_list_walks) {
    struct row {
        unsigned seed;
        int objects;
        std::int8_t stream_mode;
    } rows[] = {
        {1, 150, 0}, {2, 400, 0}, {3, 700, 0}, {4, 400, 1},
    };
    for (const row& r : rows) {
        SCOPED_TRACE("seed " + std::to_string(r.seed));
        const std::vector<std::string> reference = play(r.seed, r.objects, r.stream_mode, 1);
        const std::vector<std::string> indexed = play(r.seed, r.objects, r.stream_mode, 0);
        ASSERT_EQ(indexed.size(), reference.size());
        std::size_t moves = 0, blocked = 0;
        for (std::size_t i = 0; i < reference.size(); ++i) {
            ASSERT_EQ(indexed[i], reference[i]) << "line " << i;
            if (reference[i].rfind("move", 0) == 0) {
                ++moves;
                if (reference[i].find("blocked 1") != std::string::npos) ++blocked;
            }
        }
        // The maps are busy enough to show a difference.
        EXPECT_GT(moves, 1000u);
        EXPECT_GT(blocked, 50u);
        EXPECT_GT(engine.world_objects.items.size(), std::size_t(r.objects + 2));  // something was spawned
    }
}

// The world changes under the index between two probes, without an engine
// reset: the second probe finds what the list holds now. The mover's index
// stays what the first probe's move set, as the game's rules keep it.
TEST_F(world_index_test, a_probe_follows_the_list_as_it_is_now) {
    struct row {
        const char* name;
        std::int64_t wall_x;  // the mover is at 100, 16 wide, stepping 4 right
        void (*change)(world_index_test& t);
        const char* hit_after;
        bool small = false;
    } rows[] = {
        {"nothing changed", 118, [](world_index_test&) {}, "#WALL"},
        {"emptied and filled again, the wall now in the way", 300,
         [](world_index_test& t) {
             list_remove_all(engine.world_objects);
             t.add_pair(118);  // the same records' storage
         },
         "#WALL"},
        {"sorted: the mover's index now names the wall", 118,
         [](world_index_test&) {
             std::next(engine.world_objects.items.begin())->layer = -1;
             engine_sort_world_by_layer();
         },
         "#MOVING_CRATE"},  // its own picture, one step on
        {"the wall moved into the way, the index told", 300,
         [](world_index_test&) {
             world_object& wall = *std::next(engine.world_objects.items.begin());
             wall.x = 118;
             engine_index_moved(&wall);
         },
         "#WALL"},
        {"a small world: the wall moved by hand, the index not told", 300,
         [](world_index_test&) { std::next(engine.world_objects.items.begin())->x = 118; }, "#WALL", true},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        engine_state_reset();
        add_pair(r.wall_x, r.small);
        EXPECT_EQ(probe_mover(), r.wall_x == 118 ? "#WALL" : "");

        r.change(*this);
        EXPECT_EQ(probe_mover(), r.hit_after);
    }
}

}  // namespace
