/*
 * Resolves the material and float values a renderer draws with, and lists it in the scene's
 * RenderRegistry from onEnable to onDisable.
 */
#include "platform/render/Renderer.hpp"

#include "platform/Scene.hpp"
#include "platform/render/RenderRegistry.hpp"

namespace Platform {

void Renderer::setSharedMaterial(std::shared_ptr<Material> material) {
  material_ = std::move(material);
  // Clearing the flag makes the next material() call clone again, so edits made through it do not
  // reach the new shared material.
  instanced_ = false;
}

std::shared_ptr<Material> Renderer::material() {
  if (!instanced_) {
    material_ = material_ ? material_->makeInstance() : std::make_shared<Material>();
    instanced_ = true;
  }
  return material_;
}

float Renderer::effectiveFloat(int id) const {
  if (overrides_.has(id)) return overrides_.get(id);
  return material_ ? material_->getFloat(id) : 0.0f;
}

float Renderer::effectiveFloat(std::string_view name) const {
  return effectiveFloat(Shader::propertyToId(name));
}

void Renderer::onEnable() {
  scene().service<RenderRegistry>().add(*this);
}

void Renderer::onDisable() {
  scene().service<RenderRegistry>().remove(*this);
}

}  // namespace Platform
