/*
 * Copies materials by value, named floats included.
 */
#include "platform/render/Material.hpp"

namespace Platform {

std::shared_ptr<Material> Material::makeInstance() const {
  auto copy = std::make_shared<Material>(*this);
  // Instancing an instance repeats the suffix.
  copy->name = name + " (Instance)";
  return copy;
}

}  // namespace Platform
