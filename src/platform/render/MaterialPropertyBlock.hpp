// Per-renderer overrides of named float material properties, applied on top
// of the renderer's material without making a material instance. One block can
// serve many renderers: setting it on a renderer copies its contents there,
// and reading a renderer's overrides into it replaces what it held.
#pragma once

#include <string_view>

#include "platform/render/FloatProperties.hpp"

namespace Platform {

// Declared first so that the friend below is this one whatever other
// Renderer a file including this header can see.
class Renderer;

class MaterialPropertyBlock {
 public:
  void setFloat(int id, float value) { floats_.set(id, value); }
  void setFloat(std::string_view name, float value) { floats_.set(name, value); }
  // 0 for a property the block does not carry.
  float getFloat(int id) const { return floats_.get(id); }
  float getFloat(std::string_view name) const { return floats_.get(name); }
  bool hasFloat(int id) const { return floats_.has(id); }
  bool hasFloat(std::string_view name) const { return floats_.has(name); }

  void clear() { floats_.clear(); }
  bool isEmpty() const { return floats_.empty(); }
  const FloatProperties& floats() const { return floats_; }

 private:
  friend class Renderer;
  FloatProperties floats_;
};

}  // namespace Platform
