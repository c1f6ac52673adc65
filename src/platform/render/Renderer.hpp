// The base of everything drawn with a material: the enabled flag (the
// component's own: a disabled renderer is not drawn), the material, and an
// optional override block of named floats on top of the material.
//
// Materials: the shared material is content and may be used by many
// renderers. material() gives this renderer its own instance the first time
// it is called and returns it from then on, so changes made through it show on
// this renderer only. A copy of the renderer (instantiate) starts on the same
// material as its original and makes its own instance on request.
//
// Override blocks: setPropertyBlock copies the block's floats into the
// renderer (the block can be reused at once for another renderer); setting an
// empty block removes the overrides. getPropertyBlock replaces the block's
// contents with the renderer's overrides, leaving it empty when there are none.
#pragma once

#include <memory>
#include <string_view>

#include "platform/Component.hpp"
#include "platform/RuntimeState.hpp"
#include "platform/render/Material.hpp"
#include "platform/render/MaterialPropertyBlock.hpp"

namespace Platform {

class Renderer : public Component {
 public:
  Renderer() = default;
  Renderer(const Renderer& other) = default;

  const std::shared_ptr<Material>& sharedMaterial() const { return material_; }
  // Also drops an instance made by material().
  void setSharedMaterial(std::shared_ptr<Material> material);
  // This renderer's own instance of its material, made on the first call (a
  // renderer without a material gets a fresh default one).
  std::shared_ptr<Material> material();
  bool hasMaterialInstance() const { return instanced_; }

  bool hasPropertyBlock() const { return !overrides_.empty(); }
  void getPropertyBlock(MaterialPropertyBlock& block) const { block.floats_ = overrides_; }
  void setPropertyBlock(const MaterialPropertyBlock& block) { overrides_ = block.floats_; }
  const FloatProperties& propertyOverrides() const { return overrides_; }

  // What the shader receives for a float: the override when there is one,
  // else the material's value, else 0.
  float effectiveFloat(int id) const;
  float effectiveFloat(std::string_view name) const;

 protected:
  void onEnable() override;
  void onDisable() override;

 private:
  friend class RenderRegistry;

  std::shared_ptr<Material> material_;
  RuntimeState<bool> instanced_{false};
  FloatProperties overrides_;
  RuntimeState<int> registryIndex_{-1};  // place in the scene's renderer list while listed
};

}  // namespace Platform
