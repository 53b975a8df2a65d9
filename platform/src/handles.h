// Numbered objects of one family (files, listings, sprites, sounds...).
//
// A family keeps its records in one pf_registry. A creating operation first
// makes its object and, only when that worked, hands it to registry_add with
// the caller's number: pf_auto takes the next automatic number, a fixed
// number from 0 to pf_fixed_max is taken as it is (an object already under
// that number is released first). Automatic numbers start at pf_auto_base
// and are never handed out twice in a process, not even after
// registry_clear, so a stale number never names a new object.
//
// What a creating operation returns comes from registry_result: the new
// number for pf_auto, and a non-zero value for a fixed number (the number
// itself, 1 for the fixed number 0), so that 0 always means failure.
#pragma once
#include <algorithm>
#include <cstdint>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>
#include "platform/handle.h"

constexpr pf_handle pf_auto_base = 0x10000;
constexpr pf_handle pf_fixed_max = pf_auto_base - 1;

template <typename T>
struct pf_registry {
    // Read it freely; change it only through the calls below (they keep the
    // lookup cache right).
    std::unordered_map<pf_handle, T> objects;
    pf_handle next_auto = pf_auto_base;
    // Frees what a record holds (closes a file, destroys a texture...);
    // called before a record is dropped. May be null.
    void (*release)(T&) = nullptr;
    // The last record found: a reading loop or a frame's draws ask for one
    // number many times over.
    pf_handle cached_number = pf_auto;
    T* cached = nullptr;
    // Storage of dropped records, kept for the next ones added: a map's
    // thousands of sprites go at every unload and come back with the next
    // load, without a trip to the allocator each.
    std::vector<typename std::unordered_map<pf_handle, T>::node_type> spare_nodes{};
};

// At most this many dropped records keep their storage.
constexpr std::size_t registry_spare_limit = 1 << 16;

// Drops the record at `it` (already released), keeping its storage.
template <typename T>
void registry_drop(pf_registry<T>& r, typename std::unordered_map<pf_handle, T>::iterator it) {
    if constexpr (std::is_default_constructible_v<T> && std::is_move_assignable_v<T>) {
        if (r.spare_nodes.size() < registry_spare_limit) {
            auto node = r.objects.extract(it);
            node.mapped() = T();
            r.spare_nodes.push_back(std::move(node));
            return;
        }
    }
    r.objects.erase(it);
}

template <typename T>
void registry_forget_cache(pf_registry<T>& r) {
    r.cached_number = pf_auto;
    r.cached = nullptr;
}

// True for pf_auto and for a usable fixed number.
inline bool registry_number_ok(pf_handle number) {
    return number == pf_auto || (number >= 0 && number <= pf_fixed_max);
}

// Stores the object under its number and returns the stored record, or
// nullptr when the number is neither pf_auto nor a usable fixed number (the
// object is then not stored: the caller frees what it holds). The number
// used goes to *number_used.
template <typename T>
T* registry_add(pf_registry<T>& r, pf_handle number, T&& object, pf_handle* number_used) {
    if (!registry_number_ok(number)) return nullptr;
    pf_handle n = number;
    if (number == pf_auto) {
        n = r.next_auto++;
    } else {
        auto old = r.objects.find(n);
        if (old != r.objects.end()) {
            if (r.release) r.release(old->second);
            registry_forget_cache(r);
            registry_drop(r, old);
        }
    }
    typename std::unordered_map<pf_handle, T>::iterator placed;
    if (!r.spare_nodes.empty()) {
        auto node = std::move(r.spare_nodes.back());
        r.spare_nodes.pop_back();
        node.key() = n;
        node.mapped() = std::move(object);
        placed = r.objects.insert(std::move(node)).position;
    } else {
        placed = r.objects.emplace(n, std::move(object)).first;
    }
    if (number_used) *number_used = n;
    return &placed->second;
}

// What a creating operation returns after registry_add stored its object
// under number_used.
inline pf_handle registry_result(pf_handle requested, pf_handle number_used) {
    if (requested == pf_auto) return number_used;
    return number_used != 0 ? number_used : 1;
}

// The record under this number, nullptr when the number names nothing.
template <typename T>
T* registry_find(pf_registry<T>& r, pf_handle number) {
    if (r.cached && r.cached_number == number) return r.cached;
    auto it = r.objects.find(number);
    if (it == r.objects.end()) return nullptr;
    r.cached_number = number;
    r.cached = &it->second;
    return r.cached;
}

// Releases and drops the record; false when the number names nothing.
template <typename T>
bool registry_remove(pf_registry<T>& r, pf_handle number) {
    auto it = r.objects.find(number);
    if (it == r.objects.end()) return false;
    if (r.release) r.release(it->second);
    registry_forget_cache(r);
    registry_drop(r, it);
    return true;
}

// Releases and drops every record; automatic numbers go on counting.
template <typename T>
void registry_clear(pf_registry<T>& r) {
    if (r.release) {
        for (auto& entry : r.objects) r.release(entry.second);
    }
    registry_forget_cache(r);
    r.objects.clear();
}

// Every number in use, lowest first (for ordered shutdown and tests).
template <typename T>
std::vector<pf_handle> registry_numbers(const pf_registry<T>& r) {
    std::vector<pf_handle> numbers;
    numbers.reserve(r.objects.size());
    for (const auto& entry : r.objects) numbers.push_back(entry.first);
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}
