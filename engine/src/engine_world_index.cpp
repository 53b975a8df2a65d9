// The world index: a grid of cells over world positions holding the list
// positions of the records that lie in each, and the frame walk over it.

#include <algorithm>
#include <cmath>
#include <iterator>

#include "engine.h"
#include "engine_state.h"
#include "platform/list.h"
#include "platform/sprite.h"

namespace {

// Records further out than this are kept with the oversized ones: the
// frame's visibility test adds positions in doubles, which stop holding
// every whole number not far past it.
constexpr std::int64_t far_out = std::int64_t(1) << 50;
// A record over more cells a side than this is met by every query rather
// than filed in all of them (a backdrop the size of the map).
constexpr std::int64_t most_cells_a_side = 16;
// Far enough past far_out to hold every record filed in the grid.
constexpr std::int64_t grid_edge = far_out + most_cells_a_side * engine_index_cell;

engine_world_index& index() { return engine.index; }

std::int64_t cell_of(std::int64_t v) {
    return v >= 0 ? v / engine_index_cell : -((-v - 1) / engine_index_cell) - 1;
}

// Cells far apart may share a key: they then share one list, which only
// adds candidates that the caller's own test turns away.
std::uint64_t cell_key(std::int64_t cx, std::int64_t cy) {
    return (static_cast<std::uint64_t>(cx) << 32) ^ (static_cast<std::uint64_t>(cy) & 0xFFFFFFFFu);
}

template <typename F>
void for_each_cell(const engine_index_entry& e, F f) {
    for (std::int64_t cy = e.cell_y0; cy <= e.cell_y1; ++cy)
        for (std::int64_t cx = e.cell_x0; cx <= e.cell_x1; ++cx) f(cell_key(cx, cy));
}

void drop_slot(std::vector<std::int32_t>& slots, std::int32_t slot) {
    auto at = std::find(slots.begin(), slots.end(), slot);
    if (at == slots.end()) return;
    *at = slots.back();
    slots.pop_back();
}

void unfile(engine_world_index& ix, std::int32_t slot) {
    const engine_index_entry& e = ix.entries[std::size_t(slot)];
    if (e.oversized) {
        drop_slot(ix.oversized, slot);
        return;
    }
    for_each_cell(e, [&](std::uint64_t key) {
        auto cell = ix.cells.find(key);
        if (cell != ix.cells.end()) drop_slot(cell->second, slot);
    });
}

void file(engine_world_index& ix, std::int32_t slot) {
    const engine_index_entry& e = ix.entries[std::size_t(slot)];
    if (e.oversized)
        ix.oversized.push_back(slot);
    else
        for_each_cell(e, [&](std::uint64_t key) { ix.cells[key].push_back(slot); });
}

// Takes the record's position (and, when asked, its sizes) into its entry
// and works out its cells.
void measure(engine_index_entry& e, bool sizes) {
    const world_object& o = *e.record;
    e.x = o.x;
    e.y = o.y;
    if (sizes) {
        e.width = o.width;
        e.height = o.height;
        e.sprite = o.sprite;
        const std::int64_t sw = o.sprite != 0 ? sprite_current_width(o.sprite) : 0;
        const std::int64_t sh = o.sprite != 0 ? sprite_current_height(o.sprite) : 0;
        e.extent_w = std::max<std::int64_t>({1, o.width, sw});
        e.extent_h = std::max<std::int64_t>({1, o.height, sh});
    }
    const bool far = e.x > far_out || e.x < -far_out || e.y > far_out || e.y < -far_out;
    const std::int64_t most = most_cells_a_side * engine_index_cell;
    e.oversized = far || e.extent_w > most || e.extent_h > most;
    if (e.oversized) return;
    e.cell_x0 = cell_of(e.x);
    e.cell_y0 = cell_of(e.y);
    e.cell_x1 = cell_of(e.x + e.extent_w - 1);
    e.cell_y1 = cell_of(e.y + e.extent_h - 1);
}

bool same_place(const engine_index_entry& a, const engine_index_entry& b) {
    if (a.oversized || b.oversized) return a.oversized == b.oversized;
    return a.cell_x0 == b.cell_x0 && a.cell_y0 == b.cell_y0 && a.cell_x1 == b.cell_x1 && a.cell_y1 == b.cell_y1;
}

void refile(engine_world_index& ix, std::int32_t slot) {
    engine_index_entry& e = ix.entries[std::size_t(slot)];
    const world_object& o = *e.record;
    const bool sizes = o.width != e.width || o.height != e.height || o.sprite != e.sprite;
    if (!sizes && o.x == e.x && o.y == e.y) return;
    engine_index_entry moved = e;
    measure(moved, sizes);
    if (!same_place(e, moved)) {
        unfile(ix, slot);
        e = moved;
        file(ix, slot);
    } else {
        e = moved;
    }
}

void rebuild(engine_world_index& ix) {
    world_object_list& list = engine.world_objects;
    const std::size_t count = list.items.size();
    // Cells keep their storage for the next build, unless a far larger
    // world left more of them than this one can use.
    if (ix.cells.size() > 4 * count + 1024)
        ix.cells.clear();
    else
        for (auto& cell : ix.cells) cell.second.clear();
    ix.entries.clear();
    ix.oversized.clear();
    ix.carried.clear();
    ix.entries.reserve(count);
    for (world_object& o : list.items) {
        const std::int32_t slot = static_cast<std::int32_t>(ix.entries.size());
        engine_index_entry e{};
        e.record = &o;
        measure(e, true);
        ix.entries.push_back(e);
        o.index_slot = slot;
        file(ix, slot);
        if (engine_walked_wherever(o)) ix.carried.push_back(slot);
    }
    ix.revision = list.revision;
}

// False when the index is switched off; it is then built anew once it is
// switched on again.
bool in_use(engine_world_index& ix) {
    if (!ix.whole_list) return true;
    ix.revision = ~std::uint64_t(0);
    return false;
}

// Brings the index up to the list; false when it is switched off.
bool sync(engine_world_index& ix) {
    if (!in_use(ix)) return false;
    if (ix.revision != engine.world_objects.revision) rebuild(ix);
    return true;
}

std::int64_t clamp_to_grid(__int128 v) {
    return static_cast<std::int64_t>(std::max<__int128>(-grid_edge, std::min<__int128>(grid_edge, v)));
}

// The list positions of the records whose cells meet the rectangle
// (inclusive corners), in list order, into ix.scratch.
void collect(engine_world_index& ix, __int128 x0, __int128 y0, __int128 x1, __int128 y1) {
    std::vector<std::int32_t>& out = ix.scratch;
    out.clear();
    const std::int64_t cx0 = cell_of(clamp_to_grid(x0)), cx1 = cell_of(clamp_to_grid(x1));
    const std::int64_t cy0 = cell_of(clamp_to_grid(y0)), cy1 = cell_of(clamp_to_grid(y1));
    const __int128 cell_count = __int128(cx1 - cx0 + 1) * (cy1 - cy0 + 1);
    if (cell_count > static_cast<__int128>(ix.entries.size())) {
        // More cells than records: every record is the shorter answer.
        for (std::size_t slot = 0; slot < ix.entries.size(); ++slot) out.push_back(static_cast<std::int32_t>(slot));
        return;
    }
    // A record lies once in each of its cells and never in a cell and with
    // the oversized ones: the answer from one cell has no record twice.
    const bool one_cell = cx0 == cx1 && cy0 == cy1;
    if (!one_cell && ++ix.stamp == 0) {
        for (engine_index_entry& e : ix.entries) e.seen = 0;
        ix.stamp = 1;
    }
    // A cell holds the records that lie partly in it: only those whose
    // box meets the rectangle are answered.
    auto take = [&](std::int32_t slot) {
        engine_index_entry& e = ix.entries[std::size_t(slot)];
        if (!one_cell) {
            if (e.seen == ix.stamp) return;
            e.seen = ix.stamp;
        }
        if (e.x > x1 || __int128(e.x) + e.extent_w <= x0 || e.y > y1 || __int128(e.y) + e.extent_h <= y0) return;
        out.push_back(slot);
    };
    for (std::int64_t cy = cy0; cy <= cy1; ++cy) {
        for (std::int64_t cx = cx0; cx <= cx1; ++cx) {
            auto cell = ix.cells.find(cell_key(cx, cy));
            if (cell == ix.cells.end()) continue;
            for (std::int32_t slot : cell->second) take(slot);
        }
    }
    for (std::int32_t slot : ix.oversized) take(slot);
    if (out.size() > 1) std::sort(out.begin(), out.end());
}

// --- The frame walk ------------------------------------------------------

// The view in world pixels, a little wider than the visibility test's
// edges; false when it cannot be put in whole numbers.
bool view_rectangle(engine_world_index& ix) {
    const double sx = engine.scroll_x, sy = engine.scroll_y;
    const double x0 = -sx - 2.0, x1 = -sx + static_cast<double>(engine.view_width) + 2.0;
    const double y0 = -sy - 2.0, y1 = -sy + static_cast<double>(engine.view_height) + 2.0;
    const double limit = static_cast<double>(far_out);
    for (double v : {x0, x1, y0, y1})
        if (!std::isfinite(v) || v > limit || v < -limit) return false;
    ix.view_x0 = static_cast<std::int64_t>(std::floor(x0));
    ix.view_y0 = static_cast<std::int64_t>(std::floor(y0));
    ix.view_x1 = static_cast<std::int64_t>(std::ceil(x1));
    ix.view_y1 = static_cast<std::int64_t>(std::ceil(y1));
    return true;
}

// This walk's records: those near the view and those carried.
void pick_visits(engine_world_index& ix) {
    collect(ix, ix.view_x0, ix.view_y0, ix.view_x1, ix.view_y1);
    ix.visits.clear();
    std::set_union(ix.scratch.begin(), ix.scratch.end(), ix.carried.begin(), ix.carried.end(),
                   std::back_inserter(ix.visits));
    ix.next_visit = 0;
}

void sort_unique(std::vector<std::int32_t>& v) {
    std::sort(v.begin(), v.end());
    v.erase(std::unique(v.begin(), v.end()), v.end());
}

void finish_walk(engine_world_index& ix) {
    ix.carried.swap(ix.carried_next);
    sort_unique(ix.carried);
    ix.carried_next.clear();
    ix.walk_open = false;
}

// The record at this position has had its steps: it is filed anew if they
// moved or resized it, and carried to the next walk if it needs one.
// The list position of a record of the index, -1 for none. The record
// keeps its entry's number, which is believed only when that entry names it.
std::int64_t slot_of(const engine_world_index& ix, const world_object* record) {
    if (!record) return -1;
    const std::int32_t slot = record->index_slot;
    if (slot < 0 || static_cast<std::size_t>(slot) >= ix.entries.size()) return -1;
    return ix.entries[std::size_t(slot)].record == record ? slot : -1;
}

void note_visited(engine_world_index& ix, std::int32_t slot) {
    refile(ix, slot);
    if (engine_walked_wherever(*ix.entries[std::size_t(slot)].record)) ix.carried_next.push_back(slot);
}

}  // namespace

std::int64_t engine_index_current_position() {
    engine_world_index& ix = index();
    if (!sync(ix)) return list_position(engine.world_objects);
    return slot_of(ix, list_current(engine.world_objects));
}

world_object* engine_index_seek(std::int64_t position) {
    engine_world_index& ix = index();
    if (!sync(ix)) return list_seek_index(engine.world_objects, position);
    if (position < 0 || position >= static_cast<std::int64_t>(ix.entries.size())) return nullptr;
    world_object* record = ix.entries[std::size_t(position)].record;
    list_make_current(engine.world_objects, record);
    return record;
}

void engine_index_moved(const world_object* record) {
    engine_world_index& ix = index();
    if (!in_use(ix)) return;
    // A stale index reads every record when it is built again.
    if (ix.revision != engine.world_objects.revision) return;
    const std::int64_t slot = slot_of(ix, record);
    if (slot >= 0) refile(ix, static_cast<std::int32_t>(slot));
}

const std::vector<engine_index_hit>& engine_index_near(std::int64_t x, std::int64_t y, std::int64_t w,
                                                       std::int64_t h) {
    engine_world_index& ix = index();
    std::vector<engine_index_hit>& out = ix.near;
    out.clear();
    if (w <= 0 || h <= 0 || !sync(ix)) return out;
    collect(ix, x, y, __int128(x) + w - 1, __int128(y) + h - 1);
    for (std::int32_t slot : ix.scratch) out.push_back({slot, ix.entries[std::size_t(slot)].record});
    return out;
}

void engine_index_walk_begin(bool every_record) {
    engine_world_index& ix = index();
    if (!sync(ix)) return;
    // A walk left before its end did not see all it carried.
    if (ix.walk_open) {
        ix.carried.clear();
        for (std::size_t slot = 0; slot < ix.entries.size(); ++slot)
            if (engine_walked_wherever(*ix.entries[slot].record)) ix.carried.push_back(static_cast<std::int32_t>(slot));
    }
    ix.walk_open = true;
    ix.carried_next.clear();
    ix.walk_every_record = every_record || static_cast<std::int64_t>(ix.entries.size()) < engine_index_least_records ||
                           !view_rectangle(ix);
    if (!ix.walk_every_record) pick_visits(ix);
}

world_object* engine_index_walk_advance() {
    engine_world_index& ix = index();
    world_object_list& list = engine.world_objects;
    if (!in_use(ix) || !ix.walk_open) return list_advance(list);
    const bool rebuilt = ix.revision != list.revision;
    if (rebuilt) {
        // The list changed under the walk (a spawn): what the next walk
        // carries is read anew from every record.
        rebuild(ix);
        ix.carried_next = ix.carried;
    }
    const std::int64_t at = slot_of(ix, list_current(list));
    if (at >= 0) note_visited(ix, static_cast<std::int32_t>(at));

    world_object* next = nullptr;
    if (ix.walk_every_record) {
        next = list_advance(list);
    } else {
        if (rebuilt) pick_visits(ix);
        // The walk goes on after the record now current: the one it handed
        // out last (after a spawn the walk makes that record current again;
        // the copy, placed beside it, is passed over until the next frame).
        std::size_t k = ix.next_visit;
        const bool in_step = k == 0 ? at < 0 : k <= ix.visits.size() && ix.visits[k - 1] == at;
        if (!in_step)
            k = static_cast<std::size_t>(std::upper_bound(ix.visits.begin(), ix.visits.end(), at) - ix.visits.begin());
        if (k < ix.visits.size()) {
            next = ix.entries[std::size_t(ix.visits[k])].record;
            ix.next_visit = k + 1;
            list_make_current(list, next);
        } else {
            // As list_advance leaves it at the end.
            list_seek_last(list);
        }
    }
    if (!next) finish_walk(ix);
    return next;
}
