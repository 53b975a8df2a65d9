// Linked lists of records with a current record.
//
// Records live at stable addresses for their whole life (other records
// hold pointers to them), whatever is added, removed or sorted.
// list_add_element inserts a zero-filled record after the current one (at
// the head when none is current) and makes it current; list_rewind leaves
// no record current; list_advance makes the next one current and at the end
// returns nullptr with the last record staying current; list_remove_current
// makes the previous record current; list_seek_index counts from 0 and,
// out of range, returns nullptr and leaves the current record as it was.
//
// A removed record is destroyed at once; its storage is kept for the next
// record added, so a list emptied and filled again (a world map unloaded
// and the next one loaded, a list rebuilt every frame) does not go back to
// the allocator for every record.
//
// How a list keeps its records is in platform/list_storage.h.
#pragma once
#include <cstddef>
#include <cstdint>

template <typename T>
struct pf_list;

// Adding. list_add_element throws std::bad_alloc when memory runs out;
// list_try_add_element returns nullptr instead. Either way a failed add
// leaves the list as it was.
template <typename T>
T* list_add_element(pf_list<T>& l);
template <typename T>
T* list_try_add_element(pf_list<T>& l) noexcept;

// The current record and moving it. Each returns the record made current,
// or nullptr (list_advance at the end, list_first and list_seek_last on an
// empty list, list_seek_index out of range: the current record stays).
template <typename T>
T* list_current(pf_list<T>& l);
template <typename T>
void list_rewind(pf_list<T>& l);
template <typename T>
T* list_advance(pf_list<T>& l);
template <typename T>
T* list_first(pf_list<T>& l);
template <typename T>
T* list_seek_last(pf_list<T>& l);
template <typename T>
T* list_seek_index(pf_list<T>& l, std::int64_t index);

// Keeps the record's type out of deducing T in list_make_current.
template <typename T>
struct pf_list_record_of {
    using type = T;
};

// Makes the record at this address current; false when it is not in the
// list (a null pointer included). Does not walk the list.
template <typename T>
bool list_make_current(pf_list<T>& l, const typename pf_list_record_of<T>::type* record);

// 0-based index of the current record, -1 when none is current.
template <typename T>
std::int64_t list_position(const pf_list<T>& l);
template <typename T>
std::int64_t list_count(const pf_list<T>& l);

// Removes the current record; the previous one becomes current (none when
// the first was removed). Returns the new current record or nullptr.
template <typename T>
T* list_remove_current(pf_list<T>& l);
template <typename T>
void list_remove_all(pf_list<T>& l);

// Stable sort on one field; records with equal fields keep their order and
// the current record stays current. Byte fields (char, unsigned char,
// std::uint8_t too) compare as signed bytes, as the ".b" fields of the
// definition files are.
constexpr int list_sort_ascending = 0;
constexpr int list_sort_descending = 1;
template <typename T, typename F>
void list_sort_by_field(pf_list<T>& l, int order, F T::*field);

// For a walk that fetches what it will need next: the record `ahead` places
// after the current one (1: the next; from the head when none is current),
// or nullptr past the end, the current record staying; and a request that
// the processor start fetching the first `bytes` bytes at an address.
template <typename T>
const T* list_peek(const pf_list<T>& l, int ahead);
template <typename T>
void list_prefetch_record(const T* record, std::size_t bytes);

// A list's `revision` names its records and their order as they are: every
// change takes a number no list has had, and a move carries it along, so a
// structure kept beside the list knows when to build itself anew.

#include "platform/list_storage.h"
