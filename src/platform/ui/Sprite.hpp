// A picture for images: a region of a texture. Content loading makes
// sprites; images share them through SpriteHandle, so every image showing a
// sprite sees the same one.
#pragma once

#include <memory>
#include <string>

#include "platform/Math.hpp"
#include "platform/ui/Rect.hpp"

namespace Platform {

struct Sprite {
  std::string name;
  // The texture's content path; the renderer loads and caches it.
  std::string texture;
  // The region of the texture, in 0..1 texture coordinates (origin bottom-left).
  Rect uv{0, 0, 1, 1};
  // Size in pixels, for elements that take the sprite's own size.
  Vector2 size{0, 0};
};

using SpriteHandle = std::shared_ptr<const Sprite>;

}  // namespace Platform
