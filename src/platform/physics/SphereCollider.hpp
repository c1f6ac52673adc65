// A sphere-shaped collider. Under a non-uniform world scale it stays a sphere,
// scaled by the largest axis.
#pragma once

#include "platform/physics/Collider.hpp"

namespace Platform {

class SphereCollider : public Collider {
 public:
  float radius() const { return radius_; }
  // A negative radius is refused (error line, the radius is kept).
  void setRadius(float radius);

  Shape shape() const override;

 private:
  float radius_ = 0.5f;
};

}  // namespace Platform
