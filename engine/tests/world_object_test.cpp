// The world object list: zero-filled records, the stable sort by signed
// layer, and active-list pointers that survive appends and sorts.
#include <gtest/gtest.h>

#include <vector>

#include "engine_state.h"
#include "formats/ovra.h"

namespace {

// Each test starts and ends with a reset engine state, so the world and active lists hold only
// what the test adds.
class WorldLists : public ::testing::Test {
protected:
    void SetUp() override { engine_state_reset(); }
    void TearDown() override { engine_state_reset(); }

    // Appends records with these layers (as read from a file: byte values)
    // and ids 0, 1, 2... in `x`.
    void append_layers(const std::vector<const char*>& layers) {
        for (const char* text : layers) {
            // Seeking the last record first puts each new one at the end, so the id written from
            // the count matches its position: 0, 1, 2 and so on.
            list_seek_last(engine.world_objects);
            world_object* o = list_add_element(engine.world_objects);
            o->x = list_count(engine.world_objects) - 1;
            // Layers go through the byte conversion, so "200" is stored as -56 and "255" as -1.
            o->layer = ovra_byte_value(text);
        }
    }
    std::vector<std::int64_t> ids_in_order() {
        std::vector<std::int64_t> ids;
        for (const world_object& o : engine.world_objects.items) ids.push_back(o.x);
        return ids;
    }
};

// A record removed after its fields were set must pass none of them on to the next record added,
// not even the name text or a frame entry.
TEST_F(WorldLists, AddedRecordIsZeroFilledEvenWhereAnotherWasRemoved) {
    world_object* first = list_add_element(engine.world_objects);
    first->is_active = 1;
    first->sprite = 77;
    first->internal_name = "#WALL";
    engine_object_frames(*first).none[35] = 9;
    first->move_x = 1.5f;
    list_remove_current(engine.world_objects);

    world_object* o = list_add_element(engine.world_objects);
    EXPECT_EQ(o->is_active, 0);
    EXPECT_EQ(o->alive, 0);
    EXPECT_EQ(o->sprite, 0);
    EXPECT_EQ(engine_object_frames(*o).none[35], 0);
    EXPECT_EQ(o->move_x, 0.0f);
    EXPECT_TRUE(o->internal_name.empty());
    EXPECT_EQ(o->definition_read, 0);
}

// Sorting is ascending by signed layer and keeps equal layers in insertion order. For layers 0,
// -5, 200, 0, the 200 becomes -56, which gives ids 2, 1, 0, 3.
TEST_F(WorldLists, SortByLayerIsStableAndSigned) {
    struct row {
        const char* label;
        std::vector<const char*> layers;
        std::vector<std::int64_t> order;
    } rows[] = {
        {"already sorted", {"-5", "0", "10"}, {0, 1, 2}},
        {"equal layers keep their order", {"1", "0", "1", "0", "1"}, {1, 3, 0, 2, 4}},
        {"128..255 are negative layers", {"0", "-5", "200", "0"}, {2, 1, 0, 3}},
        {"255 is -1, before 0", {"0", "255", "-1"}, {1, 2, 0}},
        {"a single record", {"3"}, {0}},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.label);
        list_remove_all(engine.world_objects);
        append_layers(r.layers);
        engine_sort_world_by_layer();
        EXPECT_EQ(ids_in_order(), r.order);
    }
}

// Layers 5, 4, 3, 2 sort to ids 3, 2, 1, 0, so id 1 moves from position 1 to 2 and is still the
// current record, at the same address.
TEST_F(WorldLists, CurrentRecordStaysCurrentThroughTheSort) {
    append_layers({"5", "4", "3", "2"});
    list_seek_index(engine.world_objects, 1);  // id 1, layer 4
    world_object* before = engine_current_object();
    engine_sort_world_by_layer();
    EXPECT_EQ(engine_current_object(), before);
    EXPECT_EQ(engine_current_object()->x, 1);
    EXPECT_EQ(list_position(engine.world_objects), 2);
}

// Active entries hold record pointers. After eight appends and a sort, each one still finds its
// record, and the active list keeps its own order, not the layer order.
TEST_F(WorldLists, ActivePointersSurviveAppendsAndSorts) {
    append_layers({"3", "1", "2"});
    engine_clear_active_objects();
    for (world_object& o : engine.world_objects.items) engine_add_active_object(&o);

    // A spawn in the middle of the tick's walk: append, then sort.
    append_layers({"0", "0", "0", "0", "0", "0", "0", "0"});
    engine_sort_world_by_layer();

    std::vector<std::int64_t> seen;
    list_rewind(engine.active_objects);
    while (active_object* a = list_advance(engine.active_objects)) {
        ASSERT_TRUE(list_make_current(engine.world_objects, a->object_pointer));
        seen.push_back(engine_current_object()->x);
    }
    EXPECT_EQ(seen, (std::vector<std::int64_t>{0, 1, 2}));  // the order they were added in
}

// Clearing the active list removes only its entries, and a new entry added afterwards points at
// the record it was given.
TEST_F(WorldLists, ClearingTheActiveListLeavesTheWorldObjects) {
    append_layers({"0", "1"});
    engine_add_active_object(&engine.world_objects.items.front());
    engine_clear_active_objects();
    EXPECT_EQ(list_count(engine.active_objects), 0);
    EXPECT_EQ(list_count(engine.world_objects), 2);
    EXPECT_EQ(engine_add_active_object(&engine.world_objects.items.back())->object_pointer,
              &engine.world_objects.items.back());
}

}  // namespace
