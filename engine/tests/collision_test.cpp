// The collision probe: pixel-exact tests of the next step, the candidates
// it considers, the first hit in list order, and the movers with collision
// that it blocks or turns round.
#include <functional>
#include <string>
#include "engine_fixture.h"
#include "platform/image.h"
#include "platform/list.h"
#include "platform/runtime.h"
#include "platform/sprite.h"

namespace {

class collision_test : public engine_fixture {
protected:
    pf_handle block = 0;      // 16 x 16, every pixel opaque
    pf_handle half_wall = 0;  // 16 x 16, the left 8 columns transparent

    void SetUp() override {
        engine_fixture::SetUp();
        codec_register_all();
        engine.view_width = 640.0f;
        engine.view_height = 480.0f;
        engine_set_scroll_borders();
        block = load_picture("block.png", 0);
        half_wall = load_picture("wallhalf.png", 8);
        ASSERT_NE(sprite_exists(block), 0);
        ASSERT_NE(sprite_exists(half_wall), 0);
    }

    pf_handle load_picture(const std::string& name, int transparent_columns) {
        pf_picture p;
        p.width = 16;
        p.height = 16;
        p.rgba.assign(16 * 16 * 4, 200);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) p.rgba[(y * 16 + x) * 4 + 3] = x < transparent_columns ? 0 : 255;
        const std::string path = (start_dir / name).string();
        EXPECT_TRUE(picture_encode_png(path, p));
        return sprite_load(pf_auto, path, sprite_flag_alpha | sprite_flag_mask);
    }

    // An active, colliding object on screen, appended to the world list.
    world_object* add(const std::string& name, std::int64_t x, std::int64_t y, pf_handle sprite) {
        list_seek_last(engine.world_objects);
        world_object* o = list_add_element(engine.world_objects);
        o->internal_name = name;
        o->x = x;
        o->y = y;
        o->sprite = sprite;
        o->collision = 1;
        o->is_active = 1;
        o->on_screen_x = 1;
        o->facing = o->direction = facing_none;
        return o;
    }

    // One movement step of the mover, as the game tick makes it.
    void move(world_object* mover, std::int32_t kind = 0) {
        list_make_current(engine.world_objects, mover);
        engine.mover_record = mover;
        engine_move_object(kind);
    }
};

// A wall whose left half is transparent: the boxes overlap a step before
// the opaque pixels do, and only the pixels block.
TEST_F(collision_test, a_half_transparent_wall_blocks_by_its_pixels_not_its_box) {
    struct row {
        int facing;
        std::int64_t start_x;
        bool boxes_overlap;  // at the tested position
        bool blocked;
        std::int64_t end_x;
    };
    const row rows[] = {
        {facing_right, 280, false, false, 284}, {facing_right, 284, true, false, 288},
        {facing_right, 288, true, false, 292},  {facing_right, 292, true, true, 292},
        {facing_left, 320, false, false, 316},  {facing_left, 316, true, true, 316},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.start_x);
        engine_state_reset();
        engine.view_width = 640.0f;
        engine.view_height = 480.0f;
        engine_set_scroll_borders();
        world_object* player = add("#PLAYER", r.start_x, 240, block);
        player->is_player = 1;
        player->move_x = player->move_y = 4;
        player->facing = player->direction = r.facing;
        world_object* wall = add("#WALL", 300, 240, half_wall);
        engine.collision_hit_name = "none yet";

        const std::int64_t test_x = r.start_x + (r.facing == facing_right ? 4 : -4);
        EXPECT_EQ(sprite_boxes_overlap(block, test_x, 240, half_wall, 300, 240), r.boxes_overlap);
        move(player);

        EXPECT_EQ(engine.collision_blocked, r.blocked ? 1 : 0);
        EXPECT_EQ(player->x, r.end_x);
        EXPECT_EQ(engine.scroll_x, 0.0f);
        EXPECT_EQ(engine.collision_mover_name, "#PLAYER");
        EXPECT_EQ(engine.collision_hit_name, r.blocked ? "#WALL" : "none yet");
        EXPECT_EQ(engine_current_object(), player);
        EXPECT_EQ(wall->is_active, 1);
    }
}

// Which objects the probe tests. The mover has a name without behaviour,
// so a hit only sets the hit object's collision transparency.
TEST_F(collision_test, candidates_collide_are_active_on_screen_and_not_the_mover) {
    struct row {
        const char* name;
        std::function<void(world_object& mover, world_object& target)> change;
        bool blocked;
    };
    const row rows[] = {
        {"plain", [](world_object&, world_object&) {}, true},
        {"no collision", [](world_object&, world_object& t) { t.collision = 0; }, false},
        {"negative collision", [](world_object&, world_object& t) { t.collision = -1; }, true},
        {"off screen", [](world_object&, world_object& t) { t.on_screen_x = 0; }, false},
        {"on screen flag other than 1", [](world_object&, world_object& t) { t.on_screen_x = 2; }, false},
        {"inactive", [](world_object&, world_object& t) { t.is_active = 0; }, false},
        {"active other than 1", [](world_object&, world_object& t) { t.is_active = 2; }, true},
        {"target without picture", [](world_object&, world_object& t) { t.sprite = 0; }, false},
        {"mover without picture", [](world_object& m, world_object&) { m.sprite = 0; }, false},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        engine_state_reset();
        world_object* mover = add("#MOVER", 100, 100, block);
        mover->move_x = 4;
        mover->facing = facing_right;
        world_object* target = add("#TARGET", 116, 100, block);
        target->collision_transparency = 77;
        r.change(*mover, *target);

        move(mover);

        EXPECT_EQ(engine.collision_blocked, r.blocked ? 1 : 0);
        EXPECT_EQ(mover->x, r.blocked ? 100 : 104);
        EXPECT_EQ(target->intensity, r.blocked ? 77 : 0);
    }
}

TEST_F(collision_test, the_mover_never_hits_itself) {
    world_object* mover = add("#MOVER", 100, 100, block);
    mover->move_y = 4;
    mover->facing = facing_down;
    move(mover);
    EXPECT_EQ(engine.collision_blocked, 0);
    EXPECT_EQ(mover->y, 104);
}

// Two objects in the way: the first in list order is hit and handled; the
// list position of the mover itself does not matter.
TEST_F(collision_test, only_the_first_overlap_in_list_order_is_hit) {
    world_object* first = add("#FIRST", 117, 100, block);
    world_object* mover = add("#GEM_ALL_COLOR", 100, 100, block);
    world_object* second = add("#SECOND", 116, 100, block);
    mover->move_x = 4;
    mover->facing = facing_right;

    move(mover);

    EXPECT_EQ(engine.mover_index, 1);
    EXPECT_EQ(engine.collision_hit_name, "#FIRST");
    // "#GEM_ALL_COLOR" switches off the collision of the hit object, which
    // is current while its contact is handled.
    EXPECT_EQ(first->collision, 0);
    EXPECT_EQ(second->collision, 1);
    EXPECT_EQ(mover->collision, 1);
    EXPECT_EQ(mover->x, 100);
}

TEST_F(collision_test, the_hit_object_is_left_current_by_the_probe) {
    world_object* mover = add("#MOVER", 100, 100, block);
    world_object* wall = add("#WALL", 100, 84, block);
    mover->move_y = 4;
    list_make_current(engine.world_objects, mover);
    engine.mover_index = 0;
    engine_probe_collision(facing_up, block);
    EXPECT_EQ(engine.collision_blocked, 1);
    EXPECT_EQ(engine_current_object(), wall);
}

// The step tested is the auto movement when there is one, else the move
// step; a code that is no direction tests nothing.
TEST_F(collision_test, the_tested_step_and_direction) {
    struct row {
        const char* name;
        int code;
        float move_x, move_y, auto_x, auto_y;
        bool blocked;
    };
    // The target's box begins 10 pixels right of and 10 below the mover's.
    const row rows[] = {
        {"right by move step 1", facing_right, 1, 1, 0, 0, false},
        {"right by auto step 12", facing_right, 1, 1, 12, 0, true},
        {"down by move step 12", facing_down, 0, 12, 0, 0, true},
        {"down by auto step 1 over move step 12", facing_down, 0, 12, 0, 1, false},
        {"left moves away", facing_left, 12, 12, 0, 0, false},
        {"no direction", facing_none, 12, 12, 12, 12, false},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        engine_state_reset();
        world_object* mover = add("#MOVER", 100, 100, block);
        mover->move_x = r.move_x;
        mover->move_y = r.move_y;
        mover->auto_move_x = r.auto_x;
        mover->auto_move_y = r.auto_y;
        world_object* target = add("#TARGET", r.code == facing_down ? 100 : 126, r.code == facing_down ? 126 : 100, block);
        (void)target;
        engine.collision_hit_name = "before";
        list_make_current(engine.world_objects, mover);
        engine.mover_index = 0;

        engine_probe_collision(static_cast<std::uint8_t>(r.code), block);

        EXPECT_EQ(engine.collision_blocked, r.blocked ? 1 : 0);
        EXPECT_EQ(engine.collision_mover_name, "#MOVER");
        EXPECT_EQ(engine.collision_hit_name, r.blocked ? "#TARGET" : "before");
    }
}

// A moving crate that hits a wall is turned round. The blocks run up, left,
// right, down: turned while going up or left it takes its reversed step in
// the same call; turned while going down or right, in the next one.
TEST_F(collision_test, a_crate_turned_round_by_a_wall) {
    struct row {
        const char* name;
        int facing;
        std::vector<std::pair<std::int64_t, std::int64_t>> walls;
        std::int64_t end_x, end_y;
        int end_facing;
    };
    const row rows[] = {
        {"up then down at once", facing_up, {{100, 82}}, 100, 104, facing_down},
        {"left then right at once", facing_left, {{82, 100}}, 104, 100, facing_right},
        {"down, up next time", facing_down, {{100, 118}}, 100, 100, facing_up},
        {"right, left next time", facing_right, {{118, 100}}, 100, 100, facing_left},
        {"up between two walls turns twice", facing_up, {{100, 82}, {100, 118}}, 100, 100, facing_up},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        engine_state_reset();
        engine.view_width = 640.0f;
        engine.view_height = 480.0f;
        std::vector<world_object*> walls;
        for (const auto& at : r.walls) {
            walls.push_back(add("#WALL", at.first, at.second, block));
            walls.back()->collision_transparency = 120;
            walls.back()->intensity = walls.back()->base_intensity = 255;
        }
        world_object* crate = add("#MOVING_CRATE", 100, 100, block);
        crate->move_x = crate->move_y = 4;
        crate->facing = crate->direction = r.facing;

        move(crate);

        EXPECT_EQ(crate->x, r.end_x);
        EXPECT_EQ(crate->y, r.end_y);
        EXPECT_EQ(crate->facing, r.end_facing);
        EXPECT_EQ(crate->direction, r.end_facing);
        EXPECT_EQ(engine_current_object(), crate);
        for (world_object* wall : walls) EXPECT_EQ(wall->intensity, 120);

        // The next call takes the reversed step when the way is free.
        if (r.walls.size() == 1 && (r.facing == facing_down || r.facing == facing_right)) {
            move(crate);
            EXPECT_EQ(crate->x, r.facing == facing_right ? 96 : 100);
            EXPECT_EQ(crate->y, r.facing == facing_down ? 96 : 100);
        }
    }
}

// A player with collision probes first, then scrolls at the borders.
TEST_F(collision_test, a_player_with_collision_scrolls_after_a_free_probe) {
    struct row {
        const char* name;
        bool wall;
        std::int64_t end_y;
        float end_scroll_y;
    };
    const row rows[] = {{"free", false, 200, 5.0f}, {"blocked", true, 205, 0.0f}};
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        engine_state_reset();
        engine.view_width = 640.0f;
        engine.view_height = 480.0f;
        engine_set_scroll_borders();
        if (r.wall) add("#WALL", 300, 187, block);
        world_object* player = add("#PLAYER", 300, 205, block);
        player->is_player = 1;
        player->move_y = 5;
        player->facing = player->direction = facing_up;
        move(player);
        EXPECT_EQ(player->y, r.end_y);
        EXPECT_FLOAT_EQ(engine.scroll_y, r.end_scroll_y);
        EXPECT_EQ(player->facing, facing_up);
    }
}

}  // namespace
