// Lookups of the interface's final component classes by exact type: the
// canvas walks run every frame, and a failed dynamic_cast per component is
// most of what they would cost.
#pragma once

#include <typeinfo>

#include "platform/GameObject.hpp"

namespace Platform {

// The dynamic type of a component. Taking typeid of a plain reference keeps
// the smart pointer's operator* out of typeid's operand, whose evaluation
// compilers warn about.
inline const std::type_info& exactType(const Component& component) {
  return typeid(component);
}

template <class T>
T* findExact(const GameObject& object) {
  static_assert(std::is_final_v<T>, "exact-type lookup is only sound for final classes");
  for (const auto& c : object.components()) {
    if (exactType(*c) == typeid(T)) return static_cast<T*>(c.get());
  }
  return nullptr;
}

}  // namespace Platform
