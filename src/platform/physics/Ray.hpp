// A half-line in world space: where ray casts and screen rays start and which
// way they point. The direction need not be unit length; queries normalise it.
#pragma once

#include "platform/Math.hpp"

namespace Platform {

struct Ray {
  Vector3 origin{0, 0, 0};
  Vector3 direction{0, 0, 1};

  Vector3 pointAt(float distance) const { return origin + glm::normalize(direction) * distance; }
};

}  // namespace Platform
