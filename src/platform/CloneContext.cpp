#include "platform/CloneContext.hpp"

namespace Platform {

CloneContext* CloneContext::active_ = nullptr;

std::vector<CloneContext::Lists>& CloneContext::kept() {
  static std::vector<Lists> lists;
  return lists;
}

CloneContext::CloneContext() : outer_(active_), depth_(active_ ? active_->depth_ + 1 : 0) {
  active_ = this;
  std::vector<Lists>& k = kept();
  if (k.size() <= depth_) k.resize(depth_ + 1);
  marked_.swap(k[depth_].marked);
  pending_.swap(k[depth_].pending);
  deferred_.swap(k[depth_].deferred);
}

CloneContext::~CloneContext() {
  // Last marked first, so that an object marked twice gets its first mark back.
  for (auto it = marked_.rbegin(); it != marked_.rend(); ++it) {
    it->original->cloneBy_ = it->by;
    it->original->cloneCopy_ = it->copy;
  }
  active_ = outer_;
  marked_.clear();
  pending_.clear();
  deferred_.clear();
  Lists& k = kept()[depth_];
  marked_.swap(k.marked);
  pending_.swap(k.pending);
  deferred_.swap(k.deferred);
}

void CloneContext::map(const Object& original, Object& copy) {
  // The mark is bookkeeping, not the original's state: a template stays as it
  // was once the context ends.
  auto& o = const_cast<Object&>(original);
  if (o.cloneBy_ != this) {
    marked_.push_back({&o, o.cloneBy_, o.cloneCopy_});
    o.cloneBy_ = this;
  }
  o.cloneCopy_ = &copy;
}

Object* CloneContext::copyOf(const Object* original) const {
  return original && original->cloneBy_ == this ? original->cloneCopy_ : nullptr;
}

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

RefBase::~RefBase() {
  if (CloneContext* c = CloneContext::active()) c->forget(*this);
}

}  // namespace Platform
