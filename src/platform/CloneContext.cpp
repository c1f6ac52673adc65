#include "platform/CloneContext.hpp"

#include <cstdint>

namespace Platform {

CloneContext* CloneContext::active_ = nullptr;

CloneContext::CloneContext() : outer_(active_) {
  active_ = this;
}

CloneContext::~CloneContext() {
  active_ = outer_;
}

size_t CloneContext::home(const Object* original) const {
  // Fibonacci hashing: objects sit at least 16 bytes apart, so the low bits
  // alone would crowd the table.
  auto bits = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(original));
  return static_cast<size_t>((bits * 0x9E3779B97F4A7C15ull) >> 20) & (copies_.size() - 1);
}

void CloneContext::grow(size_t capacity) {
  size_t size = 64;
  while (size < capacity) size *= 2;
  if (size <= copies_.size()) return;
  std::vector<Entry> old(size);
  old.swap(copies_);
  count_ = 0;
  for (const Entry& e : old) {
    if (e.original) map(*e.original, *e.copy);
  }
}

void CloneContext::reserve(size_t mappings) {
  grow(2 * mappings);
}

void CloneContext::map(const Object& original, Object& copy) {
  if (2 * (count_ + 1) > copies_.size()) grow(2 * copies_.size());
  const size_t mask = copies_.size() - 1;
  for (size_t i = home(&original);; i = (i + 1) & mask) {
    Entry& e = copies_[i];
    if (e.original == &original) {
      e.copy = &copy;
      return;
    }
    if (!e.original) {
      e = {&original, &copy};
      ++count_;
      return;
    }
  }
}

Object* CloneContext::copyOf(const Object* original) const {
  if (!original || copies_.empty()) return nullptr;
  const size_t mask = copies_.size() - 1;
  for (size_t i = home(original);; i = (i + 1) & mask) {
    const Entry& e = copies_[i];
    if (e.original == original) return e.copy;
    if (!e.original) return nullptr;
  }
}

void CloneContext::forget(RefBase& ref) {
  for (size_t i = pending_.size(); i-- > 0;) {
    if (pending_[i].ref == &ref) {
      pending_[i] = pending_.back();
      pending_.pop_back();
      return;
    }
  }
}

void CloneContext::remap() {
  for (const Pending& p : pending_) {
    Object* target = p.ref->object();
    if (!target) continue;
    if (Object* copy = copyOf(target)) p.rebind(*p.ref, copy);
  }
  pending_.clear();
}

RefBase::RefBase(const RefBase& other, Rebind rebind)
    : object_(other.object_), slot_(other.slot_), generation_(other.generation_) {
  if (CloneContext* c = CloneContext::active()) c->copied(*this, rebind);
}

RefBase::~RefBase() {
  if (CloneContext* c = CloneContext::active()) c->forget(*this);
}

}  // namespace Platform
