/*
 * Works out which alpha and flags apply to an object by walking from it up through its parents,
 * and tells the branch below when a group changes. The setters compare, store and then notify, so
 * a repeated value causes no traffic. Combined values are not cached: each query walks the tree
 * again.
 */
#include "platform/ui/UIGroup.hpp"

#include <algorithm>
#include <cmath>
#include <typeinfo>

#include "platform/ui/ComponentLookup.hpp"
#include "platform/ui/UIGroupChangeReceiver.hpp"

namespace Platform {

namespace {

// Calls `visit` with each enabled group on `object` and above it, nearest
// first, until one ignores its parents or `visit` returns false.
template <class F>
void forEachGroup(const GameObject& object, F visit) {
  for (const GameObject* o = &object; o; o = o->parent()) {
    bool stop = false;
    for (const auto& c : o->components()) {
      if (exactType(*c) != typeid(UIGroup)) continue;
      auto* g = static_cast<const UIGroup*>(c.get());
      if (!g->enabled()) continue;
      if (!visit(*g)) return;
      // The stop waits until this object's components are done, so a second enabled group on the
      // same object still counts.
      if (g->ignoreParentGroups()) stop = true;
    }
    if (stop) return;
  }
}

}  // namespace

void UIGroup::notifyTree(GameObject& object) {
  // An inactive object ends the descent here, as nothing below it can be active in the hierarchy.
  if (!object.activeInHierarchy()) return;
  // By index: a receiver may add components or children while being told.
  for (size_t i = 0; i < object.components().size(); ++i) {
    Component* c = object.components()[i].get();
    if (!c->isActiveAndEnabled()) continue;
    if (auto* r = dynamic_cast<UIGroupChangeReceiver*>(c)) r->onUIGroupChanged();
  }
  for (size_t i = 0; i < object.children().size(); ++i) notifyTree(*object.children()[i]);
}

void UIGroup::setAlpha(float alpha) {
  // NaN is replaced before the comparison below: it equals nothing, itself included, so storing it
  // would make every later call notify.
  float clamped = std::isnan(alpha) ? 0.0f : std::clamp(alpha, 0.0f, 1.0f);
  if (clamped == alpha_) return;
  alpha_ = clamped;
  notifyChanged();
}

void UIGroup::setInteractable(bool on) {
  if (on == interactable_) return;
  interactable_ = on;
  notifyChanged();
}

void UIGroup::setBlocksPointer(bool on) {
  if (on == blocksPointer_) return;
  blocksPointer_ = on;
  notifyChanged();
}

void UIGroup::setIgnoreParentGroups(bool on) {
  if (on == ignoreParentGroups_) return;
  ignoreParentGroups_ = on;
  notifyChanged();
}

float UIGroup::alphaFor(const GameObject& object) {
  float a = 1.0f;
  forEachGroup(object, [&](const UIGroup& g) {
    // A group at 0.5 under a parent group at 0.4 gives 0.2; with no groups the result stays 1.
    a *= g.alpha();
    return true;
  });
  return a;
}

bool UIGroup::interactableFor(const GameObject& object) {
  bool on = true;
  // The assigned flag is also the visitor's answer: the first false ends the walk, since no group
  // further up could turn it back on.
  forEachGroup(object, [&](const UIGroup& g) { return on = g.interactable(); });
  return on;
}

bool UIGroup::blocksPointerFor(const GameObject& object) {
  bool on = true;
  forEachGroup(object, [&](const UIGroup& g) { return on = g.blocksPointer(); });
  return on;
}

void UIGroup::onEnable() {
  notifyChanged();
}

void UIGroup::onDisable() {
  notifyChanged();
}

void UIGroup::notifyChanged() {
  notifyTree(gameObject());
}

}  // namespace Platform
