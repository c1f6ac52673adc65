/*
 * Records originals and their copies in one slot-indexed table, then points copied Refs at those
 * copies. Constructing a context makes it the active one, and the RefBase copy constructor reports
 * each new Ref to it. The caller maps objects as it copies them; settle and settleDeferred bind
 * what they can along the way, and remap finishes the rest. Contexts must end in reverse order of
 * construction, since each restores its outer one.
 */
#include "platform/CloneContext.hpp"

#include <algorithm>

namespace Platform {

constinit CloneContext* RefBase::cloning_ = nullptr;
uint64_t CloneContext::lastNumber_ = 0;

CloneContext::Mark* CloneContext::marks_ = nullptr;
size_t CloneContext::markCount_ = 0;

// Growth takes the larger of double the size and slot + 1: from 6 entries, slot 6 gives 12 and
// slot 40 gives 41. The resize can move the entries, so marks_ must be read again after it.
void CloneContext::growMarks(uint32_t slot) {
  // Never freed, so that a copy made while statics go still finds it.
  static auto* table = new std::vector<Mark>;
  table->resize(std::max<size_t>(2 * table->size(), size_t{slot} + 1));
  marks_ = table->data();
  markCount_ = table->size();
}

std::vector<CloneContext::Lists>& CloneContext::kept() {
  static std::vector<Lists> lists;
  return lists;
}

// Numbers start at 1, which leaves 0 in a Mark to mean never mapped. Swapping takes over the
// capacity kept for this depth without allocating.
CloneContext::CloneContext()
    : outer_(RefBase::cloning_), number_(++lastNumber_), depth_(outer_ ? outer_->depth_ + 1 : 0) {
  RefBase::cloning_ = this;
  std::vector<Lists>& k = kept();
  if (k.size() <= depth_) k.resize(depth_ + 1);
  marked_.swap(k[depth_].marked);
  pending_.swap(k[depth_].pending);
  deferred_.swap(k[depth_].deferred);
}

CloneContext::~CloneContext() {
  // Last first, so that an object marked twice gets its first mark back.
  for (auto it = marked_.rbegin(); it != marked_.rend(); ++it) marks_[it->slot] = it->mark;
  RefBase::cloning_ = outer_;
  marked_.clear();
  pending_.clear();
  deferred_.clear();
  Lists& k = kept()[depth_];
  marked_.swap(k.marked);
  pending_.swap(k.pending);
  deferred_.swap(k.deferred);
}

bool CloneContext::underWay(uint64_t number) const {
  for (const CloneContext* c = this; c; c = c->outer_) {
    if (c->number_ == number) return true;
  }
  return false;
}

void CloneContext::map(const Object& original, Object& copy) {
  const uint32_t slot = original.slot();
  if (slot >= markCount_) [[unlikely]]
    growMarks(slot);
  Mark& m = marks_[slot];
  if (m.by != number_) {
    // Only a mark whose context is still under way needs restoring; one left by an ended context
    // can be overwritten, as its number matches nobody.
    if (m.by != 0 && outer_ && outer_->underWay(m.by)) marked_.push_back({slot, m});
    m.by = number_;
  }
  m.copy = &copy;
}

Object* CloneContext::copyOf(const Object* original) const {
  if (!original) return nullptr;
  const uint32_t slot = original->slot();
  return slot < markCount_ && marks_[slot].by == number_ ? marks_[slot].copy : nullptr;
}

// A Ref that dies during the copy must leave the lists, or a later pass would follow a dangling
// pointer. The last entry fills the gap, so list order is not kept.
void CloneContext::forget(RefBase& ref) {
  for (std::vector<Pending>* list : {&pending_, &deferred_}) {
    for (size_t i = list->size(); i-- > 0;) {
      if ((*list)[i].ref == &ref) {
        (*list)[i] = list->back();
        list->pop_back();
        return;
      }
    }
  }
}

void CloneContext::settle(size_t from) {
  for (size_t i = from; i < pending_.size(); ++i) {
    const Pending& p = pending_[i];
    Object* target = p.ref->object();
    if (!target) continue;
    if (Object* copy = copyOf(target)) {
      p.rebind(*p.ref, copy);
    } else {
      deferred_.push_back(p);
    }
  }
  pending_.resize(from);
}

// Compacts in place: with from 2 and entries 2 to 4, if only entry 3 still lacks a copy, it moves
// to index 2 and the size becomes 3.
void CloneContext::settleDeferred(size_t from) {
  size_t kept = from;
  for (size_t i = from; i < deferred_.size(); ++i) {
    const Pending p = deferred_[i];
    Object* target = p.ref->object();
    if (!target) continue;
    if (Object* copy = copyOf(target)) {
      p.rebind(*p.ref, copy);
    } else {
      deferred_[kept++] = p;
    }
  }
  deferred_.resize(kept);
}

void CloneContext::remap() {
  settle(0);
  for (const Pending& p : deferred_) {
    Object* target = p.ref->object();
    if (!target) continue;
    if (Object* copy = copyOf(target)) p.rebind(*p.ref, copy);
  }
  deferred_.clear();
}

RefBase::RefBase(const RefBase& other, Rebind rebind)
    : object_(other.object_), slot_(other.slot_), generation_(other.generation_) {
  if (CloneContext* c = CloneContext::active()) c->copied(*this, rebind);
}

void RefBase::forgetInCopy() {
  cloning_->forget(*this);
}

}  // namespace Platform
