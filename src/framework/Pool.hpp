// Pool: keeps idle reusable units per UnitType and copies an authored template
// when no idle unit of the wanted kind is left. Units are components that
// implement IPoolable; a unit handed out by Get is returned with Add.
#pragma once

#include <map>
#include <vector>

#include "framework/IPoolable.hpp"
#include "framework/SceneSingleton.hpp"
#include "platform/Log.hpp"
#include "platform/Math.hpp"
#include "platform/Ref.hpp"
#include "platform/RuntimeState.hpp"

class Pool : public SceneSingleton<Pool> {
 public:
  // Authored: the template objects the pool can copy, searched in list order.
  std::vector<Platform::Ref<Platform::Component>> IPullableTemplates;
  // Runtime: the idle units of each kind, the earliest returned first.
  // A copy of the pool starts with no idle units: they belong to this one.
  Platform::RuntimeState<std::map<UnitType, std::vector<Platform::Ref<IPoolable>>>> pullableLists;

  // Returns a unit to the pool. The pool does not check for a unit returned twice.
  void Add(IPoolable& unit);

  // A unit of `type` as a T: the earliest returned idle one (Reset, then put
  // under `parent` keeping its world placement and given `localscale`, when
  // `parent` is present), else a new copy of the first matching template
  // (Reset, put under `parent`, keeping the template's scale). Absent, with the
  // warning "prefab not found", when neither exists. Idle units destroyed while
  // waiting in the pool are dropped.
  template <class T>
  T* Get(UnitType type, const Platform::Vector3& localscale, Platform::Transform* parent);
};

template <class T>
T* Pool::Get(UnitType type, const Platform::Vector3& localscale, Platform::Transform* parent) {
  auto list = pullableLists->find(type);
  if (list != pullableLists->end()) {
    auto& idle = list->second;
    while (!idle.empty()) {
      IPoolable* unit = idle.front().get();
      idle.erase(idle.begin());
      if (!unit) continue;
      unit->Reset();
      Platform::Transform* t = unit->Transform();
      if (parent && t) {
        t->gameObject().setParent(&parent->gameObject(), true);
        t->setLocalScale(localscale);
      }
      return dynamic_cast<T*>(unit);
    }
  }
  for (const auto& entry : IPullableTemplates) {
    auto* typed = dynamic_cast<T*>(entry.get());
    auto* poolable = dynamic_cast<IPoolable*>(entry.get());
    if (!typed || !poolable || poolable->Type() != type) continue;
    T* copy = scene().instantiate(*typed);
    if (!copy) break;
    auto* unit = dynamic_cast<IPoolable*>(copy);
    unit->Reset();
    if (parent && unit->Transform()) {
      unit->Transform()->gameObject().setParent(&parent->gameObject(), true);
    }
    return copy;
  }
  Platform::Log::warning("prefab not found");
  return nullptr;
}
