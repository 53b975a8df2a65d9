// The movement step: the player's keys and facings, border scrolling, the
// view rule of other movers, half-pixel steps and the movers that do not
// move.
#include <ostream>
#include <vector>
#include "engine_fixture.h"
#include "platform/input.h"
#include "platform/list.h"
#include "platform/testing.h"

namespace {

// key_a is none of the four cursor keys, so holding it gives a keyboard state with a key down but
// no cursor key. The key rows hold it, and TearDown lets it go again.
constexpr int key_a = 30;  // held as "some key, but no cursor key"

// One row per call of engine_move_object: the start state written into a fresh object and the
// engine's scroll, the keys held, and the position, scroll and facings expected afterwards. The
// tables below fill the fields by position in declaration order, so reordering or inserting a
// field shifts every row.
struct move_row {
    const char* name;
    std::vector<int> keys;  // held in this tick's keyboard state
    std::int32_t kind;      // engine_move_object's kind
    // Start state.
    std::int8_t is_player;
    // Rows that move use 0; any negative value makes the mover take no movement path at all (see
    // no_path_rows).
    std::int8_t collision;
    // World positions; the border and view rules go by the view position, x + scroll_x and y +
    // scroll_y.
    std::int64_t x, y;
    float scroll_x, scroll_y;
    float move_x, move_y;
    // facing is where the mover heads this step, facing_none when it stands; direction outlives
    // standing, as no_key_stands_and_keeps_direction shows: facing 3 becomes none while direction
    // stays 3.
    std::int32_t facing, direction;
    // Expected.
    std::int64_t end_x, end_y;
    float end_scroll_x, end_scroll_y;
    std::int32_t end_facing, end_direction;
};

// gtest prints a failing parameter through PrintTo, so a failure shows the row name and not the
// raw bytes of the struct.
void PrintTo(const move_row& r, std::ostream* os) { *os << r.name; }

class movement_test : public engine_fixture, public ::testing::WithParamInterface<move_row> {
protected:
    // The view size is set before engine_set_scroll_borders because the border rows expect the
    // borders 200 (top, left), 400 (bottom) and 500 (right) that this 640 x 480 view gives.
    void SetUp() override {
        engine_fixture::SetUp();
        engine.view_width = 640.0f;
        engine.view_height = 480.0f;
        engine_set_scroll_borders();
    }
    void TearDown() override {
        input_inject_key(key_a, false);
        engine_fixture::TearDown();
    }
};

// Each row builds one active object, holds its keys and runs a single movement step with that
// object as the mover, then checks position, scroll and both facings.
TEST_P(movement_test, moves_scrolls_and_faces) {
    const move_row& r = GetParam();
    world_object* o = list_add_element(engine.world_objects);
    o->is_active = 1;
    o->on_screen_x = 1;
    o->is_player = r.is_player;
    o->collision = r.collision;
    o->x = r.x;
    o->y = r.y;
    o->move_x = r.move_x;
    o->move_y = r.move_y;
    o->facing = r.facing;
    o->direction = r.direction;
    engine.scroll_x = r.scroll_x;
    engine.scroll_y = r.scroll_y;
    // Injected keys reach the keyboard state the step reads only after keyboard_poll.
    for (int key : r.keys) input_inject_key(key, true);
    keyboard_poll();

    // The step reads its mover from mover_record; the last check expects that object to be the
    // engine's current object afterwards as well.
    engine.mover_record = o;
    engine_move_object(r.kind);

    EXPECT_EQ(o->x, r.end_x);
    EXPECT_EQ(o->y, r.end_y);
    EXPECT_FLOAT_EQ(engine.scroll_x, r.end_scroll_x);
    EXPECT_FLOAT_EQ(engine.scroll_y, r.end_scroll_y);
    EXPECT_EQ(o->facing, r.end_facing);
    EXPECT_EQ(o->direction, r.end_direction);
    EXPECT_EQ(engine_current_object(), o);
}

const std::int32_t player = engine_move_player;
// Every non-player row uses kind 0, so held keys are ignored and the preset facing drives the
// step.
const std::int32_t neither = 0;
const std::int32_t none = facing_none;

// Player without collision in the middle of the view, steps of 4.
const move_row key_rows[] = {
    {"no_key_stands_and_keeps_direction", {}, player, 1, 0, 300, 300, 0, 0, 4, 4, 3, 3, 300, 300, 0, 0, none, 3},
    {"up", {key_up}, player, 1, 0, 300, 300, 0, 0, 4, 4, none, none, 300, 296, 0, 0, 0, 0},
    {"down", {key_arrow_down}, player, 1, 0, 300, 300, 0, 0, 4, 4, none, none, 300, 304, 0, 0, 1, 1},
    {"right", {key_right}, player, 1, 0, 300, 300, 0, 0, 4, 4, none, none, 304, 300, 0, 0, 3, 3},
    {"left", {key_left}, player, 1, 0, 300, 300, 0, 0, 4, 4, none, none, 296, 300, 0, 0, 2, 2},
    {"down_beats_up", {key_up, key_arrow_down}, player, 1, 0, 300, 300, 0, 0, 4, 4, none, none, 300, 304, 0, 0, 1, 1},
    {"right_beats_down", {key_arrow_down, key_right}, player, 1, 0, 300, 300, 0, 0, 4, 4, none, none, 304, 300, 0, 0, 3, 3},
    {"left_beats_right", {key_right, key_left}, player, 1, 0, 300, 300, 0, 0, 4, 4, none, none, 296, 300, 0, 0, 2, 2},
    {"up_and_left_go_left", {key_up, key_left}, player, 1, 0, 300, 300, 0, 0, 4, 4, none, none, 296, 300, 0, 0, 2, 2},
    {"all_four_go_left", {key_up, key_arrow_down, key_right, key_left}, player, 1, 0, 300, 300, 0, 0, 4, 4, none, none,
     296, 300, 0, 0, 2, 2},
    {"other_key_goes_on_in_last_facing", {key_space}, player, 1, 0, 300, 300, 0, 0, 4, 4, 3, 3, 304, 300, 0, 0, 3, 3},
    {"other_key_leaves_a_standing_player", {key_a}, player, 1, 0, 300, 300, 0, 0, 4, 4, none, 2, 300, 300, 0, 0, none, 2},
    {"keys_are_read_only_for_the_player_kind", {key_left}, neither, 1, 0, 300, 300, 0, 0, 4, 4, 3, 3, 304, 300, 0, 0, 3,
     3},
};
// Among held cursor keys left beats right, right beats down and down beats up; a key that is not a
// cursor key keeps the last facing, and no key at all stands still. Each row name becomes the test
// name, so names must stay unique and use only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(keys, movement_test, ::testing::ValuesIn(key_rows),
                         [](const ::testing::TestParamInfo<move_row>& i) { return std::string(i.param.name); });

// Player without collision at the scroll borders (200 top and left, 400
// bottom, 500 right), steps of 5: reaching a border scrolls the world and
// leaves the player where it is on the view.
const move_row border_rows[] = {
    {"up_at_205_scrolls", {key_up}, player, 1, 0, 300, 205, 0, 0, 5, 5, none, none, 300, 200, 0, 5, 0, 0},
    {"up_at_206_steps", {key_up}, player, 1, 0, 300, 206, 0, 0, 5, 5, none, none, 300, 201, 0, 0, 0, 0},
    {"up_border_counts_the_scroll", {key_up}, player, 1, 0, 300, 305, 0, -100, 5, 5, none, none, 300, 300, 0, -95, 0, 0},
    {"down_at_edge_400_scrolls", {key_arrow_down}, player, 1, 0, 300, 395, 0, 0, 5, 5, none, none, 300, 400, 0, -5, 1, 1},
    {"down_at_edge_399_steps", {key_arrow_down}, player, 1, 0, 300, 394, 0, 0, 5, 5, none, none, 300, 399, 0, 0, 1, 1},
    {"left_at_edge_200_scrolls", {key_left}, player, 1, 0, 205, 300, 0, 0, 5, 5, none, none, 200, 300, 5, 0, 2, 2},
    {"left_at_edge_201_steps", {key_left}, player, 1, 0, 206, 300, 0, 0, 5, 5, none, none, 201, 300, 0, 0, 2, 2},
    {"right_at_edge_500_scrolls", {key_right}, player, 1, 0, 495, 300, 0, 0, 5, 5, none, none, 500, 300, -5, 0, 3, 3},
    {"right_at_edge_499_steps", {key_right}, player, 1, 0, 494, 300, 0, 0, 5, 5, none, none, 499, 300, 0, 0, 3, 3},
    {"right_border_counts_the_scroll", {key_right}, player, 1, 0, 1495, 300, -1000, 0, 5, 5, none, none, 1500, 300,
     -1005, 0, 3, 3},
    {"standing_player_neither_steps_nor_scrolls", {}, player, 1, 0, 205, 205, 0, 0, 5, 5, 0, 0, 205, 205, 0, 0, none, 0},
};
// For up_at_205_scrolls, 205 - 5 reaches the top border 200, so y becomes 200 and scroll_y grows
// by 5, keeping the view position at 205; from 206 the step lands on 201 and nothing scrolls.
// Borders compare view positions: y 305 with scroll_y -100 is also at 205 on the view and scrolls
// the same way.
INSTANTIATE_TEST_SUITE_P(borders, movement_test, ::testing::ValuesIn(border_rows),
                         [](const ::testing::TestParamInfo<move_row>& i) { return std::string(i.param.name); });

// Other movers without collision (facing preset, no keys): they step only
// while their next top-left screen position stays strictly inside the
// 640 x 480 view, and do not turn at the edge.
const move_row view_rows[] = {
    {"left_at_3_stays", {}, neither, 0, 0, 3, 100, 0, 0, 3, 3, 2, 2, 3, 100, 0, 0, 2, 2},
    {"left_at_4_steps_to_1", {}, neither, 0, 0, 4, 100, 0, 0, 3, 3, 2, 2, 1, 100, 0, 0, 2, 2},
    {"left_counts_the_scroll", {}, neither, 0, 0, 103, 100, -100, 0, 3, 3, 2, 2, 103, 100, -100, 0, 2, 2},
    {"up_at_3_stays", {}, neither, 0, 0, 100, 3, 0, 0, 3, 3, 0, 0, 100, 3, 0, 0, 0, 0},
    {"up_at_4_steps_to_1", {}, neither, 0, 0, 100, 4, 0, 0, 3, 3, 0, 0, 100, 1, 0, 0, 0, 0},
    {"right_until_edge_639", {}, neither, 0, 0, 636, 100, 0, 0, 3, 3, 3, 3, 639, 100, 0, 0, 3, 3},
    {"right_stays_at_edge_640", {}, neither, 0, 0, 637, 100, 0, 0, 3, 3, 3, 3, 637, 100, 0, 0, 3, 3},
    {"down_until_edge_479", {}, neither, 0, 0, 100, 476, 0, 0, 3, 3, 1, 1, 100, 479, 0, 0, 1, 1},
    {"down_stays_at_edge_480", {}, neither, 0, 0, 100, 477, 0, 0, 3, 3, 1, 1, 100, 477, 0, 0, 1, 1},
    {"standing_mover_stays", {}, neither, 0, 0, 100, 100, 0, 0, 3, 3, none, 2, 100, 100, 0, 0, none, 2},
    {"negative_step_facing_right_goes_left", {}, neither, 0, 0, 100, 100, 0, 0, -2, 0, 3, 3, 98, 100, 0, 0, 3, 3},
};
// left_at_4 steps because 4 - 3 = 1 is still inside while 3 - 3 = 0 is not; on the right 636 + 3 =
// 639 is inside and 637 + 3 = 640 is not. The step adds move_x with its sign, so a step of -2
// while facing right moves left.
INSTANTIATE_TEST_SUITE_P(view, movement_test, ::testing::ValuesIn(view_rows),
                         [](const ::testing::TestParamInfo<move_row>& i) { return std::string(i.param.name); });

// Steps are floats; positions are rounded with halves to the even
// neighbour; the scroll offset keeps its fraction.
const move_row half_pixel_rows[] = {
    {"right_half_from_10_stays", {key_right}, player, 1, 0, 10, 300, 250, 0, 0.5f, 0.5f, none, none, 10, 300, 250, 0, 3,
     3},
    {"right_half_from_11_goes_to_12", {key_right}, player, 1, 0, 11, 300, 250, 0, 0.5f, 0.5f, none, none, 12, 300, 250, 0,
     3, 3},
    {"left_half_from_11_goes_to_10", {key_left}, player, 1, 0, 11, 300, 250, 0, 0.5f, 0.5f, none, none, 10, 300, 250, 0, 2,
     2},
    {"down_one_and_a_half_from_10_goes_to_12", {}, neither, 0, 0, 100, 10, 0, 0, 1.5f, 1.5f, 1, 1, 100, 12, 0, 0, 1, 1},
    {"scrolling_keeps_the_half_pixel", {key_left}, player, 1, 0, 200, 300, 0, 0, 0.5f, 0.5f, none, none, 200, 300, 0.5f, 0,
     2, 2},
};
// 10 + 0.5 = 10.5 rounds down to the even 10 and 11 + 0.5 = 11.5 up to 12. The right-going rows
// start at scroll_x 250, which puts them at view x 260 and 261, far from any border. In the last
// row 200 - 0.5 reaches the left border, so x stays 200 and scroll_x keeps 0.5 unrounded.
INSTANTIATE_TEST_SUITE_P(half_pixels, movement_test, ::testing::ValuesIn(half_pixel_rows),
                         [](const ::testing::TestParamInfo<move_row>& i) { return std::string(i.param.name); });

// A negative collision value (a byte of 128 to 255 in the definition)
// takes no movement path at all; the keys still set the facing.
const move_row no_path_rows[] = {
    {"negative_collision_player_stays", {key_right}, player, 1, -1, 300, 300, 0, 0, 4, 4, none, none, 300, 300, 0, 0, 3, 3},
    {"negative_collision_mover_stays", {}, neither, 0, -128, 300, 300, 0, 0, 4, 4, 2, 2, 300, 300, 0, 0, 2, 2},
    {"negative_collision_at_border_does_not_scroll", {key_up}, player, 1, -56, 300, 205, 0, 0, 5, 5, none, none, 300, 205,
     0, 0, 0, 0},
};
// The facing still follows the keys (right gives 3), but x, y and the scroll stay, even where a
// border would otherwise scroll.
INSTANTIATE_TEST_SUITE_P(no_path, movement_test, ::testing::ValuesIn(no_path_rows),
                         [](const ::testing::TestParamInfo<move_row>& i) { return std::string(i.param.name); });

class scroll_with_mover_test : public engine_fixture {};

// Codes 0 to 3 each move the object by its own step one way and scroll the world the other way by
// the same amount, so its view position stays: code 0 takes y from 40 to 37 and scroll_y from 0 to
// 3, code 3 takes x from 50 to 52 and scroll_x to -2. Facing and direction both become the code;
// code 22 leaves them at 1.
TEST_F(scroll_with_mover_test, keeps_the_mover_on_the_view_and_sets_its_facing) {
    struct row {
        int code;
        std::int64_t x, y;
        float scroll_x, scroll_y;
        std::int32_t facing;
    };
    const row rows[] = {
        {0, 50, 37, 0, 3, 0},     {1, 50, 43, 0, -3, 1}, {2, 48, 40, 2, 0, 2},
        {3, 52, 40, -2, 0, 3},    {22, 50, 40, 0, 0, 1},  // other codes do nothing
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.code);
        // Each row starts from engine_state_reset, so the expected scroll values count from that
        // state and not from the row before.
        engine_state_reset();
        world_object* o = list_add_element(engine.world_objects);
        o->x = 50;
        o->y = 40;
        o->move_x = 2;
        o->move_y = 3;
        o->facing = o->direction = 1;
        engine_scroll_with_mover(static_cast<std::uint8_t>(r.code));
        EXPECT_EQ(o->x, r.x);
        EXPECT_EQ(o->y, r.y);
        EXPECT_FLOAT_EQ(engine.scroll_x, r.scroll_x);
        EXPECT_FLOAT_EQ(engine.scroll_y, r.scroll_y);
        EXPECT_EQ(o->facing, r.facing);
        EXPECT_EQ(o->direction, r.facing);
        // The view position is kept.
        if (r.code != 22) {
            EXPECT_FLOAT_EQ(static_cast<float>(o->x) + engine.scroll_x, 50.0f);
            EXPECT_FLOAT_EQ(static_cast<float>(o->y) + engine.scroll_y, 40.0f);
        }
    }
}

class tick_movement_test : public engine_fixture {};

// The game tick's default steps move the player by the keys.
TEST_F(tick_movement_test, walks_the_player_with_the_cursor_keys) {
    engine.view_width = 640.0f;
    engine.view_height = 480.0f;
    engine_set_scroll_borders();
    world_object* o = add_active_object(1, 0);
    o->x = 300;
    o->y = 300;
    o->move_x = 4;
    o->move_y = 4;
    o->facing = o->direction = facing_none;
    // The key is pressed on the first tick, held on the second and released on the third. Only the
    // first two ticks step, taking x from 300 to 308; after the release facing is none while
    // direction keeps right.
    tick({key_right});
    tick();
    tick({}, {key_right});
    EXPECT_EQ(o->x, 308);
    EXPECT_EQ(o->facing, facing_none);
    EXPECT_EQ(o->direction, facing_right);
    // player_screen_x is the player's view x, here 308 plus a scroll of 0.
    EXPECT_FLOAT_EQ(engine.player_screen_x, 308.0f);
}

}  // namespace
