/*
 * Turns changes of active and enabled state into component hooks. Propagate walks a tree, and
 * refresh compares the state each component should have with the one last delivered to it, calling
 * a hook only on a difference. A shared stack of the objects being walked lets busy recognise
 * calls made from inside a hook.
 */
#include "platform/Lifecycle.hpp"

#include <algorithm>

#include "platform/Scene.hpp"

namespace Platform {

std::vector<const GameObject*>& Lifecycle::propagating() {
  static std::vector<const GameObject*> stack;
  return stack;
}

// True for anything at or below an object whose walk is still running, not just for objects on the
// stack.
bool Lifecycle::busy(const GameObject& object) {
  const auto& stack = propagating();
  if (stack.empty()) return false;
  for (const GameObject* o = &object; o; o = o->parent()) {
    if (std::find(stack.begin(), stack.end(), o) != stack.end()) return true;
  }
  return false;
}

void Lifecycle::refresh(Component& c) {
  if (c.destroyed_) return;
  GameObject& o = *c.owner_;
  if (o.activeInHierarchy_ && !c.awoken_) {
    // Set before the call, so a refresh from inside awake does not run it again.
    c.awoken_ = true;
    c.awake();
  }
  // Re-read: awake may have disabled the component or deactivated the object.
  bool want = c.enabled_ && o.activeInHierarchy_ && c.awoken_ && !c.destroyed_;
  if (want && !c.delivered_) {
    // Set ahead of onEnable, so a nested refresh that finds the component disabled still delivers
    // onDisable.
    c.delivered_ = true;
    o.scene_->addTick(c);
    c.onEnable();
  } else if (!want && c.delivered_) {
    disable(c);
  }
}

// Most components run no routine and wait for no start: their own counts
// say so, and the scene's lists are not called for them.
void Lifecycle::disable(Component& c) {
  c.delivered_ = false;
  c.owner_->scene_->removeTick(c);
  c.onDisable();
  if (c.routineCount_ != 0) c.owner_->scene_->routines().stopAll(c);
}

void Lifecycle::propagate(GameObject& o, bool parentActive) {
  bool now = o.inScene_ && o.activeSelf_ && parentActive && !o.scene_->shuttingDown_;
  if (now == o.activeInHierarchy_) return;
  auto& stack = propagating();
  stack.push_back(&o);
  // Index loops: hooks may add components or children, which join the walk.
  if (now) {
    o.activeInHierarchy_ = true;
    for (size_t i = 0; i < o.components_.size(); ++i) refresh(*o.components_[i]);
    for (size_t i = 0; i < o.children_.size(); ++i) {
      // Passes the flag as it is now, since a component's hook may have deactivated this object.
      propagate(*o.children_[i], o.activeInHierarchy_);
    }
  } else {
    for (size_t i = o.children_.size(); i-- > 0;) {
      if (i < o.children_.size()) propagate(*o.children_[i], false);
    }
    o.activeInHierarchy_ = false;
    for (size_t i = o.components_.size(); i-- > 0;) {
      if (i < o.components_.size()) refresh(*o.components_[i]);
    }
  }
  stack.pop_back();
}

void Lifecycle::destroyHooks(Component& c) {
  if (c.delivered_) disable(c);
  // A component that never awoke gets no onDestroy. Setting destroyed_ before the hook makes
  // refresh ignore the component from then on.
  if (c.awoken_ && !c.destroyed_) {
    c.destroyed_ = true;
    c.onDestroy();
  }
  c.destroyed_ = true;
  // Catches routines that disable did not stop, such as one started in onDestroy.
  if (c.routineCount_ != 0) c.owner_->scene_->routines().stopAll(c);
  if (c.startIndex_ >= 0) c.owner_->scene_->unqueueStart(c);
}

void Lifecycle::destroyHooks(GameObject& o) {
  for (size_t i = o.children_.size(); i-- > 0;) {
    if (i < o.children_.size()) destroyHooks(*o.children_[i]);
  }
  for (size_t i = o.components_.size(); i-- > 0;) {
    if (i < o.components_.size()) destroyHooks(*o.components_[i]);
  }
}

}  // namespace Platform
