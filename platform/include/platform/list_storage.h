// How a list keeps its records: a std::list of them (nodes do not move, so
// records keep their addresses), the storage of removed records kept for
// the next ones added, an index from a record's address to its place, and
// the revision. Included by platform/list.h, whose operations these are.
#pragma once
#include <algorithm>
#include <cstdint>
#include <iterator>
#include <list>
#include <memory>
#include <new>
#include <type_traits>
#include <unordered_map>
#include <utility>

// A number no list's records have had before in this process.
inline std::uint64_t list_next_revision() {
    static std::uint64_t last = 0;
    return ++last;
}

template <typename T>
struct pf_list {
    std::list<T> items;
    typename std::list<T>::iterator current = items.end();
    bool has_current = false;
    // Storage of removed records, each holding a fresh zero-filled record.
    std::list<T> spare;
    // Where each record stands, so that making a record current by its
    // address does not walk the list (the tick does it for every object).
    // Kept storage keeps its entry, marked out of the list, so a list
    // filled again does not go back to the allocator for its index either.
    // An entry names a record of the list only while its era is the
    // list's: emptying the list starts a new era, which marks every entry
    // at once instead of looking each record up.
    struct place {
        typename std::list<T>::iterator at;
        std::uint64_t era;  // 0: removed on its own
    };
    std::unordered_map<const T*, place> where;
    std::uint64_t era = 1;
    // Names the list's records and their order as they are: every change
    // takes a number no list has had, so that a structure kept beside the
    // list knows when to build itself anew, and one moved along with its
    // list (the records keep their addresses) stays valid.
    std::uint64_t revision = 0;

    pf_list() = default;
    // A copy has its own records; the record at the same place is current.
    pf_list(const pf_list& other) : items(other.items), revision(list_next_revision()) {
        copy_current_from(other);
        index_records();
    }
    pf_list& operator=(const pf_list& other) {
        if (this != &other) {
            items = other.items;
            copy_current_from(other);
            index_records();
            revision = list_next_revision();
        }
        return *this;
    }
    // Moving keeps the records (and their addresses) and the current one.
    pf_list(pf_list&& other) noexcept
        : items(std::move(other.items)), current(other.current), has_current(other.has_current),
          spare(std::move(other.spare)), where(std::move(other.where)), era(other.era), revision(other.revision) {
        if (!has_current) current = items.end();
        other.forget_records();
    }
    pf_list& operator=(pf_list&& other) noexcept {
        if (this != &other) {
            items = std::move(other.items);
            spare = std::move(other.spare);
            where = std::move(other.where);
            era = other.era;
            has_current = other.has_current;
            current = has_current ? other.current : items.end();
            revision = other.revision;
            other.forget_records();
        }
        return *this;
    }

private:
    void index_records() {
        where.clear();
        for (auto it = items.begin(); it != items.end(); ++it) where[&*it] = {it, era};
    }
    void copy_current_from(const pf_list& other) {
        has_current = other.has_current;
        current = items.begin();
        if (!has_current) {
            current = items.end();
            return;
        }
        for (auto it = other.items.begin(); it != other.current; ++it) ++current;
    }
    void forget_records() {
        revision = list_next_revision();
        items.clear();
        spare.clear();
        where.clear();
        current = items.end();
        has_current = false;
    }
};

// Records whose storage can be kept: emptying one cannot fail.
template <typename T>
constexpr bool list_keeps_storage =
    std::is_nothrow_default_constructible_v<T> && std::is_nothrow_move_assignable_v<T>;

// Empties a removed record: every field 0 or empty, as a new record is.
// Its texts keep their storage (a text given an empty one keeps it), so a
// list filled again goes back to the allocator neither for its records nor
// for their texts, and emptying a big list frees nothing.
template <typename T>
void list_clear_record(T& record) {
    record = T();  // value-initialised: zero-filled
}

constexpr std::size_t list_cache_line = 64;

// Asks the processor to start fetching the first `bytes` bytes of a record
// that is about to be written: a loop that spends a while on each record
// then finds the next one at hand instead of waiting for memory.
template <typename T>
void list_prefetch_record(const T* record, std::size_t bytes) {
    const char* at = reinterpret_cast<const char*>(record);
    for (std::size_t offset = 0; offset < bytes; offset += list_cache_line) __builtin_prefetch(at + offset, 1);
}

template <typename T>
const T* list_peek(const pf_list<T>& l, int ahead) {
    using const_iterator = typename std::list<T>::const_iterator;
    const_iterator at = l.has_current ? const_iterator(l.current) : l.items.end();
    for (int i = 0; i < ahead; ++i) {
        at = (at == l.items.end()) ? l.items.begin() : std::next(at);
        if (at == l.items.end()) return nullptr;
    }
    return &*at;
}

// A removed record whose storage is kept: its index entry stays, marked out
// of the list, so that its address is no longer found.
template <typename T>
void list_mark_removed(pf_list<T>& l, const T& record) {
    auto entry = l.where.find(&record);
    if (entry != l.where.end()) entry->second.era = 0;
}

template <typename T>
T* list_add_element(pf_list<T>& l) {
    using iterator = typename std::list<T>::iterator;
    const iterator at = l.has_current ? std::next(l.current) : l.items.begin();
    const bool reused = !l.spare.empty();
    iterator added;
    if (reused) {
        l.items.splice(at, l.spare, l.spare.begin());  // already zero-filled
        added = std::prev(at);
    } else {
        added = l.items.emplace(at);  // value-initialised: zero-filled
    }
    // A kept record normally has its entry still (a copy of the list drops
    // them); when the index cannot take one, the record goes back and the
    // list is as it was.
    try {
        l.where.insert_or_assign(&*added, typename pf_list<T>::place{added, l.era});
    } catch (...) {
        if (reused)
            l.spare.splice(l.spare.begin(), l.items, added);
        else
            l.items.erase(added);
        throw;
    }
    l.current = added;
    l.has_current = true;
    l.revision = list_next_revision();
    // The next add hands out the next kept record: have it fetched now.
    if (reused && !l.spare.empty()) list_prefetch_record(&*l.spare.begin(), 2 * list_cache_line);
    return &*added;
}

template <typename T>
T* list_try_add_element(pf_list<T>& l) noexcept {
    try {
        return list_add_element(l);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

template <typename T>
T* list_current(pf_list<T>& l) {
    return l.has_current ? &*l.current : nullptr;
}

template <typename T>
void list_rewind(pf_list<T>& l) {
    l.has_current = false;
    l.current = l.items.end();
}

template <typename T>
T* list_advance(pf_list<T>& l) {
    auto next = l.has_current ? std::next(l.current) : l.items.begin();
    if (next == l.items.end()) return nullptr;
    l.current = next;
    l.has_current = true;
    return &*l.current;
}

template <typename T>
T* list_first(pf_list<T>& l) {
    if (l.items.empty()) return nullptr;
    l.current = l.items.begin();
    l.has_current = true;
    return &*l.current;
}

template <typename T>
T* list_seek_last(pf_list<T>& l) {
    if (l.items.empty()) return nullptr;
    l.current = std::prev(l.items.end());
    l.has_current = true;
    return &*l.current;
}

template <typename T>
T* list_seek_index(pf_list<T>& l, std::int64_t index) {
    if (index < 0 || index >= static_cast<std::int64_t>(l.items.size())) return nullptr;
    auto it = l.items.begin();
    std::advance(it, index);
    l.current = it;
    l.has_current = true;
    return &*it;
}

template <typename T>
bool list_make_current(pf_list<T>& l, const typename pf_list_record_of<T>::type* record) {
    if (!record) return false;
    auto found = l.where.find(record);
    if (found == l.where.end() || found->second.era != l.era) return false;
    l.current = found->second.at;
    l.has_current = true;
    return true;
}

template <typename T>
std::int64_t list_position(const pf_list<T>& l) {
    if (!l.has_current) return -1;
    std::int64_t i = 0;
    for (auto it = l.items.begin(); it != l.current; ++it) ++i;
    return i;
}

template <typename T>
std::int64_t list_count(const pf_list<T>& l) {
    return static_cast<std::int64_t>(l.items.size());
}

template <typename T>
T* list_remove_current(pf_list<T>& l) {
    if (!l.has_current) return nullptr;
    l.revision = list_next_revision();
    auto it = l.current;
    bool was_first = (it == l.items.begin());
    auto prev = was_first ? l.items.end() : std::prev(it);
    if constexpr (list_keeps_storage<T>) {
        list_mark_removed(l, *it);
        list_clear_record(*it);
        l.spare.splice(l.spare.begin(), l.items, it);
    } else {
        l.where.erase(&*it);
        l.items.erase(it);
    }
    if (was_first) {
        list_rewind(l);
        return nullptr;
    }
    l.current = prev;
    return &*l.current;
}

template <typename T>
void list_remove_all(pf_list<T>& l) {
    l.revision = list_next_revision();
    if constexpr (list_keeps_storage<T>) {
        for (T& record : l.items) list_clear_record(record);
        l.era += 1;  // every entry now names kept storage
        l.spare.splice(l.spare.begin(), l.items);
    } else {
        l.where.clear();
        l.items.clear();
    }
    list_rewind(l);
}

// The key a sort compares: every one-byte integer field (char, unsigned
// char, std::uint8_t too) counts as a signed byte, as the ".b" fields of the
// definition files are.
template <typename F>
decltype(auto) list_sort_key(const F& value) {
    if constexpr (std::is_integral_v<F> && sizeof(F) == 1 && !std::is_same_v<F, bool>)
        return static_cast<std::int8_t>(value);
    else
        return (value);  // by reference: texts are not copied
}

template <typename T, typename F>
void list_sort_by_field(pf_list<T>& l, int order, F T::*field) {
    l.revision = list_next_revision();
    if (order == list_sort_descending)
        l.items.sort([field](const T& a, const T& b) {
            return list_sort_key(b.*field) < list_sort_key(a.*field);
        });
    else
        l.items.sort([field](const T& a, const T& b) {
            return list_sort_key(a.*field) < list_sort_key(b.*field);
        });
    // std::list::sort relinks nodes, so the current iterator stays valid.
}
