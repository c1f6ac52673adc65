// Bookkeeping of one template copy: which original object became which copy,
// and every Ref that was copied along, so the Refs that pointed inside the
// original can be pointed inside the copy once the whole tree exists. Used by
// the scene's instantiate only.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/Ref.hpp"

namespace Platform {

class CloneContext {
 public:
  CloneContext();
  ~CloneContext();
  CloneContext(const CloneContext&) = delete;
  CloneContext& operator=(const CloneContext&) = delete;

  static CloneContext* active() { return active_; }

  // Room for this many mappings without growing.
  void reserve(size_t mappings);
  void map(const Object& original, Object& copy);
  Object* copyOf(const Object* original) const;
  // Rebinds every Ref copied while this context was active.
  void remap();

 private:
  friend class RefBase;
  struct Pending {
    RefBase* ref;
    RefBase::Rebind rebind;
  };
  void copied(RefBase& ref, RefBase::Rebind rebind) { pending_.push_back({&ref, rebind}); }
  void forget(RefBase& ref);

  static CloneContext* active_;
  CloneContext* outer_;
  // Original -> copy, open addressing with linear probing, at most half full.
  // A cob copies tens of thousands of objects, transforms and components: one
  // flat table costs a few allocations where a node per entry cost one each.
  struct Entry {
    const Object* original = nullptr;
    Object* copy = nullptr;
  };
  size_t home(const Object* original) const;
  void grow(size_t capacity);
  std::vector<Entry> copies_;
  size_t count_ = 0;
  std::vector<Pending> pending_;
};

}  // namespace Platform
