// A half-line in world space: where a screen ray or a ray cast starts and the
// unit direction it goes. Cameras make them; the physics ray casts take them.
#pragma once

#include "platform/Math.hpp"

namespace Platform {

struct Ray {
  Vector3 origin{0, 0, 0};
  Vector3 direction{0, 0, 1};  // unit length

  Ray() = default;
  // A zero direction becomes +Z, so a ray is never without a direction.
  Ray(const Vector3& from, const Vector3& towards) : origin(from) {
    float len = glm::length(towards);
    direction = len > 0.0f ? towards / len : Vector3(0, 0, 1);
  }
  Vector3 getPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace Platform
