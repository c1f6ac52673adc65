#include "platform/render/RenderRegistry.hpp"

#include "platform/render/Camera.hpp"

namespace Platform {

Camera* RenderRegistry::mainCamera() const {
  for (Camera* c : cameras_) {
    if (c->gameObject().compareTag("MainCamera")) return c;
  }
  return nullptr;
}

}  // namespace Platform
