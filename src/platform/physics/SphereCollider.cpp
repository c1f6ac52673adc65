/*
 * Stores a sphere's radius, refusing bad values, and describes the sphere as a Shape.
 */
#include "platform/physics/SphereCollider.hpp"

#include "platform/Assert.hpp"
#include "platform/Log.hpp"

namespace Platform {

void SphereCollider::setRadius(float radius) {
  // Written as a negation so that NaN is refused too; zero is accepted.
  if (!(radius >= 0)) {
    CORN_MISUSE("SphereCollider: negative radius");
    Log::error("SphereCollider on '" + name() + "': negative radius refused");
    return;
  }
  radius_ = radius;
  shapeChanged();
}

Collider::Shape SphereCollider::shape() const {
  Shape s;
  s.kind = Shape::Kind::Sphere;
  s.radius = radius_;
  return s;
}

}  // namespace Platform
