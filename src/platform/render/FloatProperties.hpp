// A short list of named float shader properties, by property id (Shader.hpp).
// Materials and override blocks keep their floats in one; a write to a
// property that is already present allocates nothing.
#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "platform/render/Shader.hpp"

namespace Platform {

struct FloatProperty {
  int id = -1;
  float value = 0;
};

class FloatProperties {
 public:
  void set(int id, float value);
  void set(std::string_view name, float value) { set(Shader::propertyToId(name), value); }
  // The stored value, or `fallback` when the property is absent.
  float get(int id, float fallback = 0.0f) const;
  float get(std::string_view name, float fallback = 0.0f) const {
    return get(Shader::propertyToId(name), fallback);
  }
  bool has(int id) const { return find(id) != nullptr; }
  bool has(std::string_view name) const { return has(Shader::propertyToId(name)); }

  void clear() { values_.clear(); }
  bool empty() const { return values_.empty(); }
  size_t size() const { return values_.size(); }
  // In the order the properties were first set.
  std::span<const FloatProperty> values() const { return values_; }

  bool operator==(const FloatProperties&) const = default;

 private:
  const FloatProperty* find(int id) const;
  std::vector<FloatProperty> values_;
};

}  // namespace Platform
