/*
 * Exercises pf_list, a list of records with one optional current record, through its free
 * functions: adding after the current, walking, seeking, peeking, removing, sorting by a field and
 * finding a record by its address. Most checks read the list through ids(), whose string shows
 * both the order and the current record. Several tests check that storage kept by list_remove_all
 * is handed out again zero-filled, and that list_make_current finds it only while it is in the
 * list. Others check that the revision changes on every change of records or order, while a move
 * carries it along with the records.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <new>
#include <string>
#include <vector>

#include "platform/list.h"

namespace {

// Gives the tests a signed byte, an unsigned byte and a string to sort by. The string also shows
// whether a reused record's members come back empty.
struct record {
    int id;
    std::int8_t layer;
    std::uint8_t order;  // a byte field declared unsigned still sorts as signed
    std::string name;
};

// The ids in list order, with the current record marked by "*".
template <typename R>
std::string ids(pf_list<R>& l) {
    // The current record is recognised by address, so only the record that list_current returns
    // gets the star. With none current, no star appears.
    std::string out;
    const R* cur = list_current(l);
    for (const R& r : l.items) {
        if (!out.empty()) out += ' ';
        out += std::to_string(r.id);
        if (&r == cur) out += '*';
    }
    return out;
}

// The layer is narrowed to int8_t, so values outside -128..127 would wrap. The tests keep to small
// layers such as -5..10.
record* add(pf_list<record>& l, int id, int layer = 0) {
    record* r = list_add_element(l);
    r->id = id;
    r->layer = static_cast<std::int8_t>(layer);
    return r;
}

// Each add goes right after the current record and becomes current. After 1, 2, 3 the current is
// 3. Seeking index 0 makes 1 current, so 4 lands at index 1. After a rewind none is current, so 5
// lands at the head.
TEST(List, AddInsertsZeroFilledAfterTheCurrent) {
    pf_list<record> l;
    record* first = list_add_element(l);
    EXPECT_EQ(first->id, 0);
    EXPECT_EQ(first->layer, 0);
    EXPECT_EQ(first->name, "");
    first->id = 1;
    add(l, 2);
    add(l, 3);
    EXPECT_EQ(ids(l), "1 2 3*");
    list_seek_index(l, 0);
    add(l, 4);
    EXPECT_EQ(ids(l), "1 4* 2 3");
    list_rewind(l);
    add(l, 5);
    EXPECT_EQ(ids(l), "5* 1 4 2 3") << "with none current, the head";
}

// A record whose making fails as when memory runs out, while `failing` is set.
struct fragile_record {
    // One flag for every instance and every test. It is set only around the two failing calls and
    // cleared before the next ASSERT, so later constructions in this loop and in other tests
    // succeed.
    static inline bool failing = false;
    int id = 0;
    // Throws std::bad_alloc whenever failing is set. That is how both add functions are made to
    // fail.
    fragile_record() {
        if (failing) throw std::bad_alloc();
    }
};

// A failed add reports nullptr and leaves the list as it was: records,
// order, current record (none too) and revision; the next add that can be
// made goes where list_add_element puts it.
TEST(List, TryAddFailsWithoutChangingTheList) {
    struct row {
        int records;
        // An index for list_seek_index, or -1 for list_rewind.
        int current;  // -1: none current
        const char* after_add;
    };
    const row rows[] = {
        {0, -1, "9*"},
        {3, -1, "9* 1 2 3"},
        {3, 0, "1 9* 2 3"},
        {3, 2, "1 2 3 9*"},
    };
    for (const row& r : rows) {
        pf_list<fragile_record> l;
        for (int id = 1; id <= r.records; ++id) list_add_element(l)->id = id;
        if (r.current < 0)
            list_rewind(l);
        else
            list_seek_index(l, r.current);
        // Order, current record, revision and position are captured before the failures, so each
        // can be compared after them.
        const std::string before = ids(l);
        const std::uint64_t revision = l.revision;

        fragile_record::failing = true;
        // list_add_element passes the constructor's exception on, while list_try_add_element
        // reports the same failure as nullptr.
        EXPECT_THROW(list_add_element(l), std::bad_alloc) << before;
        EXPECT_EQ(list_try_add_element(l), nullptr) << before;
        fragile_record::failing = false;
        EXPECT_EQ(ids(l), before);
        EXPECT_EQ(list_count(l), r.records);
        EXPECT_EQ(l.revision, revision) << before;
        EXPECT_EQ(list_position(l), r.current) << before;

        // The flag is clear now, so this add succeeds and must land exactly where list_add_element
        // would have put it.
        fragile_record* added = list_try_add_element(l);
        ASSERT_NE(added, nullptr) << before;
        added->id = 9;
        EXPECT_EQ(ids(l), r.after_add) << "from " << before;
        EXPECT_TRUE(list_make_current(l, added));
    }
}

// After list_remove_all, the next try-add returns the same address as the record removed, with id
// 0, an empty name and itself as the only, current record.
TEST(List, TryAddReusesKeptStorageZeroFilled) {
    pf_list<record> l;
    record* first = add(l, 1);
    first->name = "a name long enough to leave the record's own bytes";
    list_remove_all(l);
    record* again = list_try_add_element(l);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again, first) << "the kept storage";
    EXPECT_EQ(again->id, 0);
    EXPECT_TRUE(again->name.empty());
    EXPECT_EQ(ids(l), "0*");
}

TEST(List, WalkAndItsEnd) {
    pf_list<record> l;
    // On an empty list, advancing and asking for the current both give nullptr.
    EXPECT_EQ(list_advance(l), nullptr);
    EXPECT_EQ(list_current(l), nullptr);
    for (int id = 1; id <= 3; ++id) add(l, id);
    list_rewind(l);
    EXPECT_EQ(list_current(l), nullptr);
    std::vector<int> walked;
    while (record* r = list_advance(l)) walked.push_back(r->id);
    EXPECT_EQ(walked, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(ids(l), "1 2 3*") << "the last record stays current at the end";
    EXPECT_EQ(list_advance(l), nullptr);
    EXPECT_EQ(list_position(l), 2);
}

TEST(List, SeekAndPosition) {
    pf_list<record> l;
    for (int id = 1; id <= 4; ++id) add(l, id);
    struct row {
        std::int64_t index;
        int found_id;  // 0: not found
    };
    const row rows[] = {{0, 1}, {3, 4}, {4, 0}, {-1, 0}, {-2, 0}, {1, 2}};
    // Starts with record 3 current. The rows run in order, and current_id follows the last seek
    // that found a record.
    list_seek_index(l, 2);
    int current_id = 3;
    for (const row& r : rows) {
        record* got = list_seek_index(l, r.index);
        if (r.found_id) {
            ASSERT_NE(got, nullptr) << r.index;
            EXPECT_EQ(got->id, r.found_id);
            current_id = r.found_id;
        } else {
            // A seek past the end or to a negative index returns nullptr and leaves the current
            // record where it was.
            EXPECT_EQ(got, nullptr) << r.index;
        }
        EXPECT_EQ(list_current(l)->id, current_id) << "after seeking " << r.index;
    }
    EXPECT_EQ(list_seek_last(l)->id, 4);
    // list_first makes the head current, so the position becomes 0. After list_rewind the position
    // is -1.
    EXPECT_EQ(list_first(l)->id, 1);
    EXPECT_EQ(list_position(l), 0);
    list_rewind(l);
    EXPECT_EQ(list_position(l), -1);
    EXPECT_EQ(list_count(l), 4);
}

TEST(List, RemoveMakesThePreviousCurrent) {
    pf_list<record> l;
    for (int id = 1; id <= 4; ++id) add(l, id);
    list_seek_index(l, 2);
    // Removing the current record returns the one before it and makes that one current. In 1 2 3
    // 4, index 2 is record 3; removing it gives back 2.
    EXPECT_EQ(list_remove_current(l)->id, 2);
    EXPECT_EQ(ids(l), "1 2* 4");
    list_first(l);
    // Removing the head has no previous record, so the call returns nullptr and leaves none
    // current.
    EXPECT_EQ(list_remove_current(l), nullptr);
    EXPECT_EQ(ids(l), "2 4") << "none current after the head went";
    // The head is current again, so this removal also returns nullptr. The next call finds nothing
    // current and removes nothing.
    EXPECT_EQ(list_advance(l)->id, 2) << "the next advance gives the new head";
    EXPECT_EQ(list_remove_current(l), nullptr);
    EXPECT_EQ(list_remove_current(l), nullptr) << "nothing current: nothing removed";
    EXPECT_EQ(ids(l), "4");
    list_remove_all(l);
    EXPECT_EQ(list_count(l), 0);
    EXPECT_EQ(list_current(l), nullptr);
}

TEST(List, AddressesStayWhileRecordsComeAndGo) {
    pf_list<record> l;
    record* kept = add(l, 1, 5);
    // 199 records with layers from -5 to 10, so the sort really moves them. The kept pointer to
    // record 1 stays valid, because records keep their addresses when sorted.
    for (int id = 2; id < 200; ++id) add(l, id, id % 16 - 5);
    list_sort_by_field(l, list_sort_ascending, &record::layer);
    record* removed = list_seek_index(l, 10);
    list_remove_current(l);
    // list_make_current returns false for a record removed from the list, for a local record that
    // was never in it and for nullptr. In each case the current record stays as it was.
    EXPECT_FALSE(list_make_current(l, removed)) << "a removed record is no longer in the list";
    EXPECT_EQ(kept->id, 1);
    EXPECT_TRUE(list_make_current(l, kept));
    EXPECT_EQ(list_current(l), kept);
    record outsider{};
    EXPECT_FALSE(list_make_current(l, &outsider));
    EXPECT_FALSE(list_make_current(l, nullptr));
    EXPECT_EQ(list_current(l), kept);
}

// A list emptied and filled again (a map unloaded and the next one loaded)
// hands out the same storage: a record is found by its address only while
// it is in the list, and comes back zero-filled.
TEST(List, StorageKeptForReuseIsFoundOnlyWhileInTheList) {
    pf_list<record> l;
    std::vector<record*> first_fill;
    // 50 records are added, each with a name long enough to need storage outside the record. After
    // list_remove_all, none of them is found by address.
    for (int id = 1; id <= 50; ++id) {
        first_fill.push_back(add(l, id, 3));
        first_fill.back()->name = "a name long enough to leave the record's own bytes";
    }
    list_remove_all(l);
    for (record* gone : first_fill) EXPECT_FALSE(list_make_current(l, gone));

    std::vector<record*> second_fill;
    // The 20 new records come from kept storage and are zero-filled. Each one is found by address
    // as soon as it is in the list.
    for (int i = 0; i < 20; ++i) second_fill.push_back(list_add_element(l));
    for (record* r : second_fill) {
        EXPECT_EQ(r->id, 0);
        EXPECT_EQ(r->layer, 0);
        EXPECT_TRUE(r->name.empty());
        EXPECT_TRUE(list_make_current(l, r));
        EXPECT_EQ(list_current(l), r);
    }
    list_first(l);
    // Removing the head alone also makes its address unfound.
    list_remove_current(l);
    EXPECT_FALSE(list_make_current(l, second_fill.front())) << "removed alone, too";

    // Moved with its kept storage: the new owner reuses and finds it.
    pf_list<record> moved = std::move(l);
    for (int i = 0; i < 40; ++i) EXPECT_TRUE(list_make_current(moved, list_add_element(moved)));
    // 20 were added and one was removed, leaving 19; 40 more make 59. Each new record is found, so
    // the moved list reuses the kept storage.
    EXPECT_EQ(list_count(moved), 59);
    pf_list<record> copied = moved;  // a copy indexes only its own records
    list_remove_all(copied);
    // The copy indexes only its own records, so after emptying it and adding one, that record is
    // found and the count is 1.
    EXPECT_TRUE(list_make_current(copied, list_add_element(copied)));
    EXPECT_EQ(list_count(copied), 1);
}

// Storage handed out again is found; storage still kept is not, however
// many times the list was emptied and filled since it was last in use.
TEST(List, KeptStorageStaysUnfoundAcrossRefills) {
    pf_list<record> l;
    std::vector<record*> first_fill;
    for (int id = 1; id <= 30; ++id) first_fill.push_back(add(l, id, 0));
    // Each round empties the list and adds 10 records. Exactly the 10 addresses handed out again
    // are found; the other 20 first-fill addresses stay unfound, however many rounds pass.
    for (int round = 0; round < 3; ++round) {
        list_remove_all(l);
        std::vector<record*> refill;
        for (int i = 0; i < 10; ++i) refill.push_back(list_add_element(l));
        for (record* r : refill) EXPECT_TRUE(list_make_current(l, r)) << "round " << round;
        int found = 0;
        for (record* r : first_fill) found += list_make_current(l, r) ? 1 : 0;
        EXPECT_EQ(found, 10) << "only the records handed out again, round " << round;
    }
}

TEST(List, PeekLooksAheadWithoutMovingTheCurrent) {
    pf_list<record> l;
    // Peeking into an empty list gives nullptr.
    EXPECT_EQ(list_peek(l, 1), nullptr);
    for (int id = 1; id <= 4; ++id) add(l, id);
    list_rewind(l);
    // With none current, list_peek(l, n) counts from the head, so n = 1 is the head. With a record
    // current, it counts from that record: with record 2 current, 1 gives 3, 2 gives 4 and 3 runs
    // past the end to nullptr. The current record never moves.
    EXPECT_EQ(list_peek(l, 1)->id, 1) << "none current: from the head";
    EXPECT_EQ(list_peek(l, 4)->id, 4);
    EXPECT_EQ(list_peek(l, 5), nullptr);
    list_seek_index(l, 1);
    EXPECT_EQ(list_peek(l, 1)->id, 3);
    EXPECT_EQ(list_peek(l, 2)->id, 4);
    EXPECT_EQ(list_peek(l, 3), nullptr);
    EXPECT_EQ(ids(l), "1 2* 3 4");
}

TEST(List, SortIsStableAndKeepsTheCurrent) {
    // Layers from -5 to 10 as the editor and the engine use them.
    struct row {
        int id;
        int layer;
    };
    // Equal layers check stability. Layer -5 holds 2 and 7, layer -1 holds 4 and 9, layer 0 holds
    // 3 and 6, and layer 10 holds 1 and 5.
    const row rows[] = {{1, 10}, {2, -5}, {3, 0}, {4, -1}, {5, 10}, {6, 0}, {7, -5}, {8, 3}, {9, -1}};
    pf_list<record> l;
    record* spawned = nullptr;
    for (const row& r : rows) {
        record* added = add(l, r.id, r.layer);
        // Record 6's address is kept so it can be made current before sorting. The sort keeps that
        // same record current wherever it moves.
        if (r.id == 6) spawned = added;
    }
    list_make_current(l, spawned);
    list_sort_by_field(l, list_sort_ascending, &record::layer);
    EXPECT_EQ(ids(l), "2 7 4 9 3 6* 8 1 5");
    list_sort_by_field(l, list_sort_descending, &record::layer);
    // The descending sort keeps equal layers in their existing order: 1 before 5 and 2 before 7.
    // So it is not the ascending result reversed.
    EXPECT_EQ(ids(l), "1 5 8 3 6* 4 9 2 7");
}

TEST(List, ByteFieldsSortAsSignedBytes) {
    pf_list<record> l;
    const int orders[] = {200, 5, 255, 0, 127, 128};  // 200 is -56, 255 is -1, 128 is -128
    for (int i = 0; i < 6; ++i) add(l, i + 1)->order = static_cast<std::uint8_t>(orders[i]);
    // Descending by signed value: 127 (id 5), 5 (id 2), 0 (id 4), -1 (id 3), -56 (id 1), -128 (id
    // 6). Record 6, added last, stays current.
    list_sort_by_field(l, list_sort_descending, &record::order);
    EXPECT_EQ(ids(l), "5 2 4 3 1 6*");
}

TEST(List, SortByText) {
    pf_list<record> l;
    // list_count is read before add runs, so the ids are 1 to 4 in the order the names are listed.
    for (const char* name : {"b", "a", "c", "a"}) add(l, static_cast<int>(list_count(l)) + 1)->name = name;
    list_sort_by_field(l, list_sort_ascending, &record::name);
    // Strings sort by text. The two "a" records keep their added order, 2 before 4, and record 4,
    // added last, stays current.
    EXPECT_EQ(ids(l), "2 4* 1 3");
}

// A structure kept beside a list (the world index) is valid while the
// list's revision is the one it was built at: every change of records or
// order gives a number no list has had, and a move carries the number
// along with the records, so a structure moved with its list stays valid.
TEST(List, RevisionsNameOneStateOfTheRecords) {
    pf_list<record> a;
    add(a, 1);
    add(a, 2);
    pf_list<record> b;
    add(b, 3);
    const struct {
        const char* change;
        void (*apply)(pf_list<record>&, pf_list<record>&);
    } changes[] = {
        {"add", [](pf_list<record>& l, pf_list<record>&) { add(l, 9); }},
        {"remove", [](pf_list<record>& l, pf_list<record>&) { list_seek_last(l), list_remove_current(l); }},
        {"sort", [](pf_list<record>& l, pf_list<record>&) { list_sort_by_field(l, list_sort_ascending, &record::layer); }},
        {"empty", [](pf_list<record>& l, pf_list<record>&) { list_remove_all(l); }},
        {"copied over", [](pf_list<record>& l, pf_list<record>& other) { l = other; }},
    };
    // Each change, including copying b over a, must give a a revision that differs from a's
    // previous one and from b's.
    for (const auto& c : changes) {
        const std::uint64_t before = a.revision;
        c.apply(a, b);
        EXPECT_NE(a.revision, before) << c.change;
        EXPECT_NE(a.revision, b.revision) << c.change;
    }

    add(a, 4);
    const std::uint64_t at = a.revision;
    // Moving keeps the revision with the records. The list moved from gets a revision of its own,
    // and so does a copy.
    pf_list<record> moved(std::move(a));
    EXPECT_EQ(moved.revision, at) << "moving keeps the records, and so their revision";
    EXPECT_NE(a.revision, at) << "the list moved from holds other records";
    pf_list<record> assigned;
    assigned = std::move(moved);
    EXPECT_EQ(assigned.revision, at);
    EXPECT_NE(moved.revision, at);
    pf_list<record> copy(assigned);
    EXPECT_NE(copy.revision, at) << "a copy's records are others";
}

TEST(List, CopiesHaveTheirOwnRecordsAndCurrent) {
    pf_list<record> l;
    for (int id = 1; id <= 3; ++id) add(l, id);
    list_seek_index(l, 1);
    // The copy has the same ids and the same current position but records at other addresses.
    // Changes to it leave l as it was.
    pf_list<record> copy = l;
    EXPECT_EQ(ids(copy), "1 2* 3");
    EXPECT_NE(list_current(copy), list_current(l));
    EXPECT_FALSE(list_make_current(copy, list_current(l))) << "the original's records are not the copy's";
    record* copy_first = list_first(copy);
    list_seek_index(copy, 1);
    EXPECT_TRUE(list_make_current(copy, copy_first));
    list_seek_index(copy, 1);
    list_remove_current(copy);
    EXPECT_EQ(ids(l), "1 2* 3");
    EXPECT_EQ(ids(copy), "1* 3");

    pf_list<record> moved = std::move(copy);
    EXPECT_EQ(ids(moved), "1* 3");
    // The list moved from is left empty with none current.
    EXPECT_EQ(list_count(copy), 0);
    EXPECT_EQ(list_current(copy), nullptr);

    record* second = list_seek_index(l, 1);
    pf_list<record> assigned;
    assigned = std::move(l);
    // Move assignment keeps the very records, so a pointer taken before the move is still the
    // current one and is found in the new owner, not in the list moved from.
    EXPECT_EQ(list_current(assigned), second) << "moving keeps the records themselves";
    list_rewind(assigned);
    EXPECT_TRUE(list_make_current(assigned, second));
    EXPECT_FALSE(list_make_current(l, second));
    l = assigned;
    // Copying back into the moved-from list gives it the same ids and the same current position.
    EXPECT_EQ(ids(l), "1 2* 3");
}

}  // namespace
