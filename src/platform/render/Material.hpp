// A material: which shader draws a surface and the values it draws it with
// (colour, metallic, smoothness and named floats such as "_Heat" or "_Grow").
// Materials are content shared by every renderer that names them; a renderer
// makes its own instance on request (Renderer::material) so that a change
// shows on that renderer only.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/Math.hpp"
#include "platform/render/FloatProperties.hpp"

namespace Platform {

class Material {
 public:
  explicit Material(std::string shaderName = "Standard") : shaderName(std::move(shaderName)) {}

  std::string name = "Material";
  std::string shaderName;
  Color color = Colors::white;
  // Both 0..1; the renderer clamps what content leaves outside.
  float metallic = 0.0f;
  float smoothness = 0.5f;

  void setFloat(int id, float value) { floats_.set(id, value); }
  void setFloat(std::string_view name, float value) { floats_.set(name, value); }
  // 0 for a property the material does not carry.
  float getFloat(int id) const { return floats_.get(id); }
  float getFloat(std::string_view name) const { return floats_.get(name); }
  bool hasFloat(int id) const { return floats_.has(id); }
  bool hasFloat(std::string_view name) const { return floats_.has(name); }
  const FloatProperties& floats() const { return floats_; }

  // A copy named "<name> (Instance)".
  std::shared_ptr<Material> makeInstance() const;

 private:
  FloatProperties floats_;
};

}  // namespace Platform
