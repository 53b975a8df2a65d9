// The world index: where each world object lies and where it stands in the
// world object list, so that the collision probe tests only the objects near
// a step and the frame walk visits only what it has work for, without
// walking the whole list.
//
// Each record keeps the number of its entry (world_object::index_slot), so
// that finding where a record stands costs no search.
//
// The index files every record of the list in the square cells of a grid
// over world positions, by the larger of its map size and its sprite's
// size. It follows the list by the list's revision: any record added,
// removed or sorted has it built anew at its next use. Code that moves or
// resizes a record tells it with engine_index_moved; the frame walk re-files
// each record it visits.
//
// Every query answers in list order, so the rules that take the first
// object in list order keep doing so. With whole_list set, the probe and
// the frame walk go over the whole list as if there were no index: the
// reference that tests compare the index against.
#pragma once
#include <cstdint>
#include <unordered_map>
#include <vector>
#include "world_object.h"

// Side of a grid cell in world pixels.
constexpr std::int64_t engine_index_cell = 64;
// A world of fewer records is probed and walked whole: the index would
// save nothing there, and a record changed behind its back is always seen.
constexpr std::int64_t engine_index_least_records = 64;

// A record near a query, with its list position.
struct engine_index_hit {
    std::int64_t position;
    world_object* record;
};

// One record of the list, at its list position.
struct engine_index_entry {
    world_object* record;
    // What the record was filed with.
    std::int64_t x, y;
    std::int32_t width, height;
    pf_handle sprite;
    std::int64_t extent_w, extent_h;  // the larger of the map size and the sprite's, at least 1
    std::int64_t cell_x0, cell_y0, cell_x1, cell_y1;
    bool oversized;     // too large or too far out for the grid: met by every query
    std::uint32_t seen;  // query stamp, so a record in many cells is answered once
};


struct engine_world_index {
    std::int8_t whole_list = 0;  // 1: no index, every probe and walk goes over the whole list

    std::uint64_t revision = ~std::uint64_t(0);  // list revision the index was built for
    std::vector<engine_index_entry> entries;      // in list order
    std::unordered_map<std::uint64_t, std::vector<std::int32_t>> cells;
    std::vector<std::int32_t> oversized;
    std::uint32_t stamp = 0;
    std::vector<std::int32_t> scratch;
    std::vector<engine_index_hit> near;  // the last engine_index_near answer

    // The frame walk. `carried`: the records the next walk visits wherever
    // they lie (engine_walked_wherever); `visits`: this walk's records.
    std::vector<std::int32_t> carried;
    std::vector<std::int32_t> carried_next;
    std::vector<std::int32_t> visits;
    std::size_t next_visit = 0;
    bool walk_open = false;
    bool walk_every_record = false;
    // The world rectangle the walk's view covers (inclusive).
    std::int64_t view_x0 = 0, view_y0 = 0, view_x1 = 0, view_y1 = 0;
};

// List position of the current world object (list_position), -1 when none
// is current.
std::int64_t engine_index_current_position();
// Makes the record at a list position current and returns it
// (list_seek_index); out of range: nullptr, the current record stays.
world_object* engine_index_seek(std::int64_t position);
// A record's position, size or sprite changed: it is filed anew.
void engine_index_moved(const world_object* record);
// The records whose box may meet the rectangle of w x h pixels at x, y, in
// list order; every record that does meet it is among them.
// The answer is kept in the index until its next query.
const std::vector<engine_index_hit>& engine_index_near(std::int64_t x, std::int64_t y, std::int64_t w,
                                                       std::int64_t h);

// The frame walk over the index. After list_rewind, walk_begin picks the
// records of this walk: those whose box may meet the view and those the
// walk visits wherever they lie; every_record visits them all. Each
// walk_advance makes the next one after the current record current and
// returns it (nullptr at the end), as list_advance does over the list.
void engine_index_walk_begin(bool every_record);
world_object* engine_index_walk_advance();
