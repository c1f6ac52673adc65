// Dotted full class names ("Corn.UI.ScoreCounter", "Pool") for logs and for
// the objects the runtime creates on demand.
#pragma once

#include <string>
#include <typeinfo>

namespace Platform {

std::string dottedTypeName(const std::type_info& type);

template <class T>
std::string typeName() {
  return dottedTypeName(typeid(T));
}

}  // namespace Platform
