#include "platform/CloneContext.hpp"

namespace Platform {

CloneContext* CloneContext::active_ = nullptr;

CloneContext::CloneContext() : outer_(active_) {
  active_ = this;
}

CloneContext::~CloneContext() {
  active_ = outer_;
}

Object* CloneContext::copyOf(const Object* original) const {
  auto it = copies_.find(original);
  return it == copies_.end() ? nullptr : it->second;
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
