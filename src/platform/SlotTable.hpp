// SlotTable<T, Pools>: the runtime's one way of keeping things in numbered
// slots that handles point at. The object registry (Object), the physics
// world's colliders, groups and bodies, and the tween library's tweens all
// keep their entries here.
//
//  - An entry keeps its slot for life; a vector may grow under it, so hold
//    the slot number, never a pointer into the table.
//  - Each slot has a generation, starting at 1 and never 0, that moves on
//    when its occupant goes (retire). A (slot, generation) pair names one
//    occupant for good and reads stale afterwards, so a zeroed handle is
//    never alive.
//  - Retiring and releasing are apart: a retired slot reads stale at once but
//    is reused only once released, so a caller can hold a release back while
//    callbacks may still be looking at the entry.
//  - Freed slots are reused last freed first, from the pool asked for, then
//    from the others. Pools keep apart slots whose storage differs (a tween's
//    sequence storage keeps the room of its list).
//
// SlotTable<void> holds generations only, for a registry whose entries live
// elsewhere.
//
// A slot number the table never made is a broken invariant of its owner:
// asserted, then retiring or releasing it does nothing and its generation
// reads 0 (never alive).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

#include "platform/Assert.hpp"

namespace Platform {

template <class T, size_t Pools = 1>
class SlotTable {
  static_assert(Pools >= 1);
  struct NoValues {};
  using Values = std::conditional_t<std::is_void_v<T>, NoValues, std::vector<T>>;

 public:
  // A free slot (the pool asked for first, then the others) or a new one.
  uint32_t acquire(size_t pool = 0) {
    for (size_t i = 0; i < Pools; ++i) {
      std::vector<uint32_t>& list = free_[(pool + i) % Pools];
      if (list.empty()) continue;
      uint32_t slot = list.back();
      list.pop_back();
      return slot;
    }
    return grow();
  }

  // A new slot straight into a pool's free list, for reserving ahead.
  uint32_t addFree(size_t pool = 0) {
    uint32_t slot = grow();
    free_[pool].push_back(slot);
    return slot;
  }

  // The occupant is gone: (slot, its generation) reads stale from now on.
  void retire(uint32_t slot) {
    CORN_ASSERT(slot < generations_.size(), "SlotTable: retire of a slot never made");
    if (slot >= generations_.size()) return;
    uint32_t next = generations_[slot] + 1;
    generations_[slot] = next == 0 ? 1 : next;
  }

  // The slot can be handed out again.
  void release(uint32_t slot, size_t pool = 0) {
    CORN_ASSERT(slot < generations_.size() && pool < Pools,
                "SlotTable: release of a slot never made or to a pool it does not have");
    if (slot >= generations_.size() || pool >= Pools) return;
    free_[pool].push_back(slot);
  }

  // Retire and release at once.
  // Every object's destructor comes here: one bounds test, not three, and
  // the free list's growth out of line, since its owners keep room ahead
  // (the inlined growth made every call save and restore six registers).
  void free(uint32_t slot, size_t pool = 0) {
    CORN_ASSERT(slot < generations_.size() && pool < Pools,
                "SlotTable: free of a slot never made or to a pool it does not have");
    if (slot >= generations_.size() || pool >= Pools) return;
    const uint32_t next = generations_[slot] + 1;
    generations_[slot] = next == 0 ? 1 : next;
    std::vector<uint32_t>& list = free_[pool];
    if (list.size() == list.capacity()) [[unlikely]] {
      pushGrowing(list, slot);
      return;
    }
    list.push_back(slot);
  }

  bool alive(uint32_t slot, uint32_t generation) const {
    return generation != 0 && slot < generations_.size() && generations_[slot] == generation;
  }
  uint32_t generation(uint32_t slot) const {
    CORN_ASSERT(slot < generations_.size(), "SlotTable: generation of a slot never made");
    return slot < generations_.size() ? generations_[slot] : 0;
  }

  // Slots made so far, free ones included.
  size_t size() const { return generations_.size(); }
  const std::vector<uint32_t>& freeSlots(size_t pool = 0) const { return free_[pool]; }

  void reserve(size_t count) {
    generations_.reserve(count);
    for (auto& list : free_) list.reserve(count);
    if constexpr (!std::is_void_v<T>) values_.reserve(count);
  }

  void clear() {
    generations_.clear();
    for (auto& list : free_) list.clear();
    if constexpr (!std::is_void_v<T>) values_.clear();
  }

  // The entries, free slots included (a free entry is what its owner left
  // in it).
  template <class U = T>
  requires(!std::is_void_v<U>) U& operator[](size_t slot) { return values_[slot]; }
  template <class U = T>
  requires(!std::is_void_v<U>) const U& operator[](size_t slot) const { return values_[slot]; }
  template <class U = T>
  requires(!std::is_void_v<U>) auto begin() { return values_.begin(); }
  template <class U = T>
  requires(!std::is_void_v<U>) auto end() { return values_.end(); }
  template <class U = T>
  requires(!std::is_void_v<U>) auto begin() const { return values_.begin(); }
  template <class U = T>
  requires(!std::is_void_v<U>) auto end() const { return values_.end(); }

 private:
  [[gnu::noinline]] static void pushGrowing(std::vector<uint32_t>& list, uint32_t slot) {
    list.push_back(slot);
  }

  uint32_t grow() {
    const auto slot = static_cast<uint32_t>(generations_.size());
    generations_.push_back(1);
    if constexpr (!std::is_void_v<T>) values_.emplace_back();
    return slot;
  }

  std::vector<uint32_t> generations_;
  std::array<std::vector<uint32_t>, Pools> free_;
  [[no_unique_address]] Values values_;
};

}  // namespace Platform
