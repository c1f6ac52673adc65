/*
 * Keeps the properties in a vector searched linearly by id; set() overwrites a match before it
 * would append, so an id occurs once and find() can stop there.
 */
#include "platform/render/FloatProperties.hpp"

namespace Platform {

const FloatProperty* FloatProperties::find(int id) const {
  for (const FloatProperty& p : values_) {
    if (p.id == id) return &p;
  }
  return nullptr;
}

void FloatProperties::set(int id, float value) {
  for (FloatProperty& p : values_) {
    if (p.id == id) {
      p.value = value;
      return;
    }
  }
  values_.push_back({id, value});
}

float FloatProperties::get(int id, float fallback) const {
  const FloatProperty* p = find(id);
  return p ? p->value : fallback;
}

}  // namespace Platform
