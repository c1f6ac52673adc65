/*
 * Tracks renderers by the index each one carries: removal nulls that place, and compact() later
 * closes the gaps and rewrites the indices.
 */
#include "platform/render/RenderRegistry.hpp"

#include "platform/render/Camera.hpp"
#include "platform/render/Renderer.hpp"

namespace Platform {

Camera* RenderRegistry::mainCamera() const {
  for (Camera* c : cameras_) {
    if (c->gameObject().compareTag("MainCamera")) return c;
  }
  return nullptr;
}

void RenderRegistry::add(Renderer& r) {
  r.registryIndex_ = static_cast<int>(renderers_.size());
  renderers_.push_back(&r);
}

void RenderRegistry::remove(Renderer& r) {
  int& at = r.registryIndex_;
  if (at < 0) return;
  renderers_[static_cast<size_t>(at)] = nullptr;
  at = -1;
  // With 5 places, the third removal compacts, since 3 * 2 > 5.
  if (++holes_ * 2 > renderers_.size()) compact();
}

void RenderRegistry::compact() const {
  if (holes_ == 0) return;
  size_t out = 0;
  for (Renderer* r : renderers_) {
    if (!r) continue;
    r->registryIndex_ = static_cast<int>(out);
    // Writing during the walk works because out stays at or behind the element being read.
    renderers_[out++] = r;
  }
  renderers_.resize(out);
  holes_ = 0;
}

}  // namespace Platform
