// A half-line in world space: where a ray cast or a camera's screen ray starts
// and which way it points. Cameras hand out unit directions; ray casts accept
// any non-zero direction and normalise it (a zero or non-finite one is refused
// by the query with an error line).
#pragma once

#include "platform/Math.hpp"

namespace Platform {

struct Ray {
  Vector3 origin{0, 0, 0};
  Vector3 direction{0, 0, 1};

  Vector3 getPoint(float distance) const { return origin + glm::normalize(direction) * distance; }
};

}  // namespace Platform
