// Bookkeeping of one template copy: which original object became which copy,
// and every Ref that was copied along, so the Refs that pointed inside the
// original can be pointed inside the copy once the whole tree exists. Used by
// the scene's instantiate only.
#pragma once

#include <unordered_map>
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

  void map(const Object& original, Object& copy) { copies_[&original] = &copy; }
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
  std::unordered_map<const Object*, Object*> copies_;
  std::vector<Pending> pending_;
};

}  // namespace Platform
