// The activation rules of Component.hpp, in one place: which call point a
// component gets when its enabled flag, its object's active state or its
// destruction changes. Used by GameObject, Component and Scene only.
#pragma once

#include <vector>

namespace Platform {

class Component;
class GameObject;

class Lifecycle {
 public:
  // Brings the component's delivered state in line with (enabled && active in
  // hierarchy): awake first if due, then onEnable or onDisable. Idempotent.
  static void refresh(Component& c);
  // Recomputes active-in-hierarchy for `object` and its subtree, given its
  // parent's state, and delivers the hooks (parent first when activating,
  // children first when deactivating). Nothing happens when the object's state
  // does not change.
  static void propagate(GameObject& object, bool parentActive);
  // Disable hooks (if still enabled) and destroy hooks of a tree, children first.
  static void destroyHooks(GameObject& object);
  static void destroyHooks(Component& c);
  // True while `object` or one of its ancestors is being activated or deactivated.
  static bool busy(const GameObject& object);

 private:
  static void disable(Component& c);
  static std::vector<const GameObject*>& propagating();
};

}  // namespace Platform
