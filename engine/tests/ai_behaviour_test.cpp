// What objects do by themselves: the auto movement and the AI kinds (with
// the seeded generator), the reversal, the intensity restore, the per-tick
// turning, flicker, touch and emitter run, and per frame the life time and
// the random change (with the test clock).
#include <functional>
#include <ostream>
#include <set>
#include <string>
#include <vector>
#include "engine_fixture.h"
#include "platform/image.h"
#include "platform/list.h"
#include "platform/random.h"
#include "platform/runtime.h"
#include "platform/sprite.h"
#include "platform/testing.h"

namespace {

// Each entry is one random_up_to result, in the order drawn; the seed tests below index into it
// (d[0] is the first draw of a tick).
typedef std::vector<std::int64_t> draw_list;

// The first n draws from 0 to bound after seeding with seed.
draw_list draws_of(std::uint64_t seed, int n, std::int64_t bound) {
    // Reseeding first makes the list exactly what engine code sees after random_reseed(seed). The
    // bound is inclusive: rows below expect 100 from a bound of 100.
    random_reseed(seed);
    draw_list d;
    for (int i = 0; i < n; ++i) d.push_back(random_up_to(bound));
    return d;
}

// The first seed whose first n draws satisfy the test.
std::uint64_t seed_where(int n, std::int64_t bound, const std::function<bool(const draw_list&)>& test) {
    // Tries seeds 1 to 4999999 in turn. Each try reseeds the shared generator, so its state
    // afterwards is whatever the last try left, and every caller reseeds before the engine draws.
    // When no seed passes, the run is marked failed and 0 comes back.
    for (std::uint64_t seed = 1; seed < 5000000; ++seed)
        if (test(draws_of(seed, n, bound))) return seed;
    ADD_FAILURE() << "no seed found";
    return 0;
}

// Each emitter run pushes the record that was current when it ran; it is emptied in SetUp and in
// every reset_world.
std::vector<world_object*> emitter_calls;
void record_emitter() {
    emitter_calls.push_back(engine_current_object());
    // An emitter walks the list and leaves another record current on the way.
    list_rewind(engine.world_objects);
}
// The quest collection, the end screen and the object sound hook leave no trace; no check here
// depends on them.
void record_nothing() {}
void record_sound(std::int32_t) {}

// Each test gets a fresh engine state with a 640 x 480 view and one opaque 16 x 16 sprite that
// every enemy shares.
class ai_test : public engine_fixture {
protected:
    // Shared by every enemy, so sprite_angle(block) reads back the angle the rotation steps set.
    // Its box also decides the player overlap in the touch rows.
    pf_handle block = 0;  // 16 x 16, opaque

    void SetUp() override {
        engine_fixture::SetUp();
        // The codecs are registered before the PNG is encoded and loaded back as a sprite.
        codec_register_all();
        emitter_calls.clear();
        pf_picture p;
        p.width = p.height = 16;
        // Every byte is 255, so each pixel is opaque white.
        p.rgba.assign(16 * 16 * 4, 255);
        const std::string path = (start_dir / "block.png").string();
        ASSERT_TRUE(picture_encode_png(path, p));
        block = sprite_load(pf_auto, path, sprite_flag_alpha | sprite_flag_mask);
        reset_world();
    }

    // A fresh state, with the emitter run recorded.
    void reset_world() {
        // The reset wipes the calls table too, so the recorders are put back after it.
        engine_state_reset();
        // Given in the field order of engine_contact_calls: emitter run, quest collection, sound
        // hook, end screen.
        engine.calls.contact = {record_emitter, record_nothing, record_sound, record_nothing};
        engine.view_width = 640.0f;
        engine.view_height = 480.0f;
        // The scroll borders come from the view size, so they are set only after width and height.
        engine_set_scroll_borders();
        emitter_calls.clear();
    }

    // An enemy without collision in the middle of the view, current.
    world_object* add_enemy(std::int8_t ai_kind = ai_kind_none) {
        // Seeking the last record first places the new one at the end. Records therefore stand in
        // the order they were added, and the reversal rows count on the second one added being at
        // position 1.
        list_seek_last(engine.world_objects);
        // The new record is zero-filled and left current; engine_update_enemy and
        // engine_animate_object act on the current record.
        world_object* o = list_add_element(engine.world_objects);
        o->internal_name = "#BAT";
        // At 300,200 the 16 x 16 box spans x 300..315 and y 200..215, well inside the 640 x 480
        // view.
        o->x = 300;
        o->y = 200;
        o->is_active = 1;
        o->on_screen_x = 1;
        o->is_enemy = 1;
        o->removable = 1;
        o->ai_kind = ai_kind;
        o->sprite = block;
        // Standing (22), so any facing or direction the tests see afterwards was set by the step
        // under test.
        o->facing = o->direction = facing_none;
        return o;
    }
};

// --- Auto movement ----------------------------------------------------------

TEST_F(ai_test, auto_movement_sets_direction_and_step_but_not_facing) {
    struct row {
        float auto_x, auto_y;
        std::int32_t direction;
        float move_x, move_y;
    };
    // Both steps start as 5 and 7. A non-zero auto part replaces the matching step and sets the
    // direction, and the y part is applied after x: with 2 and -3, x gives right but y gives up.
    // Facing never changes, and 0,0 leaves everything.
    const row rows[] = {
        {2, 0, facing_right, 2, 7},   {-2, 0, facing_left, -2, 7}, {0, 3, facing_down, 5, 3},
        {0, -3, facing_up, 5, -3},    {2, -3, facing_up, 2, -3},   // the y part's direction wins
        {0, 0, facing_none, 5, 7},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(std::to_string(r.auto_x) + " " + std::to_string(r.auto_y));
        reset_world();
        world_object* o = add_enemy();
        o->move_x = 5;
        o->move_y = 7;
        o->auto_move_x = r.auto_x;
        o->auto_move_y = r.auto_y;
        // With ai_kind_none only the auto movement runs.
        engine_update_enemy();
        EXPECT_EQ(o->direction, r.direction);
        EXPECT_EQ(o->facing, facing_none);
        EXPECT_FLOAT_EQ(o->move_x, r.move_x);
        EXPECT_FLOAT_EQ(o->move_y, r.move_y);
    }
}

// --- AI kinds with the seeded generator ---------------------------------------

struct ai_row {
    const char* name;
    std::int8_t kind;
    // draws is the number of generator calls one tick of the kind makes. A null seed_test means
    // the kind draws nothing and any seed will do.
    int draws;  // draws of 0..100 the kind makes per tick
    std::function<bool(const draw_list&)> seed_test;
    std::int32_t facing, direction;          // before
    std::int32_t end_facing, end_direction;  // after
};

void PrintTo(const ai_row& r, std::ostream* os) { *os << r.name; }

// One random-move tick makes five draws of 0..100. Each draw has one trigger: the first at 25
// turns left, the second at 50 right, the third at 75 up, the fourth at 100 down, and the fifth at
// 1 stands the object while its direction stays. This picks a seed where no draw hits its trigger.
bool none_of_kind_2(const draw_list& d) { return d[0] != 25 && d[1] != 50 && d[2] != 75 && d[3] != 100 && d[4] != 1; }

// Random fast move makes one draw: 0..24 left, 26..49 right, 51..74 up, 76..100 down, and 25, 50
// and 75 change nothing. A turn sets facing and direction both. In "later_hit_overrides" the draws
// hit both 25 and 50, and right wins because the checks run in order.
const ai_row ai_rows[] = {
    {"random_move_draw_1_is_25_turns_left", ai_kind_random_move, 5,
     [](const draw_list& d) { return d[0] == 25 && d[1] != 50 && d[2] != 75 && d[3] != 100 && d[4] != 1; },
     facing_none, facing_none, facing_left, facing_left},
    {"random_move_draw_2_is_50_turns_right", ai_kind_random_move, 5,
     [](const draw_list& d) { return d[0] != 25 && d[1] == 50 && d[2] != 75 && d[3] != 100 && d[4] != 1; },
     facing_none, facing_none, facing_right, facing_right},
    {"random_move_draw_3_is_75_turns_up", ai_kind_random_move, 5,
     [](const draw_list& d) { return d[0] != 25 && d[1] != 50 && d[2] == 75 && d[3] != 100 && d[4] != 1; },
     facing_none, facing_none, facing_up, facing_up},
    {"random_move_draw_4_is_100_turns_down", ai_kind_random_move, 5,
     [](const draw_list& d) { return d[0] != 25 && d[1] != 50 && d[2] != 75 && d[3] == 100 && d[4] != 1; },
     facing_none, facing_none, facing_down, facing_down},
    {"random_move_draw_5_is_1_stops_keeping_direction", ai_kind_random_move, 5,
     [](const draw_list& d) { return d[0] != 25 && d[1] != 50 && d[2] != 75 && d[3] != 100 && d[4] == 1; },
     facing_right, facing_right, facing_none, facing_right},
    {"random_move_later_hit_overrides", ai_kind_random_move, 5,
     [](const draw_list& d) { return d[0] == 25 && d[1] == 50 && d[2] != 75 && d[3] != 100 && d[4] != 1; },
     facing_none, facing_none, facing_right, facing_right},
    {"random_move_no_hit_keeps_walking", ai_kind_random_move, 5, none_of_kind_2, facing_down, facing_down, facing_down,
     facing_down},
    {"random_fast_move_0_left", ai_kind_random_fast_move, 1, [](const draw_list& d) { return d[0] == 0; }, facing_none,
     facing_up, facing_left, facing_left},
    {"random_fast_move_24_left", ai_kind_random_fast_move, 1, [](const draw_list& d) { return d[0] == 24; }, facing_none,
     facing_up, facing_left, facing_left},
    {"random_fast_move_25_nothing", ai_kind_random_fast_move, 1, [](const draw_list& d) { return d[0] == 25; },
     facing_none, facing_up, facing_none, facing_up},
    {"random_fast_move_26_right", ai_kind_random_fast_move, 1, [](const draw_list& d) { return d[0] == 26; },
     facing_none, facing_up, facing_right, facing_right},
    {"random_fast_move_49_right", ai_kind_random_fast_move, 1, [](const draw_list& d) { return d[0] == 49; },
     facing_none, facing_up, facing_right, facing_right},
    {"random_fast_move_50_nothing", ai_kind_random_fast_move, 1, [](const draw_list& d) { return d[0] == 50; },
     facing_left, facing_left, facing_left, facing_left},
    {"random_fast_move_51_up", ai_kind_random_fast_move, 1, [](const draw_list& d) { return d[0] == 51; }, facing_none,
     facing_none, facing_up, facing_up},
    {"random_fast_move_74_up", ai_kind_random_fast_move, 1, [](const draw_list& d) { return d[0] == 74; }, facing_none,
     facing_none, facing_up, facing_up},
    {"random_fast_move_75_nothing", ai_kind_random_fast_move, 1, [](const draw_list& d) { return d[0] == 75; },
     facing_none, facing_none, facing_none, facing_none},
    {"random_fast_move_76_down", ai_kind_random_fast_move, 1, [](const draw_list& d) { return d[0] == 76; }, facing_none,
     facing_none, facing_down, facing_down},
    {"random_fast_move_100_down", ai_kind_random_fast_move, 1, [](const draw_list& d) { return d[0] == 100; },
     facing_none, facing_none, facing_down, facing_down},
    {"no_move_draws_nothing", ai_kind_no_move, 0, nullptr, facing_left, facing_left, facing_left, facing_left},
    {"no_kind_draws_nothing", ai_kind_none, 0, nullptr, facing_left, facing_left, facing_left, facing_left},
    {"unknown_kind_does_nothing", 9, 0, nullptr, facing_left, facing_left, facing_left, facing_left},
    {"change_direction_turns_the_enemy", ai_kind_change_direction, 0, nullptr, facing_left, facing_left, facing_right,
     facing_right},
    {"change_direction_leaves_a_standing_enemy", ai_kind_change_direction, 0, nullptr, facing_none, facing_down,
     facing_none, facing_down},
};

class ai_kind_test : public ai_test, public ::testing::WithParamInterface<ai_row> {};

TEST_P(ai_kind_test, sets_facing_and_direction) {
    const ai_row& r = GetParam();
    // Kinds that draw nothing use seed 99, which is never searched for.
    const std::uint64_t seed = r.seed_test ? seed_where(r.draws, 100, r.seed_test) : 99;
    // One more draw than the kind takes: sequence[r.draws] is what the generator must give next if
    // the tick took exactly its own draws, e.g. the sixth draw for random move.
    const draw_list sequence = draws_of(seed, r.draws + 1, 100);
    // A player that moved last with collision: mover_index names it, and
    // change of direction must not turn it.
    list_add_element(engine.world_objects)->facing = facing_left;
    engine.mover_index = 0;
    world_object* o = add_enemy(r.kind);
    o->facing = r.facing;
    o->direction = r.direction;

    // seed_where and draws_of both moved the generator, so it is reseeded for the tick itself.
    random_reseed(seed);
    engine_update_enemy();

    EXPECT_EQ(o->facing, r.end_facing);
    EXPECT_EQ(o->direction, r.end_direction);
    EXPECT_EQ(engine_current_object(), o);
    EXPECT_EQ(engine.world_objects.items.front().facing, facing_left);
    // Exactly its own draws were taken from the sequence.
    EXPECT_EQ(random_up_to(100), sequence[r.draws]);
}

INSTANTIATE_TEST_SUITE_P(kinds, ai_kind_test, ::testing::ValuesIn(ai_rows),
                         [](const ::testing::TestParamInfo<ai_row>& i) { return std::string(i.param.name); });

// The static kind faces against its step: +3 x faces left, -3 right, +2 y up, -2 down. When both
// parts are set, y decides last. When a direction is set, only the x part counts. A facing with no
// y step is kept. Direction never changes.
TEST_F(ai_test, static_move_faces_against_its_step) {
    struct row {
        std::int32_t facing, direction;
        float move_x, move_y;
        std::int32_t end_facing;
    };
    const row rows[] = {
        {facing_none, facing_none, 3, 0, facing_left},
        {facing_none, facing_none, -3, 0, facing_right},
        {facing_none, facing_none, 0, 2, facing_up},
        {facing_none, facing_none, 0, -2, facing_down},
        {facing_none, facing_none, 3, 2, facing_up},       // the y part decides last
        {facing_none, facing_right, 3, 2, facing_left},    // a direction: only the x part
        {facing_down, facing_none, 3, 0, facing_down},     // facing and no y step: unchanged
        {facing_down, facing_none, 3, 2, facing_up},
        {facing_none, facing_none, 0, 0, facing_none},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(std::to_string(r.facing) + " " + std::to_string(r.direction) + " " + std::to_string(r.move_x) +
                     " " + std::to_string(r.move_y));
        reset_world();
        world_object* o = add_enemy(ai_kind_static_move);
        o->facing = r.facing;
        o->direction = r.direction;
        o->move_x = r.move_x;
        o->move_y = r.move_y;
        engine_update_enemy();
        EXPECT_EQ(o->facing, r.end_facing);
        EXPECT_EQ(o->direction, r.direction);
    }
}

// --- Enemies moved by the tick's movement step ----------------------------

TEST_F(ai_test, enemies_move_by_auto_movement_and_ai_kind) {
    struct row {
        const char* name;
        std::int8_t kind;
        float auto_x, move_x, move_y;
        std::int32_t facing;
        std::function<bool(const draw_list&)> seed_test;  // first draws of 0..100
        int ticks;
        std::int64_t end_x, end_y;
        std::int32_t end_facing;
    };
    // The step goes along the facing, signed by the step: left subtracts move_x and up subtracts
    // move_y. Static 3 faces left, so two ticks give 300-3-3 = 294. Static -3 faces right and adds
    // -3 twice, also 294. Auto -2 facing right gives 298, facing left 302. A standing object never
    // moves.
    const row rows[] = {
        {"static with step 3 walks left", ai_kind_static_move, 0, 3, 0, facing_none, nullptr, 2, 294, 200, facing_left},
        {"static with step -3 faces right and walks left", ai_kind_static_move, 0, -3, 0, facing_none, nullptr, 2, 294, 200,
         facing_right},
        {"static with y step 2 walks up", ai_kind_static_move, 0, 0, 2, facing_none, nullptr, 2, 300, 196, facing_up},
        {"auto -2 drawn right steps to x - 2", ai_kind_random_fast_move, -2, 0, 0, facing_none,
         [](const draw_list& d) { return d[0] > 25 && d[0] < 50; }, 1, 298, 200, facing_right},
        {"auto -2 drawn left steps to x + 2", ai_kind_random_fast_move, -2, 0, 0, facing_none,
         [](const draw_list& d) { return d[0] < 25; }, 1, 302, 200, facing_left},
        {"no move never moves", ai_kind_no_move, 2, 0, 0, facing_none, nullptr, 3, 300, 200, facing_none},
        {"no kind never moves", ai_kind_none, 2, 0, 0, facing_none, nullptr, 3, 300, 200, facing_none},
        {"change of direction turns every tick", ai_kind_change_direction, 2, 0, 0, facing_right, nullptr, 1, 298, 200,
         facing_left},
        {"change of direction turns back", ai_kind_change_direction, 2, 0, 0, facing_right, nullptr, 2, 300, 200,
         facing_right},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        reset_world();
        world_object* o = add_enemy(r.kind);
        o->auto_move_x = r.auto_x;
        o->move_x = r.move_x;
        o->move_y = r.move_y;
        o->facing = r.facing;
        if (r.seed_test) random_reseed(seed_where(1, 100, r.seed_test));
        for (int i = 0; i < r.ticks; ++i) {
            // Every tick makes the enemy current and names it as the mover again before
            // engine_move_object runs.
            list_make_current(engine.world_objects, o);
            engine.mover_record = o;
            engine_move_object(engine_move_enemy);
        }
        EXPECT_EQ(o->x, r.end_x);
        EXPECT_EQ(o->y, r.end_y);
        EXPECT_EQ(o->facing, r.end_facing);
    }
}

// --- Reversal of the mover --------------------------------------------------

TEST_F(ai_test, the_reversal_turns_the_object_at_the_mover_index) {
    struct row {
        std::int64_t index;
        std::int32_t facing, direction;
        std::int32_t end_facing, end_direction;
    };
    // Up and down swap, as do left and right, and direction takes the new facing (down/left gives
    // up/up). Standing (22) and the unknown code 7 stay, direction included. Index 5 names no
    // record, so nothing turns and the current record stays.
    const row rows[] = {
        {1, facing_up, facing_up, facing_down, facing_down},
        {1, facing_down, facing_left, facing_up, facing_up},
        {1, facing_left, facing_left, facing_right, facing_right},
        {1, facing_right, facing_up, facing_left, facing_left},
        {1, facing_none, facing_left, facing_none, facing_left},
        {1, 7, facing_left, 7, facing_left},
        {5, facing_up, facing_up, facing_up, facing_up},  // no such record: nobody turns
    };
    for (const row& r : rows) {
        SCOPED_TRACE(std::to_string(r.index) + " " + std::to_string(r.facing));
        reset_world();
        world_object* first = add_enemy();
        world_object* mover = add_enemy();
        world_object* last = add_enemy();
        mover->facing = r.facing;
        mover->direction = r.direction;
        engine.mover_index = r.index;
        // The last record is made current, so the check below tells whether the reversal left the
        // mover current (index 1) or changed nothing (index 5).
        list_make_current(engine.world_objects, last);

        engine_reverse_mover_direction();

        EXPECT_EQ(mover->facing, r.end_facing);
        EXPECT_EQ(mover->direction, r.end_direction);
        EXPECT_EQ(first->facing, facing_none);
        EXPECT_EQ(engine_current_object(), r.index == 1 ? mover : last);
    }
}

// --- Intensity restore and per-tick behaviour -------------------------------

TEST_F(ai_test, restore_sets_the_base_intensity_of_touchable_objects) {
    const struct {
        std::int32_t collision_transparency, intensity;
    } rows[] = {{0, 40}, {100, 200}, {-1, 200}};
    for (const auto& r : rows) {
        reset_world();
        world_object* o = add_enemy();
        o->collision_transparency = r.collision_transparency;
        o->intensity = 40;
        o->base_intensity = 200;
        engine_restore_intensity();
        EXPECT_EQ(o->intensity, r.intensity);
    }
}

TEST_F(ai_test, random_rotation_draws_whole_degrees_up_to_the_rounded_bound) {
    const struct {
        float bound;
        std::set<double> angles;
    } rows[] = {{2.5f, {0, 1, 2}}, {3.5f, {0, 1, 2, 3, 4}}, {1.0f, {0, 1}}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.bound);
        reset_world();
        world_object* o = add_enemy();
        o->random_rotate = r.bound;
        random_reseed(7);
        std::set<double> seen;
        for (int i = 0; i < 300; ++i) {
            engine_animate_object();
            seen.insert(sprite_angle(block));
        }
        EXPECT_EQ(seen, r.angles);
    }
}

TEST_F(ai_test, random_transparency_draws_the_intensity) {
    const struct {
        std::int32_t bound;
        std::set<std::int32_t> intensities;
    } rows[] = {{0, {123}}, {-5, {123}}, {3, {0, 1, 2, 3}}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.bound);
        reset_world();
        world_object* o = add_enemy();
        o->random_transparency = r.bound;
        o->intensity = 123;
        random_reseed(3);
        std::set<std::int32_t> seen;
        for (int i = 0; i < 200; ++i) {
            engine_animate_object();
            seen.insert(o->intensity);
        }
        EXPECT_EQ(seen, r.intensities);
    }
    // 255: anything from invisible to full.
    world_object* o = add_enemy();
    o->random_transparency = 255;
    std::set<std::int32_t> seen;
    for (int i = 0; i < 3000; ++i) {
        engine_animate_object();
        seen.insert(o->intensity);
    }
    EXPECT_EQ(*seen.begin(), 0);
    EXPECT_EQ(*seen.rbegin(), 255);
}

TEST_F(ai_test, rotations_add_up_after_the_random_angle) {
    const struct {
        float random_bound, manual, automatic;
        int ticks;
        std::set<double> angles;  // after the ticks, over several seeds
    } rows[] = {
        {0, 1.5f, 0, 2, {3.0}},
        {0, 0, 2.0f, 3, {6.0}},
        {0, 1.5f, 2.0f, 2, {7.0}},
        {0, -1.0f, 0, 1, {359.0, -1.0}},  // however the angle is kept, it is one degree back
        {1.0f, 10.0f, 0, 2, {10.0, 11.0}},  // the random angle is set absolutely first
    };
    for (const auto& r : rows) {
        std::set<double> seen;
        for (std::uint64_t seed = 1; seed <= 20; ++seed) {
            reset_world();
            // The angle lives on the shared sprite, so each seed starts again from 0.
            sprite_set_angle(block, 0, 0);
            world_object* o = add_enemy();
            o->random_rotate = r.random_bound;
            o->manual_rotate = r.manual;
            o->auto_rotate = r.automatic;
            random_reseed(seed);
            for (int i = 0; i < r.ticks; ++i) engine_animate_object();
            seen.insert(sprite_angle(block));
        }
        if (r.random_bound != 0) {
            EXPECT_EQ(seen, r.angles);
        } else {
            ASSERT_EQ(seen.size(), 1u);
            EXPECT_EQ(r.angles.count(*seen.begin()), 1u) << *seen.begin();
        }
    }
}

TEST_F(ai_test, touch_test_and_emitter_run_each_tick) {
    const struct {
        const char* name;
        std::int8_t touch_collision;
        std::int8_t is_emitter;
        std::int32_t intensity;
        bool emitted;
    } rows[] = {
        {"neither", 0, 0, 255, false},       {"touch", 1, 0, 60, false},
        {"emitter switch 1", 0, 1, 255, false}, {"emitter switch 2", 0, 2, 255, true},
        {"emitter switch 100", 0, 100, 255, true}, {"emitter byte 255", 0, -1, 255, false},
        {"touch and emitter", 1, 2, 60, true},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        reset_world();
        engine.player_sprite = block;
        engine.player_sprite_loaded = 1;
        engine.player_screen_x = 305;
        engine.player_screen_y = 205;
        world_object* o = add_enemy();
        o->intensity = 255;
        o->collision_transparency = 60;
        o->touch_collision = r.touch_collision;
        o->is_emitter = r.is_emitter;

        engine_animate_object();

        EXPECT_EQ(o->intensity, r.intensity);
        EXPECT_EQ(emitter_calls, r.emitted ? std::vector<world_object*>{o} : std::vector<world_object*>{});
        EXPECT_EQ(engine_current_object(), o);
    }
}

// --- Per frame: life time and random change ---------------------------------

// A "#SPIDER_EGG_OPEN" shows the kill handling: it loses its collision.
TEST_F(ai_test, life_time_ends_after_the_expiry_time) {
    const struct {
        const char* name;
        std::int32_t life_time, expiry_time;
        std::int64_t clock;
        std::int8_t removable;
        std::int8_t is_active, collision;
    } rows[] = {
        {"no life time never ends", 0, 0, 100000, 1, 1, 1},
        {"at the expiry time", 1000, 1500, 1500, 1, 1, 1},
        {"one ms after it", 1000, 1500, 1501, 1, 0, 0},
        {"negative life time", -5, 100, 101, 1, 0, 0},
        {"never loaded: switched off, not killed", 1000, 1500, 1501, 0, 0, 1},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        reset_world();
        world_object* o = add_enemy();
        o->internal_name = "#SPIDER_EGG_OPEN";
        o->collision = 1;
        o->removable = r.removable;
        o->life_time = r.life_time;
        o->expiry_time = r.expiry_time;
        // Fixes the test clock, which is the time the life time check compares against the expiry.
        clock_test_set_ms(r.clock);
        engine_check_life_time();
        EXPECT_EQ(o->is_active, r.is_active);
        EXPECT_EQ(o->collision, r.collision);
    }
}

TEST_F(ai_test, a_loaded_life_time_expires_in_the_first_check_after_it) {
    std::filesystem::create_directories(start_dir / "gfx");
    // Definitions are keyword lines followed by value lines. The spark lives 1000 ms and turns
    // into ash.ovra when killed.
    std::ofstream(start_dir / "gfx" / "spark.ovra", std::ios::binary)
        << "object_is_active.b\n1\nobject_life_time.l\n1000\nobject_change_on_collision.b\n1\n"
           "object_alternative_gfx_ai.s\nash.ovra\nobject_internal_name.s\n#SPARK\n";
    std::ofstream(start_dir / "gfx" / "ash.ovra", std::ios::binary)
        << "object_is_active.b\n1\nobject_internal_name.s\n#ASH\n";
    engine.silent_error = 1;
    list_add_element(engine.world_objects)->definition_path = "gfx/spark.ovra";
    // Loaded at 500 ms, so the spark's expiry falls at 1500.
    clock_test_set_ms(500);
    engine_load_all_definitions(loader_mode_normal);
    world_object* spark = &engine.world_objects.items.front();

    for (std::int64_t clock : {600, 1200, 1500}) {
        clock_test_set_ms(clock);
        // The check acts on the current record, and the spawn of a previous check would leave the
        // new object current, so the spark is made current each time.
        list_make_current(engine.world_objects, spark);
        engine_check_life_time();
        EXPECT_EQ(spark->is_active, 1) << clock;
    }
    clock_test_set_ms(1501);
    list_make_current(engine.world_objects, spark);
    engine_check_life_time();
    EXPECT_EQ(spark->is_active, 0);
    // The kill handling appended the ash object and left it current.
    ASSERT_EQ(list_count(engine.world_objects), 2);
    EXPECT_EQ(engine_current_object()->internal_name, "#ASH");
}

TEST_F(ai_test, random_change_by_the_draw) {
    const struct {
        const char* name;
        std::int32_t change_on_random;
        std::function<bool(const draw_list&)> seed_test;  // on the first draw from 0 to the value
        std::int8_t is_active;
    } rows[] = {
        {"value 0 never", 0, [](const draw_list&) { return true; }, 1},
        {"negative value never", -3, [](const draw_list&) { return true; }, 1},
        {"value 1 draws 1", 1, [](const draw_list& d) { return d[0] == 1; }, 0},
        {"value 1 draws 0", 1, [](const draw_list& d) { return d[0] == 0; }, 1},
        {"value 5 draws 1", 5, [](const draw_list& d) { return d[0] == 1; }, 0},
        {"value 5 draws 2", 5, [](const draw_list& d) { return d[0] == 2; }, 1},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        reset_world();
        world_object* o = add_enemy();
        o->internal_name = "#SPIDER_EGG_OPEN";
        o->collision = 1;
        o->change_on_random = r.change_on_random;
        // For 0 and -3 every seed passes, so the first seed tried is used.
        const std::uint64_t seed = seed_where(1, r.change_on_random, r.seed_test);
        const draw_list sequence = draws_of(seed, 2, r.change_on_random);
        random_reseed(seed);
        engine_random_change();
        EXPECT_EQ(o->is_active, r.is_active);
        // Collision follows is_active: only a killed open egg loses its collision.
        EXPECT_EQ(o->collision, r.is_active);  // killed: the open egg loses its collision
        // The draw is taken whatever came of it.
        EXPECT_EQ(random_up_to(r.change_on_random), sequence[1]);
    }
}

}  // namespace
